// orvantix: the workbench's host program.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "host_app.h"

namespace {

// Reads and checks the script before any window opens.
bool readScript(const std::string& file, std::vector<host::ScriptCommand>& commands) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << "orvantix: cannot read the script " << file << "\n";
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    std::string error;
    auto parsed = host::parseScript(content.str(), error);
    if (!parsed) {
        std::cerr << "orvantix: " << file << ": " << error << "\n";
        return false;
    }
    commands = std::move(*parsed);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto commandLine = host::parseCommandLine(args, error);
    if (!commandLine) {
        std::cerr << "orvantix: " << error << "\n" << host::usageText(argv[0]);
        return 2;
    }
    if (commandLine->help) {
        std::cout << host::usageText(argv[0]);
        return 0;
    }
    std::vector<host::ScriptCommand> script;
    if (!commandLine->script.empty() && !readScript(commandLine->script, script)) return 2;
    // Before anything starts the window system.
    if (commandLine->offscreen) setenv("QT_QPA_PLATFORM", "offscreen", 1);

    host::CHostApp app(std::move(*commandLine), std::move(script));
    if (!app.InitInstance()) {
        // What the core made of the main window goes before the core ends.
        if (app.m_pMainWnd) app.m_pMainWnd->DestroyWindow();
        app.ExitInstance();
        return 1;
    }
    return app.Run();
}
