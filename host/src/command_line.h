#pragma once
// How the program was started: its options and the documents to open.
#include <optional>
#include <string>
#include <vector>

namespace host {

struct CommandLine {
    bool help = false;
    bool offscreen = false;          // no display: windows are drawn off screen
    std::string script;              // host commands to run, then quit
    std::vector<std::string> files;  // documents to open once started
};

// The command line after the program name, or nullopt with the reason in
// `error`.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string& error);

// The arguments as one line, the way the application object keeps it
// (an argument with blanks in double quotes).
std::string joinArguments(const std::vector<std::string>& args);

// The text --help prints.
std::string usageText(const std::string& program);

}  // namespace host
