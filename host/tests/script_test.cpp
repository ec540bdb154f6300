// Host command scripts: what a script says, and how a wrong one is refused.
#include <gtest/gtest.h>

#include <windows.h>

#include "script.h"
#include "script_verbs.h"

namespace {

using host::parseScript;

// Covers what the parser normalises and what it leaves alone: indentation, trailing blanks and the
// carriage return go, and the verb is lowered, while blanks inside double quotes and the case of
// arguments stay.
TEST(Script, CommandsWithTheirArguments) {
    std::string error;
    const auto commands = parseScript(
        "# a demo\n"
        "\n"
        "open  notes.txt  \r\n"
        "   OPEN \"  spaced one.txt \"\n"
        "command 57601\n"
        "command 0xE103 12 -4 \"two words\" \"\" \"a \\\"quoted\\\" \\\\ word\"\n"
        "render shot.png \"Sample settings\"\n"
        "click 10 20 shift ctrl double\n"
        "pick 1002 eosin \"#2\"\n"
        "answer Yes\n"
        "quit\n",
        error);
    ASSERT_TRUE(commands) << error;
    struct Expected {
        int line;
        std::string verb;
        // Arguments stay text once quotes and backslash escapes are resolved, so 0xE103 is
        // expected as written and not as a number.
        std::vector<std::string> args;
    };
    const Expected expected[] = {
        {3, "open", {"notes.txt"}},
        {4, "open", {"  spaced one.txt "}},
        {5, "command", {"57601"}},
        {6, "command", {"0xE103", "12", "-4", "two words", "", "a \"quoted\" \\ word"}},
        {7, "render", {"shot.png", "Sample settings"}},
        {8, "click", {"10", "20", "shift", "ctrl", "double"}},
        {9, "pick", {"1002", "eosin", "#2"}},
        {10, "answer", {"Yes"}},
        {11, "quit", {}},
    };
    // Stops the test on a wrong count, because the loop indexes expected by the parsed commands'
    // positions and would read past its end if there were more.
    ASSERT_EQ(commands->size(), std::size(expected));
    for (size_t i = 0; i < commands->size(); ++i) {
        const auto& c = (*commands)[i];
        EXPECT_EQ(c.line, expected[i].line) << i;
        EXPECT_EQ(c.verb, expected[i].verb) << i;
        EXPECT_EQ(c.args, expected[i].args) << i;
        EXPECT_NE(c.spec, nullptr) << i;
    }
    EXPECT_EQ((*commands)[3].quoted, (std::vector<bool>{false, false, false, true, true, true}));
    EXPECT_EQ((*commands)[0].text, "open  notes.txt");
}

TEST(Script, WrongScriptsAreRefusedWithTheirLine) {
    // Limits are tried from both sides, as with ids 0 and 65536. In "command 5 x" the id is not
    // counted, so x is argument 1. A negative number is refused as a pixel position, though the
    // test above passes -4 as a command argument.
    const struct {
        const char* script;
        // Compared whole, so a change to the parser's wording has to be made here too.
        const char* error;
    } cases[] = {
        {"list\nrender\n", "line 2: render needs at least 1 argument"},
        {"open\n", "line 1: open needs an argument"},
        {"open a b\n", "line 1: open takes at most 1 argument"},
        {"list all\n", "line 1: list takes no argument"},
        {"quit now\n", "line 1: quit takes no argument"},
        {"# c\nprint x\n", "line 2: unknown command 'print'"},
        {"open \"half.txt\n", "line 1: a double quote is not closed"},
        {"command 0\n", "line 1: '0' is not a command id (1 to 65535)"},
        {"command 65536\n", "line 1: '65536' is not a command id (1 to 65535)"},
        {"command 0x\n", "line 1: '0x' is not a command id (1 to 65535)"},
        {"command 12a\n", "line 1: '12a' is not a command id (1 to 65535)"},
        {"command -5\n", "line 1: '-5' is not a command id (1 to 65535)"},
        {"command 5 x\n", "line 1: argument 1 'x' is neither a whole number nor a text in double quotes"},
        {"command 5 99999999999\n", "line 1: argument 1 '99999999999' is neither a whole number nor a text in double quotes"},
        {"answer maybe\n", "line 1: answer must be yes, no, cancel or ok"},
        {"click 10\n", "line 1: click needs at least 2 arguments"},
        {"click 10 -2\n", "line 1: '-2' is not a pixel position"},
        {"click 1 2 sideways\n", "line 1: unknown word 'sideways' (shift, ctrl, alt, right or double)"},
        {"drag 1 2 3 4 double\n", "line 1: unknown word 'double' (shift, ctrl, alt or right)"},
        {"key Hyper\n", "line 1: unknown key 'Hyper' (Delete, Enter, Escape, Tab, arrows, Home, End, PageUp, PageDown, Space, Backspace, Insert, F1 to F12, letters, digits)"},
        {"key F13\n", "line 1: unknown key 'F13' (Delete, Enter, Escape, Tab, arrows, Home, End, PageUp, PageDown, Space, Backspace, Insert, F1 to F12, letters, digits)"},
        {"press ok\n", "line 1: 'ok' is not a control id (1 to 65535)"},
        {"type 1001\n", "line 1: type needs 2 arguments"},
        {"pick 1002 \"\"\n", "line 1: an empty row name"},
        {"quit\nlist\n", "line 2: nothing may follow quit"},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so a message left by the one before cannot satisfy the comparison.
        std::string error;
        EXPECT_FALSE(parseScript(c.script, error)) << c.script;
        EXPECT_EQ(error, c.error) << c.script;
    }
}

TEST(Script, AnEmptyScriptHasNoCommands) {
    std::string error;
    const auto commands = parseScript("# only a comment\n\n   \n", error);
    // An empty script is a success with an empty list, distinct from a refusal. The assertion also
    // guards the dereference below.
    ASSERT_TRUE(commands);
    EXPECT_TRUE(commands->empty());
}

// Words match in any case. An unknown word gives 0, which is none of the Windows button ids and so
// cannot be mistaken for an answer.
TEST(Script, AnswerWords) {
    EXPECT_EQ(host::answerFromWord("yes"), IDYES);
    EXPECT_EQ(host::answerFromWord("NO"), IDNO);
    EXPECT_EQ(host::answerFromWord("Cancel"), IDCANCEL);
    EXPECT_EQ(host::answerFromWord("ok"), IDOK);
    EXPECT_EQ(host::answerFromWord("retry"), 0);
}

}  // namespace
