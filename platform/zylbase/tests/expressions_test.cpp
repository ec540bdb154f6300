// Macro expressions: values, result types, refusals and macro program calls.
#include <gtest/gtest.h>

#include "orvtest/orvtest.h"
#include "zylbase/expressions.h"
#include "zylbase/modules.h"

#include <afx/oledatetime.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The text is a copy of its own, so it outlives the next evaluation. The buffer that result was
// given is shared by the calls of evaluate(), so compare text when two results are held at once.
struct Evaluated {
    int error;
    MAC_RESULT result;
    std::string text;
};

Evaluated evaluate(const char* expression, WORD wanted = MAC_TYPE_ANY, MACCALLPROC callback = nullptr,
                   void* context = nullptr) {
    // Static because the returned MAC_RESULT was given this buffer's address; a local array would
    // be gone by the time a test looks at the result.
    static char buffer[300];
    buffer[0] = '\0';
    // The wanted type goes in where the result's type comes back. -7 and -7.5 are marks that no
    // successful case here yields, so ErrorsLeaveTheResult can tell an untouched result from a
    // written one.
    MAC_RESULT r{wanted, -7, -7.5, buffer, sizeof buffer};
    const int error = macExpression(expression, &r, callback, context);
    return {error, r, buffer};
}

struct TextCase {
    const char* expression;
    const char* text;
};

TEST(MacroExpressions, TextsAndFunctions) {
    // Positions count from 0: mid("Sample", 1, 3) starts at the "a" and gives "amp". Starts and
    // lengths outside the text are cut to fit, not refused, so right("ab", 9) is "ab". The counter
    // is multiplied by 0 because its value depends on how many evaluations ran before.
    const TextCase cases[] = {
        {"\"a\" + \"b\"", "ab"},
        {"\"n\" + 3", "n3"},
        {"\"say \\\"hi\\\"\"", "say \"hi\""},
        {"left(\"Sample\", 3)", "Sam"},
        {"right(\"Sample\", 2)", "le"},
        {"right(\"ab\", 9)", "ab"},
        {"mid(\"Sample\", 1, 3)", "amp"},
        {"mid(\"Sample\", -4, 99)", "Sample"},
        {"UPPER(\"mixed Case\")", "MIXED CASE"},
        {"lower(\"MiX\")", "mix"},
        {"trim(\"  pad  \")", "pad"},
        {"textOf(2.5)", "2.5"},
        {"\"Slide \" + textOf(counter() * 0 + 4)", "Slide 4"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.expression);
        const Evaluated e = evaluate(c.expression);
        ASSERT_EQ(e.error, MAC_OK);
        EXPECT_EQ(e.result.type, MAC_TYPE_TEXT);
        EXPECT_EQ(e.text, c.text);
    }
}

struct NumberCase {
    const char* expression;
    WORD wanted;
    WORD type;
    double value;
};

TEST(MacroExpressions, NumbersByWantedType) {
    // With no wanted type, a whole quotient stays an integer (8 / 2 is 4) and a broken one becomes
    // a double (7 / 2 is 3.5). 3000000000 is whole but beyond a 32-bit LONG, so it comes back as a
    // double. In the last case round(2.5) must be 3: 3 + 1 + 3 - 1.5 is 5.5.
    const NumberCase cases[] = {
        {"1 + 2 * 3", MAC_TYPE_ANY, MAC_TYPE_INTEGER, 7},
        {"(1 + 2) * 3", MAC_TYPE_ANY, MAC_TYPE_INTEGER, 9},
        {"-4 + 1", MAC_TYPE_ANY, MAC_TYPE_INTEGER, -3},
        {"7 / 2", MAC_TYPE_ANY, MAC_TYPE_DOUBLE, 3.5},
        {"8 / 2", MAC_TYPE_ANY, MAC_TYPE_INTEGER, 4},
        {"7 % 3", MAC_TYPE_ANY, MAC_TYPE_INTEGER, 1},
        {"1.5e2", MAC_TYPE_ANY, MAC_TYPE_DOUBLE, 150},
        {"3000000000", MAC_TYPE_ANY, MAC_TYPE_DOUBLE, 3000000000.0},
        {"2.6", MAC_TYPE_INTEGER, MAC_TYPE_INTEGER, 3},
        {"\"42\"", MAC_TYPE_INTEGER, MAC_TYPE_INTEGER, 42},
        {"\" 0.25\"", MAC_TYPE_DOUBLE, MAC_TYPE_DOUBLE, 0.25},
        {"5", MAC_TYPE_DOUBLE, MAC_TYPE_DOUBLE, 5},
        {"length(\"abc\") == 3", MAC_TYPE_ANY, MAC_TYPE_INTEGER, 1},
        {"\"b\" < \"a\"", MAC_TYPE_ANY, MAC_TYPE_INTEGER, 0},
        {"find(\"abc\", \"c\")", MAC_TYPE_ANY, MAC_TYPE_INTEGER, 2},
        {"find(\"abc\", \"x\")", MAC_TYPE_ANY, MAC_TYPE_INTEGER, -1},
        {"number(\"12\") + 1", MAC_TYPE_ANY, MAC_TYPE_INTEGER, 13},
        {"round(2.5) + abs(-1) + max(2, 3) - min(1.5, 9)", MAC_TYPE_ANY, MAC_TYPE_DOUBLE, 5.5},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.expression);
        const Evaluated e = evaluate(c.expression, c.wanted);
        ASSERT_EQ(e.error, MAC_OK);
        EXPECT_EQ(e.result.type, c.type);
        // Just one of the two number fields is compared, the one the type names.
        EXPECT_DOUBLE_EQ(c.type == MAC_TYPE_INTEGER ? e.result.integer : e.result.real, c.value);
    }
}

TEST(MacroExpressions, DatesAndTimesAreTodaysAndNow) {
    const COleDateTime before = COleDateTime::GetCurrentTime();
    const Evaluated date = evaluate("date()");
    const Evaluated now = evaluate("now()");
    const Evaluated year = evaluate("year()");
    ASSERT_EQ(date.error, MAC_OK);
    COleDateTime parsed;
    ASSERT_TRUE(parsed.ParseDateTime(now.text.c_str()));
    EXPECT_EQ(date.text, std::string(before.Format("%Y-%m-%d")).substr(0, 10));
    // m_dt counts days, so 2.0 / 86400 is two seconds of slack on either side of the two clock
    // readings.
    EXPECT_GE(parsed.m_dt, double(before) - 2.0 / 86400);
    EXPECT_LE(parsed.m_dt, double(COleDateTime::GetCurrentTime()) + 2.0 / 86400);
    EXPECT_EQ(year.result.integer, before.GetYear());
    // Eight characters, as "14:05:09" has.
    EXPECT_EQ(evaluate("time()").text.size(), 8u);
}

TEST(MacroExpressions, CountersCountUp) {
    // The counter lives on between evaluations and other tests use it too, so the check is
    // relative to the first value read.
    const LONG first = evaluate("counter()").result.integer;
    EXPECT_EQ(evaluate("counter()").result.integer, first + 1);
}

TEST(MacroExpressions, ErrorsLeaveTheResult) {
    // The kind of error tells where an expression fails. The twenty nines are too large to read as
    // a number and count as syntax, while 9223372036854775807 + 1 reads well and overflows only
    // when added, a runtime error. Function calls such as imgSave and tools::erase are refused
    // because no callback is there to allow them.
    const struct {
        const char* expression;
        WORD wanted;
        int error;
    } cases[] = {
        {"", MAC_TYPE_ANY, MAC_ERR_SYNTAX},
        {"1 +", MAC_TYPE_ANY, MAC_ERR_SYNTAX},
        {"(1", MAC_TYPE_ANY, MAC_ERR_SYNTAX},
        {"\"open", MAC_TYPE_ANY, MAC_ERR_SYNTAX},
        {"1 2", MAC_TYPE_ANY, MAC_ERR_SYNTAX},
        {"99999999999999999999", MAC_TYPE_ANY, MAC_ERR_SYNTAX},
        {"1 / 0", MAC_TYPE_ANY, MAC_ERR_RUNTIME},
        {"1 % 0", MAC_TYPE_ANY, MAC_ERR_RUNTIME},
        {"9223372036854775807 + 1", MAC_TYPE_ANY, MAC_ERR_RUNTIME},
        {"\"a\" - 1", MAC_TYPE_ANY, MAC_ERR_RUNTIME},
        {"\"a\" < 1", MAC_TYPE_ANY, MAC_ERR_RUNTIME},
        {"imgSave(1, \"x.tif\")", MAC_TYPE_ANY, MAC_ERR_REFUSED},
        {"left(\"a\")", MAC_TYPE_ANY, MAC_ERR_RUNTIME},
        {"number(\"x\")", MAC_TYPE_ANY, MAC_ERR_RUNTIME},
        {"\"12 mm\"", MAC_TYPE_INTEGER, MAC_ERR_RUNTIME},
        {"3000000000", MAC_TYPE_INTEGER, MAC_ERR_RUNTIME},
        {"tools::erase(\"/\")", MAC_TYPE_ANY, MAC_ERR_REFUSED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        const Evaluated e = evaluate(c.expression, c.wanted);
        EXPECT_EQ(e.error, c.error);
        // A failed evaluation leaves both the wanted type and the mark -7 in place, so a caller
        // must go by the returned error.
        EXPECT_EQ(e.result.type, c.wanted);
        EXPECT_EQ(e.result.integer, -7);
    }
    // The parentheses balance, so only their depth can make this fail: 200 levels are more than
    // the parser accepts.
    std::string deep(200, '(');
    deep += "1" + std::string(200, ')');
    EXPECT_EQ(evaluate(deep.c_str()).error, MAC_ERR_SYNTAX);
    MAC_RESULT r{MAC_TYPE_ANY, 0, 0, nullptr, 0};
    EXPECT_EQ(macExpression(nullptr, &r, nullptr, nullptr), MAC_ERR_ARGUMENT);
    // The expression is sound, but its value is a text and the result offers no buffer for one.
    EXPECT_EQ(macExpression("\"t\"", &r, nullptr, nullptr), MAC_ERR_ARGUMENT);
}

// Context of askCall: the answer is set by the test beforehand, the function is filled in by the
// callback.
struct Asked {
    std::string function;
    BOOL answer;
};

BOOL askCall(LPCSTR function, void* context) {
    auto* asked = static_cast<Asked*>(context);
    // Each question overwrites the one before, so a test sees the last function asked about.
    asked->function = function;
    return asked->answer;
}

void writeMacroProgram(const std::string& file) {
    std::filesystem::create_directories(orvtest::homeDir() / "Macros");
    // The unnamed stream closes at the end of the statement, so the program is complete on disk
    // before an expression calls it.
    std::ofstream(orvtest::homeDir() / "Macros" / file) << "int twice(int n) { return n * 2; }\n";
}

TEST(MacroExpressions, ProgramCallsRunOnlyWhenTheCallbackAllowsThem) {
    writeMacroProgram("lab.qrn");
    Asked refuse{{}, FALSE};
    EXPECT_EQ(evaluate("lab::twice(21)", MAC_TYPE_ANY, &askCall, &refuse).error, MAC_ERR_REFUSED);
    // The callback gets the name with its program in front, as written in the expression.
    EXPECT_EQ(refuse.function, "lab::twice");
    Asked allow{{}, TRUE};
    const Evaluated e = evaluate("lab::twice(21) + 1", MAC_TYPE_ANY, &askCall, &allow);
    EXPECT_EQ(e.error, MAC_OK);
    // twice(21) is 42, and the 1 added shows that a program's result takes part in the arithmetic
    // around it.
    EXPECT_EQ(e.result.integer, 43);
    // The callback allows both calls, so what fails now is finding the program or the function: a
    // runtime error, not a refusal.
    EXPECT_EQ(evaluate("missing::twice(1)", MAC_TYPE_ANY, &askCall, &allow).error, MAC_ERR_RUNTIME);
    EXPECT_EQ(evaluate("nosuch(1)", MAC_TYPE_ANY, &askCall, &allow).error, MAC_ERR_RUNTIME);
    // A name without a program in front is put to the callback as well.
    EXPECT_EQ(allow.function, "nosuch");
}

TEST(MacroPrograms, FullPathsOfTheMacroFolder) {
    writeMacroProgram("lab.qrn");
    writeMacroProgram("tools.txt");
    const std::string folder = (orvtest::homeDir() / "Macros").string();
    char path[MAX_PATH] = "";
    // A bare name gets the ending .qrn, so "lab" finds lab.qrn but "tools" does not find
    // tools.txt. Leading blanks are dropped. A name that climbs out of the folder is refused even
    // where, as in "../Macros/lab", it leads back in.
    const struct {
        const char* name;
        int result;
        std::string path;
    } cases[] = {
        {"  lab", 0, folder + "/lab.qrn"},
        {"lab.qrn", 0, folder + "/lab.qrn"},
        {"tools.txt", 0, folder + "/tools.txt"},
        {"tools", -1, ""},
        {"", -1, ""},
        {"../Macros/lab", -1, ""},
        {"..", -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied before each case, so that a refused name is also seen to leave no path behind.
        path[0] = '\0';
        EXPECT_EQ(modGetFullPath(c.name, path, sizeof path), c.result);
        EXPECT_EQ(path, c.path);
    }
    // Five bytes cannot hold the path; the call fails and does not hand out a shortened one.
    EXPECT_EQ(modGetFullPath("lab", path, 5), -1);
}

} // namespace
