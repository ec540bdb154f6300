// The resource compiler's own behaviour: errors name the place, a script
// without version data gets the fallback one, and the dependency list.
#include <gtest/gtest.h>
#include <orvtest/orvtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

fs::path compiler() { return orvtest::binDir() / "orvrc"; }

// Writes the script to test.rc in the test's folder and compiles it to test.res beside it. The
// caller's options come first, then the output and the input. The names are fixed, so a second
// call in one test replaces the script, and hasType looks at whatever output is there.
orvtest::ToolResult compile(const std::string& script, std::vector<std::string> options = {}) {
    fs::path rc = orvtest::tempDir() / "test.rc";
    orvtest::writeFile(rc, script);
    options.insert(options.end(), {"-o", (orvtest::tempDir() / "test.res").string(), rc.string()});
    return orvtest::runTool(compiler().string(), options);
}

// Whether the compiled file holds a resource of numeric type `type`.
bool hasType(uint16_t type) {
    std::string b = orvtest::readFile(orvtest::tempDir() / "test.res");
    // The casts to uint8_t matter: a plain char above 0x7F may be negative and would spoil the
    // higher bits.
    auto word = [&](size_t at) { return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8; };
    auto dword = [&](size_t at) { return static_cast<uint32_t>(word(at) | word(at + 2) << 16); };
    // Each entry starts with its data size and header size, and the next one begins at their sum
    // rounded up to 4: 2 data bytes and a 32-byte header give 34, so the step is 36. A type word
    // of 0xFFFF says that a number follows instead of a name.
    for (size_t at = 0; at + 12 <= b.size(); at = (at + dword(at) + dword(at + 4) + 3) & ~size_t{3})
        if (word(at + 8) == 0xFFFF && word(at + 10) == type) return true;
    return false;
}

}  // namespace

TEST(ResourceCompiler, ErrorsNameTheLine) {
    // The message is searched for inside the error output, so it may be just a part of it and
    // needs no folder in front of the file name.
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"1 RCDATA\n{ 1, UNKNOWN_ID }\n", "test.rc:2: undefined symbol UNKNOWN_ID"},
        {"1 RCDATA { 1 }\n1 RCDATA { 2 }\n", "duplicate resource: type 10, name 1"},
        {"\n\n5 BITMAP \"missing.bmp\"\n", "test.rc:3: cannot find file missing.bmp"},
        {"#if 1\n1 RCDATA { 1 }\n", "#if without #endif"},
        {"#ifdef NOTHING\n#else\n#error stop here\n#endif\n", "test.rc:3: #error stop here"},
        {"#include \"absent.h\"\n", "test.rc:1: cannot find include file absent.h"},
        {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  SLIDER 1, 0, 0, 1, 1\nEND\n", "test.rc:3: unknown control SLIDER"},
        {"1 STRINGTABLE\n", "expected BEGIN near end of file"},
        {"STRINGTABLE\nBEGIN\n 1 \"a\"\n 1 \"b\"\nEND\n", "test.rc:4: duplicate string id 1"},
        {"1 RCDATA { \"open\n", "test.rc:1: unterminated string"},
        {"#pragma code_page(1252)\n", "only #pragma code_page(65001)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        auto result = compile(c.script);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        // A failed compilation must leave no output behind. No case here succeeds, so a file found
        // now would come from a failed run.
        EXPECT_FALSE(fs::exists(orvtest::tempDir() / "test.res"));
    }
}

// Limits on nesting and expansion have to end these scripts with a normal error, exit code 1. The
// last check holds the depth limit from below: 200 brackets pass, while 3000 fail.
TEST(ResourceCompiler, RunawayScriptsStopWithAnError) {
    // Each macro names the next one twice: 2^40 expansions for one line.
    std::string doubling;
    for (int i = 0; i < 40; ++i) {
        const std::string next = " M" + std::to_string(i + 1);
        doubling += "#define M" + std::to_string(i) + next + next + "\n";
    }
    struct Case {
        std::string script;
        const char* message;
    };
    const Case cases[] = {
        {"1 RCDATA { " + std::string(3000, '(') + "1" + std::string(3000, ')') + " }\n",
         "test.rc:1: expression nested too deeply"},
        {"#if " + std::string(3000, '-') + "1\n#endif\n", "test.rc:1: expression nested too deeply"},
        {doubling + "1 RCDATA { M0 }\n", "test.rc:41: macro expansion too large"},
    };
    for (const Case& c : cases) {
        auto result = compile(c.script);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    // Nesting as deep as a script may go still compiles.
    EXPECT_EQ(compile("1 RCDATA { " + std::string(200, '(') + "1" + std::string(200, ')') + " }\n").exitCode, 0);
}

TEST(ResourceCompiler, FallbackVersionOnlyWhenTheScriptHasNone) {
    fs::path fallback = orvtest::tempDir() / "version.rc";
    // An otherwise empty version resource is enough, since the test looks just for its type.
    orvtest::writeFile(fallback, "1 VERSIONINFO\nBEGIN\nEND\n");
    auto plain = compile("7 RCDATA { 1 }\n", {"--fallback-version", fallback.string()});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    // Type 16 is RT_VERSION, which can come only from the fallback here; type 10 is RT_RCDATA from
    // the script itself.
    EXPECT_TRUE(hasType(16));
    EXPECT_TRUE(hasType(10));
    // The script's own version data stays alone (a second one would be a duplicate).
    auto own = compile("1 VERSIONINFO\nFILEVERSION 1,2,3,4\nBEGIN\nEND\n", {"--fallback-version", fallback.string()});
    ASSERT_EQ(own.exitCode, 0) << own.err;
    EXPECT_TRUE(hasType(16));
}

TEST(ResourceCompiler, DependencyFileListsEveryInput) {
    fs::path dataDir = orvtest::sourceDir() / "platform/win/tests/data";
    fs::path depfile = orvtest::tempDir() / "test.d";
    // The header lies beside the script, while the bitmap is found through -I. The C declaration
    // in it has to be skipped without an error, so that headers can be shared with C++ code.
    orvtest::writeFile(orvtest::tempDir() / "ids.h", "#define ID_PICTURE 5\nint declarationsAreIgnored;\n");
    auto result = compile("#include \"ids.h\"\nID_PICTURE BITMAP \"tiny.bmp\"\n",
                          {"-I", dataDir.string(), "--depfile", depfile.string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::string deps = orvtest::readFile(depfile);
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // list begins with the output file and a colon.
    EXPECT_EQ(deps.rfind((orvtest::tempDir() / "test.res").string() + ":", 0), 0u) << deps;
    // The script, the included header and the bitmap each have to be listed, or a build would miss
    // a change in one of them.
    for (fs::path input : {orvtest::tempDir() / "test.rc", orvtest::tempDir() / "ids.h", dataDir / "tiny.bmp"})
        EXPECT_NE(deps.find(input.string()), std::string::npos) << input << " in " << deps;
}
