#include "script.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <sstream>

namespace host {
namespace {

enum class Argument { None, Required, Optional };

struct VerbInfo {
    const char* word;
    ScriptVerb verb;
    Argument argument;
};

constexpr VerbInfo kVerbs[] = {
    {"open", ScriptVerb::Open, Argument::Required},       {"command", ScriptVerb::Command, Argument::Required},
    {"list", ScriptVerb::List, Argument::None},           {"activate", ScriptVerb::Activate, Argument::Required},
    {"save", ScriptVerb::Save, Argument::Optional},       {"close", ScriptVerb::Close, Argument::None},
    {"closeall", ScriptVerb::CloseAll, Argument::None},   {"render", ScriptVerb::Render, Argument::Required},
    {"answer", ScriptVerb::Answer, Argument::Required},   {"quit", ScriptVerb::Quit, Argument::None},
    {"bars", ScriptVerb::Bars, Argument::None},
};

struct AnswerWord {
    const char* word;
    int answer;
};
constexpr AnswerWord kAnswers[] = {{"yes", IDYES}, {"no", IDNO}, {"cancel", IDCANCEL}, {"ok", IDOK}};

std::string trim(const std::string& text) {
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    auto first = std::find_if_not(text.begin(), text.end(), blank);
    auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    return first < last ? std::string(first, last) : std::string();
}

std::string lower(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A path in double quotes keeps its blanks at either end.
std::string unquote(const std::string& text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    return text;
}

// A command id: decimal or 0x hexadecimal, 1 to 65535.
std::optional<unsigned> parseCommandId(const std::string& text) {
    if (text.empty()) return std::nullopt;
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits = hex ? text.substr(2) : text;
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    unsigned value = 0;
    for (char c : digits) {
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                          : hex && std::isxdigit(static_cast<unsigned char>(c))
                              ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                              : -1;
        if (digit < 0) return std::nullopt;
        value = value * (hex ? 16 : 10) + unsigned(digit);
    }
    if (value == 0 || value > 0xFFFF) return std::nullopt;
    return value;
}

}  // namespace

int answerFromWord(const std::string& word) {
    for (const AnswerWord& a : kAnswers)
        if (lower(word) == a.word) return a.answer;
    return 0;
}

std::optional<std::vector<ScriptCommand>> parseScript(const std::string& content, std::string& error) {
    std::vector<ScriptCommand> commands;
    std::istringstream in(content);
    std::string raw;
    bool quitSeen = false;
    for (int lineNumber = 1; std::getline(in, raw); ++lineNumber) {
        const std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        const auto fail = [&](const std::string& reason) {
            error = "line " + std::to_string(lineNumber) + ": " + reason;
            return std::nullopt;
        };
        if (quitSeen) return fail("nothing may follow quit");

        const size_t blank = line.find_first_of(" \t");
        const std::string word = lower(line.substr(0, blank));
        const std::string argument = blank == std::string::npos ? "" : unquote(trim(line.substr(blank)));
        auto info = std::find_if(std::begin(kVerbs), std::end(kVerbs), [&](const VerbInfo& v) { return word == v.word; });
        if (info == std::end(kVerbs)) return fail("unknown command '" + word + "'");
        if (info->argument == Argument::Required && argument.empty()) return fail(word + " needs an argument");
        if (info->argument == Argument::None && !argument.empty()) return fail(word + " takes no argument");

        ScriptCommand command{lineNumber, info->verb, argument, 0, line};
        if (command.verb == ScriptVerb::Command) {
            auto id = parseCommandId(argument);
            if (!id) return fail("'" + argument + "' is not a command id (1 to 65535)");
            command.id = *id;
        }
        if (command.verb == ScriptVerb::Answer && answerFromWord(argument) == 0)
            return fail("answer must be yes, no, cancel or ok");
        quitSeen = command.verb == ScriptVerb::Quit;
        commands.push_back(std::move(command));
    }
    return commands;
}

}  // namespace host
