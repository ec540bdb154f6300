// Report variables: texts named "@name" or with the full-width at sign
// show the text stored under the name in table Variables (read with
// sqlite3), after a page is loaded again.
#include "report_fixture.h"
#include "report_variables.h"
#include "served_document.h"

using namespace reptest;

namespace {

// The text given here is the component's own, separate from any text stored in table Variables, so
// a test can tell which of the two is shown.
CODTextComponent* variableText(CZylReportModel& model, const char* name, const char* text) {
    auto* component = new CODTextComponent(CRect(0, 0, 400, 100), text);
    component->SetName(name);
    model.InsertComponent(component);
    return component;
}

// The cast is unchecked, so index must belong to a text component.
CString textOf(CZylReportModel& model, int index) {
    return static_cast<CODTextComponent*>(model.GetComponent(index))->GetText();
}

}  // namespace

TEST(ReportVariables, MarkersAndNames) {
    struct Case {
        const char* name;
        bool variable;
        const char* variableName;
    };
    // The marker counts only at the front and is removed whole, whether it takes one, two or three
    // bytes: "\x81\x97x" gives "x", while "x@" stays as it is. A letter from a to f or a digit
    // right after a \x escape would be read as part of it.
    const Case cases[] = {
        {"@x", true, "x"},          {"\xef\xbc\xa0x", true, "x"}, {"\x81\x97x", true, "x"},
        {"@", true, ""},            {"x@", false, "x@"},          {"", false, ""},
    };
    for (const Case& c : cases) {
        CODTextComponent text;
        text.SetName(c.name);
        EXPECT_EQ(repIsVariableText(&text), c.variable) << c.name;
        EXPECT_EQ(repGetVariableName(&text), c.variableName) << c.name;
    }
    // The name alone is not enough: a rectangle named "@x" is no variable text, and a null
    // component gives false.
    CODRectComponent rect;
    rect.SetName("@x");
    EXPECT_FALSE(repIsVariableText(&rect));
    EXPECT_FALSE(repIsVariableText(nullptr));
}

TEST(ReportVariables, BothAtSignsShareOneTextAfterThePageIsLoadedAgain) {
    ServedDocument served;
    CZylReportModel& model = served.doc.GetModel();
    const std::string path = openNewDocument(model, "variables");
    variableText(model, "@x", "old");
    // Capital X must find the text stored under "x", so the lookup ignores case here.
    variableText(model, "\xef\xbc\xa0X", "old");
    // Nothing is stored under "never" or under the empty name of a bare "@", so both components
    // keep their own text.
    variableText(model, "@never", "unchanged");
    variableText(model, "@", "bare");
    model.GetDatabase().WriteVariable("x", "Stained 24 h");
    // The second write replaces the first, leaving the single row expected at the end.
    model.GetDatabase().WriteVariable("x", "Stained 48 h");
    model.AppendPage(FALSE, -2);
    model.GotoPage(1, TRUE);
    ASSERT_EQ(model.GetComponentCount(), 4);
    EXPECT_EQ(textOf(model, 0), "Stained 48 h");
    EXPECT_EQ(textOf(model, 1), "Stained 48 h");
    EXPECT_EQ(textOf(model, 2), "unchanged");
    EXPECT_EQ(textOf(model, 3), "bare");
    model.CloseDatabase();
    EXPECT_EQ(sqlite(path, "select VariableName, VariableText from Variables"), "x|Stained 48 h\n");
}

TEST(ReportVariables, NamesWithQuotesAreStoredAsTheyAre) {
    ServedDocument served;
    CZylReportModel& model = served.doc.GetModel();
    const std::string path = openNewDocument(model, "quoted");
    const char* name = "O'Brien's \"dye\"; DROP TABLE Pages";
    repSetVariableText(name, "blue");
    EXPECT_EQ(repGetVariableText(name), "blue");
    // The start of a stored name does not match it and raises error 1068, whereas a null name
    // gives an empty text.
    EXPECT_EQ(raisedBy([] { repGetVariableText("O'Brien"); }).error, 1068);
    EXPECT_EQ(repGetVariableText(nullptr), "");
    model.CloseDatabase();
    EXPECT_EQ(sqlite(path, "select VariableName || '=' || VariableText from Variables"),
              std::string(name) + "=blue\n");
    // The DROP TABLE inside the name was kept as data, so table Pages still exists.
    EXPECT_EQ(sqlite(path, "select count(*) from sqlite_master where name = 'Pages'"), "1\n");
}

TEST(ReportVariables, TextsLongerThanTheLimitAreRefused) {
    ServedDocument served;
    CZylReportModel& model = served.doc.GetModel();
    openNewDocument(model, "long");
    // The limit is inclusive: exactly kRepVariableTextLimit characters are stored, and one more
    // raises an error and leaves the earlier text in place.
    const std::string full(size_t(kRepVariableTextLimit), 'a');
    repSetVariableText("v", full.c_str());
    EXPECT_EQ(std::string(repGetVariableText("v")), full);
    const std::string longer = full + "b";
    EXPECT_EQ(raisedBy([&] { repSetVariableText("v", longer.c_str()); }).location, 5001941);
    EXPECT_EQ(std::string(repGetVariableText("v")), full);
}
