#pragma once
// Host command scripts: one command a line, '#' at the start of a line
// begins a comment. Commands and their arguments:
//   open PATH        opens a document
//   command ID       runs a command (decimal or 0x hexadecimal id)
//   list             lists the open documents
//   activate TEXT    activates the document whose title or path holds TEXT
//   save [PATH]      saves the active document (under PATH when given)
//   close            closes the active document
//   closeall         closes every document
//   render PNG       renders the main window into a PNG file
//   bars             lists the tool bars: id, key, shown, docked or floating, place
//   answer WORD      answers the next message boxes: yes, no, cancel or ok
//   quit             quits the application (ends the script)
#include <optional>
#include <string>
#include <vector>

namespace host {

enum class ScriptVerb { Open, Command, List, Activate, Save, Close, CloseAll, Render, Bars, Answer, Quit };

struct ScriptCommand {
    int line = 0;          // 1-based line in the script
    ScriptVerb verb{};
    std::string argument;  // as written, without surrounding blanks and quotes
    unsigned id = 0;       // the command id of `command`
    std::string text;      // the whole command as written
};

// The commands of a script, or nullopt with "line N: reason" in `error`.
std::optional<std::vector<ScriptCommand>> parseScript(const std::string& content, std::string& error);

// A message-box answer word as the button id it stands for (IDYES …);
// 0 for another word.
int answerFromWord(const std::string& word);

}  // namespace host
