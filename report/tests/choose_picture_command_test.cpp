// Choose Diagram (1622) and Choose Graph (1624) through the module's
// command handlers, with the selection set by the test: when each command
// is offered, and that carrying it out asks the user about the first
// selected component only. This program never loads the spectrum module.
#include "choose_picture_commands.h"
#include "diagram_component.h"
#include "graph_component.h"
#include "line_component.h"
#include "report_app_fixture.h"
#include "report_shell.h"
#include "select_picture_dialogs.h"
#include "shell_command.h"

#include <hosa/records.h>
#include <win/modal_answers.h>
#include <zylmain/documents.h>

using namespace reptest;

namespace {

constexpr UINT kChooseDiagram = 1622, kChooseGraph = 1624;
constexpr LRESULT kOffered = HOSASTATE_ENABLED, kNotOffered = HOSASTATE_DISABLED;

// A window that the core counts as an open diagram.
HWND openDiagramWindow(const char* title) {
    // Runs once for the whole program: both tests open such windows, and registering the same
    // class name again would fail.
    static const bool registered = [] {
        WNDCLASS kind{};
        kind.lpfnWndProc = &DefWindowProc;
        kind.lpszClassName = "ChooseCommandDiagram";
        return RegisterClass(&kind) != 0;
    }();
    EXPECT_TRUE(registered);
    const INT place[4] = {0, 0, 300, 200};
    return docCreateLibraryWindow("ChooseCommandDiagram", title, WS_CHILD | WS_OVERLAPPEDWINDOW, place, nullptr,
                                  DOCTYPE_DIAGRAM, &DefWindowProc);
}

// The count is kept apart from the titles, since a dialog with an empty list would add none.
struct ListedChoice {
    std::vector<std::string> titles;
    int shown = 0;
};

// Stands in for the user: it is called with the context given to winSetModalDialogHandler, and its
// return value is the dialog's answer.
int cancelChoice(HWND dialog, void* context) {
    auto* run = static_cast<ListedChoice*>(context);
    ++run->shown;
    const int count = int(SendDlgItemMessage(dialog, kSelectDiagramList, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // LB_GETTEXT is given no buffer size, so a listed title must fit in 255 characters.
        char text[256] = "";
        SendDlgItemMessage(dialog, kSelectDiagramList, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        run->titles.emplace_back(text);
    }
    return IDCANCEL;
}

class ChoosePictureCommands : public ReportDocuments {
protected:
    // Needs an open report to insert into. The component starts without a picture, which the
    // HasPicture check after a cancelled choice relies on.
    template <class Component>
    Component* place() {
        auto* component = new Component;
        component->Create(CRect(100, 100, 900, 700));
        EXPECT_TRUE(model().InsertComponent(static_cast<CODComponent*>(component)));
        return component;
    }
    CODComponent* placeLine() {
        auto* line = new CZylReportLineComponent;
        line->Create({CPoint(100, 100), CPoint(900, 700)});
        EXPECT_TRUE(model().InsertComponent(static_cast<CODComponent*>(line)));
        return line;
    }
    // The selection is dereferenced unchecked, so call this only while a report is open.
    static CODComponentSet& selection() { return *repGetCurrentSelection(FALSE); }
    // Drops the handler even if a test ended early, because its context points at a ListedChoice
    // on that test's stack.
    void TearDown() override {
        winSetModalDialogHandler(nullptr, nullptr);
        ReportDocuments::TearDown();
    }
};

// With true as its last argument runShellCommand only asks for the command's state; the next test
// passes false to carry the command out.
TEST_F(ChoosePictureCommands, OfferedForOneSelectedComponentOfTheKindWithSomethingToChoose) {
    EXPECT_EQ(runShellCommand(&repCmdChooseDiagram, kChooseDiagram, true), kNotOffered) << "no report";
    EXPECT_EQ(runShellCommand(&repCmdChooseGraph, kChooseGraph, true), kNotOffered) << "no report";
    ASSERT_EQ(repNewDocument(0, nullptr), 0);
    auto* diagram = place<CZylReportDiagramComponent>();
    auto* graph = place<CZylReportSpectraComponent>();
    CODComponent* line = placeLine();
    HWND window = nullptr;

    struct Case {
        const char* what;
        std::vector<CODComponent*> selected;
        bool diagramOpen;
        LRESULT diagramState, graphState;
    };
    // A diagram window is open in the first three cases, so the refusal there comes from the
    // selection and not from a lack of diagrams.
    const Case cases[] = {
        {"nothing selected", {}, true, kNotOffered, kNotOffered},
        {"another kind selected", {line}, true, kNotOffered, kNotOffered},
        {"two selected", {diagram, graph}, true, kNotOffered, kNotOffered},
        {"no diagram window open, no spectrum module", {diagram}, false, kNotOffered, kNotOffered},
        {"a diagram window open", {diagram}, true, kOffered, kNotOffered},
        {"the graph selected, without the spectrum module", {graph}, true, kNotOffered, kNotOffered},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The window is carried from case to case and touched only when the wanted state differs:
        // the first three share one, the fourth closes it, the fifth opens another and the sixth
        // keeps that.
        if (c.diagramOpen && !window) window = openDiagramWindow("Counts");
        if (!c.diagramOpen && window) {
            docDestroy(window);
            window = nullptr;
        }
        selection().RemoveAll();
        for (CODComponent* component : c.selected) selection().Add(component);
        EXPECT_EQ(runShellCommand(&repCmdChooseDiagram, kChooseDiagram, true), c.diagramState);
        EXPECT_EQ(runShellCommand(&repCmdChooseGraph, kChooseGraph, true), c.graphState);
    }
    if (window) docDestroy(window);
    selection().RemoveAll();
}

// Two selected components make the command not offered, yet carrying it out still works on the
// first of them. The handler therefore has to cope with selections that the state query turns
// down, an empty one included.
TEST_F(ChoosePictureCommands, CarryingOutAsksAboutTheFirstSelectedComponentOnly) {
    ASSERT_EQ(repNewDocument(0, nullptr), 0);
    auto* diagram = place<CZylReportDiagramComponent>();
    CODComponent* line = placeLine();
    HWND window = openDiagramWindow("Counts");
    ASSERT_TRUE(window);
    // Inserting the components may have marked the report modified; cleared here, the flag can
    // only be set again by the commands in the loop.
    model().SetModified(FALSE);

    const struct {
        const char* what;
        std::vector<CODComponent*> selected;
        int dialogs;
    } cases[] = {
        {"the diagram first", {diagram, line}, 1},
        {"the line first", {line, diagram}, 0},
        {"nothing", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        selection().RemoveAll();
        for (CODComponent* component : c.selected) selection().Add(component);
        // A fresh record for each case, so the count starts at zero.
        ListedChoice run;
        winSetModalDialogHandler(&cancelChoice, &run);
        // The result is 1 whether or not a dialog came up, so the dialog count is what tells the
        // cases apart.
        EXPECT_EQ(runShellCommand(&repCmdChooseDiagram, kChooseDiagram, false), 1);
        // Runs with the same handler and record still in place, so a dialog from this command
        // would also raise the count and fail the check below.
        EXPECT_EQ(runShellCommand(&repCmdChooseGraph, kChooseGraph, false), 1) << "no spectrum module: nothing";
        winSetModalDialogHandler(nullptr, nullptr);
        EXPECT_EQ(run.shown, c.dialogs);
        if (c.dialogs) {
            EXPECT_EQ(run.titles, std::vector<std::string>{"Counts"}) << "forced: one diagram is listed";
        }
        EXPECT_EQ(diagram->HasPicture(), 0);
        EXPECT_FALSE(model().IsModified()) << "cancelled: nothing changed";
    }
    // Closed here so that no open diagram is left to change what a later test is offered.
    docDestroy(window);
    selection().RemoveAll();
}

}  // namespace
