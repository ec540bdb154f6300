#pragma once
// A test application with an MDI main frame and document windows of the
// kinds the document functions tell apart: a viewport window holding
// several images as sub-documents, text, diagram and spectrum windows,
// a window without a document and a plain MDI child of the framework.
// Message boxes and file-name prompts are answered from script queues.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <afx/doctemplate.h>
#include <afx/document.h>
#include <afx/view.h>
#include <afx/winapp.h>

#include "orvtest/message_boxes.h"
#include "zylmain/documents.h"
#include "zylmain/zylmdi.h"

namespace docfix {

// What the documents and windows did, in order ("save a.tdoc", "ask img2" …).
std::vector<std::string>& events();
// Called by every document as it opens a file, before it reads it.
std::function<void()>& onDocumentOpen();

// A document holding one line of text, stored as the file's whole content.
class TestDoc : public CDocument {
    DECLARE_DYNCREATE(TestDoc)
public:
    std::string m_text;
    // Set to refuse the window's closing (CanCloseFrame answers FALSE).
    BOOL m_bRefuseClose = FALSE;
    // Where the slot of a one-document template is cleared when this goes.
    CDocument** m_ppSlot = nullptr;
    // The menu the document brings along (none by default).
    HMENU m_hDefaultMenu = nullptr;

    ~TestDoc() override;
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCSTR pathName) override;
    BOOL OnSaveDocument(LPCSTR pathName) override;
    BOOL CanCloseFrame(CFrameWnd* frame) override;
    HMENU GetDefaultMenu() override { return m_hDefaultMenu; }
};

class TestView : public CView {
    DECLARE_DYNCREATE(TestView)
public:
    void OnDraw(CDC*) override {}
};

// One image of the viewport window.
struct Image {
    DWORD id;
    std::string title;
    std::string path;
    bool modified = false;
};

// The viewport window: images numbered from 1 are its sub-documents; 0
// means the current image. Closing its last image closes the window.
class CMvpWnd : public CZylMDI {
    DECLARE_DYNCREATE(CMvpWnd)
public:
    std::vector<Image> m_images;
    DWORD m_current = 0;

    DWORD AddImage(const std::string& title, bool modified);

    DWORD CloseSubDoc(int ask, int passOn, DWORD subDoc) override;
    int EnumSubDocs(ZYLMDIENUMPROC callback, long lParam) override;
    DWORD GetActiveSubDoc() override;
    int GetSubDocPathName(char* buffer, DWORD size, DWORD subDoc) override;
    int GetSubDocTitle(char* buffer, DWORD size, DWORD subDoc) override;
    int IsModifiedSubDoc(DWORD subDoc) override;
    DWORD SaveSubDoc(int saveAs, DWORD subDoc) override;
    int SaveModifiedSubDoc(DWORD subDoc) override;
    int SetActiveSubDoc(DWORD subDoc) override;
    void SetModifiedSubDocFlag(int modified, DWORD subDoc) override;
    int SetSubDocPathName(const char* path, DWORD subDoc) override;

private:
    Image* find(DWORD subDoc);
    // Saves an image under its path, asking for one when it has none or
    // when `saveAs`; FALSE when the prompt was cancelled.
    BOOL saveImage(Image& image, BOOL saveAs);
};

class CTextDoc : public CZylMDI {
    DECLARE_DYNCREATE(CTextDoc)
};
class CDgmDoc : public CZylMDI {
    DECLARE_DYNCREATE(CDgmDoc)
};
class CVurFrm : public CZylMDI {
    DECLARE_DYNCREATE(CVurFrm)
};
// A document window of another library's class, created without a document.
class CLooseWnd : public CZylMDI {
    DECLARE_DYNCREATE(CLooseWnd)
};
// A framework MDI child that knows nothing of the document window base.
class CPlainChild : public CMDIChildWnd {
    DECLARE_DYNCREATE(CPlainChild)
};

// A module's template that takes the files of one extension (none: only
// files opened through it directly).
class TestTemplate : public CZylDocTemplate {
public:
    TestTemplate(const CRuntimeClass* frameClass, const char* extension);
};

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("DocTest") {}
    // Answers of the file-name prompts, in order; an empty one cancels.
    std::deque<std::string> m_promptAnswers;
    BOOL DoPromptFileName(CString& fileName, UINT, DWORD, BOOL, CDocTemplate*) override;
};

using orvtest::drainQueue;

// "left,top,right,bottom"
std::string rectText(const RECT& r);
// The full path of a file in the test folder.
std::string inTemp(const std::string& name);

class DocumentsFixture : public ::testing::Test, protected orvtest::MessageBoxScript {
protected:
    void SetUp() override;
    void TearDown() override;

    // A file in the test folder holding `text`; its full path.
    std::string makeFile(const std::string& name, const std::string& text);
    // Opens a new file of that name through the template; the window.
    HWND open(CDocTemplate* docTemplate, const std::string& name, const std::string& text = "text");
    // A viewport window with one image per title (all unmodified unless
    // listed in `modified`).
    HWND openViewport(const std::vector<std::string>& titles, const std::vector<std::string>& modified = {});
    // A document window without a document.
    HWND openLoose(const char* title);
    // The host's states of commands 140 (documents' places restored) and
    // 103 (saving allowed) as start-up reads them; both 1 again after the test.
    void setHostStates(DWORD restore, DWORD saving);
    // Marks the start-up restoration done (cleared after the test).
    void finishStartUp();
    CDocument* documentOf(HWND window);
    // The MDI client's size.
    SIZE clientSize();
    // Where a window is, in MDI client coordinates; moving it there.
    static RECT placeOf(HWND window);
    static void moveTo(HWND window, const RECT& place);
    // The stored initial rectangle of a type, "l,t,r,b/width,height" with
    // the client size it was taken in, or "none".
    std::string storedText(WORD type);
    std::vector<HWND> childWindows();
    // The file's content, "" when it does not exist.
    std::string fileText(const std::string& path);

    TestApp* app = nullptr;
    CMDIFrameWnd* mainFrame = nullptr;
    // Files of the extension ".tdoc" opened by name go to text windows.
    CZylDocTemplate* viewportTemplate = nullptr;
    CZylDocTemplate* textTemplate = nullptr;
    CZylDocTemplate* diagramTemplate = nullptr;
    CZylDocTemplate* spectrumTemplate = nullptr;
    CMultiDocTemplate* plainTemplate = nullptr;

private:
    // Nothing registered with the host, its states 1, no start-up done, no
    // window mode on.
    static void resetCoreState();
};

// The core's document window of a window handle (null for another window).
inline CZylMDI* mdiOf(HWND window) { return static_cast<CZylMDI*>(CWnd::FromHandlePermanent(window)); }

}  // namespace docfix
