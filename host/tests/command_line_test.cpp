// The program's command line.
#include <gtest/gtest.h>

#include "command_line.h"

namespace {

using host::parseCommandLine;

TEST(CommandLine, OptionsAndFiles) {
    std::string error;
    // Files may stand before and after options and keep their order; run.orvs belongs to --script
    // and must not turn up among them.
    auto line = parseCommandLine({"--offscreen", "a.txt", "--script", "run.orvs", "my notes.txt"}, error);
    ASSERT_TRUE(line) << error;
    EXPECT_TRUE(line->offscreen);
    EXPECT_FALSE(line->help);
    EXPECT_EQ(line->script, "run.orvs");
    EXPECT_EQ(line->files, (std::vector<std::string>{"a.txt", "my notes.txt"}));
    // Only the name with a space gets quotes.
    EXPECT_EQ(host::joinArguments(line->files), "a.txt \"my notes.txt\"");

    // An empty command line is valid; an empty script then means that none was given.
    line = parseCommandLine({}, error);
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->offscreen);
    EXPECT_TRUE(line->script.empty());

    line = parseCommandLine({"-h"}, error);
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->help);
}

// An empty script name is refused like a missing one, since it could not be told from no script at
// all. A plain file such as a.txt does not satisfy --offscreen.
TEST(CommandLine, WrongLinesAreRefused) {
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--script"}, "--script needs a file name"},
        {{"--script", ""}, "--script needs a file name"},
        {{"--script", "a", "--script", "b"}, "--script may be given once"},
        {{"--display"}, "unknown option --display"},
        {{"-x"}, "unknown option -x"},
        {{"--offscreen"}, "--offscreen needs --script FILE"},
        {{"--offscreen", "a.txt"}, "--offscreen needs --script FILE"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parseCommandLine(c.args, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

TEST(CommandLine, UsageNamesEveryOptionAndCommand) {
    const std::string usage = host::usageText("orvantix");
    // The list is kept by hand: a new option or command is covered only once its word is added
    // here.
    for (const char* word : {"--script", "--offscreen", "--help", "open PATH", "command ID", "list", "activate TEXT",
                             "save [PATH]", "closeall", "render PNG", "answer", "quit"})
        EXPECT_NE(usage.find(word), std::string::npos) << word;
}

}  // namespace
