// Opening a report from a host command's arguments or through the report
// file dialog, what the dialog is set up with, and the document's editing
// commands: which selections Delete and Cut may take, the states of Undo
// and Copy, and Copy and Cut of a text edited in place.
#include "edited_document.h"
#include "open_command.h"
#include "report_controller.h"
#include "report_doc.h"
#include "report_fixture.h"
#include "report_module.h"
#include "report_property_ids.h"
#include "report_shell.h"
#include "report_view.h"
#include "selection_status.h"

#include <afx/commdlg.h>
#include <hosa/arguments.h>
#include <zylbase/file_types.h>
#include <zylutil/messages.h>

using namespace reptest;

namespace {

// What the dialog showed, and how the user answers it.
struct Chooser {
    // Counts the calls of choose, so a case that expects no dialog can check for 0.
    int shown = 0;
    CString title, fileName, folder, filter, defaultExtension;
    DWORD flags = 0;
    int filterIndex = 0;
    // Cancel is the default: a test that sets no answer sees the dialog come up and be dismissed
    // without a file.
    INT_PTR answer = IDCANCEL;
    BOOL tickReadOnly = FALSE;
    // Only the pointer is kept, so the text has to outlive the dialog; the tests use string
    // literals.
    const char* result = "";
};

// Stands in for the user. It first copies what the dialog was set up with, then writes the user's
// tick and file into it. The order matters for the flags: c->flags must show whether the box was
// ticked when the dialog came up, not what the user made of it.
INT_PTR choose(CCommonDialog* dialog, void* context) {
    auto* file = static_cast<CFileDialog*>(dialog);
    auto* c = static_cast<Chooser*>(context);
    ++c->shown;
    c->title = file->m_strTitle;
    c->fileName = file->m_strFileName;
    c->folder = file->m_strInitialDir;
    c->filter = file->m_strFilter;
    c->defaultExtension = file->m_strDefExt;
    c->flags = file->m_dwFlags;
    c->filterIndex = file->m_nFilterIndex;
    // Both branches are needed, because the box may come up ticked: with a request of 1 and
    // tickReadOnly FALSE the flag has to be taken away again.
    if (c->tickReadOnly) file->m_dwFlags |= OFN_READONLY;
    else file->m_dwFlags &= ~DWORD(OFN_READONLY);
    // The file is set even when the answer is IDCANCEL, so a cancelled case also checks that the
    // caller leaves such a result alone.
    file->SetResult(c->result);
    return c->answer;
}

// Joins each test to the chooser. The hook holds the address of the member, so tests start a fresh
// round by assigning Chooser{} to it in place, which keeps that address valid.
struct OpenCommand : ::testing::Test {
    void SetUp() override {
        utlEnableWarnings(FALSE);
        AfxSetCommonDialogChooser(&choose, &chooser);
    }
    void TearDown() override {
        // The hook goes first, since the chooser it points to dies with the fixture.
        AfxSetCommonDialogChooser(nullptr, nullptr);
        // The documents are locals of the test bodies and already destroyed here; the module must
        // not keep a pointer to one.
        repGetModule().SetCurrentDoc(nullptr);
        // The module outlives the test: a 1 left behind would bring the next test's box up ticked.
        repGetModule().m_readOnlyRequest = -1;
        utlEnableWarnings(TRUE);
    }
    Chooser chooser;
};

}  // namespace

// Each case ends with result 2, as the dialog is cancelled by default and the named file does not
// exist. What tells the cases apart is the number of dialogs shown.
TEST_F(OpenCommand, AnArgumentIsOpenedOtherwiseTheDialogAsks) {
    CZylReportDoc doc;
    // 300 characters are more than MAX_PATH (260). The case below stores only the c_str() pointer,
    // so this string has to live as long as the table.
    const std::string longName(300, 'a');
    struct Case {
        const char* name;
        BOOL served;
        std::vector<tagHOSAARG> arguments;
        DWORD argumentFlags;
        int result;
        int dialogs;
    };
    const Case cases[] = {
        // The host cannot load a missing file: nothing is opened.
        {"relative path", TRUE, {{TRUE, 0, "no/such/report.zrd"}}, 0, 2, 0},
        {"flag 1 asks anyway", TRUE, {{TRUE, 0, "no/such/report.zrd"}}, 1, 2, 1},
        {"no arguments", TRUE, {}, 0, 2, 1},
        {"empty text", TRUE, {{TRUE, 0, ""}}, 0, 2, 1},
        {"a number", TRUE, {{FALSE, 7, nullptr}}, 0, 2, 1},
        {"too long a path", TRUE, {{TRUE, 0, longName.c_str()}}, 0, 2, 1},
        {"no report to ask for", FALSE, {}, 0, 2, 0},
    };
    for (const Case& c : cases) {
        // Without a current document the call must end before the dialog, which is why the last
        // case expects 0 dialogs though it has no arguments either.
        repGetModule().SetCurrentDoc(c.served ? &doc : nullptr);
        chooser = Chooser{};
        // The list points into the case's own vector and is valid for this round only. With no
        // arguments the count is 0 and the pointer may be null.
        const tagHOSAARGS list{UINT(c.arguments.size()), c.arguments.data()};
        tagHOSACMD command{};
        command.nID = 101;
        command.pArgs = const_cast<tagHOSAARGS*>(&list);
        command.nArgFlags = c.argumentFlags;
        EXPECT_EQ(repOpenFromCommandArgs(&command), c.result) << c.name;
        EXPECT_EQ(chooser.shown, c.dialogs) << c.name;
        // Without a dialog the chooser is still blank, and its title and flags would say nothing.
        if (c.dialogs) {
            EXPECT_EQ(chooser.title, "Open Report") << c.name;
            EXPECT_EQ(chooser.flags & OFN_HIDEREADONLY, 0u) << c.name;  // the read-only box is offered
            EXPECT_NE(chooser.flags & OFN_FILEMUSTEXIST, 0u) << c.name;
        }
    }
}

// The request goes in as the box's first state and comes back as the user left it. For {0, TRUE,
// IDOK} the dialog comes up unticked, the user ticks it, and the request is 1 afterwards. Both 0
// and -1 show an empty box.
TEST_F(OpenCommand, TheReadOnlyBoxFollowsAndSetsTheModulesRequest) {
    CZylReportDoc doc;
    repGetModule().SetCurrentDoc(&doc);
    struct Case {
        int requestBefore;
        BOOL ticked;
        INT_PTR answer;
        BOOL shownTicked;
        int requestAfter;
    };
    const Case cases[] = {
        {1, TRUE, IDOK, TRUE, 1},
        {1, FALSE, IDOK, TRUE, 0},    // cleared by the user: writable, whatever was asked before
        {0, TRUE, IDOK, FALSE, 1},
        {-1, TRUE, IDCANCEL, FALSE, -1},  // a cancelled dialog changes nothing
    };
    for (const Case& c : cases) {
        repGetModule().m_readOnlyRequest = c.requestBefore;
        chooser = Chooser{};
        chooser.tickReadOnly = c.ticked;
        chooser.answer = c.answer;
        chooser.result = "/data/chosen.zrd";
        // Starts empty, so that after a cancel an empty path proves that the chosen name was not
        // taken over.
        CString path;
        const int confirmed = repDoFileDialog(&doc, path, 329, REP_FD_READ_ONLY_BOX | REP_FD_REPORT_GROUP);
        EXPECT_EQ(confirmed, c.answer == IDOK) << c.requestBefore;
        EXPECT_EQ((chooser.flags & OFN_READONLY) != 0, c.shownTicked == TRUE) << c.requestBefore;
        EXPECT_EQ(repGetModule().m_readOnlyRequest, c.requestAfter) << c.requestBefore;
        EXPECT_EQ(path, c.answer == IDOK ? "/data/chosen.zrd" : "");
    }
    // The host cannot load the chosen file: the dialog does not count as confirmed.
    chooser = Chooser{};
    chooser.answer = IDOK;
    chooser.result = "/data/missing.zrd";
    CString path;
    // In the loop above the same IDOK gives 1; here REP_FD_LOAD_CHOSEN makes the result depend on
    // the loading too.
    EXPECT_EQ(repDoFileDialog(&doc, path, 329, REP_FD_LOAD_CHOSEN | REP_FD_REPORT_GROUP), 0);
}

TEST_F(OpenCommand, TheDialogStartsWithTheFilesFolderAndNameAndTheModesFilter) {
    CZylReportDoc doc;
    struct Case {
        const char* name;
        CZylReportDoc* document;
        // The path goes both ways: it supplies the starting folder and name, and returns holding
        // the chosen file.
        const char* path;
        DWORD mode;
        int result;
        const char* folder;
        const char* fileName;
        const char* filter;
        BOOL save;
    };
    const Case cases[] = {
        {"save a document", &doc, "/data/lab/Cells.zrd", REP_FD_SAVE | REP_FD_REPORT_GROUP, 1, "/data/lab", "Cells", nullptr, TRUE},
        {"rich text", nullptr, "/data/out/Cells.rtf", REP_FD_SAVE | REP_FD_RTF, 1, "/data/out", "Cells",
         "Rich Text Files (*.rtf)|*.RTF||", TRUE},
        {"image database", nullptr, "", REP_FD_IMAGE_DATABASE, 1, nullptr, "", "Image Databases (*.mdb)|*.MDB||", FALSE},
        // The report group needs a report: the failure is reported, not thrown.
        {"group without a report", nullptr, "/data/lab/Cells.zrd", REP_FD_REPORT_GROUP, 0, nullptr, nullptr, nullptr, FALSE},
    };
    for (const Case& c : cases) {
        chooser = Chooser{};
        chooser.answer = IDOK;
        chooser.result = "/data/lab/Other.zrd";
        CString path = c.path;
        EXPECT_EQ(repDoFileDialog(c.document, path, 322, c.mode), c.result) << c.name;
        if (!c.result) {
            EXPECT_EQ(chooser.shown, 0) << c.name;
            continue;
        }
        // A null folder or filter in the table means that the case does not check it. The file
        // name needs no such test, as the only case with a null one has left the loop above.
        if (c.folder) {
            EXPECT_EQ(chooser.folder, c.folder) << c.name;
        }
        EXPECT_EQ(chooser.fileName, c.fileName) << c.name;
        if (c.filter) {
            EXPECT_EQ(chooser.filter, c.filter) << c.name;
        }
        EXPECT_EQ((chooser.flags & OFN_FILEMUSTEXIST) == 0, c.save == TRUE) << c.name;
        // The name is offered without its extension: a save given it back as
        // offered keeps the extension.
        const std::string given(c.path);
        // The expected extension is what follows the last dot, "zrd" for "/data/lab/Cells.zrd". A
        // save case therefore needs a path with a dot in it; the case with the empty path does not
        // save and expects "".
        EXPECT_EQ(chooser.defaultExtension, c.save ? given.substr(given.rfind('.') + 1).c_str() : "") << c.name;
        EXPECT_NE(chooser.flags & OFN_HIDEREADONLY, 0u) << c.name;  // no read-only box
        EXPECT_EQ(path, "/data/lab/Other.zrd") << c.name;
    }
}

TEST_F(OpenCommand, WithoutAPathTheDialogStartsWhereTheFirstTypeOfReportWindowsWasLeft) {
    sysSetDlgDir(211, 0, "/data/documents");
    sysSetDlgDir(212, 0, "/data/templates");
    // Each call starts a fresh chooser and cancels the dialog. The folder is returned as a copy,
    // because the next call overwrites the chooser.
    const auto startFolder = [this] {
        chooser = Chooser{};
        CString path;
        repDoFileDialog(nullptr, path, 322, 0);
        return std::string(chooser.folder);
    };
    // No report type registered: the report documents' folder.
    EXPECT_EQ(startFolder(), "/data/documents");
    ASSERT_TRUE(repRegisterFileType(212, 200));
    EXPECT_EQ(startFolder(), "/data/templates");
    // The registration and both folders are kept outside the fixture, so the test takes them back
    // itself.
    EXPECT_TRUE(sysUnregisterFileType(212));
    sysSetDlgDir(211, 0, "");
    sysSetDlgDir(212, 0, "");
}

TEST(DeletionRule, DeleteAndCutNeedAnUnprotectedSelectionOnAChangeablePage) {
    CODModel page;
    auto* plain = new CODRectComponent(CRect(0, 0, 10, 10));
    auto* protectedOne = new CODRectComponent(CRect(0, 0, 10, 10));
    // It is the value 0 that protects; the plain components do not have the property set at all.
    protectedOne->SetValue(REP_PROP_PART_FLAG, 0);
    auto* queuedA = new CODRectComponent(CRect(0, 0, 10, 10));
    // Either id, 0x10017 or 0x10018, puts a component in the queue. Were queuedB counted as
    // outside it, there would be four outside, and the case that selects three would be allowed.
    queuedA->SetValue(0x10017, 1);
    auto* queuedB = new CODRectComponent(CRect(0, 0, 10, 10));
    queuedB->SetValue(0x10018, 1);
    auto* other = new CODRectComponent(CRect(0, 0, 10, 10));
    for (CODComponent* c : {static_cast<CODComponent*>(plain), static_cast<CODComponent*>(protectedOne),
                            static_cast<CODComponent*>(queuedA), static_cast<CODComponent*>(queuedB),
                            static_cast<CODComponent*>(other)})
        page.AppendChild(c);
    auto set = [](std::initializer_list<CODComponent*> components) {
        CODComponentSet s;
        for (CODComponent* c : components) s.Add(c);
        return s;
    };
    // Outside the queue the page holds three components (plain, protected, other).
    const CODComponentSet none, one = set({plain}), guarded = set({plain, protectedOne}), two = set({plain, other}),
                                three = set({plain, other, queuedA}), all = set({plain, other, queuedA, queuedB});
    struct Case {
        const char* name;
        const CODComponentSet* selection;
        BOOL editFlag, locked, queued;
        BOOL allowed;
    };
    // With the queue on, the size of the whole selection is compared with the three components
    // outside it, and selected queue members count too: 2 is allowed, 3 (one of them queued) and 4
    // are not. The edit flag lifts the page's lock but not a component's protection.
    const Case cases[] = {
        {"no selection", nullptr, FALSE, FALSE, FALSE, FALSE},
        {"nothing selected", &none, FALSE, FALSE, FALSE, FALSE},
        {"one", &one, FALSE, FALSE, FALSE, TRUE},
        {"locked page", &one, FALSE, TRUE, FALSE, FALSE},
        {"edit flag lifts the lock", &one, TRUE, TRUE, FALSE, TRUE},
        {"a protected component", &guarded, TRUE, FALSE, FALSE, FALSE},
        {"queue: fewer than outside it", &two, FALSE, FALSE, TRUE, TRUE},
        {"queue: as many as outside it", &three, FALSE, FALSE, TRUE, FALSE},
        {"queue: more", &all, FALSE, FALSE, TRUE, FALSE},
        {"no queue: everything", &all, FALSE, FALSE, FALSE, TRUE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(repCanDeleteSelection(c.selection, page, c.editFlag, c.locked, c.queued), c.allowed) << c.name;
}

TEST(DocumentCommands, UndoCopyAndDeleteStatesFollowHistoryAndSelection) {
    EditedDocument edited;
    CZylReportDoc& doc = edited.doc;
    CZylReportModel& model = doc.GetModel();
    EXPECT_EQ(edited.state(&CZylReportDoc::OnUpdateEditUndo), FALSE);
    EXPECT_EQ(edited.state(&CZylReportDoc::OnUpdateEditCopy), FALSE);
    EXPECT_EQ(edited.state(&CZylReportDoc::OnUpdateEditDelete), FALSE);
    // Inserted through a command, so that the history holds a step to undo.
    auto* insert = new CODInsertCommand(&model);
    auto* rect = new CODRectComponent(CRect(0, 0, 10, 10));
    insert->GetComponents().Add(rect);
    ASSERT_TRUE(model.ExecuteCommand(insert));
    edited.controller.GetSelection().Add(rect);
    EXPECT_EQ(edited.state(&CZylReportDoc::OnUpdateEditUndo), TRUE);
    EXPECT_EQ(edited.state(&CZylReportDoc::OnUpdateEditCopy), TRUE);
    EXPECT_EQ(edited.state(&CZylReportDoc::OnUpdateEditDelete), TRUE);
    EXPECT_EQ(edited.state(&CZylReportDoc::OnUpdateEditCut), TRUE);
    // Set on the component directly, not by a command: the insert stays the newest step, and the
    // single undo below empties the page.
    rect->SetValue(REP_PROP_PART_FLAG, 0);  // protected from deletion
    EXPECT_EQ(edited.state(&CZylReportDoc::OnUpdateEditDelete), FALSE);
    EXPECT_EQ(edited.state(&CZylReportDoc::OnUpdateEditCut), FALSE);
    EXPECT_EQ(edited.state(&CZylReportDoc::OnUpdateEditCopy), TRUE);
    // The undo takes the component off the page, so the selection lets go of it first.
    edited.controller.GetSelection().RemoveAll();
    doc.OnEditUndo();
    EXPECT_EQ(model.GetComponentCount(), 0);
    EXPECT_EQ(edited.state(&CZylReportDoc::OnUpdateEditUndo), FALSE);
    // Without a controller nothing can be undone.
    ASSERT_TRUE(model.Redo());
    // The redo has put an undoable step back, so the FALSE below comes from the missing controller
    // and not from an empty history.
    edited.view.GetViewport().SetController(nullptr);
    EXPECT_EQ(edited.state(&CZylReportDoc::OnUpdateEditUndo), FALSE);
}

TEST(DocumentCommands, CopyAndCutOfATextEditedInPlaceTakeItsSelectedText) {
    EditedDocument edited;
    CZylReportModel& model = edited.doc.GetModel();
    auto* text = new CODTextComponent(CRect(0, 0, 400, 100), "Cells");
    model.InsertComponent(text);
    HWND edit = CreateWindowEx(0, "Edit", "", WS_POPUP, 0, 0, 300, 40, nullptr, nullptr, nullptr, nullptr);
    edited.controller.BeginTextEdit(text, edit);
    edited.controller.GetSelection().Add(text);
    // The window's text differs from the component's "Cells", which shows which of the two the cut
    // takes from.
    SetWindowText(edit, "Mitochondria");
    // The end position is exclusive: 0 to 4 selects "Mito" and leaves "chondria".
    SendMessage(edit, EM_SETSEL, 0, 4);
    edited.doc.OnEditCut();
    char buffer[64] = "";
    GetWindowText(edit, buffer, int(sizeof buffer));
    EXPECT_STREQ(buffer, "chondria");
    ASSERT_TRUE(OpenClipboard(nullptr));
    // The handle stays the clipboard's property: it is read before CloseClipboard and unlocked,
    // but not freed.
    const HANDLE data = GetClipboardData(CF_TEXT);
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(data)), "Mito");
    GlobalUnlock(data);
    CloseClipboard();
    EXPECT_EQ(text->GetText(), "Cells");  // the component's own text waits for the edit to end
    edited.controller.GetSelection().RemoveAll();
    DestroyWindow(edit);
}
