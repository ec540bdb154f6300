// The graph's fonts: Arial, or on a system with a double-byte character
// set the stock default GUI font's description, for the graph and the
// printed texts alike; and the view's first initial update, which sets the
// graph fonts so that the window's first paint draws with the view's.
#include "spectra_fixture.h"

#include <afx/view.h>

#include <QImage>

#include <cstdlib>
#include <optional>
#include <string>

#include "graph_paint.h"
#include "hosa/hooks.h"
#include "module.h"
#include "renderer.h"
#include "spectra/spectra.h"
#include "zylutil/profile.h"

namespace {

class GraphFonts : public SpectraFixture {
protected:
    void SetUp() override {
        SpectraFixture::SetUp();
        for (int i = 0; i < 3; ++i)
            if (const char* v = std::getenv(kLocaleVariables[i])) saved[i] = v;
    }
    void TearDown() override {
        for (int i = 0; i < 3; ++i) setLocale(kLocaleVariables[i], saved[i] ? saved[i]->c_str() : nullptr);
        SpectraFixture::TearDown();
    }
    static void setLocale(const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    static LOGFONT described(HFONT font) {
        LOGFONT lf{};
        EXPECT_EQ(GetObject(font, sizeof lf, &lf), int(sizeof lf));
        DeleteObject(font);
        return lf;
    }

    static constexpr const char* kLocaleVariables[3] = {"LC_ALL", "LC_CTYPE", "LANG"};
    std::optional<std::string> saved[3];
};

TEST_F(GraphFonts, DoubleByteLocalesTakeTheDefaultGuiFontsDescription) {
    start();
    LOGFONT gui{};
    ASSERT_TRUE(GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui));
    struct Case {
        const char* lang;
        bool doubleByte;
    };
    const Case cases[] = {{"C", false},          {"en_US.UTF-8", false},  {"ja_JP.UTF-8", false},
                          {"ja_JP.eucJP", true}, {"zh_CN.GB18030", true}, {"zh_TW.Big5", true},
                          {"ko_KR.EUC-KR", true}};
    setLocale("LC_ALL", nullptr);
    setLocale("LC_CTYPE", nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        setLocale("LANG", c.lang);
        const std::string face = c.doubleByte ? gui.lfFaceName : "Arial";
        const BYTE charset = c.doubleByte ? gui.lfCharSet : BYTE(ANSI_CHARSET);
        // A printed text's font (bold 10 points at 600 dots per inch) ...
        const LOGFONT printed = described(spectra_renderer::makeTextFont(-83, 0, 0, FW_BOLD));
        EXPECT_EQ(printed.lfFaceName, face);
        EXPECT_EQ(printed.lfCharSet, charset);
        EXPECT_EQ(printed.lfHeight, -83);
        EXPECT_EQ(printed.lfWeight, FW_BOLD);
        EXPECT_FALSE(printed.lfItalic || printed.lfUnderline || printed.lfStrikeOut);
        // ... and the graph's vertical font keep their heights and angles.
        const LOGFONT vertical = described(spectra_renderer::makeFont(SPCFONT_VERTICAL));
        EXPECT_EQ(vertical.lfFaceName, face);
        EXPECT_EQ(vertical.lfHeight, -320);
        EXPECT_EQ(vertical.lfEscapement, 2700);
        EXPECT_EQ(vertical.lfOrientation, 2700);
        EXPECT_EQ(vertical.lfWeight, FW_NORMAL);
        if (!c.doubleByte) {
            EXPECT_EQ(printed.lfOutPrecision, OUT_TT_PRECIS);
            EXPECT_EQ(printed.lfQuality, PROOF_QUALITY);
            EXPECT_EQ(printed.lfPitchAndFamily & 0xF0, FF_SWISS);
        }
    }
}

// Rows of the picture between `top` and `bottom` that hold black ink in the
// middle third of its width: the first and the last, or -1, -1.
std::pair<int, int> inkRows(const QImage& image, int top, int bottom) {
    int first = -1, last = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = image.width() / 3; x < 2 * image.width() / 3; ++x)
            if (qGray(image.pixel(x, y)) < 96) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    return {first, last};
}

TEST_F(GraphFonts, TheViewsFirstPaintUsesTheViewFonts) {
    appWriteProfileInt("Spectra", "Iconic", 0, 0);
    mainFrame->ShowWindow(SW_SHOWNORMAL);
    start();
    // Fonts three times the view's, left by an earlier caller before the
    // spectrum window is made.
    const tagSPCGRAPHFONTS large{{{-960, 0, 0}, {-960, 2700, 2700}, {-1200, 0, 0}}};
    vurSetGraphFonts(&large, nullptr);
    fill(1, std::vector<double>(200, 10.0), 0, 1, "HHHH");
    activate(1);
    // The window and its view's first initial update come at once; the
    // paints wait in the queue.
    ASSERT_TRUE(menuCallFirstHook(14014, 0));
    tagSPCGRAPHFONTS now{};
    vurSetGraphFonts(nullptr, &now);
    const tagSPCGRAPHFONTS view = vurDefaultGraphFonts();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(now.font[i].height, view.font[i].height) << i;
        EXPECT_EQ(now.font[i].escapement, view.font[i].escapement) << i;
        EXPECT_EQ(now.font[i].orientation, view.font[i].orientation) << i;
    }
    vurShowSlot(0);
    drainQueue();

    // The title's capitals in the window: about 0.7 of the title font's
    // character height, 400 of the graph's 12500 units.
    HWND window = spectra::module().view->m_hWnd;
    RECT client{};
    GetClientRect(window, &client);
    ASSERT_GT(client.bottom, 150);
    const std::string png = path("first-paint.png");
    ASSERT_TRUE(winRenderWindowToImage(window, png.c_str()));
    RECT frame{};
    GetWindowRect(window, &frame);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    const QImage image = QImage(QString::fromStdString(png))
                             .copy(origin.x - frame.left, origin.y - frame.top, client.right, client.bottom);
    const double aspect = std::max(1.0, 4.0 * client.bottom / (3.0 * client.right));
    const double em = 400.0 * client.bottom / 12500 / aspect;
    // Above the plot: its top edge lies 1000 units below the drawing's top.
    const auto [first, last] = inkRows(image, 0, client.bottom * 1000 / 12500 - 1);
    ASSERT_GE(first, 0) << "no title above the plot";
    const int capitals = last - first + 1;
    EXPECT_GE(capitals, 0.5 * em) << png;
    EXPECT_LE(capitals, 0.9 * em) << png;
}

}  // namespace
