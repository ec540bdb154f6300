// Script verbs that run commands and answer questions: command, answer, quit.
#include <windows.h>

#include "hosa/arguments.h"
#include "hosa/commands.h"
#include "script_runner.h"
#include "script_verbs.h"

namespace host {
namespace {

// Runs while the script is parsed. runCommand dereferences the same parses without testing them,
// so the number range here and there must stay equal.
std::string checkCommand(const ScriptCommand& command) {
    if (!parseCommandId(command.args[0])) return "'" + command.args[0] + "' is not a command id (1 to 65535)";
    for (size_t i = 1; i < command.args.size(); ++i)
        if (!command.quoted[i] && !parseScriptNumber(command.args[i], INT32_MIN, UINT32_MAX))
            return "argument " + std::to_string(i) + " '" + command.args[i] +
                   "' is neither a whole number nor a text in double quotes";
    return {};
}

bool runCommand(ScriptRunner& runner, const ScriptCommand& command) {
    CMDIFrameWnd* frame = runner.App().MainFrame();
    if (!frame) return runner.Fail("there is no main window");
    const UINT id = *parseCommandId(command.args[0]);
    tagHOSAFUNC row{};
    // Ids this lookup does not know are taken as framework commands and tested for a handler
    // before they are sent.
    if (!HOSAGetFuncInfo(id, &row)) {
        // A framework command: only when someone handles it and it is enabled.
        CTestCmdUI state;
        state.m_nID = id;
        frame->OnCmdMsg(id, int(CN_UPDATE_COMMAND_UI), &state, nullptr);
        if (!state.m_bEnabled) return runner.Fail("command " + std::to_string(id) + " is disabled");
        AFX_CMDHANDLERINFO info{nullptr};
        // With a handler-info structure given, OnCmdMsg only looks for a handler and does not run
        // it.
        if (!frame->OnCmdMsg(id, CN_COMMAND, nullptr, &info))
            return runner.Fail("no window or module handles command " + std::to_string(id));
    }
    // The macro arguments: whole numbers, or texts as written in quotes.
    std::vector<tagHOSAARG> arguments;
    for (size_t i = 1; i < command.args.size(); ++i) {
        tagHOSAARG argument{};
        argument.bText = command.quoted[i] ? TRUE : FALSE;
        // The text is not copied here: the pointer refers to the command's own string, which
        // outlives the call.
        if (command.quoted[i])
            argument.pszText = command.args[i].c_str();
        else
            argument.nValue = static_cast<LONG_PTR>(*parseScriptNumber(command.args[i], INT32_MIN, UINT32_MAX));
        arguments.push_back(argument);
    }
    // Built after the last push_back, because growing the vector would move the data it points to.
    const tagHOSAARGS list{static_cast<UINT>(arguments.size()), arguments.data()};
    tagHOSASENDCMD record{};
    record.nSize = sizeof record;
    record.nID = id;
    record.hOwner = frame->m_hWnd;
    if (!arguments.empty()) {
        record.nFlags |= HOSACMD_ARGUMENTS;
        record.lArgument = reinterpret_cast<LPARAM>(&list);
    }
    const LRESULT result = HOSASendCommand(&record);
    runner.Settle();
    // A result of 0 counts as failure; other values are printed as the command's result.
    if (result == 0) return runner.Fail("command " + std::to_string(id) + " was not carried out");
    runner.Out() << command.text << ": carried out (result " << result << ")\n";
    return true;
}

std::string checkAnswer(const ScriptCommand& command) {
    return answerFromWord(command.args[0]) ? std::string() : "answer must be yes, no, cancel or ok";
}

bool runAnswer(ScriptRunner& runner, const ScriptCommand& command) {
    // checkAnswer has already refused words that map to 0, so a real button id is set here.
    runner.Answers().set(answerFromWord(command.args[0]));
    runner.Out() << command.text << ": the next message boxes are answered " << command.args[0] << "\n";
    return true;
}

bool runQuit(ScriptRunner& runner, const ScriptCommand&) {
    // Quit has already recorded the reason through Fail. After a success Run finds the application
    // gone and does not quit it again.
    if (!runner.Quit()) return false;
    runner.Out() << "quit: the application quit\n";
    return true;
}

// The initialisation itself registers the verbs. None is marked as a dialog verb, so DriveDialog
// stops before them and ends the open dialog first: an answer meant for a dialog must stand before
// the command that opens it. parseScript also compares with the word quit, so renaming it here
// would need the same change there.
const bool kCommandVerbsRegistered = addScriptVerbs({
    {"command", 1, -1, false, &checkCommand, &runCommand},
    {"answer", 1, 1, false, &checkAnswer, &runAnswer},
    {"quit", 0, 0, false, nullptr, &runQuit},
});

}  // namespace
}  // namespace host
