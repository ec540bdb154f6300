// orvrc: compiles a resource script into the standard binary .res layout.
//
//   orvrc [-I folder]... [-D NAME[=VALUE]]... [--fallback-version script.rc]
//         [--depfile file.d] -o output.res script.rc
//
// --fallback-version names a script whose resources are added when the main
// script defines no version resource. --depfile writes the files that the
// output depends on, in the form make and ninja read.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "parser.h"
#include "res_writer.h"
#include "source.h"

namespace {

// RC_INVOKED is predefined because headers shared with C code test it to hide what a resource
// compiler cannot read.
struct Arguments {
    std::vector<std::string> includeDirs;
    std::vector<std::pair<std::string, std::string>> defines{{"RC_INVOKED", "1"}};
    std::string output, input, fallback, depfile;
};

// Returns false when the usage text should be shown: for an unknown option, a second script, or a
// missing script or output. An option without its value throws instead.
bool parseArguments(int argc, char** argv, Arguments& a) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Gives the value attached to an option, or else the next argument, which it consumes by
        // advancing i. "-Ifoo" and "-I foo" both give foo. The long options pass their full length
        // as prefix, so their value is the next argument.
        auto value = [&](size_t prefix) -> std::string {
            if (arg.size() > prefix) return arg.substr(prefix);
            if (i + 1 >= argc) throw std::runtime_error("missing value after " + arg);
            return argv[++i];
        };
        if (arg == "--fallback-version") a.fallback = value(arg.size());
        else if (arg == "--depfile") a.depfile = value(arg.size());
        else if (arg.rfind("-I", 0) == 0) a.includeDirs.push_back(value(2));
        else if (arg.rfind("-o", 0) == 0) a.output = value(2);
        else if (arg.rfind("-D", 0) == 0) {
            std::string d = value(2);
            size_t eq = d.find('=');
            // "-D A" defines A as 1, "-D A=" as empty text and "-D A=2" as 2.
            a.defines.emplace_back(d.substr(0, eq), eq == std::string::npos ? "1" : d.substr(eq + 1));
        } else if (!arg.empty() && arg[0] != '-' && a.input.empty()) {
            a.input = arg;
        } else {
            return false;
        }
    }
    return !a.input.empty() && !a.output.empty();
}

// Compiles one script; records what it read in `dependencies`.
std::vector<orvrc::Resource> compileScript(const Arguments& a, const std::string& script,
                                           std::vector<std::string>& dependencies) {
    // Each script gets its own Source and Parser, so macros defined in the main script do not
    // reach the fallback script.
    orvrc::Source source(a.includeDirs);
    for (const auto& [name, body] : a.defines) source.define(name, body);
    orvrc::Parser parser(source.read(script), a.includeDirs);
    std::vector<orvrc::Resource> resources = parser.compile();
    // Data files are recorded while the parser runs, so both lists are collected after compile().
    dependencies.insert(dependencies.end(), source.filesRead().begin(), source.filesRead().end());
    dependencies.insert(dependencies.end(), parser.dataFiles().begin(), parser.dataFiles().end());
    return resources;
}

// Writes beside the target and then renames, so that a reader of the path does not meet a
// half-written file. The inner block closes the stream, which flushes it, before the rename.
void writeFile(const std::string& path, const std::string& bytes) {
    std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + temporary);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) throw std::runtime_error("cannot write " + path);
}

std::string escapeForDepfile(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#' || c == '\\') out += '\\';
        if (c == '$') out += '$';
        out += c;
    }
    return out;
}

}  // namespace

// The exit status is 2 for wrong usage, 1 for an error that was thrown and 0 on success.
int main(int argc, char** argv) {
    Arguments a;
    try {
        if (!parseArguments(argc, argv, a)) {
            std::fprintf(stderr,
                         "usage: orvrc [-I folder]... [-D NAME[=VALUE]]... [--fallback-version script.rc] "
                         "[--depfile file.d] -o output.res script.rc\n");
            return 2;
        }
        // The built-in folder goes last, so the parser looks for data files in the -I folders
        // before it.
        a.includeDirs.push_back(ORVRC_INCLUDE_DIR);
        std::vector<std::string> dependencies;
        std::vector<orvrc::Resource> resources = compileScript(a, a.input, dependencies);
        bool hasVersion = false;
        // Type 16 is the version resource. A type given by name does not count, whatever its
        // number field holds.
        for (const auto& r : resources) hasVersion = hasVersion || (!r.type.named && r.type.number == 16);
        // The fallback script is compiled only when it is needed, so its files appear in the
        // dependency list only then.
        if (!hasVersion && !a.fallback.empty()) {
            std::vector<orvrc::Resource> more = compileScript(a, a.fallback, dependencies);
            resources.insert(resources.end(), more.begin(), more.end());
        }
        std::vector<uint8_t> bytes = orvrc::writeRes(std::move(resources));
        writeFile(a.output, std::string(bytes.begin(), bytes.end()));
        if (!a.depfile.empty()) {
            // The dependency file is written after the output, as one rule with a continued line
            // for each file. A file read for both scripts may be listed twice.
            std::string text = escapeForDepfile(a.output) + ":";
            for (const auto& d : dependencies) text += " \\\n  " + escapeForDepfile(d);
            writeFile(a.depfile, text + "\n");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvrc: %s\n", e.what());
        return 1;
    }
    return 0;
}
