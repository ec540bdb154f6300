// The script verb `wait MS`: lets the windows work for that many
// milliseconds (1 to 60000) before the next line, as a user pauses, for
// dialogs that take no input for a while after a step (such as the second
// in which "Align Images" ignores OK after an alignment).
#include <windows.h>

#include "script_runner.h"
#include "script_verbs.h"

namespace host {
namespace {

constexpr DWORD kPumpPause = 10;

std::string checkWait(const ScriptCommand& command) {
    return parseScriptNumber(command.args[0], 1, 60000) ? std::string()
                                                        : "'" + command.args[0] + "' is no time in ms (1 to 60000)";
}

bool runWait(ScriptRunner& runner, const ScriptCommand& command) {
    const DWORD period = DWORD(*parseScriptNumber(command.args[0], 1, 60000));
    const DWORD start = ::GetTickCount();
    do {
        MSG message;
        while (::PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                ::PostQuitMessage(int(message.wParam));
                return runner.Fail("the program is ending");
            }
            ::TranslateMessage(&message);
            ::DispatchMessage(&message);
        }
        ::Sleep(kPumpPause);
    } while (::GetTickCount() - start < period);
    runner.Out() << command.text << ": waited\n";
    return true;
}

const bool kWaitVerbRegistered = addScriptVerbs({
    {"wait", 1, 1, true, &checkWait, &runWait},
});

}  // namespace
}  // namespace host
