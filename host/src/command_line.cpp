/*
 * Turns the program's arguments into options and a list of documents, and builds the texts that
 * belong to them. Parsing goes from left to right and stops at the first error, while the rule
 * that ties two options together is tested after the loop, so their order does not matter.
 */
#include "command_line.h"

namespace host {

std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string& error) {
    CommandLine line;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (arg == "--offscreen") {
            line.offscreen = true;
        } else if (arg == "--script") {
            // The next argument is taken as the file name whatever it looks like. An empty name is
            // refused, which lets an empty line.script mean "not given" in the tests below.
            if (i + 1 == args.size() || args[i + 1].empty()) {
                error = "--script needs a file name";
                return std::nullopt;
            }
            if (!line.script.empty()) {
                error = "--script may be given once";
                return std::nullopt;
            }
            // Steps over the file name, so that the loop does not take it for a document.
            line.script = args[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "unknown option " + arg;
            return std::nullopt;
        } else {
            // A lone "-" also ends up here, because the option test asks for more than one
            // character.
            line.files.push_back(arg);
        }
    }
    // Without a display nobody could answer the program: it needs a script.
    if (line.offscreen && line.script.empty() && !line.help) {
        // With --help the missing script is accepted, as the line then asks for the help text.
        error = "--offscreen needs --script FILE";
        return std::nullopt;
    }
    return line;
}

std::string joinArguments(const std::vector<std::string>& args) {
    std::string joined;
    for (const std::string& arg : args) {
        if (!joined.empty()) joined += ' ';
        // Blanks and tabs call for quotes: the arguments my file.dgm and b.dgm become "my
        // file.dgm" b.dgm.
        joined += arg.find_first_of(" \t") == std::string::npos ? arg : '"' + arg + '"';
    }
    return joined;
}

std::string usageText(const std::string& program) {
    return "Usage: " + program + " [FILE...]\n"
           "       " + program + " [--offscreen] --script FILE\n"
           "\n"
           "Starts the Orvantix workbench and opens the given documents.\n"
           "\n"
           "  --script FILE  runs the host commands in FILE (one a line, '#' starts a\n"
           "                 comment), prints what each did, and quits; the exit code\n"
           "                 is 0 when every command succeeded\n"
           "  --offscreen    draws the windows off screen (no display needed)\n"
           "  --help         prints this text\n"
           "\n"
           "Script commands: open PATH, command ID, list, activate TEXT, save [PATH],\n"
           "close, closeall, render PNG, answer yes|no|cancel|ok, quit.\n"
           "Relative paths are taken from the script's folder.\n";
}

}  // namespace host
