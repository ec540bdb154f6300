// The text export: a named report text takes a new text at any level of
// the page, also on another page; other components, missing names and
// missing arguments are refused.
#include "exports_texts.h"
#include "report_fixture.h"
#include "served_document.h"
#include "text_component.h"

using namespace reptest;

namespace {

// Builds a text that no model holds yet and nothing here deletes; each caller passes it on to
// InsertComponent. The fixed rectangle is the one the first test later expects to find unchanged
// on the grouped text.
CZylReportTextComponent* exportedText(const char* name, const char* text) {
    auto* component = new CZylReportTextComponent;
    component->SetRect(CRect(100, 100, 900, 300));
    component->SetText(text);
    component->SetName(name);
    return component;
}

}  // namespace

TEST(TextExport, SetsANamedTextAtAnyLevelAndRefusesOtherComponentsAndNames) {
    // Has to come before ServedDocument is created, since from then on there is a report that
    // could take the text.
    EXPECT_FALSE(repSetText("Title", "No report")) << "without a report";

    ServedDocument served;
    CZylReportModel& model = served.doc.GetModel();
    openNewDocument(model, "text_export");
    CZylReportTextComponent* top = exportedText("Title", "Draft");
    model.InsertComponent(top);
    CODComponentSet grouped;
    CZylReportTextComponent* inner = exportedText("Caption", "old caption");
    model.InsertComponent(inner);
    auto* rectangle = new CODRectComponent(CRect(0, 0, 100, 100));
    rectangle->SetName("Box");
    model.InsertComponent(rectangle);
    // Both components are already in the model when they are grouped, so Caption can afterwards be
    // found only by looking inside the group, while Title and Plain stay at the top level.
    grouped.Add(inner);
    grouped.Add(rectangle);
    ASSERT_NE(model.GroupComponents(grouped), nullptr);
    auto* kitText = new CODTextComponent(CRect(0, 400, 300, 500), "kit text");
    kitText->SetName("Plain");
    model.InsertComponent(kitText);
    // Building the page may have marked the report as modified. Clearing that here means the
    // IsModified check at the end can be met only by the calls in the table.
    model.SetModified(FALSE);

    struct Case {
        const char* what;
        const char* name;
        const char* text;
        BOOL result;
    };
    // The cases run in order on one report. Title becomes "Sample 12" and then "", and the last
    // case passes a null text, which must be refused and leave that "" in place. An empty text is
    // therefore a value, a null one an error.
    const Case cases[] = {
        {"top level", "Title", "Sample 12", TRUE},
        {"inside a group", "Caption", "Stained 24 h", TRUE},
        {"an empty text", "Title", "", TRUE},
        {"a rectangle", "Box", "no", FALSE},
        {"a text of the kit alone", "Plain", "no", FALSE},
        {"a missing name", "Nothing", "no", FALSE},
        {"names are compared with case", "title", "no", FALSE},
        {"no name", nullptr, "no", FALSE},
        {"no text", "Title", nullptr, FALSE},
    };
    for (const Case& c : cases) EXPECT_EQ(repSetText(c.name, c.text), c.result) << c.what;
    EXPECT_EQ(top->GetText(), "");
    EXPECT_EQ(inner->GetText(), "Stained 24 h");
    EXPECT_EQ(inner->GetBounds(), CRect(100, 100, 900, 300)) << "the rectangle stays as it is";
    EXPECT_EQ(kitText->GetText(), "kit text");
    EXPECT_TRUE(model.IsModified());
    model.CloseDatabase();
}

TEST(TextExport, ATextOnAnotherPageIsSetAndTheCurrentPageShownAgain) {
    ServedDocument served;
    CZylReportModel& model = served.doc.GetModel();
    openNewDocument(model, "text_export_pages");
    model.InsertComponent(exportedText("Remote", "first page"));
    model.AppendPage(FALSE, -2);
    const LONG second = model.GetCurrentPage().m_pageNumber;
    // Proves that the appended page became the current one; if page 1 were still current, the call
    // below would not reach across pages.
    ASSERT_NE(second, 1);
    EXPECT_TRUE(repSetText("Remote", "changed"));
    EXPECT_EQ(model.GetCurrentPage().m_pageNumber, second);
    served.doc.GotoPage(1, TRUE);
    // Looked up by name once page 1 is shown again, so the check reads the text the page holds now
    // and not the component that was inserted at first.
    auto* remote = dynamic_cast<CZylReportTextComponent*>(model.FindComponent("Remote", TRUE));
    ASSERT_NE(remote, nullptr);
    EXPECT_EQ(remote->GetText(), "changed");
    model.CloseDatabase();
}
