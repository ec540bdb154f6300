// Host command scripts: what a script says, and how a wrong one is refused.
#include <gtest/gtest.h>

#include <windows.h>

#include "script.h"

namespace {

using host::parseScript;
using host::ScriptVerb;

TEST(Script, CommandsWithTheirArguments) {
    std::string error;
    const auto commands = parseScript(
        "# a demo\n"
        "\n"
        "open  notes one.txt  \r\n"
        "   OPEN \"  spaced.txt \"\n"
        "command 57601\n"
        "command 0xE103\n"
        "list\n"
        "activate one\n"
        "save\n"
        "save copy.txt\n"
        "close\n"
        "closeall\n"
        "render shot.png\n"
        "answer Yes\n"
        "quit\n",
        error);
    ASSERT_TRUE(commands) << error;
    struct Expected {
        int line;
        ScriptVerb verb;
        std::string argument;
    };
    const Expected expected[] = {
        {3, ScriptVerb::Open, "notes one.txt"}, {4, ScriptVerb::Open, "  spaced.txt "},
        {5, ScriptVerb::Command, "57601"},      {6, ScriptVerb::Command, "0xE103"},
        {7, ScriptVerb::List, ""},              {8, ScriptVerb::Activate, "one"},
        {9, ScriptVerb::Save, ""},              {10, ScriptVerb::Save, "copy.txt"},
        {11, ScriptVerb::Close, ""},            {12, ScriptVerb::CloseAll, ""},
        {13, ScriptVerb::Render, "shot.png"},   {14, ScriptVerb::Answer, "Yes"},
        {15, ScriptVerb::Quit, ""},
    };
    ASSERT_EQ(commands->size(), std::size(expected));
    for (size_t i = 0; i < commands->size(); ++i) {
        const auto& c = (*commands)[i];
        EXPECT_EQ(c.line, expected[i].line) << i;
        EXPECT_EQ(c.verb, expected[i].verb) << i;
        EXPECT_EQ(c.argument, expected[i].argument) << i;
    }
    EXPECT_EQ((*commands)[2].id, 57601u);
    EXPECT_EQ((*commands)[3].id, 0xE103u);
    EXPECT_EQ((*commands)[0].text, "open  notes one.txt");
}

TEST(Script, WrongScriptsAreRefusedWithTheirLine) {
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"list\nrender\n", "line 2: render needs an argument"},
        {"open\n", "line 1: open needs an argument"},
        {"list all\n", "line 1: list takes no argument"},
        {"quit now\n", "line 1: quit takes no argument"},
        {"# c\nprint x\n", "line 2: unknown command 'print'"},
        {"command 0\n", "line 1: '0' is not a command id (1 to 65535)"},
        {"command 65536\n", "line 1: '65536' is not a command id (1 to 65535)"},
        {"command 0x\n", "line 1: '0x' is not a command id (1 to 65535)"},
        {"command 12a\n", "line 1: '12a' is not a command id (1 to 65535)"},
        {"command -5\n", "line 1: '-5' is not a command id (1 to 65535)"},
        {"answer maybe\n", "line 1: answer must be yes, no, cancel or ok"},
        {"quit\nlist\n", "line 2: nothing may follow quit"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parseScript(c.script, error)) << c.script;
        EXPECT_EQ(error, c.error) << c.script;
    }
}

TEST(Script, AnEmptyScriptHasNoCommands) {
    std::string error;
    const auto commands = parseScript("# only a comment\n\n   \n", error);
    ASSERT_TRUE(commands);
    EXPECT_TRUE(commands->empty());
}

TEST(Script, AnswerWords) {
    EXPECT_EQ(host::answerFromWord("yes"), IDYES);
    EXPECT_EQ(host::answerFromWord("NO"), IDNO);
    EXPECT_EQ(host::answerFromWord("Cancel"), IDCANCEL);
    EXPECT_EQ(host::answerFromWord("ok"), IDOK);
    EXPECT_EQ(host::answerFromWord("retry"), 0);
}

}  // namespace
