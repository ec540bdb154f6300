/*
 * Runs a small MDI application inside a test: documents, windows with and without sub-documents,
 * and helpers that open, move and inspect them. SetUp creates the application, then the main
 * frame, then the templates, and the open helpers need all three. Saves, closes, questions and
 * answered prompts append to one shared list, events(), so a test can compare the order of what
 * happened. That list, the open hook and the core's states live outside the fixture object and
 * outlast a test, which is why SetUp and TearDown reset them.
 */
#include "fixture_documents.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <hosa/host.h>
#include <orvtest/orvtest.h>

#include "app_internal.h"
#include "documents_internal.h"
#include "windowmodes_internal.h"

namespace docfix {

std::vector<std::string>& events() {
    static std::vector<std::string> list;
    return list;
}

// Returned by reference so that a test can assign its own function; an empty one means no call.
std::function<void()>& onDocumentOpen() {
    static std::function<void()> hook;
    return hook;
}

namespace {

std::string fileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// Cuts the text to size - 1 characters and always ends what it writes: "image" into 4 bytes gives
// "ima". The size check comes first because size - 1 would wrap around for 0.
void copyOut(char* buffer, DWORD size, const std::string& text) {
    if (!buffer || !size) return;
    size_t n = std::min<size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

}  // namespace

// ---- documents and views -------------------------------------------------------

IMPLEMENT_DYNCREATE(TestDoc, CDocument)
IMPLEMENT_DYNCREATE(TestView, CView)

TestDoc::~TestDoc() {
    // The slot is cleared only while it still points here, so a slot already given to another
    // document keeps its value.
    if (m_ppSlot && *m_ppSlot == this) *m_ppSlot = nullptr;
}

BOOL TestDoc::OnNewDocument() {
    m_text.clear();
    return CDocument::OnNewDocument();
}

BOOL TestDoc::OnOpenDocument(LPCSTR pathName) {
    // Runs before the stream is opened, so a hook that creates, changes or deletes the file
    // affects this very open.
    if (onDocumentOpen()) onDocumentOpen()();
    std::ifstream in(pathName, std::ios::binary);
    if (!in) {
        events().push_back("open failed " + fileName(pathName));
        return FALSE;
    }
    std::ostringstream text;
    // An empty file inserts nothing and sets the fail bit of the string stream only; str() is then
    // "" and the open still succeeds.
    text << in.rdbuf();
    m_text = text.str();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL TestDoc::OnSaveDocument(LPCSTR pathName) {
    std::ofstream out(pathName, std::ios::binary | std::ios::trunc);
    out << m_text;
    events().push_back("save " + fileName(pathName));
    SetModifiedFlag(FALSE);
    return out.good();
}

BOOL TestDoc::CanCloseFrame(CFrameWnd* frame) {
    // Refuses before the base class runs, so its handling of unsaved changes is not reached.
    if (m_bRefuseClose) return FALSE;
    return CDocument::CanCloseFrame(frame);
}

// ---- the viewport window ----------------------------------------------------------

IMPLEMENT_DYNCREATE(CMvpWnd, CZylMDI)

DWORD CMvpWnd::AddImage(const std::string& title, bool modified) {
    // One more than the last id, which is the highest because images are only appended. With 1, 2,
    // 3 open, closing 2 makes the next id 4, while closing 3 makes it 3 again.
    DWORD id = m_images.empty() ? 1 : m_images.back().id + 1;
    m_images.push_back(Image{id, title, "", modified});
    m_current = id;
    return id;
}

// The pointer leads into m_images and is good only until an image is added or removed. An unknown
// id gives null, and so does 0 while there are no images.
Image* CMvpWnd::find(DWORD subDoc) {
    if (!subDoc) subDoc = m_current;
    for (Image& image : m_images)
        if (image.id == subDoc) return &image;
    return nullptr;
}

// A cancelled prompt returns before anything changes: path, modified flag and file stay as they
// were.
BOOL CMvpWnd::saveImage(Image& image, BOOL saveAs) {
    if (saveAs || image.path.empty()) {
        CString answer;
        if (!AfxGetApp()->DoPromptFileName(answer, 0, 0, FALSE, nullptr)) return FALSE;
        image.path = answer.GetString();
    }
    // The temporary stream closes at the end of the statement, so the file is written out before
    // the event is recorded.
    std::ofstream(image.path) << "image " << image.title;
    image.modified = false;
    events().push_back("save " + image.title);
    return TRUE;
}

// Answers 2 when the image is unknown or the user cancelled, 1 when other images remain, and the
// base class's answer for the last image. With `ask` 0 a modified image is dropped without a
// question.
DWORD CMvpWnd::CloseSubDoc(int ask, int passOn, DWORD subDoc) {
    Image* image = find(subDoc);
    if (!image) return 2;
    if (ask && image->modified && !SaveModifiedSubDoc(image->id)) return 2;
    events().push_back("close " + image->title);
    // The id is copied because `image` points into the vector, whose elements remove_if shifts
    // while the lambda still compares.
    DWORD id = image->id;
    m_images.erase(std::remove_if(m_images.begin(), m_images.end(), [id](const Image& i) { return i.id == id; }),
                   m_images.end());
    if (!m_images.empty()) {
        // The current image changes only when it was the one closed. With 1, 2, 3 open and 2
        // current, closing 2 makes 1 current, while closing 3 leaves 2.
        if (m_current == id) m_current = m_images.front().id;
        return 1;
    }
    // The last image takes the window with it.
    return CZylMDI::CloseSubDoc(0, passOn, 0);
}

int CMvpWnd::EnumSubDocs(ZYLMDIENUMPROC callback, long lParam) {
    // The window may close while its images are walked.
    HWND window = m_hWnd;
    // The callback may close images and so shift m_images, hence the walk over copied ids. An id
    // whose image has gone meanwhile is still passed on, and images added during the walk are not
    // visited.
    std::vector<DWORD> ids;
    for (const Image& image : m_images) ids.push_back(image.id);
    int answer = 1;
    for (DWORD id : ids) {
        // Tests the local handle, not m_hWnd: a closed MFC frame window deletes its object, so no
        // member may be read after a callback.
        if (!::IsWindow(window)) break;
        answer = callback(this, id, lParam);
        if (!answer) break;
    }
    // The answer of the last callback made, or 1 when there was no image to visit.
    return answer;
}

DWORD CMvpWnd::GetActiveSubDoc() { return m_current; }

// The result tells an unknown image (0) from a known one without a path (1); the buffer is "" in
// both cases.
int CMvpWnd::GetSubDocPathName(char* buffer, DWORD size, DWORD subDoc) {
    Image* image = find(subDoc);
    copyOut(buffer, size, image ? image->path : "");
    return image != nullptr;
}

int CMvpWnd::GetSubDocTitle(char* buffer, DWORD size, DWORD subDoc) {
    Image* image = find(subDoc);
    copyOut(buffer, size, image ? image->title : "");
    return image != nullptr;
}

int CMvpWnd::IsModifiedSubDoc(DWORD subDoc) {
    Image* image = find(subDoc);
    return image && image->modified;
}

// Answers 0 for an unknown image, 1 when saved and 2 when the file-name prompt was cancelled.
DWORD CMvpWnd::SaveSubDoc(int saveAs, DWORD subDoc) {
    Image* image = find(subDoc);
    if (!image) return 0;
    return saveImage(*image, saveAs) ? 1 : 2;
}

// Nonzero means the caller may go on: nothing to save, saved, or the user chose No, which leaves
// the image marked modified. Zero comes from Cancel in the message box or in the file-name prompt
// that Yes can lead to.
int CMvpWnd::SaveModifiedSubDoc(DWORD subDoc) {
    Image* image = find(subDoc);
    if (!image || !image->modified) return 1;
    events().push_back("ask " + image->title);
    std::string prompt = "Save changes to " + image->title + "?";
    switch (AfxMessageBox(prompt.c_str(), MB_YESNOCANCEL)) {
        case IDCANCEL: return 0;
        case IDYES: return saveImage(*image, FALSE);
        default: return 1;
    }
}

int CMvpWnd::SetActiveSubDoc(DWORD subDoc) {
    Image* image = find(subDoc);
    if (!image) return 0;
    m_current = image->id;
    return 1;
}

void CMvpWnd::SetModifiedSubDocFlag(int modified, DWORD subDoc) {
    if (Image* image = find(subDoc)) image->modified = modified != 0;
}

// Writes no file; a later plain save uses a non-empty path without prompting.
int CMvpWnd::SetSubDocPathName(const char* path, DWORD subDoc) {
    Image* image = find(subDoc);
    if (!image) return 0;
    image->path = path;
    return 1;
}

// ---- the other windows -------------------------------------------------------------

IMPLEMENT_DYNCREATE(CTextDoc, CZylMDI)
IMPLEMENT_DYNCREATE(CDgmDoc, CZylMDI)
IMPLEMENT_DYNCREATE(CVurFrm, CZylMDI)
IMPLEMENT_DYNCREATE(CLooseWnd, CZylMDI)
IMPLEMENT_DYNCREATE(CPlainChild, CMDIChildWnd)

TestTemplate::TestTemplate(const CRuntimeClass* frameClass, const char* extension)
    : CZylDocTemplate(0, RUNTIME_CLASS(TestDoc), frameClass, RUNTIME_CLASS(TestView)) {
    // window title, document name, new-file name, filter name, extension
    m_strDocStrings.Format("\nDocument\nDocument\nDocuments\n%s", extension);
}

// Each prompt uses up one answer. A prompt without a scripted answer fails the test and counts as
// cancelled, so the run does not wait for a user; a scripted cancel is still recorded as "prompt".
BOOL TestApp::DoPromptFileName(CString& fileName, UINT, DWORD, BOOL, CDocTemplate*) {
    if (m_promptAnswers.empty()) {
        ADD_FAILURE() << "unexpected file-name prompt";
        return FALSE;
    }
    std::string answer = m_promptAnswers.front();
    m_promptAnswers.pop_front();
    events().push_back("prompt");
    if (answer.empty()) return FALSE;
    fileName = answer.c_str();
    return TRUE;
}

std::string rectText(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

std::string inTemp(const std::string& name) { return (orvtest::tempDir() / name).string(); }

// ---- the fixture ---------------------------------------------------------------------

void DocumentsFixture::SetUp() {
    events().clear();
    // Earlier tests left places behind, the host's states and the start-up
    // mark of an application that started.
    zylmain::clearInitialRects();
    resetCoreState();
    app = new TestApp;
    mainFrame = new CMDIFrameWnd;
    // A failure here leaves SetUp at once, and the templates stay null.
    ASSERT_TRUE(mainFrame->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW, RECT{0, 0, 1000, 700}));
    app->m_pMainWnd = mainFrame;
    mainFrame->ShowWindow(SW_SHOW);
    // Creates a template and hands it to the application, which owns its templates as in MFC; the
    // fixture keeps plain pointers and does not delete them.
    auto zylTemplate = [this](const CRuntimeClass* frameClass, const char* extension) {
        auto* t = new TestTemplate(frameClass, extension);
        app->AddDocTemplate(t);
        return t;
    };
    textTemplate = zylTemplate(RUNTIME_CLASS(CTextDoc), ".tdoc");
    viewportTemplate = zylTemplate(RUNTIME_CLASS(CMvpWnd), "");
    diagramTemplate = zylTemplate(RUNTIME_CLASS(CDgmDoc), "");
    spectrumTemplate = zylTemplate(RUNTIME_CLASS(CVurFrm), "");
    plainTemplate = new CMultiDocTemplate(0, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(CPlainChild), RUNTIME_CLASS(TestView));
    app->AddDocTemplate(plainTemplate);
}

// The hook goes first, as it may refer to variables of the finished test. The main window is
// destroyed and the messages left behind are handled while the application still exists; it is
// deleted last.
void DocumentsFixture::TearDown() {
    onDocumentOpen() = nullptr;
    resetCoreState();
    if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
    drainQueue();
    delete app;
}

std::string DocumentsFixture::makeFile(const std::string& name, const std::string& text) {
    std::filesystem::path path = orvtest::tempDir() / name;
    // The name may contain folders, such as "sub/a.tdoc"; they are created as needed.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

HWND DocumentsFixture::open(CDocTemplate* docTemplate, const std::string& name, const std::string& text) {
    CDocument* doc = docTemplate->OpenDocumentFile(makeFile(name, text).c_str());
    // EXPECT rather than ASSERT, since ASSERT can only be used in functions returning void; the
    // null return tells the caller.
    EXPECT_NE(doc, nullptr) << name;
    if (!doc) return nullptr;
    POSITION pos = doc->GetFirstViewPosition();
    EXPECT_NE(pos, nullptr) << name << " has no view";
    return pos ? doc->GetNextView(pos)->GetParentFrame()->m_hWnd : nullptr;
}

HWND DocumentsFixture::openViewport(const std::vector<std::string>& titles, const std::vector<std::string>& modified) {
    CDocument* doc = viewportTemplate->OpenDocumentFile(nullptr);
    EXPECT_NE(doc, nullptr);
    if (!doc) return nullptr;
    POSITION pos = doc->GetFirstViewPosition();
    auto* window = static_cast<CMvpWnd*>(doc->GetNextView(pos)->GetParentFrame());
    for (const std::string& title : titles)
        window->AddImage(title, std::find(modified.begin(), modified.end(), title) != modified.end());
    // AddImage makes each new image current, so this goes back to the first title, which has id 1
    // in a new window.
    window->SetActiveSubDoc(1);
    return window->m_hWnd;
}

HWND DocumentsFixture::openLoose(const char* title) {
    auto* window = new CLooseWnd;
    EXPECT_TRUE(window->Create(nullptr, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault,
                               mainFrame));
    return window->m_hWnd;
}

void DocumentsFixture::resetCoreState() {
    hosa::resetHostState();
    // Must follow the reset, so that the core takes over the host's fresh states instead of
    // keeping those it read before.
    zylmain::readHostStates();
    zylmain::setStartupRestorationDone(false);
    zylmain::resetWindowModes();
}

void DocumentsFixture::setHostStates(DWORD restore, DWORD saving) {
    hosa::setModuleState(140, restore);
    hosa::setModuleState(103, saving);
    zylmain::readHostStates();
}

void DocumentsFixture::finishStartUp() { zylmain::setStartupRestorationDone(true); }

SIZE DocumentsFixture::clientSize() {
    RECT r;
    ::GetClientRect(mainFrame->m_hWndMDIClient, &r);
    return SIZE{r.right, r.bottom};
}

// Turns screen coordinates into the parent's by treating the rectangle as two points. With the
// parent's client area at 100,80 on the screen, a window at 130,90,330,240 gives 30,10,230,160.
RECT DocumentsFixture::placeOf(HWND window) {
    RECT r;
    ::GetWindowRect(window, &r);
    ::MapWindowPoints(nullptr, ::GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Takes what placeOf returns, since a child window is positioned in its parent's client
// coordinates. For 30,10,230,160 the size passed is 200 by 150; stacking order and activation stay
// as they are.
void DocumentsFixture::moveTo(HWND window, const RECT& place) {
    ::SetWindowPos(window, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

std::string DocumentsFixture::storedText(WORD type) {
    RECT r;
    SIZE size;
    if (!docGetInitialRect(type, &r, &size, 0)) return "none";
    return rectText(r) + "/" + std::to_string(size.cx) + "," + std::to_string(size.cy);
}

// Null for a handle without a permanent window object and for a window that is no frame; the class
// is checked before the cast.
CDocument* DocumentsFixture::documentOf(HWND window) {
    CWnd* wnd = CWnd::FromHandlePermanent(window);
    return wnd && wnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(wnd)->GetActiveDocument() : nullptr;
}

// Direct children of the MDI client from the top of the stacking order down, hidden ones included.
std::vector<HWND> DocumentsFixture::childWindows() {
    std::vector<HWND> list;
    for (HWND w = ::GetTopWindow(mainFrame->m_hWndMDIClient); w; w = ::GetNextWindow(w, GW_HWNDNEXT)) list.push_back(w);
    return list;
}

std::string DocumentsFixture::fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace docfix
