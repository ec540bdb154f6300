// Threshold and automatic-threshold sets as ini text: read key by key by
// Python's configparser, and files written by Python loaded by us.
#include "imgproc/auto_thresholds.h"
#include "imgproc_fixture.h"

#include <kpx/overlays.h>
#include <orvtest/orvtest.h>
#include <zylutil/param_files.h>

#include <cstdio>
#include <string>

namespace {

using imgproctest::ScopedThreshold;

// Lists "section|key|value" lines of a file in file order, values as
// configparser gives them, with our escapes undone.
const char* kListKeys = R"(
import configparser, sys
c = configparser.ConfigParser(interpolation=None, strict=True)
c.optionxform = str
with open(sys.argv[1], encoding='utf-8') as f:
    c.read_file(f)
def unescape(v):
    out, i = [], 0
    while i < len(v):
        if v[i] == '\\' and i + 1 < len(v) and v[i + 1] in '\\nr':
            out.append({'\\': '\\', 'n': '\n', 'r': '\r'}[v[i + 1]]); i += 2
        else:
            out.append(v[i]); i += 1
    return ''.join(out)
for s in c.sections():
    for k, v in c.items(s):
        print(s + '|' + k + '|' + repr(unescape(v)))
)";

// Writes the text given on standard input as a file through configparser
// (so with its own layout: "key = value", keys in lower case).
const char* kWriteFile = R"(
import configparser, sys
c = configparser.ConfigParser(interpolation=None)
for line in sys.stdin.read().splitlines():
    s, k, v = line.split('|', 2)
    if not c.has_section(s):
        c.add_section(s)
    c.set(s, k, v)
with open(sys.argv[1], 'w', encoding='utf-8') as f:
    c.write(f)
)";

// The place where a set saved under a bare name is expected: the Process folder below the test's
// home, with the extension added.
std::string setPath(const char* set, const char* extension)
{
    return (orvtest::homeDir() / "Process" / (std::string(set) + "." + extension)).string();
}

// Returns the script's listing. A failed run is recorded without stopping the test, and the
// caller's comparison then sees whatever was printed.
std::string listKeys(const std::string& path)
{
    orvtest::ToolResult r = orvtest::runTool(orvtest::kPython, {"-c", kListKeys, path});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out;
}

// The folder is created first because Python's open does not do it. A failure here ends only this
// helper, and the calling test goes on. The script splits a line at its first two bars, so a value
// may itself contain one.
void writeWithPython(const std::string& path, const std::string& lines)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    orvtest::ToolResult r = orvtest::runTool(orvtest::kPython, {"-c", kWriteFile, path}, lines);
    ASSERT_EQ(r.exitCode, 0) << r.err;
}

// A TH file of the given version and phase count, as python writes it.
std::string greyFileLines(int version, int phases, bool withTypes)
{
    // These four keys describe the object as a whole. The type of 4 differs from the phase types
    // below, which lets a test tell which of them a phase was given.
    std::string s = "Threshold_C 1|Version|" + std::to_string(version) + "\nThreshold_C 1|Phases|" +
                    std::to_string(phases) + "\nThreshold_C 1|Type|4\nThreshold_C 1|Name|from python\n";
    // Keys count phases from 1, while the calls count from 0. Phase p gets the bounds p and p +
    // 0.5 and type 3 if odd, 2 if even; so index 2 reads "Low3_1" and has 3 and 3.5. Colour and
    // phase name are left out on purpose of the callers that check their defaults.
    for (int p = 1; p <= phases; ++p) {
        std::string n = std::to_string(p);
        s += "Threshold_C 1|Low" + n + "_1|" + std::to_string(p) + "\n";
        s += "Threshold_C 1|High" + n + "_1|" + std::to_string(p) + ".5\n";
        if (withTypes)
            s += "Threshold_C 1|Type" + n + "|" + std::to_string(p % 2 == 0 ? 2 : 3) + "\n";
    }
    return s;
}

// Saves a set with awkward numbers and text, compares the whole key list as Python sees it, then
// loads the set again and checks that numbers and name are the same.
TEST(ThresholdFiles, SavedSetsReadKeyByKeyInPython)
{
    ScopedThreshold h(cthrCreate(2, 3));
    cthrSetAttrib(h, 5, "grains");
    // 0.1 has no exact binary form and 1e-300 is far too small for fixed decimals, so both must be
    // written with enough digits to read back equal. The first channel's low lies above its high
    // and is stored that way, not exchanged.
    const double low[3] = {0.1, 10, 300.25}, high[3] = {1e-300, 20, 359.53125};
    cthrSetPhase(h, 0, low, high, 3, 0x0000FF, "back\\slash\nline 50%");
    // The second phase gets nothing but a type. Its bounds of 0 to 127, empty name and overlay
    // colour in the expected text are therefore the defaults of a new phase.
    cthrSetPhaseType(h, 1, 6);
    ASSERT_TRUE(cthrSave(h, "grains", 0, nullptr));
    // The script prints values through repr, hence the quotes and the doubled backslash. Key
    // numbers start at 1, phase first and channel second: "High1_3" is the upper bound of phase 0
    // for the third channel.
    const std::string expected =
        "Threshold_C 3|Version|'980500'\n"
        "Threshold_C 3|Phases|'2'\n"
        "Threshold_C 3|Type|'5'\n"
        "Threshold_C 3|Name|'grains'\n"
        "Threshold_C 3|Color1|'255'\n"
        "Threshold_C 3|Name1|'back\\\\slash\\nline 50%'\n"
        "Threshold_C 3|Type1|'1'\n"
        "Threshold_C 3|Low1_1|'0.1'\n"
        "Threshold_C 3|High1_1|'1e-300'\n"
        "Threshold_C 3|Low1_2|'10'\n"
        "Threshold_C 3|High1_2|'20'\n"
        "Threshold_C 3|Low1_3|'300.25'\n"
        "Threshold_C 3|High1_3|'359.53125'\n"
        "Threshold_C 3|Color2|'" + std::to_string(ovlGetColorRef(11)) + "'\n"
        "Threshold_C 3|Name2|''\n"
        "Threshold_C 3|Type2|'6'\n"
        "Threshold_C 3|Low2_1|'0'\n"
        "Threshold_C 3|High2_1|'127'\n"
        "Threshold_C 3|Low2_2|'0'\n"
        "Threshold_C 3|High2_2|'127'\n"
        "Threshold_C 3|Low2_3|'0'\n"
        "Threshold_C 3|High2_3|'127'\n";
    EXPECT_EQ(listKeys(setPath("grains", "TH3")), expected);

    // Bounds are compared with == and not within a tolerance, because the text form must give back
    // the same double.
    ScopedThreshold back(cthrLoad("grains", 3, 0, nullptr));
    ASSERT_NE(back.h, nullptr);
    double l[3], u[3];
    char name[64];
    ASSERT_TRUE(cthrGetPhase(back, 0, l, u, 3, nullptr, name, sizeof name));
    EXPECT_STREQ(name, "back\\slash\nline 50%");
    EXPECT_EQ(u[0], 1e-300);
    EXPECT_EQ(l[0], 0.1);
    UINT type = 0;
    cthrGetPhaseType(back, 1, &type);
    EXPECT_EQ(type, 6u);
}

// Covers how a set's name becomes a path: a null name, a full path with and without extension, and
// the list of the names in the Process folder.
TEST(ThresholdFiles, DefaultSetAndNamedPaths)
{
    ScopedThreshold h(thrCreate(3, 4));
    ASSERT_TRUE(thrSave(h, nullptr, 0, nullptr));
    EXPECT_TRUE(std::filesystem::exists(setPath("default", "TH1")));
    std::string own = (orvtest::tempDir() / "elsewhere" / "mine").string();
    std::filesystem::create_directories(orvtest::tempDir() / "elsewhere");
    ASSERT_TRUE(thrSave(h, own.c_str(), 0, nullptr));
    EXPECT_TRUE(std::filesystem::exists(own + ".TH1"));
    ASSERT_TRUE(thrSave(h, (own + ".th1").c_str(), 0, nullptr));
    EXPECT_TRUE(std::filesystem::exists(own + ".th1")) << "a name that ends with the extension keeps it";
    ScopedThreshold other(thrLoad(own.c_str(), 0, nullptr));
    EXPECT_NE(other.h, nullptr);

    ASSERT_TRUE(thrSave(h, "second", 0, nullptr));
    // The list is a run of zero-terminated strings closed by an empty one. "default" takes 8 bytes
    // with its zero and "second" 7, so byte 15 is the closing zero. This holds only while Process
    // has no other TH1 sets; the ones saved under "elsewhere" do not appear.
    LPSTR list = cthrGetListofNames(1, nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list, "default");
    EXPECT_STREQ(list + 8, "second");
    EXPECT_EQ(list[15], 0);
    io_FreeListOfFiles(list);
}

// The same lines are loaded under two version numbers, which shows that the version decides where
// the phase types come from.
TEST(ThresholdFiles, PythonWrittenFilesOfBothVersions)
{
    // The file does contain phase types 3, 2 and 3, but with version 971000 they are passed over.
    // The object's type 4 with bit 0 set gives 5 for all three phases.
    writeWithPython(setPath("old", "TH1"), greyFileLines(971000, 3, true));
    ScopedThreshold old(thrLoad("old", 0, nullptr));
    ASSERT_NE(old.h, nullptr);
    for (UINT p = 0; p < 3; ++p) {
        UINT type = 0;
        cthrGetPhaseType(old, p, &type);
        EXPECT_EQ(type, 5u) << "old files: the object's type with bit 0 set";
    }
    char name[64];
    cthrGetInfo(old, nullptr, nullptr, name, sizeof name, nullptr, nullptr);
    EXPECT_STREQ(name, "from python");

    writeWithPython(setPath("new", "TH1"), greyFileLines(980500, 3, true));
    ScopedThreshold recent(thrLoad("new", 0, nullptr));
    ASSERT_NE(recent.h, nullptr);
    UINT type = 0;
    // Index 1 is phase 2 of the file, an even one, so its own type of 2 is expected here.
    cthrGetPhaseType(recent, 1, &type);
    EXPECT_EQ(type, 2u);
    double low = 0, high = 0;
    COLORREF colour = 0;
    thrGetPhase(recent, 2, &low, &high, &colour, name, sizeof name);
    EXPECT_EQ(low, 3.0);
    EXPECT_EQ(high, 3.5);
    EXPECT_EQ(colour, 255u) << "a missing colour is red";
    EXPECT_STREQ(name, "");

    writeWithPython(setPath("untyped", "TH1"), greyFileLines(980500, 1, false));
    ScopedThreshold untyped(thrLoad("untyped", 0, nullptr));
    ASSERT_NE(untyped.h, nullptr);
    cthrGetPhaseType(untyped, 0, &type);
    EXPECT_EQ(type, 0u) << "a missing type word is 0";
}

// The limit of 2000 phases applies to files and not to the object in memory. Loading 2500 cuts
// them to 2000, which can be saved. Growing to 2001 succeeds, but saving that fails and leaves no
// file behind.
TEST(ThresholdFiles, PhaseCountsAtTheLimits)
{
    writeWithPython(setPath("many", "TH1"), greyFileLines(980500, 2500, true));
    ScopedThreshold many(thrLoad("many", 0, nullptr));
    ASSERT_NE(many.h, nullptr);
    UINT n = 0;
    thrGetCount(many, &n);
    EXPECT_EQ(n, 2000u);
    EXPECT_TRUE(thrSave(many, "two-thousand", 0, nullptr));
    ASSERT_TRUE(thrSetCount(many, 2001));
    EXPECT_FALSE(thrSave(many, "too-many", 0, nullptr));
    EXPECT_FALSE(std::filesystem::exists(setPath("too-many", "TH1")));
}

TEST(ThresholdFiles, MissingBoundFailsTheWholeLoad)
{
    std::string lines = "Threshold_C 3|Version|980500\nThreshold_C 3|Phases|2\nThreshold_C 3|Type|3\n";
    for (int p = 1; p <= 2; ++p)
        for (int c = 1; c <= 3; ++c) {
            std::string key = std::to_string(p) + "_" + std::to_string(c);
            lines += "Threshold_C 3|Low" + key + "|1\n";
            // High2_3, the last bound of the last phase, is the one key left out. All the others
            // are valid, so a loader that kept what it had read so far would be noticed.
            if (!(p == 2 && c == 3))
                lines += "Threshold_C 3|High" + key + "|2\n";
        }
    writeWithPython(setPath("holes", "TH3"), lines);
    EXPECT_EQ(cthrLoad("holes", 3, 0, nullptr), nullptr);
    EXPECT_EQ(cthrLoad("holes", 1, 0, nullptr), nullptr) << "a grey load finds no grey tag";
    // Where the plain load returns null, this call still gives a usable object. Its upper bound is
    // the default 127 and not the 2 in the file, so nothing of the incomplete set is carried over.
    ScopedThreshold fallback(cthrLoadDefault("holes", 3, nullptr));
    double low[3], high[3];
    ASSERT_TRUE(cthrGetPhase(fallback, 0, low, high, 3, nullptr, nullptr, 0));
    EXPECT_EQ(high[1], 127.0);
}

// Each case spoils a single line of an otherwise valid file, so a failed load can be put down to
// that value.
TEST(ThresholdFiles, BadValuesGiveFailedLoads)
{
    struct Case {
        const char* what;
        const char* replace;
    } cases[] = {
        {"negative phase count", "Threshold_C 1|Phases|-3"},
        {"phase count beyond 32 bits", "Threshold_C 1|Phases|99999999999"},
        {"NaN bound", "Threshold_C 1|Low1_1|nan"},
        {"infinite bound", "Threshold_C 1|High1_1|inf"},
        {"text for a number", "Threshold_C 1|Version|new"},
    };
    for (const Case& c : cases) {
        std::string lines = greyFileLines(980500, 1, true);
        // Everything up to and including the last bar is the key, for example "Threshold_C
        // 1|Phases|". The search finds the line with it, and the replacement stops before the
        // newline so that the following lines stay intact.
        std::string key = std::string(c.replace).substr(0, std::string(c.replace).rfind('|') + 1);
        size_t at = lines.find(key);
        ASSERT_NE(at, std::string::npos) << c.what;
        lines.replace(at, lines.find('\n', at) - at, c.replace);
        writeWithPython(setPath("bad", "TH1"), lines);
        EXPECT_EQ(thrLoad("bad", 0, nullptr), nullptr) << c.what;
    }
}

// Saves an automatic-threshold set and checks its text, then loads one written by Python, once
// complete and once with a key missing.
TEST(AutoThresholdFiles, SavedAndPythonWritten)
{
    // The rectangle includes its right and bottom edges: 109 - 10 + 1 = 100 and 69 - 20 + 1 = 50
    // are the sizes expected in the file.
    RECT r{10, 20, 109, 69};
    ATHR_PARAM* p = athrCreate(3, 2, 0, 12.0, 240.0, &r);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(athrSave(p, "auto", 0));
    // Takes the address of the pointer so that it can be set to null along with the release.
    athrDestroy(&p);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(listKeys(setPath("auto", "ATH")),
              "AutoThr|Version|'971000'\nAutoThr|Phases|'3'\nAutoThr|BkGrnd|'2'\nAutoThr|HisCut|'2'\n"
              "AutoThr|ROI|'1'\nAutoThr|Low|'12'\nAutoThr|High|'240'\nAutoThr|OF-Lo|'0'\nAutoThr|OF-Hi|'0'\n"
              "AutoThr|Pos-X|'10'\nAutoThr|Pos-Y|'20'\nAutoThr|Size-X|'100'\nAutoThr|Size-Y|'50'\n");

    // Size-Y is held back here and added for the first file only, so the two files differ in just
    // that key.
    std::string lines = "AutoThr|Version|971000\nAutoThr|Phases|4\nAutoThr|BkGrnd|0\nAutoThr|HisCut|1\n"
                        "AutoThr|ROI|0\nAutoThr|Low|0\nAutoThr|High|255\nAutoThr|OF-Lo|1.5\nAutoThr|OF-Hi|2.5\n"
                        "AutoThr|Pos-X|0\nAutoThr|Pos-Y|0\nAutoThr|Size-X|5\n";
    writeWithPython(setPath("python", "ATH"), lines + "AutoThr|Size-Y|6\n");
    ATHR_PARAM* loaded = athrLoad("python", 0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->phases, 4u);
    EXPECT_EQ(loaded->background, 0u);
    EXPECT_EQ(double(loaded->cutHigh), 2.5);
    EXPECT_EQ(loaded->sizeY, 6);
    EXPECT_EQ(loaded->reserved, 0u);
    athrDestroy(&loaded);

    writeWithPython(setPath("python", "ATH"), lines);
    EXPECT_EQ(athrLoad("python", 0), nullptr) << "without Size-Y nothing is read";
    // The fallback has one phase, although the file says 4, so it is built from defaults and not
    // from the keys that could be read.
    ATHR_PARAM* fallback = athrLoadDefault("python");
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->phases, 1u);
    EXPECT_EQ(double(fallback->high), 2147483647.0);
    athrDestroy(&fallback);
}

}  // namespace
