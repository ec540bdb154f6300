/*
 * Turns the text of a command script into a list of checked commands. parseScript takes the text
 * line by line, splits each line into words, looks the first word up in the verb table and applies
 * that verb's argument counts and then its own check, so one bad line rejects the whole script.
 * The table is shared by the functions here and filled by addScriptVerbs, which has to happen
 * before parsing starts. The number and answer parsers serve the verbs, both when they check their
 * arguments and when they run.
 */
#include "script.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <sstream>

#include "script_verbs.h"

namespace host {
namespace {

struct AnswerWord {
    const char* word;
    int answer;
};
constexpr AnswerWord kAnswers[] = {{"yes", IDYES}, {"no", IDNO}, {"cancel", IDCANCEL}, {"ok", IDOK}};

// For a text of blanks alone the forward search stops at the end and the backward one at the
// beginning, so first is not below last and the result is empty.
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

std::map<std::string, ScriptVerb>& verbTable() {
    // Local to the function so that it exists at its first use: verb files register during static
    // initialisation, whose order across files is not fixed.
    static std::map<std::string, ScriptVerb> table;
    return table;
}

std::string countText(int count) { return std::to_string(count) + (count == 1 ? " argument" : " arguments"); }

}  // namespace

bool addScriptVerbs(std::initializer_list<ScriptVerb> verbs) {
    // Replacing a verb assigns into its existing map entry, so pointers that findScriptVerb handed
    // out stay valid.
    for (const ScriptVerb& verb : verbs) verbTable()[verb.word] = verb;
    return true;
}

const ScriptVerb* findScriptVerb(const std::string& word) {
    const auto found = verbTable().find(word);
    return found == verbTable().end() ? nullptr : &found->second;
}

int answerFromWord(const std::string& word) {
    for (const AnswerWord& a : kAnswers)
        if (lower(word) == a.word) return a.answer;
    // No button id in the table is 0, so callers can test the result as a truth value.
    return 0;
}

std::optional<long long> parseScriptNumber(const std::string& text, long long low, long long high) {
    if (text.empty() || text.size() > 20) return std::nullopt;
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* begin = text.c_str();
    char* end = nullptr;
    // The conversion functions set errno on overflow but do not reset it, so an old error would
    // look like a new one.
    errno = 0;
    const long long value = hex ? static_cast<long long>(std::strtoull(begin + 2, &end, 16)) : std::strtoll(begin, &end, 10);
    // The whole text must be consumed, so "12a" fails. The conversions would also skip leading
    // blanks, and strtoull would take a sign after 0x, hence the tests on the first character to
    // be converted.
    if (errno != 0 || end != begin + text.size() || (hex && text.size() == 2) ||
        std::isspace(static_cast<unsigned char>(text[hex ? 2 : 0])) || (hex && (text[2] == '-' || text[2] == '+')))
        return std::nullopt;
    if (value < low || value > high) return std::nullopt;
    return value;
}

std::optional<unsigned> parseCommandId(const std::string& text) {
    // parseScriptNumber alone would accept "+5" as 5; an id is written without a sign.
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) return std::nullopt;
    const auto value = parseScriptNumber(text, 1, 0xFFFF);
    if (!value) return std::nullopt;
    return static_cast<unsigned>(*value);
}

std::optional<std::vector<std::pair<std::string, bool>>> splitScriptWords(const std::string& line, std::string& error) {
    std::vector<std::pair<std::string, bool>> words;
    size_t at = 0;
    while (at < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[at]))) {
            ++at;
            continue;
        }
        std::string word;
        // Quotes may open and close inside a word: ab"c d"e is the single word abc de, marked as
        // quoted. An empty pair of quotes still yields an empty word.
        bool quoted = false;
        while (at < line.size() && !std::isspace(static_cast<unsigned char>(line[at]))) {
            if (line[at] != '"') {
                word += line[at++];
                continue;
            }
            quoted = true;
            ++at;
            bool closed = false;
            while (at < line.size()) {
                const char c = line[at++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // Before any other character a backslash stays as it is, so "C:\dir" needs no
                // doubling.
                if (c == '\\' && at < line.size() && (line[at] == '"' || line[at] == '\\')) {
                    word += line[at++];
                    continue;
                }
                word += c;
            }
            if (!closed) {
                error = "a double quote is not closed";
                return std::nullopt;
            }
        }
        words.emplace_back(std::move(word), quoted);
    }
    return words;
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

        std::string splitError;
        const auto words = splitScriptWords(line, splitError);
        if (!words) return fail(splitError);
        ScriptCommand command;
        command.line = lineNumber;
        command.text = line;
        // The trimmed line starts with a non-blank character, so a successful split holds at least
        // one word and front() is valid.
        command.verb = lower(words->front().first);
        for (size_t i = 1; i < words->size(); ++i) {
            command.args.push_back((*words)[i].first);
            command.quoted.push_back((*words)[i].second);
        }
        command.spec = findScriptVerb(command.verb);
        if (!command.spec) return fail("unknown command '" + command.verb + "'");
        const ScriptVerb& verb = *command.spec;
        const int count = static_cast<int>(command.args.size());
        if (count < verb.minArgs) {
            if (verb.maxArgs == verb.minArgs && verb.minArgs == 1) return fail(command.verb + " needs an argument");
            return fail(command.verb + " needs " + (verb.maxArgs == verb.minArgs ? "" : "at least ") +
                        countText(verb.minArgs));
        }
        if (verb.maxArgs >= 0 && count > verb.maxArgs) {
            if (verb.maxArgs == 0) return fail(command.verb + " takes no argument");
            return fail(command.verb + " takes at most " + countText(verb.maxArgs));
        }
        // Runs after the count tests and with spec set, so a check may index the arguments up to
        // minArgs without testing the size.
        if (verb.check) {
            const std::string reason = verb.check(command);
            if (!reason.empty()) return fail(reason);
        }
        quitSeen = command.verb == "quit";
        commands.push_back(std::move(command));
    }
    return commands;
}

}  // namespace host
