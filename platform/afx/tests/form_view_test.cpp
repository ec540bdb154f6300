// Form views: a dialog template's controls as the view of a frame, filled
// from and read back into the document through DoDataExchange.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afx/dialog.h"
#include "afx/doctemplate.h"
#include "afx/document.h"
#include "afx/view.h"
#include "afx_tests_ids.h"
#include "app_fixture.h"

namespace {

// The document behind the form, with one value for each kind of control: a number, a text and a
// check mark.
class FormDoc : public CDocument {
    DECLARE_DYNCREATE(FormDoc)
public:
    BOOL OnNewDocument() override {
        // The base class prepares the new document first. If it refuses, the values stay untouched
        // and the refusal is passed on.
        if (!CDocument::OnNewDocument()) return FALSE;
        // These values differ from the members' defaults, so controls that show them must have
        // been filled from the new document.
        m_count = 7;
        m_name = "seven";
        m_flag = 1;
        return TRUE;
    }
    void Serialize(CArchive&) override {}
    int m_count = 0;
    CString m_name;
    int m_flag = 0;
};
IMPLEMENT_DYNCREATE(FormDoc, CDocument)

class FormView : public CFormView {
    DECLARE_DYNCREATE(FormView)
public:
    // Creation through the runtime class needs a constructor without arguments, so the template's
    // id is fixed here.
    FormView() : CFormView(IDD_FORM) {}
    FormDoc* GetDocument() const { return static_cast<FormDoc*>(m_pDocument); }

    // Serves both directions: the exchange object decides whether values go to the controls or
    // come from them. The range check must directly follow the exchange of its own control,
    // because a failed check puts the focus on the control exchanged last.
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Text(dx, IDC_COUNT, GetDocument()->m_count);
        DDV_MinMaxInt(dx, GetDocument()->m_count, 0, 100);
        DDX_Text(dx, IDC_NAME, GetDocument()->m_name);
        DDX_Check(dx, IDC_FLAG, GetDocument()->m_flag);
    }
    // Reached through the message map, not as a virtual function. The document is noted here to
    // show that it is joined to the view by the time WM_CREATE is handled.
    int OnCreate(LPCREATESTRUCT cs) {
        int result = CFormView::OnCreate(cs);
        documentAtCreate = m_pDocument;
        return result;
    }
    CString text(int id) const {
        CString s;
        GetDlgItemText(id, s);
        return s;
    }
    CDocument* documentAtCreate = nullptr;

protected:
    // Lets derived views run the same exchange over another template, which must have controls
    // with the same ids.
    explicit FormView(UINT templateId) : CFormView(templateId) {}
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(FormView, CFormView)
BEGIN_MESSAGE_MAP(FormView, CFormView)
    ON_WM_CREATE()
END_MESSAGE_MAP()

// The same form from a template made for a dialog box.
class PopupTemplateFormView : public FormView {
    DECLARE_DYNCREATE(PopupTemplateFormView)
public:
    PopupTemplateFormView() : FormView(IDD_FORM_POPUP) {}
};
IMPLEMENT_DYNCREATE(PopupTemplateFormView, FormView)

class FormInFrame : public AppFixture, public ::testing::WithParamInterface<const CRuntimeClass*> {
protected:
    FormInFrame() : AppFixture(false) {}
    void SetUp() override {
        AppFixture::SetUp();
        // The template has to be registered before OnFileNew, which uses it to make the document,
        // the frame and the view. The application owns it from here on.
        app->AddDocTemplate(
            new CSingleDocTemplate(300, RUNTIME_CLASS(FormDoc), RUNTIME_CLASS(CFrameWnd), GetParam()));
        app->OnFileNew();
        frame = static_cast<CFrameWnd*>(app->m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        view = static_cast<FormView*>(frame->GetActiveView());
        ASSERT_NE(view, nullptr);
        // Confirms the unchecked cast above, and that the view is of the class this run is for.
        ASSERT_TRUE(view->IsKindOf(GetParam()));
    }
    CFrameWnd* frame = nullptr;
    FormView* view = nullptr;
};

TEST_P(FormInFrame, TemplateControlsFillTheFramesClientArea) {
    EXPECT_EQ(view->GetParent(), frame);
    EXPECT_EQ(view->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    DWORD style = view->GetStyle();
    EXPECT_TRUE(style & WS_CHILD);
    EXPECT_FALSE(style & WS_POPUP);
    // WS_CAPTION is made of two bits and one of them is WS_BORDER. The view has a border, so a
    // plain bit test would be true without any caption; the style is compared with the whole mask
    // instead.
    EXPECT_NE(style & WS_CAPTION, DWORD(WS_CAPTION));
    EXPECT_TRUE(style & WS_BORDER);  // the view's own style
    // The view saw its creation, with its document already joined.
    EXPECT_EQ(view->documentAtCreate, view->GetDocument());
    EXPECT_EQ(frame->GetActiveDocument(), view->GetDocument());

    CRect client, placed;
    frame->GetClientRect(&client);
    view->GetWindowRect(&placed);
    // The view's rectangle comes in screen coordinates and must be moved into the frame's client
    // area before the two can be compared.
    frame->ScreenToClient(&placed);
    EXPECT_EQ(placed, client);

    for (int id : {IDC_COUNT, IDC_NAME, IDC_FLAG}) {
        HWND control = ::GetDlgItem(view->m_hWnd, id);
        ASSERT_NE(control, nullptr) << id;
        EXPECT_EQ(::GetParent(control), view->m_hWnd);
    }
    // What there is to scroll over is the template's size.
    CRect templateRect(0, 0, 200, 120);
    ::MapDialogRect(view->m_hWnd, &templateRect);
    // The template measures 200 by 120 dialog units. MapDialogRect turns them into pixels for the
    // view's font, so the expected size follows the font.
    EXPECT_EQ(view->GetTotalSize(), templateRect.Size());
}

TEST_P(FormInFrame, ControlsExchangeTheDocumentsValues) {
    // The initial update filled the controls.
    EXPECT_EQ(view->text(IDC_COUNT), "7");
    EXPECT_EQ(view->text(IDC_NAME), "seven");
    EXPECT_EQ(view->IsDlgButtonChecked(IDC_FLAG), 1u);

    view->SetDlgItemText(IDC_COUNT, "42");
    view->SetDlgItemText(IDC_NAME, "answer");
    view->CheckDlgButton(IDC_FLAG, 0);
    // TRUE reads the controls into the document. The return value tells whether all of them passed
    // their checks.
    EXPECT_TRUE(view->UpdateData(TRUE));
    FormDoc* doc = view->GetDocument();
    EXPECT_EQ(doc->m_count, 42);
    EXPECT_EQ(doc->m_name, "answer");
    EXPECT_EQ(doc->m_flag, 0);

    // A value out of range is refused: the user is told and the focus goes
    // to the control.
    view->SetDlgItemText(IDC_COUNT, "500");
    // Supplies the answer for the message box the refused value brings up. The box's text is then
    // found in boxes.
    answers = {IDOK};
    EXPECT_FALSE(view->UpdateData(TRUE));
    EXPECT_EQ(boxes, std::vector<std::string>{"Please enter an integer between 0 and 100."});
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(view->m_hWnd, IDC_COUNT));

    doc->m_count = 3;
    // FALSE goes the other way and overwrites the refused "500" still standing in the control.
    EXPECT_TRUE(view->UpdateData(FALSE));
    EXPECT_EQ(view->text(IDC_COUNT), "3");
}

// Differs from its base only in naming a template that cannot be turned into a window.
class BrokenFormView : public FormView {
    DECLARE_DYNCREATE(BrokenFormView)
public:
    BrokenFormView() : FormView(IDD_FORM_BROKEN) {}
};
IMPLEMENT_DYNCREATE(BrokenFormView, FormView)

class FormFailure : public AppFixture {
protected:
    FormFailure() : AppFixture(false) {}
};

// A template that cannot be made fails the view, its frame and the new
// document, leaving nothing behind.
TEST_F(FormFailure, UnusableTemplateOpensNothing) {
    auto* docTemplate =
        new CSingleDocTemplate(301, RUNTIME_CLASS(FormDoc), RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(BrokenFormView));
    app->AddDocTemplate(docTemplate);
    // A null path asks for a new document. The null answer must come with no main window and an
    // empty document list, so that a failed view leaves neither its frame nor its document
    // registered.
    EXPECT_EQ(docTemplate->OpenDocumentFile(nullptr), nullptr);
    EXPECT_EQ(app->m_pMainWnd, nullptr);
    EXPECT_EQ(docTemplate->GetFirstDocPosition(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Templates, FormInFrame,
                         ::testing::Values(RUNTIME_CLASS(FormView), RUNTIME_CLASS(PopupTemplateFormView)),
                         [](const ::testing::TestParamInfo<const CRuntimeClass*>& info) {
                             // Names each run after its view class. The class names are distinct
                             // and plain identifiers, as test names have to be.
                             return std::string(info.param->m_lpszClassName);
                         });

}  // namespace
