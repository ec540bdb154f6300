// The report window's frame: its window class and edit bar by opening
// kind, the status panes, the caption, the sizing state, the registered
// message, dropped files and closing with Shift.
#include "report_accessors.h"
#include "report_doc.h"
#include "report_fixture.h"
#include "report_frame.h"
#include "report_module.h"
#include "report_view.h"

#include <afx/mdi.h>

#include <QImage>
#include <afx/winapp.h>
#include <win/atoms.h>
#include <zylutil/text.h>

using namespace reptest;

namespace {

// Checks the pane formatting functions on plain values, then drives a live report frame with
// window messages and reads the effect back from the status bar, the model, the viewport or the
// document. The window tests build a FrameWindow, which makes a document from the shipped
// template, names it the module's current one and opens the frame inside an MDI main window. The
// opening kind, current document and report options are shared by the whole process, so the
// fixture resets them when it ends. Message box and modifier key overrides are process-wide too
// and are undone by the test that sets them.
TEST(ReportFrame, PanesShowPositionAndSizeWithTheDecimalsOfTheDocumentUnit) {
    struct Case {
        WORD unit;
        UINT position, size;
        int decimals;
    };
    const Case cases[] = {{0, 303, 304, 3}, {8, 305, 306, 3}, {5, 308, 309, 2}, {4, 301, 302, 1}, {3, 301, 302, 1}};
    for (const Case& c : cases) {
        const ZylPaneFormat format = repPaneFormat(c.unit);
        EXPECT_EQ(format.position, c.position) << c.unit;
        EXPECT_EQ(format.size, c.size) << c.unit;
        EXPECT_EQ(format.decimals, c.decimals) << c.unit;
    }
    // The number is rounded to the given decimals before the separator goes in: 12.3456 with three
    // gives 12,346. Short numbers are padded, so 2.5 with two gives 2.50.
    EXPECT_EQ(repPaneNumber(12.3456, 3, ','), CString("12,346"));
    EXPECT_EQ(repPaneNumber(-0.5, 1, '.'), CString("-0.5"));
    EXPECT_EQ(repPaneNumber(2.5, 2, '.'), CString("2.50"));
}

TEST(ReportFrame, ThePagePaneNamesThePageOrTheTemplatePage) {
    struct Case {
        LONG page, count;
        const char* type;
        CString text;
    };
    // The page number alone doesn't decide the text: kTemplatePageNumber gives string 2706 in a
    // document of five pages but dashes in a template without pages. The last row passes the
    // smallest LONG, which must also give dashes and not a negative page number.
    const Case cases[] = {
        {2, 5, "Document", "Page 2 of 5"},
        {kTemplatePageNumber, 5, "Document", repLoadString(2706)},
        {kTemplatePageNumber, 0, "Template", "---"},
        {LONG(0x80000000), 0, "Document", "---"},
    };
    for (const Case& c : cases) EXPECT_EQ(repPagePaneText(c.page, c.count, c.type), c.text) << c.page;
}

// An application that notes the files it is asked to open.
class OpeningApp : public CWinApp {
public:
    CDocument* OpenDocumentFile(LPCSTR fileName) override {
        opened.push_back(fileName);
        // Returning null opens nothing; the recorded name is all the test needs.
        return nullptr;
    }
    std::vector<std::string> opened;
};

// A report from the shipped template in a report window of an MDI frame,
// opened as the kind says.
struct FrameWindow {
    FrameWindow(UINT kind, const std::string& folder) {
        path = openNewDocument(doc.GetModel(), folder);
        // The document is a member of this struct. With the flag left on, the framework would
        // delete it when its last view closes, although it was never allocated on its own.
        doc.m_bAutoDelete = FALSE;
        // FALSE keeps the test's path out of the recent file list.
        doc.SetPathName(path.c_str(), FALSE);
        repGetModule().SetCurrentDoc(&doc);
        main = new CMDIFrameWnd;  // deletes itself with its window
        EXPECT_TRUE(main->Create(nullptr, "Main"));
        main->ShowWindow(SW_SHOW);
        // Must come before the frame is made: the kind isn't passed to the frame, which picks its
        // window class and edit bar by this process-wide setting.
        repSetOpeningKind(kind);
        frame = new CZylReportFrame;  // deletes itself with its window
        // The frame creates its view from this context while its own window is being created, and
        // the view is attached to the document named here.
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CZylReportView);
        context.m_pCurrentDoc = &doc;
        EXPECT_TRUE(frame->Create(nullptr, "Report", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 400),
                                  main, &context));
        frame->InitialUpdateFrame(&doc, TRUE);
    }
    ~FrameWindow() {
        // The windows go first, while the document their view shows still exists; the members are
        // destroyed after this body has run.
        if (::IsWindow(main->m_hWnd)) main->DestroyWindow();
        repSetOpeningKind(kOpeningReport);
        repGetModule().SetCurrentDoc(nullptr);
        doc.GetModel().CloseDatabase();
    }
    std::string className() const {
        char name[128] = "";
        GetClassName(frame->m_hWnd, name, int(sizeof name));
        return name;
    }
    // Declared first, so it is built before the constructor body opens the report and destroyed
    // after the document. Changes to the saved options in between are undone last.
    SavedOptions options;
    CZylReportDoc doc;
    std::string path;
    CMDIFrameWnd* main = nullptr;
    CZylReportFrame* frame = nullptr;
};

TEST(ReportFrame, TheOpeningKindChoosesWindowClassAndEditBar) {
    struct Case {
        UINT kind;
        const char* className;
        UINT editBar;
    };
    for (const Case& c : {Case{kOpeningTemplate, "ZylReportTemplateClass", 1578}, Case{kOpeningReport, "ZylReportClass", 1512}}) {
        // Stays open while the second window is made, so that one meets a class already
        // registered. The folder names differ, which keeps the two reports in separate files.
        FrameWindow first(c.kind, std::string("frame-kind-") + c.className);
        ASSERT_TRUE(::IsWindow(first.frame->m_hWnd)) << c.className;
        EXPECT_EQ(first.className(), c.className);
        EXPECT_EQ(first.frame->GetEditBarID(), c.editBar);
        EXPECT_EQ(first.frame->GetEditBar().GetBarID(), c.editBar);
        // A second window of the kind uses the class registered before.
        FrameWindow second(c.kind, std::string("frame-kind-2-") + c.className);
        EXPECT_EQ(second.className(), c.className);
    }
}

TEST(ReportFrame, StatusPanesAndCaptionShowTheDocument) {
    FrameWindow window(kOpeningReport, "frame-panes");
    CZylReportOptions& o = repGetModule().m_options;
    const WORD unit = o.DocumentUnit;
    CStatusBar& status = window.frame->GetStatusBar();
    ASSERT_TRUE(::IsWindow(status.m_hWnd));
    struct Case {
        WORD unit;
        const char* position;
        const char* size;
    };
    const char separator = utlGetDecimalSeparator();
    // The expected texts are written with a point and changed to the separator in force, so the
    // test doesn't depend on the locale. Their only points are decimal ones.
    auto local = [&](std::string text) {
        for (char& ch : text)
            if (ch == '.') ch = separator;
        return text;
    };
    // The same four numbers serve each unit, because they are taken as already being in the
    // document unit: nothing is converted, only decimals and suffix change. 12.345 shows as 12.3
    // mm, 12.345 in and 12.35 m.
    for (const Case& c : {Case{4, "X: 12.3 mm  Y: 4.0 mm", "W: 100.0 mm  H: 0.5 mm"},
                          Case{0, "X: 12.345 in  Y: 4.000 in", "W: 100.000 in  H: 0.500 in"},
                          Case{5, "X: 12.35 m  Y: 4.00 m", "W: 100.00 m  H: 0.50 m"}}) {
        o.DocumentUnit = c.unit;
        window.frame->UpdateStatusPanes(12.345, 4, 100, 0.5, nullptr);
        EXPECT_EQ(std::string(status.GetPaneText(2)), local(c.position)) << c.unit;
        EXPECT_EQ(std::string(status.GetPaneText(3)), local(c.size)) << c.unit;
    }
    o.DocumentUnit = unit;
    UINT id = 0, style = 0;
    int width = 0;
    status.GetPaneInfo(1, id, style, width);
    EXPECT_EQ(id, kReadOnlyPane);
    EXPECT_EQ(style, repIsReadOnly() ? 0u : 0x04000000u);
    status.GetPaneInfo(0, id, style, width);
    EXPECT_EQ(id, kPagePane);
    EXPECT_GT(width, 0);
    CString caption;
    window.frame->GetWindowText(caption);
    EXPECT_EQ(caption, window.doc.GetTitle());

    // The window as the user sees it: the page above the status bar.
    const std::string png = scratchPath("report-frame.png");
    ASSERT_TRUE(winRenderWindowToImage(window.frame->m_hWnd, png.c_str()));
    const QImage image(QString::fromStdString(png));
    ASSERT_FALSE(image.isNull());
    CRect bar, frame;
    status.GetWindowRect(&bar);
    window.frame->GetWindowRect(&frame);
    // Both rectangles are in screen coordinates; the difference is the bar's row within the
    // frame's own image.
    const int barTop = bar.top - frame.top;
    int white = 0;
    for (int y = 0; y < barTop; ++y)
        for (int x = 0; x < image.width(); ++x) white += image.pixel(x, y) == qRgb(255, 255, 255);
    // More than a tenth of the pixels above the bar must be pure white. With an image 500 wide and
    // the bar at row 380, that is over 19000 of 190000.
    EXPECT_GT(white, image.width() * barTop / 10);
}

TEST(ReportFrame, TheRegisteredMessageAnswersWhetherTheWindowShowsThatFile) {
    FrameWindow window(kOpeningReport, "frame-message");
    const UINT message = repReportOpenMessage();
    // Registering the same name again yields the same number, so a sender needs to know just the
    // name to reach the frame.
    ASSERT_EQ(message, RegisterWindowMessage("ZylReportOpenMessage"));
    // The file counts as the same one whatever the case of its path.
    CString upper = window.path.c_str();
    upper.MakeUpper();
    struct Case {
        CString name;
        LRESULT answer;
    };
    for (const Case& c : {Case{window.path.c_str(), 1}, Case{upper, 1}, Case{"/elsewhere/other.zrd", 0}}) {
        // The path travels as a global atom in lParam. SendMessage returns after the frame has
        // answered, so the atom may be deleted right after it, and the sender has to do that.
        const ATOM atom = GlobalAddAtom(c.name);
        ASSERT_NE(atom, 0);
        EXPECT_EQ(window.frame->SendMessage(message, 0, atom), c.answer) << static_cast<LPCSTR>(c.name);
        GlobalDeleteAtom(atom);
    }
    EXPECT_EQ(window.frame->SendMessage(message, 0, 0), 0);
}

TEST(ReportFrame, OnlyTheFirstDroppedFileIsOpened) {
    FrameWindow window(kOpeningReport, "frame-drop");
    // Never handed to the window: the frame finds the application through the framework, so this
    // object receives the request to open the file.
    OpeningApp app;
    DragAcceptFiles(window.frame->m_hWnd, TRUE);
    const char* const files[] = {"/data/a.zrd", "/data/b.zrd", "/data/c.zrd"};
    ASSERT_TRUE(winDropFiles(window.frame->m_hWnd, files, 3, POINT{10, 10}));
    // The drop arrives through the message queue. An empty queue also ends the loop, so a lost
    // drop fails the comparison below instead of hanging the test.
    MSG msg;
    while (app.opened.empty() && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    EXPECT_EQ(app.opened, std::vector<std::string>{"/data/a.zrd"});
}

TEST(ReportFrame, SizingDrawsThePageInTheSizingStateUntilTheLoopEnds) {
    FrameWindow window(kOpeningReport, "frame-sizing");
    CZylReportModel& model = window.doc.GetModel();
    // Without an active view, the module's current viewport is the one to watch.
    CZylReportViewport& viewport = window.frame->GetActiveView()
                                       ? static_cast<CZylReportView*>(window.frame->GetActiveView())->GetViewport()
                                       : *repGetCurrentViewport(FALSE);
    EXPECT_EQ(window.frame->GetSizeTimerDelay(), 500u);
    window.frame->SendMessage(WM_ENTERSIZEMOVE, 0, 0);
    EXPECT_FALSE(viewport.IsBuffered());
    EXPECT_TRUE(model.IsSizing());
    // Inside the loop a size change starts the timer, but leaving the loop must end the sizing
    // state at once and clear the timer.
    window.frame->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(450, 350));
    EXPECT_NE(window.frame->GetSizeTimer(), 0u);
    window.frame->SendMessage(WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(window.frame->GetSizeTimer(), 0u);
    EXPECT_FALSE(model.IsSizing());
    EXPECT_TRUE(viewport.IsBuffered());

    // A size change without a loop: the timer restores the drawing.
    window.frame->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(460, 360));
    EXPECT_TRUE(model.IsSizing());
    // Sending the timer message by hand spares the test the 500 ms wait.
    window.frame->SendMessage(WM_TIMER, window.frame->GetSizeTimer(), 0);
    EXPECT_FALSE(model.IsSizing());
}

TEST(ReportFrame, ACancelledCloseKeepsTheChangesAndShiftThrowsThemAway) {
    FrameWindow window(kOpeningReport, "frame-close");
    window.doc.SetModifiedFlag(TRUE);
    struct Answer {
        static int cancel(HWND, LPCSTR, LPCSTR, UINT, void*) { return IDCANCEL; }
    };
    winSetMessageBoxHandler(&Answer::cancel, nullptr);
    // The handle is kept because the frame object deletes itself with its window, so the checks
    // after the second close can't go through the pointer.
    const HWND frame = window.frame->m_hWnd;
    window.frame->SendMessage(WM_CLOSE, 0, 0);
    ASSERT_TRUE(::IsWindow(frame)) << "Cancel to the save question keeps the window";
    EXPECT_FALSE(window.doc.m_discardChanges);

    // With Shift the report closes without the question, its changes thrown away.
    winSetKeyDown(VK_SHIFT, true);
    ::SendMessage(frame, WM_CLOSE, 0, 0);
    winSetKeyDown(VK_SHIFT, false);
    winSetMessageBoxHandler(nullptr, nullptr);
    EXPECT_FALSE(::IsWindow(frame));
    EXPECT_TRUE(window.doc.m_discardChanges);
}

}  // namespace
