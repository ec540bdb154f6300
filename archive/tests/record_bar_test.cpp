// The record bar over an archive open in a test application: the lines of
// view 0, its panel rendered to PNG and read back with Pillow, the rules
// that keep it open or hide it, a bar too short for all fields, and values
// far longer than their lines.
#include <afx/frame.h>
#include <afx/winapp.h>

#include <sstream>

#include "archive_fixture.h"
#include "hosa/host.h"
#include "hosa/ui.h"
#include "module_state.h"
#include "orvtest/orvtest.h"
#include "record_bar.h"
#include "record_bar_lines.h"
#include "registration_table.h"
#include "texts.h"
#include "zylutil/profile.h"

namespace {

// Called through the bar handlers to put buttons on a toolbar. A null bar gives FALSE without a
// call, and the downcast yields null for a toolbar that is not a CZylToolBar.
BOOL setButtons(CToolBar* bar, UINT, const tagHOSABUTTON* buttons, UINT count) {
    return bar && dlgBarSetButtons(DYNAMIC_DOWNCAST(CZylToolBar, bar), buttons, static_cast<int>(count));
}

// The fixture runs the bar over an archive of five records with three fields in view 0. Line i of
// the bar has its label in control 2 * i and its value in control 2 * i + 1, which is how the
// tests address them. The bar and its keep-open switch are shared by all tests, so both have to be
// reset after each one.
class RecordBar : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        // Without a document manager archives open without windows; the
        // main frame only carries the floating bar.
        app = new CWinApp("RecordBarTest");
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Main"));
        app->m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOW);
        hosa::BarHandlers handlers{};
        handlers.setButtons = &setButtons;
        hosa::setBarHandlers(handlers);
        ASSERT_TRUE(HOSARegisterBars(arc::resourceInstance(), arc_registration::bars(), arc_registration::kBarCount));
        createArchive("Bar");
        addRecords(active(), 5);
        ASSERT_TRUE(active().Requery(nullptr, false));
        showFields("10,4,15");
    }
    void TearDown() override {
        arcRecordBarDestroy();
        // An MFC frame window deletes itself once its window is destroyed, so only the application
        // object is deleted here. The bar goes before the frame that carries it.
        frame->DestroyWindow();
        delete app;
        hosa::setBarHandlers({});
        while (arcRecordBarKeepOpen()) arcCmdKeepRecordBarOpen(nullptr);
        ArchiveTest::TearDown();
    }

    // The field ids of view 0, as the user's profile keeps them.
    void showFields(const std::string& ids) {
        CArcDoc& doc = active();
        const std::string section = arcUtil().Format(3729, doc.ArchiveId().c_str());
        // Text 4026 is the key for view 0. Other views add their number to it, as the printing
        // tests do with 4026 + 3.
        appWriteProfileString(section.c_str(), arcUtil().GetString(4026).c_str(), ids.c_str(), 1);
        ASSERT_TRUE(doc.LoadViewFieldSettings());
    }
    static CArcRecordBar& bar() { return *arcRecordBar(); }
    // The buffer cuts a text after 511 characters, and a control that does not exist gives an
    // empty string.
    static std::string lineText(int id) {
        char text[512] = "";
        ::GetDlgItemText(bar().m_hWnd, id, text, sizeof text);
        return text;
    }
    // Takes a control id, not a line number: 6 asks for the label of the fourth line.
    static bool hasLine(int id) { return ::GetDlgItem(bar().m_hWnd, id) != nullptr; }
    // Positions count from 0, so goTo(2) selects "record 3". The first true starts a new selection
    // instead of adding to the old one.
    static void goTo(int position) { active().SelectRecords(position, true, true); }

    CWinApp* app = nullptr;
    CFrameWnd* frame = nullptr;
};

// Colours at points of a PNG file, as COLORREF values, and the number of
// dark pixels (text) inside rectangles.
struct PngProbe {
    std::vector<COLORREF> colours;
    std::vector<int> darkPixels;
};

// Python prints one number per line, first for all points and then for all areas, and the loops
// below read them back in that same order. A number that is missing stays 0, so the exit code is
// checked to tell a failed script from black pixels.
PngProbe probe(const std::string& png, const std::vector<POINT>& points, const std::vector<RECT>& areas) {
    std::string script = "from PIL import Image\nimage = Image.open('" + png + "').convert('RGB')\n";
    for (const POINT& p : points)
        script += "r, g, b = image.getpixel((" + std::to_string(p.x) + ", " + std::to_string(p.y) +
                  "))\nprint(r | g << 8 | b << 16)\n";
    // A pixel counts as dark when its three channels add up to less than 200: grey 60 gives 180
    // and counts, grey 70 gives 210 and does not. Python's range leaves out the right and bottom
    // ends, just as a RECT does.
    for (const RECT& r : areas)
        script += "print(sum(1 for x in range(" + std::to_string(r.left) + ", " + std::to_string(r.right) +
                  ") for y in range(" + std::to_string(r.top) + ", " + std::to_string(r.bottom) +
                  ") if sum(image.getpixel((x, y))) < 200))\n";
    const auto result = orvtest::runTool(orvtest::kPython, {"-c", script});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::istringstream lines(result.out);
    PngProbe found;
    for (size_t i = 0; i < points.size(); ++i) {
        COLORREF c = 0;
        lines >> c;
        found.colours.push_back(c);
    }
    for (size_t i = 0; i < areas.size(); ++i) {
        int n = 0;
        lines >> n;
        found.darkPixels.push_back(n);
    }
    return found;
}

}  // namespace

TEST(RecordBarGeometry, LinesFollowTheClientArea) {
    struct Case {
        int width, height, toolBar, scale;
        RecordBarGeometry expected;
    };
    // The label takes two fifths of the width, 300 giving 120 and 255 giving 102, and the first
    // line starts 7 below the tool bar, 26 giving 33. In the third case the scale of 150 turns the
    // line height of 16 into 24 but leaves the first top at 33.
    const Case cases[] = {
        {300, 200, 26, 100, {120, 33, 22, 16}},
        {255, 211, 22, 100, {102, 29, 25, 16}},
        {100, 60, 26, 150, {40, 33, 2, 24}},  // a short bar: lines closer than their height
    };
    for (const Case& c : cases) {
        const RecordBarGeometry g = recordBarGeometry(c.width, c.height, c.toolBar, c.scale);
        EXPECT_EQ(g.labelWidth, c.expected.labelWidth);
        EXPECT_EQ(g.firstTop, c.expected.firstTop);
        EXPECT_EQ(g.lineStep, c.expected.lineStep);
        EXPECT_EQ(g.lineHeight, c.expected.lineHeight);
    }
    EXPECT_TRUE(recordBarLineFits(179, 16, 200));  // bottom 195 = height - 5
    // One pixel lower the line ends at 196, past the limit of 195.
    EXPECT_FALSE(recordBarLineFits(180, 16, 200));
}

TEST_F(RecordBar, ShowsTheNamesAndValuesOfViewZero) {
    goTo(2);
    arcRecordBarToggle();
    ASSERT_TRUE(bar().IsShown());
    EXPECT_EQ(lineText(0), "Record Name:");
    EXPECT_EQ(lineText(1), "record 3");
    EXPECT_EQ(lineText(2), "Title:");
    EXPECT_EQ(lineText(3), "d");
    EXPECT_EQ(lineText(4), "Image File Size:");
    EXPECT_EQ(lineText(5), "3");
    // Three fields use controls 0 to 5, so 6 would be the label of a fourth line.
    EXPECT_FALSE(hasLine(6));
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(bar().m_hWnd, CArcRecordBar::kFocusControlId));

    const std::string png = (orvtest::tempDir() / "record_bar.png").string();
    ASSERT_TRUE(winRenderWindowToImage(bar().m_hWnd, png.c_str()));
    RECT client, window, toolBar;
    ::GetClientRect(bar().m_hWnd, &client);
    ::GetWindowRect(bar().m_hWnd, &window);
    ::GetWindowRect(bar().ToolBar()->m_hWnd, &toolBar);
    POINT origin{0, 0};
    ::ClientToScreen(bar().m_hWnd, &origin);
    // The picture begins at the window's corner, while the geometry counts from the client area.
    // These offsets are the frame's width on the left and its height at the top, and at() and
    // area() add them to each coordinate.
    const int dx = origin.x - window.left, dy = origin.y - window.top;
    const int w = client.right, h = client.bottom, top = toolBar.bottom - toolBar.top + 5;
    const RecordBarGeometry g = recordBarGeometry(w, h, toolBar.bottom - toolBar.top, 100);
    const auto at = [&](int x, int y) { return POINT{x + dx, y + dy}; };
    const auto area = [&](int left, int t, int right, int bottom) {
        return RECT{left + dx, t + dy, right + dx, bottom + dy};
    };
    // The panel is the client area less 8 left, tool bar + 5 top, 5 right
    // and bottom, drawn 3 pixels up and left of its shadow.
    const PngProbe found =
        probe(png, {at(7, h - 12), at(w - 7, h / 2), at(w / 2, h - 6), at(5, h / 2), at(2, h / 2), at(w - 2, top + 1)},
              {area(g.labelWidth + 5, g.firstTop, w - 10, g.firstTop + g.lineHeight),                        // value 0
               area(10, g.firstTop + 4 * g.lineStep, w - 10, g.firstTop + 4 * g.lineStep + g.lineHeight)});  // line 4
    // The shadow runs from x = 8 to w - 5, and the panel lies 3 to the left, from 5 to w - 8. So x
    // = 5 is the panel's edge, 7 is inside it, w - 7 falls in the visible strip of shadow and 2 is
    // outside both. The same holds for h - 12 and h - 6 from top to bottom.
    ASSERT_EQ(found.colours.size(), 6u);
    EXPECT_EQ(found.colours[0], CArcRecordBar::kPanelColor) << "the yellow panel";
    EXPECT_EQ(found.colours[1], ::GetSysColor(COLOR_BTNSHADOW)) << "the shadow on the right";
    EXPECT_EQ(found.colours[2], ::GetSysColor(COLOR_BTNSHADOW)) << "the shadow at the bottom";
    EXPECT_EQ(found.colours[3], RGB(0, 0, 0)) << "the panel's edge";
    EXPECT_EQ(found.colours[4], ::GetSysColor(COLOR_BTNFACE)) << "the bar left of the panel";
    EXPECT_EQ(found.colours[5], ::GetSysColor(COLOR_BTNFACE)) << "the corner the shadow leaves";
    EXPECT_GT(found.darkPixels[0], 10) << "the value of the first field is written";
    EXPECT_EQ(found.darkPixels[1], 0) << "a line without field stays empty";
}

TEST_F(RecordBar, KeepOpenDecidesWhetherAMoveHidesTheBar) {
    struct Case {
        const char* what;
        bool keepOpen, shownBefore;
        int action;  // 0 move to record 4, 1 activation stay, 2 told to hide, 3 command 3484
        bool shownAfter;
    };
    const Case cases[] = {
        {"a move hides the bar", false, true, 0, false},
        {"kept open, a move shows the new record", true, true, 0, true},
        {"a move never opens a hidden bar", true, false, 0, false},
        {"activation keeps a shown bar", false, true, 1, true},
        {"activation never opens a hidden bar", false, false, 1, false},
        {"the frame hides it", true, true, 2, false},
        {"3484 opens a hidden bar", false, false, 3, true},
        {"3484 hides a shown bar", true, true, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts on "record 1", so the text checked at the end tells whether the bar
        // followed a move.
        goTo(0);
        // The command flips the switch, so it may run only when the switch differs from what the
        // case needs.
        if (arcRecordBarKeepOpen() != c.keepOpen) ASSERT_EQ(arcCmdKeepRecordBarOpen(nullptr), 1);
        // This hides whatever the case before left open. The toggle on the next line then surely
        // opens the bar instead of closing it.
        arcRecordBarStay(false, false);
        if (c.shownBefore) arcRecordBarToggle();
        ASSERT_EQ(bar().IsShown(), c.shownBefore);
        switch (c.action) {
            case 0:
                goTo(4);
                arcRecordBarRecordMoved(&active());
                break;
            case 1: arcRecordBarStay(true, true); break;
            case 2: arcRecordBarStay(false, false); break;
            default: arcRecordBarToggle(); break;
        }
        EXPECT_EQ(bar().IsShown(), c.shownAfter);
        // Position 4 holds "record 5"; the other actions leave the selection on the first record.
        if (c.shownAfter) EXPECT_EQ(lineText(1), c.action == 0 ? "record 5" : "record 1");
    }
}

// The image of the keep-open button registered for bar 1002.
UINT pinImage() {
    // The bar is recognised by its id and by having exactly one button. The result 0 means that
    // none was found, and it matches neither of the images 10 and 11 that the test expects.
    for (const hosa::RegisteredBar& registered : hosa::registeredBars())
        if (registered.barID == CArcRecordBar::kToolBarId && registered.buttons.size() == 1)
            return registered.buttons[0].nImage;
    return 0;
}

TEST_F(RecordBar, CommandStatesAndTheButtonFollowTheSwitch) {
    arcRecordBarUpdateButton();
    EXPECT_EQ(pinImage(), 10u) << "a loose pin at start";
    tagHOSACMD query{};
    query.nSize = sizeof query;
    // With this flag the command only reports its state. Called with null it flips the switch, as
    // further down.
    query.nFlags = HOSACMD_QUERYSTATE;
    // The archive is open without a window: 3473 answers "disabled".
    EXPECT_EQ(arcCmdKeepRecordBarOpen(&query), 10);
    arcCmdKeepRecordBarOpen(nullptr);
    EXPECT_EQ(arcCmdKeepRecordBarOpen(&query), 6);
    EXPECT_EQ(pinImage(), 11u) << "a stuck pin while kept open";
    arcRecordBarToggle();
    ASSERT_TRUE(bar().IsShown());
    arcCmdKeepRecordBarOpen(nullptr);
    EXPECT_EQ(pinImage(), 10u);
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(bar().m_hWnd, CArcRecordBar::kFocusControlId))
        << "the switch gives the focus back to the shown bar";
}

TEST_F(RecordBar, WithoutAnArchiveTheBarOnlyHides) {
    arcRecordBarToggle();
    ASSERT_TRUE(bar().IsShown());
    // The archive stays open and is merely no longer the active one. The pointer is kept so that
    // it can be made active again before the fixture cleans up.
    CArcDoc* archive = &active();
    arc::setActiveDocument(nullptr);
    EXPECT_EQ(bar().ShowRequest(nullptr, nullptr, true, false), 0);
    // With an active archive this toggle would hide the shown bar; without one it is ignored, and
    // only arcRecordBarStay still hides.
    arcRecordBarToggle();
    EXPECT_TRUE(bar().IsShown()) << "a request without an archive changes nothing";
    arcRecordBarStay(false, false);
    EXPECT_FALSE(bar().IsShown()) << "the frame of a closing archive hides it";
    arcRecordBarStay(true, false);
    EXPECT_FALSE(bar().IsShown());
    arc::setActiveDocument(archive);
}

TEST_F(RecordBar, FloatsInAFrameOfItsOwnThatGoesWithIt) {
    arcRecordBarToggle();
    // The root is the topmost window above the bar. It would be the main frame if the bar were
    // docked there. The handle is taken now because the bar cannot be asked for it after
    // arcRecordBarDestroy.
    const HWND floating = ::GetAncestor(bar().m_hWnd, GA_ROOT);
    ASSERT_NE(floating, frame->m_hWnd);
    char title[64] = "";
    ::GetWindowText(floating, title, sizeof title);
    EXPECT_STREQ(title, "Record");
    arcRecordBarDestroy();
    EXPECT_FALSE(::IsWindow(floating));
}

TEST_F(RecordBar, ABarTooShortShowsTheFieldsThatFit) {
    showFields("10,4,15,14,24,5,6");
    goTo(1);
    arcRecordBarToggle();
    ASSERT_TRUE(bar().IsShown());
    // Two fifths of the template's height leave room for fewer than seven lines.
    RECT window;
    ::GetWindowRect(bar().m_hWnd, &window);
    ::SetWindowPos(bar().m_hWnd, nullptr, 0, 0, window.right - window.left, (window.bottom - window.top) * 2 / 5,
                   SWP_NOMOVE | SWP_NOZORDER);
    // The lines were laid out for the old height, so the bar is filled again after the change of
    // size.
    bar().Fill(&active(), true);
    RECT client;
    ::GetClientRect(bar().m_hWnd, &client);
    // Counts value controls 1, 3, 5 and so on up to the first gap: if 7 exists and 9 does not,
    // four lines are shown.
    int shown = 0;
    while (hasLine(2 * shown + 1)) ++shown;
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 7);
    for (int i = 0; i < shown; ++i) {
        RECT line;
        ::GetWindowRect(::GetDlgItem(bar().m_hWnd, 2 * i + 1), &line);
        ::MapWindowPoints(nullptr, bar().m_hWnd, reinterpret_cast<POINT*>(&line), 2);
        // The bottom of a RECT lies one past its last pixel row, hence the - 1. The margin of 5 is
        // the one recordBarLineFits keeps.
        EXPECT_LE(line.bottom - 1, client.bottom - 5) << "line " << i;
    }
    EXPECT_FALSE(hasLine(2 * shown)) << "no label without its value";
    // Values of the next record go only into the lines there are.
    const HWND firstValue = ::GetDlgItem(bar().m_hWnd, 1);
    goTo(2);
    EXPECT_EQ(::GetDlgItem(bar().m_hWnd, 1), firstValue) << "the same fields: only the values change";
    EXPECT_EQ(lineText(1), "record 3");
    EXPECT_FALSE(hasLine(2 * shown + 1));
}

TEST_F(RecordBar, LongValuesAreShortenedToTheirLines) {
    showFields("10,14,24");
    HDBRECORDSET rs = 0;
    ASSERT_EQ(dbOpenRecordset(&rs, active().Database(), "images", 2, 640), 0);
    std::string memo;
    // This gives 42,890 bytes, far more than lineText() can read. If the bar did not shorten the
    // value, the text read back would be cut off without an ellipsis.
    for (int i = 0; i < 4000; ++i) memo += "line " + std::to_string(i) + "\r\n";
    const std::string unit = "\xB5m/s";  // a unit text from an 8-bit source
    ASSERT_EQ(dbSetFields(rs, 1, active().GetFieldName(10, true).c_str(), std::string(150, 'N').c_str(),
                          active().GetFieldName(14, true).c_str(), memo.c_str(),
                          active().GetFieldName(24, true).c_str(), unit.c_str(), nullptr),
              0);
    dbCloseRecordset(rs);
    // The record was added through a recordset of its own, so the document has to query again
    // before position 5, the sixth record, can be selected.
    ASSERT_TRUE(active().Requery(nullptr, false));
    goTo(5);
    arcRecordBarToggle();
    ASSERT_TRUE(bar().IsShown());
    RECT client;
    ::GetClientRect(bar().m_hWnd, &client);
    for (int id : {1, 3}) {
        SCOPED_TRACE("value " + std::to_string(id));
        const std::string text = lineText(id);
        // The size is unsigned, so with fewer than three characters the subtraction below would
        // wrap round and substr would throw.
        ASSERT_GT(text.size(), 3u);
        EXPECT_EQ(text.substr(text.size() - 3), "...");
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
    }
    // Searching backwards from position 0 can match only at the very start, so this means "begins
    // with". Each line break has become a single space.
    EXPECT_EQ(lineText(3).rfind("line 0 line 1", 0), 0u);
    EXPECT_EQ(lineText(5), "\xC2\xB5m/s") << "the unit's 8-bit sign becomes UTF-8";
}
