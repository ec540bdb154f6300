// The script verb `echo TEXT…`: prints its words as one line, so that a
// script can say what its steps did. `{FUNCTION}` in the text stands for
// the result of the script's last call of that function (call verb).
#include <string>

#include "script_runner.h"
#include "script_verbs.h"
#include "script_verbs_call.h"

namespace host {
namespace {

bool runEcho(ScriptRunner& runner, const ScriptCommand& command) {
    std::string words;
    for (const std::string& word : command.args) words += (words.empty() ? "" : " ") + word;
    std::string line;
    size_t at = 0;
    for (size_t open = words.find('{'); open != std::string::npos; open = words.find('{', at)) {
        const size_t close = words.find('}', open);
        if (close == std::string::npos) break;
        const std::string function = words.substr(open + 1, close - open - 1);
        const auto result = callResult(function);
        if (!result) return runner.Fail("{" + function + "} names no function called before");
        line += words.substr(at, open - at) + std::to_string(static_cast<int32_t>(*result));
        at = close + 1;
    }
    line += words.substr(at);
    runner.Out() << line << "\n";
    return true;
}

const bool kEchoVerbRegistered = addScriptVerbs({
    {"echo", 1, -1, false, nullptr, &runEcho},
});

}  // namespace
}  // namespace host
