// Choosing what automatic texts show, driven by messages: the insertion
// dialog stores kind and mode on a new auto text; the auto-text page of
// the property sheet shows them and applies changes as one undoable change.
#include "auto_text.h"
#include "auto_text_dialog.h"
#include "auto_text_page.h"
#include "edited_document.h"
#include "waiting_records.h"
#include "report_fixture.h"
#include "report_model.h"
#include "report_property_ids.h"
#include "report_text_command.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace reptest;

namespace {

// Everything here goes through window messages and control ids, so the tests see what a user would
// see rather than the internals. The insertion dialog is modal: a handler set beforehand runs
// while it is open, makes the choices and ends it, and the stored values are checked afterwards.
// For the property sheet, OpenPage builds a document with a selected text, the page hands its
// changes to the sheet as commands, and RunCommands then executes them on the model. The selection
// must be set before the sheet is created, because the page looks for its text when it opens.
std::vector<std::string> listed(HWND dialog, int list) {
    std::vector<std::string> texts;
    const int count = int(SendDlgItemMessage(dialog, list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // LB_GETTEXT copies the whole item without knowing the buffer's size, so items read here
        // must stay below 256 characters. With a count of zero or LB_ERR the loop does not run and
        // the result is empty.
        char text[256] = "";
        SendDlgItemMessage(dialog, list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        texts.emplace_back(text);
    }
    return texts;
}

std::string selected(HWND dialog, int list) {
    const int index = int(SendDlgItemMessage(dialog, list, LB_GETCURSEL, 0, 0));
    // LB_GETCURSEL answers LB_ERR, which is -1, when nothing is selected. The caller then gets an
    // empty string, which equals no item the tests name.
    if (index < 0) return "";
    return listed(dialog, list).at(size_t(index));
}

// Selects the item of that text as a click does, telling the dialog.
void choose(HWND dialog, int list, const char* text) {
    // The start index -1 searches the list from its beginning. The exact search is needed because
    // LB_FINDSTRING would also accept an item that merely begins with the text.
    const LRESULT index = SendDlgItemMessage(dialog, list, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(text));
    // A failed ASSERT leaves only this helper. The calling test is marked as failed but goes on
    // with the old selection.
    ASSERT_GE(index, 0) << text;
    SendDlgItemMessage(dialog, list, LB_SETCURSEL, WPARAM(index), 0);
    // LB_SETCURSEL sends no LBN_SELCHANGE to the parent, so the notification is sent by hand.
    // Without it the dialog would not learn of the new choice and could not update the controls
    // that depend on it.
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(list, LBN_SELCHANGE), LPARAM(GetDlgItem(dialog, list)));
}

// IsWindowEnabled answers FALSE for a window that does not exist, so a missing control reads as
// disabled.
bool enabled(HWND dialog, int control) { return IsWindowEnabled(GetDlgItem(dialog, control)) != FALSE; }


// The lists are compared as whole vectors, so the order counts as well as the texts. The running
// number is left out because it is offered only while records are waiting.
const std::vector<std::string> kSixKinds = {"Page number", "Number of the last page", "Date", "Time", "User name",
                                            "Company name"};
// "Fixed" has to come first: the page falls back to the first item for a mode that has none of its
// own.
const std::vector<std::string> kModes = {"Fixed", "Current", "Created", "Last saved", "Last printed"};

}  // namespace

// Each row opens the dialog on a new text, notes its initial state, makes the row's choices and
// ends it with OK. The values stored on the text are compared only after the dialog has closed.
TEST(AutoTextDialog, EachChoiceGivesTheNewTextItsKindModeAndName) {
    struct Case {
        const char* kind;
        const char* mode;  // null: leave the mode the dialog starts with
        // The number of waiting records. Zero creates no queue at all, and the list must then have
        // six kinds; with one record "Running number" is added as the seventh.
        int queued;
        int storedKind;
        int storedMode;
    };
    const Case cases[] = {
        {"Page number", nullptr, 0, REP_AUTO_PAGE_NUMBER, REP_AUTO_ALWAYS},
        {"Number of the last page", nullptr, 0, REP_AUTO_LAST_PAGE, REP_AUTO_ALWAYS},
        {"Running number", nullptr, 1, REP_AUTO_RUNNING_NUMBER, REP_AUTO_ALWAYS},
        // Fixed in the dialog always means: computed once, then kept.
        {"Date", "Fixed", 0, REP_AUTO_DATE, REP_AUTO_ONCE},
        {"Time", "Created", 0, REP_AUTO_TIME, REP_AUTO_CREATED},
        {"User name", "Last saved", 0, REP_AUTO_USER, REP_AUTO_SAVED},
        {"Company name", "Last printed", 0, REP_AUTO_COMPANY, REP_AUTO_PRINTED},
        {"Date", "Current", 0, REP_AUTO_DATE, REP_AUTO_ALWAYS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The queue lives for one row only, since the rows after it expect the list without
        // "Running number" again.
        std::optional<WaitingRecords> queue;
        if (c.queued) queue.emplace(c.queued);
        CZylReportAutoText text;
        // The handler captures nothing, so the row goes in and the findings come out through its
        // context pointer. The expectations then run in the test body, outside the dialog.
        struct Seen {
            const Case* c = nullptr;
            std::vector<std::string> kinds, modes;
            std::string firstKind, firstMode;
            bool modesEnabled = false;
            bool rendered = false;
        } seen;
        seen.c = &c;
        winSetModalDialogHandler(
            [](HWND dialog, void* context) {
                auto* s = static_cast<Seen*>(context);
                s->kinds = listed(dialog, kAutoTextKindList);
                s->modes = listed(dialog, kAutoTextModeList);
                // The first selections must be read before choose() changes them, or the defaults
                // could not be checked.
                s->firstKind = selected(dialog, kAutoTextKindList);
                s->firstMode = selected(dialog, kAutoTextModeList);
                choose(dialog, kAutoTextKindList, s->c->kind);
                if (s->c->mode) choose(dialog, kAutoTextModeList, s->c->mode);
                // Read after the choices, because the kind decides whether the mode list is
                // enabled. "Page number" must leave it disabled, "Date" must enable it.
                s->modesEnabled = enabled(dialog, kAutoTextModeList);
                s->rendered = winRenderWindowToImage(dialog, scratchPath("auto_text_dialog.png").c_str()) != FALSE;
                return int(IDOK);
            },
            &seen);
        EXPECT_EQ(repChooseAutoTextKind(&text), 0);
        // The handler holds a pointer to this row's local results, so it is removed before they go
        // out of scope.
        winSetModalDialogHandler(nullptr, nullptr);

        std::vector<std::string> kinds = kSixKinds;
        if (c.queued) kinds.push_back("Running number");
        EXPECT_EQ(seen.kinds, kinds);
        EXPECT_EQ(seen.modes, kModes);
        EXPECT_EQ(seen.firstKind, "Page number");
        EXPECT_EQ(seen.firstMode, "Current");
        EXPECT_TRUE(seen.rendered);
        // Only dates, times and names follow a mode.
        EXPECT_EQ(seen.modesEnabled, c.storedKind >= REP_AUTO_DATE && c.storedKind <= REP_AUTO_COMPANY);
        int kind = -1, mode = -1;
        EXPECT_TRUE(text.GetValue(REP_PROP_AUTO_TEXT_KIND, kind));
        EXPECT_TRUE(text.GetValue(REP_PROP_AUTO_TEXT_MODE, mode));
        EXPECT_EQ(kind, c.storedKind);
        EXPECT_EQ(mode, c.storedMode);
        // The new text is named after the list item chosen, word for word.
        EXPECT_EQ(std::string(text.GetName()), c.kind);
    }
}

TEST(AutoTextDialog, CancelAndADoubleClickedKind) {
    CZylReportAutoText cancelled;
    winSetModalDialogHandler([](HWND, void*) { return int(IDCANCEL); }, nullptr);
    // A cancelled choice is reported as 1000, where OK gives 0. Neither property may exist
    // afterwards, not even with a default value.
    EXPECT_EQ(repChooseAutoTextKind(&cancelled), 1000);
    winSetModalDialogHandler(nullptr, nullptr);
    EXPECT_FALSE(cancelled.GetProperties().HasProperty(REP_PROP_AUTO_TEXT_KIND));
    EXPECT_FALSE(cancelled.GetProperties().HasProperty(REP_PROP_AUTO_TEXT_MODE));

    // A double click on a kind is OK.
    CZylReportAutoText clicked;
    winSetModalDialogHandler(
        [](HWND dialog, void*) {
            choose(dialog, kAutoTextKindList, "Time");
            SendMessage(dialog, WM_COMMAND, MAKEWPARAM(kAutoTextKindList, LBN_DBLCLK),
                        LPARAM(GetDlgItem(dialog, kAutoTextKindList)));
            // The handler itself does not answer IDOK, so the 0 expected below has to come from
            // the double click.
            return 0;
        },
        nullptr);
    EXPECT_EQ(repChooseAutoTextKind(&clicked), 0);
    winSetModalDialogHandler(nullptr, nullptr);
    int kind = -1;
    EXPECT_TRUE(clicked.GetValue(REP_PROP_AUTO_TEXT_KIND, kind));
    EXPECT_EQ(kind, REP_AUTO_TIME);
}

namespace {

// The component property sheet as the page sees it: it keeps the page's
// changes and runs them on the model when it applies.
class ComponentSheet : public CPropertySheet, public CZylComponentSheetCommands {
public:
    ComponentSheet() : CPropertySheet("Properties") {}
    // The sheet owns the command from here on. It is only stored, so the model stays unchanged
    // until RunCommands is called.
    void AddPageCommand(CODCommand* command) override { commands.emplace_back(command); }
    // Runs the changes kept; the model keeps those it ran.
    void RunCommands(CODModel& model) {
        for (auto& command : commands)
            if (model.ExecuteCommand(command.get())) command.release();
        // Commands the model accepted were released and leave empty pointers. Those it refused are
        // still owned here and are deleted by this call.
        commands.clear();
    }
    std::vector<std::unique_ptr<CODCommand>> commands;
};

// An auto text selected alone on the page of an edited document, and the
// property sheet open on its auto-text page.
struct OpenPage {
    // A staticMark of -1 leaves REP_PROP_FIXED unset, which is a different case from storing 0.
    // Any value from 0 up is written to the text.
    OpenPage(int kind, int mode, const char* text, int staticMark = -1) {
        autoText = new CZylReportAutoText;
        autoText->SetRect(CRect(100, 100, 600, 200));
        autoText->SetValue(REP_PROP_AUTO_TEXT_KIND, kind);
        autoText->SetValue(REP_PROP_AUTO_TEXT_MODE, mode);
        if (staticMark >= 0) autoText->SetValue(REP_PROP_FIXED, staticMark);
        autoText->SetText(text);
        // The model takes the text over here; the fixture keeps a plain pointer and does not
        // delete it.
        edited.doc.GetModel().InsertComponent(autoText);
        // The selection must be complete before Create, since the page finds its text through it
        // while opening.
        edited.controller.GetSelection().Add(autoText);
        sheet.AddPage(&page);
        EXPECT_TRUE(sheet.Create());
        dialog = page.m_hWnd;
    }
    ~OpenPage() {
        // A test may have closed the sheet already, by pressing OK or by destroying it, so the
        // window is checked first.
        if (sheet.m_hWnd) sheet.DestroyWindow();
        edited.controller.GetSelection().RemoveAll();
    }
    int value(DWORD id) const {
        int v = -1;
        EXPECT_TRUE(autoText->GetValue(id, v));
        return v;
    }
    // Members are destroyed in reverse order. The document stands first so that it outlives the
    // page and the sheet that work on its selection.
    EditedDocument edited;
    CZylReportAutoText* autoText;
    ComponentSheet sheet;
    CAutoTextPropertyPage page;
    HWND dialog = nullptr;
};

}  // namespace

// Each row gets its own document and sheet, because the page is filled as it opens. The static row
// also changes the kind afterwards, to see that the mode list does not wake up.
TEST(AutoTextPage, ShowsKindAndModeOfTheSelectedText) {
    struct Case {
        const char* name;
        int kind, mode, staticMark;
        const char* kindShown;
        const char* modeShown;
        bool modesEnabled;
    };
    const Case cases[] = {
        {"date, created", REP_AUTO_DATE, REP_AUTO_CREATED, -1, "Date", "Created", true},
        {"time, fixed", REP_AUTO_TIME, REP_AUTO_FIXED, 0, "Time", "Fixed", true},
        // No item carries modes 5 and 6: the first one shows.
        {"while changed", REP_AUTO_USER, REP_AUTO_WHILE_CHANGED, -1, "User name", "Fixed", true},
        {"every drawing", REP_AUTO_DATE, REP_AUTO_EVERY_DRAWING, -1, "Date", "Fixed", true},
        {"page number", REP_AUTO_PAGE_NUMBER, REP_AUTO_ALWAYS, -1, "Page number", "Current", false},
        // A static text shows the fixed mode, and the list stays disabled.
        {"static", REP_AUTO_DATE, REP_AUTO_ALWAYS, 1, "Date", "Fixed", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenPage reopened(c.kind, c.mode, "shown", c.staticMark);
        EXPECT_EQ(reopened.page.GetAutoText(), reopened.autoText);
        EXPECT_EQ(listed(reopened.dialog, kAutoPageKindList), kSixKinds);
        EXPECT_EQ(selected(reopened.dialog, kAutoPageKindList), c.kindShown);
        EXPECT_EQ(selected(reopened.dialog, kAutoPageModeList), c.modeShown);
        EXPECT_EQ(enabled(reopened.dialog, kAutoPageModeList), c.modesEnabled);
        EXPECT_TRUE(winRenderWindowToImage(reopened.sheet.m_hWnd, scratchPath("auto_text_page.png").c_str()));
        if (c.staticMark == 1) {
            // "Time" normally takes a mode and would enable the list. The static mark has to win
            // over that and keep "Fixed" showing.
            choose(reopened.dialog, kAutoPageKindList, "Time");
            EXPECT_EQ(selected(reopened.dialog, kAutoPageModeList), "Fixed");
            EXPECT_FALSE(enabled(reopened.dialog, kAutoPageModeList));
        }
    }
}

namespace {

// The expected text comes from the class's own computation on a separate text. The tests using it
// therefore check whether a new text arrived, not how it is formatted.
CString textOf(int kind) {
    CZylReportAutoText reference;
    BOOL changed = FALSE;
    return reference.ComputeText(kind, REP_AUTO_ALWAYS, TRUE, changed);
}

}  // namespace

// Each row applies the page, checks how many commands reached the sheet, runs them and compares
// text, kind and mode. Where a command ran, a single Undo must bring all three back, which fails
// if the page splits the change into several commands.
TEST(AutoTextPage, ApplyingChangesTheTextAsOneUndoableChange) {
    struct Case {
        const char* name;
        int kind, mode;
        const char* chooseKind;  // null: unchanged
        const char* chooseMode;
        bool refreshBox;
        // True for a changed kind or mode as well as for a ticked box. It also tells whether a
        // command is expected at all.
        bool refreshed;  // the text computed again
        int storedKind, storedMode;
    };
    const Case cases[] = {
        // A fixed text stays as it is, unless the box asks for one refresh.
        {"fixed, nothing changed", REP_AUTO_DATE, REP_AUTO_FIXED, nullptr, nullptr, false, false, REP_AUTO_DATE,
         REP_AUTO_FIXED},
        {"fixed, refreshed once", REP_AUTO_DATE, REP_AUTO_FIXED, nullptr, nullptr, true, true, REP_AUTO_DATE,
         REP_AUTO_FIXED},
        // A new kind of a fixed text is computed once.
        {"fixed, another kind", REP_AUTO_DATE, REP_AUTO_FIXED, "Company name", nullptr, false, true, REP_AUTO_COMPANY,
         REP_AUTO_FIXED},
        // Undoing gives back the mode the text had before it was fixed.
        {"current to fixed, another kind", REP_AUTO_DATE, REP_AUTO_ALWAYS, "Company name", "Fixed", false, true,
         REP_AUTO_COMPANY, REP_AUTO_FIXED},
        {"fixed to current", REP_AUTO_USER, REP_AUTO_FIXED, nullptr, "Current", false, true, REP_AUTO_USER,
         REP_AUTO_ALWAYS},
        {"current to created", REP_AUTO_DATE, REP_AUTO_ALWAYS, nullptr, "Created", false, true, REP_AUTO_DATE,
         REP_AUTO_CREATED},
        // Numbers take no mode: the one selected stays.
        {"date to page number", REP_AUTO_DATE, REP_AUTO_SAVED, "Page number", nullptr, false, true,
         REP_AUTO_PAGE_NUMBER, REP_AUTO_SAVED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // "as it was" is a text no kind computes, so it shows plainly whether the text was
        // replaced.
        OpenPage open(c.kind, c.mode, "as it was");
        if (c.chooseKind) choose(open.dialog, kAutoPageKindList, c.chooseKind);
        if (c.chooseMode) choose(open.dialog, kAutoPageModeList, c.chooseMode);
        CheckDlgButton(open.dialog, kAutoPageRefreshBox, c.refreshBox ? BST_CHECKED : BST_UNCHECKED);
        // Applying only hands a command to the sheet. The text itself changes in RunCommands
        // below.
        open.page.ApplyToSelection();
        EXPECT_EQ(open.sheet.commands.size(), c.refreshed ? 1u : 0u);
        CZylReportModel& model = open.edited.doc.GetModel();
        open.sheet.RunCommands(model);
        EXPECT_EQ(std::string(open.autoText->GetText()),
                  c.refreshed ? std::string(textOf(c.storedKind)) : std::string("as it was"));
        EXPECT_EQ(open.value(REP_PROP_AUTO_TEXT_KIND), c.storedKind);
        EXPECT_EQ(open.value(REP_PROP_AUTO_TEXT_MODE), c.storedMode);
        // Without a command there is no step to undo, as inserting the text does not count as one.
        if (!c.refreshed) continue;
        // Undoing gives back text, kind and mode.
        EXPECT_TRUE(model.Undo());
        EXPECT_EQ(std::string(open.autoText->GetText()), "as it was");
        EXPECT_EQ(open.value(REP_PROP_AUTO_TEXT_KIND), c.kind);
        EXPECT_EQ(open.value(REP_PROP_AUTO_TEXT_MODE), c.mode);
    }
}

TEST(AutoTextPage, OkNamesTheTextAfterItsKindAndOtherSelectionsShowNothing) {
    {
        OpenPage open(REP_AUTO_DATE, REP_AUTO_ALWAYS, "as it was");
        choose(open.dialog, kAutoPageKindList, "Time");
        // The commands are kept by the sheet and never run here, so the name has to be set by OK
        // itself.
        EXPECT_TRUE(open.sheet.PressButton(PSBTN_OK));
        EXPECT_EQ(std::string(open.autoText->GetName()), "Time");
    }
    // Two auto texts selected: empty lists, and applying changes nothing.
    OpenPage open(REP_AUTO_DATE, REP_AUTO_ALWAYS, "as it was");
    // The open page belongs to a selection of one text. It is closed so that a new page can open
    // on both.
    open.sheet.DestroyWindow();
    auto* second = new CZylReportAutoText;
    second->SetValue(REP_PROP_AUTO_TEXT_KIND, REP_AUTO_TIME);
    open.edited.doc.GetModel().InsertComponent(second);
    open.edited.controller.GetSelection().Add(second);
    ComponentSheet sheet;
    CAutoTextPropertyPage page;
    sheet.AddPage(&page);
    ASSERT_TRUE(sheet.Create());
    // With more than one text selected the page holds none, and applying must cope with that null.
    EXPECT_EQ(page.GetAutoText(), nullptr);
    EXPECT_TRUE(listed(page.m_hWnd, kAutoPageKindList).empty());
    page.ApplyToSelection();
    EXPECT_TRUE(sheet.commands.empty());
    sheet.DestroyWindow();
}

namespace {

// The page with what its opening raised.
class ProbedPage : public CAutoTextPropertyPage {
public:
    Raised raised;

protected:
    BOOL OnInitDialog() override {
        BOOL answer = TRUE;
        // The error is raised while Create is still running, so it is caught inside the page's own
        // opening. Since answer starts as TRUE, a raise that skips the assignment still lets the
        // page open and the test go on.
        raised = raisedBy([&] { answer = CAutoTextPropertyPage::OnInitDialog(); });
        return answer;
    }
};

}  // namespace

TEST(AutoTextPage, ATextWithoutKindIsAnErrorWhenThePageOpens) {
    EditedDocument edited;
    auto* text = new CZylReportAutoText;
    edited.doc.GetModel().InsertComponent(text);
    edited.controller.GetSelection().Add(text);
    ComponentSheet sheet;
    ProbedPage page;
    sheet.AddPage(&page);
    ASSERT_TRUE(sheet.Create());
    EXPECT_EQ(page.raised.error, 1001);
    EXPECT_EQ(page.raised.location, 5090021);
    sheet.DestroyWindow();
    // The selection is emptied while the text it refers to still exists, before the document goes.
    edited.controller.GetSelection().RemoveAll();
}

// UpdateText is called with new settings directly. Without a sheet the change reaches the model at
// once and can be undone; with a sheet that does not take component commands it is dropped.
TEST(AutoTextPage, NewSettingsWithoutTheSheetGoThroughTheController) {
    struct Case {
        const char* name;
        bool otherWindow;  // a window that is not the component property sheet
        bool changed;
    };
    const Case cases[] = {{"no sheet: the controller", false, true}, {"another window: nothing", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditedDocument edited;
        auto* text = new CZylReportAutoText;
        text->SetValue(REP_PROP_AUTO_TEXT_KIND, REP_AUTO_DATE);
        text->SetValue(REP_PROP_AUTO_TEXT_MODE, REP_AUTO_FIXED);
        text->SetText("as it was");
        CZylReportModel& model = edited.doc.GetModel();
        model.InsertComponent(text);
        // This sheet is never opened. What matters is that it lacks the command interface
        // ComponentSheet has.
        CPropertySheet other("Other");
        // The answer is 0 in both rows, so it does not tell whether anything changed. Only the
        // values below do.
        EXPECT_EQ(text->UpdateText(TRUE, REP_AUTO_COMPANY, REP_AUTO_ONCE, c.otherWindow ? &other : nullptr, FALSE), 0);
        int kind = -1, mode = -1;
        text->GetValue(REP_PROP_AUTO_TEXT_KIND, kind);
        text->GetValue(REP_PROP_AUTO_TEXT_MODE, mode);
        EXPECT_EQ(kind, c.changed ? REP_AUTO_COMPANY : REP_AUTO_DATE);
        EXPECT_EQ(mode, REP_AUTO_FIXED);  // computed once, then fixed
        EXPECT_EQ(std::string(text->GetText()), c.changed ? std::string(textOf(REP_AUTO_COMPANY)) : "as it was");
        // Inserting the text leaves nothing to undo, so CanUndo reflects UpdateText alone.
        EXPECT_EQ(model.CanUndo(), c.changed ? TRUE : FALSE);
    }
}
