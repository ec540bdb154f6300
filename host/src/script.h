#pragma once
// Host command scripts: one command a line, '#' at the start of a line
// begins a comment. A line's words are split as a shell splits them:
// double quotes hold blanks, and inside them \" and \\ stand for " and \.
// The first word is the verb; the verbs and their arguments are listed in
// the README (each verb lives in a file script_verbs_<family>.cpp).
#include <optional>
#include <string>
#include <vector>

namespace host {

struct ScriptVerb;

struct ScriptCommand {
    int line = 0;                     // 1-based line in the script
    std::string verb;                 // in lower case
    std::vector<std::string> args;    // without their quotes
    std::vector<bool> quoted;         // per argument: written in double quotes
    std::string text;                 // the whole command as written
    const ScriptVerb* spec = nullptr; // what runs it
};

// The words of a line, or nullopt with the reason in `error`.
std::optional<std::vector<std::pair<std::string, bool>>> splitScriptWords(const std::string& line, std::string& error);

// The commands of a script, or nullopt with "line N: reason" in `error`.
std::optional<std::vector<ScriptCommand>> parseScript(const std::string& content, std::string& error);

// A message-box answer word as the button id it stands for (IDYES …);
// 0 for another word.
int answerFromWord(const std::string& word);

// A command id: decimal or 0x hexadecimal, 1 to 65535.
std::optional<unsigned> parseCommandId(const std::string& text);

// A whole number in decimal (with sign) or 0x hexadecimal, within
// [low, high].
std::optional<long long> parseScriptNumber(const std::string& text, long long low, long long high);

}  // namespace host
