// Choosing the graph of a graph component among the spectrum module's
// graphs in use: the choice dialog is answered by messages (its list read,
// an entry chosen, OK or Cancel); the list's entries carry graph numbers,
// not list positions.
#include "choice_dialog.h"
#include "choose_picture_commands.h"
#include "exports_documents.h"
#include "graph_pictures.h"
#include "rep_doc_template.h"
#include "report_accessors.h"
#include "report_model.h"
#include "report_module.h"

#include <afx/winapp.h>

namespace {

class GraphChoiceTest : public SpectraHostFixture {
protected:
    void SetUp() override {
        SpectraHostFixture::SetUp();
        startSpectra();
    }
};

TEST_F(GraphChoiceTest, TheOnlyGraphIsTakenUnlessForcedElseTheUserChooses) {
    struct Case {
        const char* what;
        std::vector<WORD> filled;
        BOOL force;
        int choose, answer;
        std::vector<std::string> listed;  // empty: no dialog
        const char* taken;                // null: no picture
    };
    const Case cases[] = {
        {"no graph in use", {}, TRUE, 0, IDOK, {}, nullptr},
        {"one, not forced", {3}, FALSE, 0, IDOK, {}, "[Graph 3]"},
        {"one, forced: OK", {3}, TRUE, 0, IDOK, {"Graph 3"}, "[Graph 3]"},
        {"one, forced: Cancel", {3}, TRUE, 0, IDCANCEL, {"Graph 3"}, nullptr},
        {"two: the second chosen", {1, 3}, FALSE, 1, IDOK, {"Graph 1", "Graph 3"}, "[Graph 3]"},
        {"two: the first chosen", {1, 3}, TRUE, 0, IDOK, {"Graph 1", "Graph 3"}, "[Graph 1]"},
        {"two: Cancel", {1, 3}, TRUE, 1, IDCANCEL, {"Graph 1", "Graph 3"}, nullptr},
        {"two: a double click", {1, 3}, TRUE, 1, kDoubleClick, {"Graph 1", "Graph 3"}, "[Graph 3]"},
    };
    ASSERT_GE(repSpectrumCount(), 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (WORD number : c.filled) fill(number, ("Graph " + std::to_string(number)).c_str(), 100.0 * number);
        graph.DetachPicture();
        ChoiceDialogRun run;
        run.choose = c.choose;
        run.answer = c.answer;
        winSetModalDialogHandler(&answerChoiceDialog, &run);
        EXPECT_EQ(graph.ChooseGraph(c.force), c.taken != nullptr);
        winSetModalDialogHandler(nullptr, nullptr);
        EXPECT_EQ(run.shown, c.listed.empty() ? 0 : 1);
        EXPECT_EQ(run.listed, c.listed);
        if (c.taken) {
            EXPECT_GT(darkPixels(), 2000);
            EXPECT_NE(pictureText().find(c.taken), std::string::npos);
        } else {
            EXPECT_EQ(graph.HasPicture(), 0);
        }
        for (WORD number : c.filled) repBindSpectrumDelete()(number);
    }
}

// Choose Graph (1624) with a report open in this application: offered for
// a selected graph component while a graph is in use; carried out, the
// component takes the chosen graph and the report is marked modified.
TEST_F(GraphChoiceTest, ChooseGraphIsOfferedWhileAGraphIsInUse) {
    CZylReportModule& module = repGetModule();
    module.m_docTemplate = repMakeDocTemplate();
    AfxGetApp()->AddDocTemplate(module.m_docTemplate);  // the document manager owns it
    const std::filesystem::path documents = orvtest::tempDir() / "documents";
    std::filesystem::create_directories(documents);
    module.m_options.DocumentDirectory = documents.string().c_str();
    module.m_options.TemplateFile = (orvtest::binDir() / "Report" / "General" / "Normal.zrt").string().c_str();
    ASSERT_EQ(repNewDocument(0, nullptr), 0);
    CZylReportModel& model = *repGetCurrentModel(FALSE);
    auto* selected = new CZylReportSpectraComponent;
    selected->Create(CRect(100, 100, 900, 700));
    ASSERT_TRUE(model.InsertComponent(static_cast<CODComponent*>(selected)));
    repGetCurrentSelection(FALSE)->Add(selected);

    EXPECT_EQ(repChooseGraphState(), HOSASTATE_DISABLED) << "no graph in use";
    fill(2, "Graph 2", 200);
    EXPECT_EQ(repChooseGraphState(), HOSASTATE_ENABLED);
    fill(3, "Graph 3", 300);
    model.SetModified(FALSE);
    ChoiceDialogRun run;
    run.choose = 1;
    winSetModalDialogHandler(&answerChoiceDialog, &run);
    EXPECT_EQ(repChooseGraphOfSelection(), 1);
    winSetModalDialogHandler(nullptr, nullptr);
    EXPECT_EQ(run.listed, (std::vector<std::string>{"Graph 2", "Graph 3"})) << "forced: the dialog shows";
    EXPECT_NE(pictureOf(*selected).find("[Graph 3]"), std::string::npos);
    EXPECT_TRUE(model.IsModified());

    repGetCurrentSelection(FALSE)->RemoveAll();
    answerWhenEmpty = IDNO;  // not saved
    EXPECT_TRUE(repCloseDocument());
    module.m_docTemplate = nullptr;
    module.m_options.DocumentDirectory = module.m_options.TemplateFile = "";
}

}  // namespace
