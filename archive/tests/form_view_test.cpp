// The form view on a real archive: its pages of field controls, the values
// of the current record, moving through the records, arrow-key commands
// that stay in an edit, loading the selection's images into buffers, and
// the view drawn into a PNG.
#include <afx/frame.h>

#include <sstream>

#include "archive/links.h"
#include "hosa/file_events.h"
#include "hosa/hooks.h"
#include "archive_fixture.h"
#include "commands.h"
#include "form_view.h"
#include "hosa/routing.h"
#include "kpx/buffers.h"
#include "orvtest/orvtest.h"
#include "record_panel.h"
#include "settings.h"
#include "texts.h"
#include "zylbase/image_buffers.h"
#include "zylbase/image_properties.h"
#include "zylutil/profile.h"

namespace {

// The buffer starts zeroed, so a null or textless window gives an empty string. Text longer than
// 511 characters is cut.
std::string windowText(HWND window) {
    char text[512] = {};
    ::GetWindowText(window, text, sizeof text);
    return text;
}

// Runs each test on a fresh archive called Forms. The tests leave their window in frame and their
// buffer numbers in buffers, so that cleanup also happens when an assertion ends a test early.
class FormViewTest : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        createArchive("Forms");
    }
    // The window goes first, while the archive its view shows is still there; the base class's
    // teardown comes last. The profile entry is set back to 0 here because a test that stops
    // halfway could otherwise leave it at 1 for the tests after it.
    void TearDown() override {
        if (frame) frame->DestroyWindow();
        for (WORD b : buffers) imgFree(b);
        appWriteProfileInt("Database", "SkipImageBuffers", 0, 3);
        ArchiveTest::TearDown();
    }

    // The view in a frame of the size, on the active archive, as the
    // archive window shows it.
    CArcVwForm* openView(int width, int height) {
        arc::ResourceScope resources;
        // Never deleted here: a CFrameWnd deletes itself once its window is destroyed, which
        // TearDown brings about.
        frame = new CFrameWnd;
        EXPECT_TRUE(frame->Create(nullptr, "Form test", WS_POPUP | WS_VISIBLE, CRect(0, 0, width, height)));
        // The archive stays the test's when the view goes.
        active().m_bAutoDelete = FALSE;
        // The view learns its document from this context while its window is being created, so the
        // context must be filled in before Create.
        CCreateContext context;
        context.m_pCurrentDoc = &active();
        auto* view = static_cast<CArcVwForm*>(RUNTIME_CLASS(CArcVwForm)->CreateObject());
        EXPECT_TRUE(
            view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), frame, 0xE900, &context));
        // The frame is made directly and not through a document template, so nothing else sends
        // the view its initial update. Both calls must follow Create, since they need the window
        // and the document.
        view->OnInitialUpdate();
        view->OnViewSwitched(0);
        return view;
    }

    // The entry of the field with the id in the view.
    static HWND entryOf(CArcVwForm* view, int fieldId) {
        // Control ids count places in the form arrangement, not fields of the table. The id is
        // therefore turned into a field index first, and the place where the arrangement lists
        // that index gives the control. A field outside the arrangement gives null.
        const std::vector<int>& fields = active().ViewMap(1);
        const int index = active().FindFieldIndex(fieldId);
        for (size_t i = 0; i < fields.size(); ++i)
            if (fields[i] == index) return ::GetDlgItem(view->m_hWnd, CArcVwForm::kEntryBase + static_cast<int>(i));
        return nullptr;
    }

    // Asks the way the framework does before it shows a menu: the update notification is routed
    // through OnCmdMsg, and a handler records its answer in the state object. Without a handler
    // the state keeps the value it was constructed with.
    static bool enabled(CArcVwForm* view, UINT id) {
        CTestCmdUI state;
        state.m_nID = id;
        view->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr);
        return state.m_bEnabled;
    }

    // The buffer number is noted for TearDown. The check is an EXPECT because gtest's ASSERT
    // macros can only be used in functions returning void.
    WORD makeImage(int width, int height) {
        const WORD b = imgAlloc(width, height, 3);
        EXPECT_NE(b, 0xFFFF);
        buffers.push_back(b);
        return b;
    }

    // Records 1 to 3 with images of widths 300, 400 and 250, record 4
    // without image.
    void insertImagesAndOneWithout() {
        // A failed ASSERT in here returns from this helper only; the calling test would carry on
        // with fewer records.
        acceptNewVolume();
        for (int width : {300, 400, 250}) {
            ASSERT_EQ(runCommand(&arcCmdInsertImage,
                                 {static_cast<long>(makeImage(width, 120)), "width " + std::to_string(width)}),
                      1);
        }
        addRecords(active(), 1, 4);
        ASSERT_TRUE(active().Requery(nullptr, false));
        ASSERT_EQ(active().RecordCount(), 4);
    }

    // Stays null in a test that opens no view, which TearDown checks for.
    CFrameWnd* frame = nullptr;
    // Holds the buffers the view or the load function fills as well as those allocated by
    // makeImage; TearDown frees them all.
    std::vector<WORD> buffers;
};

}  // namespace

// Compares the view's own page numbers with what the real controls show: tab captions, visibility
// and positions, then a change of tab and of size. The low window of 180 pixels forces the several
// pages that the later steps rely on.
TEST_F(FormViewTest, FieldsOfTheFormArrangementFillPagesOfTheTabControl) {
    addRecords(active(), 3);
    ASSERT_TRUE(active().Requery(nullptr, false));
    CArcVwForm* view = openView(760, 180);
    const int fields = view->FieldCount();
    ASSERT_EQ(fields, static_cast<int>(active().ViewMap(1).size()));
    ASSERT_GE(fields, 4);
    ASSERT_GT(view->PageCount(), 1) << "a short window needs several pages";

    const HWND tab = ::GetDlgItem(view->m_hWnd, CArcVwForm::kTabId);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(::SendMessage(tab, TCM_GETITEMCOUNT, 0, 0), view->PageCount());
    char caption[64] = {};
    TCITEM item{};
    // Only the text is asked for; the tab control copies it into caption, up to cchTextMax
    // characters.
    item.mask = TCIF_TEXT;
    item.pszText = caption;
    item.cchTextMax = sizeof caption;
    ::SendMessage(tab, TCM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
    // Counts the leading fields on page 0. With fields 0 to 2 there the count is 3 and the caption
    // "Fields 1-3", as captions count from one. The same number is the index of the first field on
    // the second page, which is used below.
    int onFirstPage = 0;
    while (onFirstPage < fields && view->PageOfField(onFirstPage) == 0) ++onFirstPage;
    EXPECT_EQ(std::string(caption), "Fields 1-" + std::to_string(onFirstPage));

    // Every field has its label with the column name and its entry; only
    // the selected page's controls are shown, and pages only grow.
    for (int i = 0; i < fields; ++i) {
        const HWND label = ::GetDlgItem(view->m_hWnd, CArcVwForm::kLabelBase + i);
        const HWND entry = ::GetDlgItem(view->m_hWnd, CArcVwForm::kEntryBase + i);
        ASSERT_NE(label, nullptr) << i;
        ASSERT_NE(entry, nullptr) << i;
        EXPECT_EQ(windowText(label), active().FieldTable()[active().ViewMap(1)[i]].name) << i;
        // IsWindowVisible is also false when a parent is hidden, so this works only because the
        // frame and the view were created visible.
        EXPECT_EQ(::IsWindowVisible(entry) != FALSE, view->PageOfField(i) == 0) << i;
        if (i > 0) EXPECT_GE(view->PageOfField(i), view->PageOfField(i - 1));
    }
    // Entries lie inside the tab control and below each other on a page.
    RECT tabRect, first, second;
    ::GetWindowRect(tab, &tabRect);
    ::GetWindowRect(::GetDlgItem(view->m_hWnd, 0), &first);
    ::GetWindowRect(::GetDlgItem(view->m_hWnd, 1), &second);
    EXPECT_GT(first.left, tabRect.left);
    EXPECT_LT(first.right, tabRect.right);
    EXPECT_LT(first.bottom, tabRect.bottom);
    // The vertical comparison below means something only when both fields share a page, as each
    // page starts again at the top.
    ASSERT_EQ(view->PageOfField(1), 0);
    EXPECT_EQ(second.left, first.left);
    EXPECT_GE(second.top, first.bottom);

    // Choosing the second tab shows its page.
    ::SendMessage(tab, TCM_SETCURSEL, 1, 0);
    // TCM_SETCURSEL changes the tab without sending TCN_SELCHANGE, so the notification a user's
    // click would cause is sent by hand.
    NMHDR header{tab, static_cast<UINT_PTR>(CArcVwForm::kTabId), static_cast<UINT>(TCN_SELCHANGE)};
    view->SendMessage(WM_NOTIFY, CArcVwForm::kTabId, reinterpret_cast<LPARAM>(&header));
    EXPECT_EQ(view->SelectedPage(), 1);
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(view->m_hWnd, 0)));
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(view->m_hWnd, onFirstPage)));

    // A taller window needs fewer pages.
    const int pagesBefore = view->PageCount();
    frame->MoveWindow(0, 0, 760, 900);
    view->MoveWindow(0, 0, 760, 900);
    EXPECT_LT(view->PageCount(), pagesBefore);
}

// Five records have positions 0 to 4. The steps form one walk in which each starts where the last
// ended, so their order matters.
TEST_F(FormViewTest, MovingThroughTheRecordsStopsAtTheEnds) {
    addRecords(active(), 5);
    ASSERT_TRUE(active().Requery(nullptr, false));
    CArcVwForm* view = openView(760, 700);
    const HWND name = entryOf(view, 10);
    ASSERT_NE(name, nullptr);
    struct Step {
        // After the command: the expected position, and whether the commands leading backward and
        // forward are enabled. Backward is false only at position 0, forward only at position 4.
        UINT command;
        int position;
        bool backward, forward;
    };
    // 3482 goes from 2 straight to 0, which shows a jump and not a single step. The commands sent
    // at either end must leave the position alone.
    const Step steps[] = {
        {3453, 0, false, true},  // previous on the first record does nothing
        {3454, 1, true, true},  {3486, 2, true, true}, {3487, 3, true, true}, {3483, 4, true, false},
        {3454, 4, true, false},  // next on the last record does nothing
        {3486, 4, true, false}, {3485, 3, true, true}, {3488, 2, true, true}, {3482, 0, false, true},
    };
    EXPECT_EQ(windowText(name), "record 1");
    for (const Step& s : steps) {
        view->SendMessage(WM_COMMAND, s.command, 0);
        EXPECT_EQ(active().CurrentPosition(), s.position) << s.command;
        EXPECT_EQ(windowText(name), "record " + std::to_string(s.position + 1)) << s.command;
        // 3453 occurs only as the first step, before any move has selected a record, so the
        // selection is not compared there.
        if (s.command != 3453) EXPECT_EQ(active().Selection().Selected(), std::vector<int>{s.position}) << s.command;
        for (UINT id : {3453u, 3485u, 3488u, 3482u})
            EXPECT_EQ(enabled(view, id), s.backward) << id << " after " << s.command;
        for (UINT id : {3454u, 3486u, 3487u, 3483u})
            EXPECT_EQ(enabled(view, id), s.forward) << id << " after " << s.command;
    }
}

// The same command numbers mean a caret move or a record move, depending on how they arrive. The
// caret goes from 3 to 4, 5, back to 4, and then stays, all within the eight characters of "record
// 1".
TEST_F(FormViewTest, ArrowKeyCommandsInAnEditMoveItsCaret) {
    addRecords(active(), 3);
    ASSERT_TRUE(active().Requery(nullptr, false));
    CArcVwForm* view = openView(760, 700);
    const HWND name = entryOf(view, 10);
    ::SetFocus(name);
    ::SendMessage(name, EM_SETSEL, 3, 3);
    struct Key {
        UINT command;
        DWORD caret;
    };
    // Typed as short-cut keys while the caret is in the edit, also at the
    // first record; up and down do nothing in a one-line edit.
    for (const Key& k : {Key{3454, 4}, Key{3454, 5}, Key{3453, 4}, Key{3486, 4}, Key{3485, 4}}) {
        // A high word of 1 marks a WM_COMMAND from an accelerator key; a menu sends 0, as the last
        // command of this test does.
        const WPARAM wParam = MAKEWPARAM(k.command, 1);
        // Must exist before the message is sent and carry the same wParam. It ends with each
        // round, so the menu command after the loop is sent without it.
        CHOSAOnCommand fromKeyboard(view->m_hWnd, wParam, 0);
        view->SendMessage(WM_COMMAND, wParam, 0);
        DWORD start = 0, end = 0;
        ::SendMessage(name, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(end, k.caret) << k.command;
        EXPECT_EQ(active().CurrentPosition(), 0) << k.command;
    }
    // From the menu, the same command moves the record.
    view->SendMessage(WM_COMMAND, 3454, 0);
    EXPECT_EQ(active().CurrentPosition(), 1);
}

// The records are picked in the order 2, 3, 0 but the selection lists them ascending. The load
// therefore gives widths 300 and 250, leaves no gap for position 3, and never touches the
// unselected width 400.
TEST_F(FormViewTest, LoadingTheSelectionFillsConsecutiveBuffersSkippingRecordsWithoutImage) {
    insertImagesAndOneWithout();
    CArcVwForm* view = openView(760, 700);
    CArcDoc& doc = active();
    doc.SelectRecords(2, true, true);
    doc.SelectRecords(3, false, true);
    doc.SelectRecords(0, false, true);
    ASSERT_EQ(doc.Selection().Selected(), (std::vector<int>{0, 2, 3}));
    const int current = doc.CurrentPosition();

    constexpr WORD kStart = 8;
    EXPECT_EQ(view->OnLoadImages(kStart), 2);
    // The view filled these buffers, so they are added to the cleanup by hand. The int kStart + 1
    // fits into the list of WORDs without a cast because it is a constant.
    buffers.insert(buffers.end(), {kStart, kStart + 1});
    EXPECT_EQ(imgGetWidth(kStart), 300);
    EXPECT_EQ(imgGetWidth(kStart + 1), 250);
    EXPECT_EQ(doc.CurrentPosition(), current);
    EXPECT_TRUE(boxes.empty()) << testing::PrintToString(boxes);

    // With SkipImageBuffers on, a buffer in use is passed over.
    appWriteProfileInt("Database", "SkipImageBuffers", 1, 3);
    constexpr WORD kSkipStart = 12;
    // The highest buffer used below is kSkipStart + 2, which needs a count of at least kSkipStart
    // + 3.
    ASSERT_GE(opGetImageCount(), kSkipStart + 3);
    // An image 8 pixels wide occupies the middle buffer; its width tells it from the archive's
    // images. The two loaded images must then land in 12 and 14.
    ASSERT_TRUE(bmpCreate(kSkipStart + 1, 8, 8, 8, 256));
    buffers.insert(buffers.end(), {kSkipStart, kSkipStart + 1, kSkipStart + 2});
    EXPECT_EQ(view->OnLoadImages(kSkipStart), 2);
    EXPECT_EQ(imgGetWidth(kSkipStart), 300);
    EXPECT_EQ(imgGetWidth(kSkipStart + 1), 8) << "the buffer in use keeps its image";
    EXPECT_EQ(imgGetWidth(kSkipStart + 2), 250);

    // Without SkipImageBuffers the buffer in use is loaded over.
    appWriteProfileInt("Database", "SkipImageBuffers", 0, 3);
    // The same view must follow the changed setting without being opened again. The second image
    // now goes to 13, directly after the first.
    EXPECT_EQ(view->OnLoadImages(kSkipStart), 2);
    EXPECT_EQ(imgGetWidth(kSkipStart + 1), 250);
}

TEST_F(FormViewTest, LoadImageExportLoadsOneRecordsImage) {
    insertImagesAndOneWithout();
    constexpr WORD kTarget = 8;
    buffers.push_back(kTarget);
    // Each loaded image carries its own record's link, whichever is current
    // (the host defines the image file event; its default takes the image).
    ASSERT_TRUE(menuInitHook(MH_IMAGEFILE, +[](LPARAM) -> LRESULT { return 1; }));
    // These are record ids, not positions: id 2 is the image of width 400, while position 2 would
    // be the one of width 250. Both loads use one buffer, so the second must replace the image and
    // its link.
    for (const uint32_t record : {3u, 2u}) {
        EXPECT_EQ(dbLoadImage(kTarget, int(record)), 0);
        tagDBLINK link{};
        ASSERT_EQ(dbGetImageDatabaseLink(kTarget, &link, sizeof link), 1);
        EXPECT_EQ(uint32_t{link.recordId}, record);
    }
    menuExitHook(MH_IMAGEFILE);
    EXPECT_EQ(imgGetWidth(kTarget), 400);
    EXPECT_EQ(dbLoadImage(kTarget, 4), -1) << "a record without image file";
    EXPECT_EQ(dbLoadImage(kTarget, 99), -1) << "no such record";
    // The two failed loads must leave the earlier image in the buffer.
    EXPECT_EQ(imgGetWidth(kTarget), 400);
    // Comes last, since every load above needs the active archive.
    arcCloseAllArchives();
    EXPECT_EQ(dbLoadImage(kTarget, 2), -1) << "no active archive";
}

// Checks the drawing by the colours of four single pixels in the rendered picture, read by a short
// Python script that needs PIL.
TEST_F(FormViewTest, DrawnWithThePanelAndTheCurrentRecordsValues) {
    insertImagesAndOneWithout();
    CArcVwForm* view = openView(760, 420);
    const std::string png = (orvtest::tempDir() / "form_view.png").string();
    ASSERT_TRUE(winRenderWindowToImage(view->m_hWnd, png.c_str()));

    const RECT frameRect = arcRecordPanelFrame(arcUserSettings().galleryThumbnailSize);
    const CRect picture = view->ImageRect();
    // The arguments after the file name are x and y pairs, and one number is printed for each. Red
    // lies in the low byte and blue in the third, the layout of a COLORREF, so the output compares
    // directly with RGB and GetSysColor. The right edge is taken at right - 1 because a RECT's
    // right side lies outside it.
    const auto result = orvtest::runTool(
        orvtest::kPython, {"-c",
                           "import sys\nfrom PIL import Image\nimage = Image.open(sys.argv[1]).convert('RGB')\n"
                           "for x, y in zip(sys.argv[2::2], sys.argv[3::2]):\n"
                           "    r, g, b = image.getpixel((int(x), int(y)))\n    print(r | g << 8 | b << 16)\n",
                           png, std::to_string(frameRect.left), std::to_string(frameRect.top + 30),
                           std::to_string(frameRect.right - 1), std::to_string(frameRect.top + 30),
                           std::to_string(picture.CenterPoint().x), std::to_string(picture.CenterPoint().y),
                           std::to_string(frameRect.right + 5), std::to_string(frameRect.top + 30)});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::istringstream lines(result.out);
    // Read in the order in which the points were passed: both frame edges, the picture's centre,
    // and a point 5 pixels beyond the frame.
    COLORREF left = 0, right = 0, middle = 0, beside = 0;
    lines >> left >> right >> middle >> beside;
    EXPECT_EQ(left, GetSysColor(COLOR_BTNHIGHLIGHT)) << "the frame's light left edge";
    EXPECT_EQ(right, RGB(0, 0, 0)) << "the frame's black right edge";
    EXPECT_EQ(middle, RGB(0, 0, 0)) << "the black image's thumbnail";
    EXPECT_EQ(beside, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(windowText(entryOf(view, 10)).empty(), false);
}
