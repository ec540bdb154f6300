// Insert Diagram and Insert Graph without a person at the screen: the
// dialog lists the named diagram components of the page, also those inside
// groups, and every way a command ends without a picture tells the user why.
#include "diagram_component.h"
#include "group_component.h"
#include "insert_diagram_dialog.h"
#include "insert_graph_dialog.h"
#include "report_app_fixture.h"

#include <win/modal_answers.h>

using namespace reptest;

namespace {

using PictureCommands = ReportDocuments;

// Runs the two insert commands with their dialog and message boxes answered by the test. A handler
// stands in for the user: it reads the dialog's list, types a text and returns IDOK, and what it
// saw comes back through a PictureDialogRun. The tests then compare the command's result and the
// texts of the boxes shown. A document has to be created first, since diagrams go into the current
// model.
constexpr int kDiagramComponentList = 240, kDiagramField = 241;

// With a group, the diagram only becomes its child and reaches the page once the group itself is
// inserted. A failing ASSERT ends just this helper, not the calling test.
void addDiagram(const char* name, CODComponent* group = nullptr) {
    auto* diagram = new CZylReportDiagramComponent;
    diagram->Create(CRect(100, 100, 900, 700));
    diagram->SetName(name);
    if (group)
        group->AppendChild(diagram);
    else
        ASSERT_TRUE(repGetCurrentModel(FALSE)->InsertComponent(static_cast<CODComponent*>(diagram)));
}

// The test sets typed; typeIntoDialog fills dialog and listed. dialog stays null until the handler
// has run, which the onBox callback relies on.
struct PictureDialogRun {
    std::string typed;
    HWND dialog = nullptr;
    std::vector<std::string> listed;
};

int typeIntoDialog(HWND dialog, void* context) {
    auto* run = static_cast<PictureDialogRun*>(context);
    run->dialog = dialog;
    const int count = int(SendDlgItemMessage(dialog, kDiagramComponentList, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[256] = "";
        SendDlgItemMessage(dialog, kDiagramComponentList, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        run->listed.emplace_back(text);
    }
    SetDlgItemText(dialog, kDiagramField, run->typed.c_str());
    return IDOK;
}

}  // namespace

TEST_F(PictureCommands, WithoutComponentsOrTheSpectrumModuleTheUserIsToldSo) {
    ASSERT_EQ(repNewDocument(0, nullptr), 0);
    answers.push_back(IDOK);
    answers.push_back(IDOK);
    EXPECT_EQ(repInsertDiagramIntoComponent(), 0);
    EXPECT_EQ(repInsertGraphIntoComponent(), 0);
    EXPECT_EQ(boxes, (std::vector<std::string>{"The page holds no named diagram component.",
                                               "There are no graphs: the spectrum module is not loaded."}));
}

TEST_F(PictureCommands, TheDiagramDialogListsDiagramsAtAnyLevelAndRefusesWhatCannotBeTaken) {
    ASSERT_EQ(repNewDocument(0, nullptr), 0);
    addDiagram("Chart");
    auto* group = new CZylReportGroupComponent;
    addDiagram("Inner", group);
    model().CODModel::InsertComponent(group);

    struct Case {
        const char* typed;
        LRESULT result;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        // The message keeps the dialog open; the user then cancels.
        {"", 2, {"Type the title of an open diagram or the path of a diagram file."}},
        {"No such diagram", 0, {"The diagram component Chart did not take the diagram No such diagram."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        PictureDialogRun run;
        run.typed = c.typed;
        boxes.clear();
        // The cancel is posted, not sent, so this callback returns without waiting for the dialog
        // to act on it. The window check skips a dialog that is already gone.
        onBox = [&] {
            if (run.dialog && IsWindow(run.dialog)) PostMessage(run.dialog, WM_COMMAND, IDCANCEL, 0);
        };
        answerWhenEmpty = IDOK;
        winSetModalDialogHandler(&typeIntoDialog, &run);
        EXPECT_EQ(repInsertDiagramIntoComponent(), c.result);
        // run ends with this pass, so its address must not stay registered.
        winSetModalDialogHandler(nullptr, nullptr);
        EXPECT_EQ(run.listed, (std::vector<std::string>{"Chart", "Inner"}));
        EXPECT_EQ(boxes, c.boxes);
    }
    // The last callback still refers to a run that no longer exists.
    onBox = nullptr;
}
