// Image frames turned, mirrored and drawn: the picture's pixels checked in a
// memory DC for every quarter turn, the rotation read back from the turn
// the parts show, the visibility switches and room tests, the outline, and
// the list of detail zooms taken from a frame.
#include "canvas_png.h"
#include "detail_zoom.h"
#include "image_frame.h"
#include "picture_support.h"
#include "report_fixture.h"
#include "report_property_ids.h"

#include <orvtest/dib_canvas.h>

using namespace reptest;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255),
                   kYellow = RGB(255, 255, 0), kWhite = RGB(255, 255, 255);

// A 24-bit picture of four coloured quarters as seen on screen: red top
// left, green top right, blue bottom left, yellow bottom right.
HGLOBAL quarters(int size) {
    const size_t rowBytes = pictest::rowBytesOf(size, 24);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(BITMAPINFOHEADER) + rowBytes * size_t(size));
    auto* data = static_cast<BYTE*>(GlobalLock(block));
    *reinterpret_cast<BITMAPINFOHEADER*>(data) =
        BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), size, size, 1, 24, BI_RGB, DWORD(rowBytes * size_t(size)), 0, 0, 0, 0};
    BYTE* pixels = data + sizeof(BITMAPINFOHEADER);
    for (int row = 0; row < size; ++row)  // bottom-up: row 0 is the bottom
        for (int x = 0; x < size; ++x) {
            const bool top = row >= size / 2, left = x < size / 2;
            const COLORREF c = top ? (left ? kRed : kGreen) : (left ? kBlue : kYellow);
            BYTE* p = pixels + size_t(row) * rowBytes + size_t(x) * 3;
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    GlobalUnlock(block);
    return block;
}

struct QuarterColours {
    COLORREF topLeft, topRight, bottomRight, bottomLeft;
};

QuarterColours quartersOf(const orvtest::DibCanvas& canvas, const CRect& r) {
    const int x0 = r.left + r.Width() / 4, x1 = r.right - r.Width() / 4;
    const int y0 = r.top + r.Height() / 4, y1 = r.bottom - r.Height() / 4;
    return {canvas.at(x0, y0), canvas.at(x1, y0), canvas.at(x1, y1), canvas.at(x0, y1)};
}

// A square frame with the quarters picture, nothing else shown.
void makeFrame(CZylReportImage& frame) {
    frame.CreateParts(20, 20, 620, 620);
    frame.GetPicture()->SetDIB(quarters(40));
}

}  // namespace

// The frame counts its rotation clockwise, as its picture and its layout
// do: turned by 900 the picture's left column becomes its top row.
TEST(ImageFrameTurning, PicturePixelsForEveryQuarterTurn) {
    const struct {
        int rotation;
        QuarterColours expected;
    } cases[] = {
        {0, {kRed, kGreen, kYellow, kBlue}},
        {900, {kBlue, kRed, kGreen, kYellow}},
        {1800, {kYellow, kBlue, kRed, kGreen}},
        {2700, {kGreen, kYellow, kBlue, kRed}},
    };
    for (const auto& c : cases) {
        CZylReportImage frame;
        makeFrame(frame);
        frame.RotateFrame(c.rotation);
        EXPECT_EQ(frame.GetRotation(), c.rotation);
        frame.RecalcLayout(0);
        orvtest::DibCanvas canvas(660, 660);
        frame.Draw(canvas.dc);
        EXPECT_TRUE(saveCanvasPng(canvas, "turned_" + std::to_string(c.rotation) + ".png"));
        const CRect picture = frame.GetPicture()->GetBounds();
        ASSERT_GT(picture.Width(), 100) << c.rotation;
        const QuarterColours seen = quartersOf(canvas, picture);
        EXPECT_EQ(seen.topLeft, c.expected.topLeft) << c.rotation;
        EXPECT_EQ(seen.topRight, c.expected.topRight) << c.rotation;
        EXPECT_EQ(seen.bottomRight, c.expected.bottomRight) << c.rotation;
        EXPECT_EQ(seen.bottomLeft, c.expected.bottomLeft) << c.rotation;
        // The caption side follows the same turn: left of the picture at 900.
        EXPECT_EQ(frame.GetPicture()->GetPictureRotation(), c.rotation == 2700 ? -900 : c.rotation == 1800 ? 1800 : c.rotation)
            << c.rotation;
    }
}

// Mirrored across x after a quarter turn: what the screen showed is flipped
// left to right.
TEST(ImageFrameTurning, MirroringFlipsWhatTheScreenShows) {
    const struct {
        float fx, fy;
        QuarterColours expected;
    } cases[] = {
        {-1, 1, {kRed, kBlue, kYellow, kGreen}},
        {1, -1, {kYellow, kGreen, kRed, kBlue}},
    };
    for (const auto& c : cases) {
        CZylReportImage frame;
        makeFrame(frame);
        frame.RotateFrame(900);
        frame.RecalcLayout(0);
        frame.ApplyMirror(c.fx, c.fy);
        orvtest::DibCanvas canvas(660, 660);
        frame.Draw(canvas.dc);
        const QuarterColours seen = quartersOf(canvas, frame.GetPicture()->GetBounds());
        EXPECT_EQ(seen.topLeft, c.expected.topLeft) << c.fx;
        EXPECT_EQ(seen.topRight, c.expected.topRight) << c.fx;
        EXPECT_EQ(seen.bottomRight, c.expected.bottomRight) << c.fx;
        EXPECT_EQ(seen.bottomLeft, c.expected.bottomLeft) << c.fx;
    }
}

TEST(ImageFrameTurning, StoredRotationsNormalise) {
    const struct {
        int stored, normal;
    } cases[] = {{0, 0}, {900, 900}, {-2700, 900}, {1800, 1800}, {-1800, 1800}, {2700, 2700}, {-900, 2700}, {450, 0}, {3000, 0}};
    for (const auto& c : cases) {
        CZylReportImage frame;
        frame.CreateParts(0, 0, 1000, 800);
        // Without a parent the stored rotation is what the parts show.
        EXPECT_EQ(frame.NormaliseRotation(c.stored), c.normal) << c.stored;
    }
}

// On a page the frame's rotation follows the turn its X scale text shows,
// from the next call on.
TEST(ImageFrameTurning, RotationOnAPageFollowsTheParts) {
    CODModel page;
    CZylReportImage frame;
    frame.CreateParts(0, 0, 1000, 1000);
    ASSERT_TRUE(page.AppendChild(&frame));
    EXPECT_EQ(frame.GetPartRotation(frame.GetXText()), 0);
    // Turned by the kit alone, a quarter clockwise.
    frame.Rotate(-900);
    EXPECT_EQ(frame.GetPartRotation(frame.GetXText()), 900);
    EXPECT_EQ(frame.GetPartRotation(frame.GetYText()), 1800);
    EXPECT_EQ(frame.NormaliseRotation(frame.GetStoredRotation()), 0);
    EXPECT_EQ(frame.GetStoredRotation(), 900);
    EXPECT_EQ(frame.NormaliseRotation(frame.GetStoredRotation()), 900);
    // Turned through the frame: stored and shown agree at once.
    frame.RotateFrame(900);
    EXPECT_EQ(frame.GetPartRotation(frame.GetXText()), 1800);
    EXPECT_EQ(frame.NormaliseRotation(frame.GetStoredRotation()), 1800);
    EXPECT_EQ(frame.GetStoredRotation(), 1800);
    page.RemoveChild(&frame);
}

// The switches and the room tests, one frame each.
TEST(ImageFrameTurning, VisibilitySwitches) {
    struct Parts {
        bool frameRect, xText, xBar, magnification, yText, yBar, zText, zBar;
    };
    const struct {
        const char* name;
        int left, right;  // frame rectangle across, before turning
        int rotation;
        bool picture;
        std::vector<std::pair<DWORD, int>> properties;
        Parts expected;
    } cases[] = {
        {"nothing shown", 0, 1200, 0, true, {}, {false, false, false, false, false, false, false, false}},
        {"outline", 0, 1200, 0, true, {{REP_PROP_SHOW_OUTLINE, 1}}, {true, false, false, false, false, false, false, false}},
        {"X scale", 0, 1200, 0, true, {{REP_PROP_SHOW_X_SCALE, 1}}, {false, true, true, false, false, false, false, false}},
        {"Y scale", 0, 1200, 0, true, {{REP_PROP_SHOW_Y_SCALE, 1}}, {false, false, false, false, true, true, false, false}},
        {"X scale and magnification", 0, 1200, 0, true,
         {{REP_PROP_SHOW_X_SCALE, 1}, {REP_PROP_SHOW_MAGNIFICATION, 1}}, {false, true, true, true, false, false, false, false}},
        // A picture narrower than the X text hides text and bar.
        {"X text wider than the picture", 0, 90, 0, true, {{REP_PROP_SHOW_X_SCALE, 1}},
         {false, false, false, false, false, false, false, false}},
        // An empty frame shows no Z scale even when asked to.
        {"Z scale of an empty frame", 0, 1200, 0, false, {{REP_PROP_SHOW_Z_SCALE, 1}},
         {false, false, false, false, false, false, false, false}},
        {"Z scale", 0, 1200, 0, true, {{REP_PROP_SHOW_Z_SCALE, 1}}, {false, false, false, false, false, false, true, true}},
        // Turned, the room tests measure the texts as the page shows them.
        {"X scale turned", 0, 1200, 900, true, {{REP_PROP_SHOW_X_SCALE, 1}}, {false, true, true, false, false, false, false, false}},
        {"X text longer than the turned picture", 0, 90, 900, true, {{REP_PROP_SHOW_X_SCALE, 1}},
         {false, false, false, false, false, false, false, false}},
        {"Y scale upside down", 0, 1200, 1800, true, {{REP_PROP_SHOW_Y_SCALE, 1}}, {false, false, false, false, true, true, false, false}},
    };
    for (const auto& c : cases) {
        CZylReportImage frame;
        // Away from the page's origin, so that turned frames stay on the page.
        frame.CreateParts(200 + c.left, 200, 200 + c.right, 1200);
        if (c.picture) frame.GetPicture()->SetDIB(pictest::makePicture(64, 40, 24));
        frame.GetZText()->SetText("Height");
        for (const auto& [id, value] : c.properties) frame.SetValue(id, value);
        for (int i = 0; i < frame.GetChildCount(); ++i) frame.GetChild(i)->SetVisible(TRUE);
        frame.RotateFrame(c.rotation);
        frame.RecalcLayout(0);
        frame.UpdatePartVisibility();
        const Parts& e = c.expected;
        EXPECT_EQ(bool(frame.GetFrameRect()->IsVisible()), e.frameRect) << c.name;
        EXPECT_TRUE(frame.GetPicture()->IsVisible()) << c.name;
        EXPECT_EQ(bool(frame.GetXText()->IsVisible()), e.xText) << c.name;
        EXPECT_EQ(bool(frame.GetXBar()->IsVisible()), e.xBar) << c.name;
        EXPECT_EQ(bool(frame.GetMagnificationText()->IsVisible()), e.magnification) << c.name;
        EXPECT_EQ(bool(frame.GetYText()->IsVisible()), e.yText) << c.name;
        EXPECT_EQ(bool(frame.GetYBar()->IsVisible()), e.yBar) << c.name;
        EXPECT_EQ(bool(frame.GetZText()->IsVisible()), e.zText) << c.name;
        EXPECT_EQ(bool(frame.GetZBar()->IsVisible()), e.zBar) << c.name;
        EXPECT_EQ(frame.IsFrameRectangleShown(), e.frameRect ? 1 : 0) << c.name;
    }
}

// The magnification text beside a shown X text: hidden once the two
// together are wider than the picture.
TEST(ImageFrameTurning, MagnificationBesideTheXTextNeedsRoomForBoth) {
    CZylReportImage frame;
    frame.CreateParts(0, 0, 1200, 1000);
    frame.GetPicture()->SetDIB(pictest::makePicture(64, 40, 24));
    frame.SetValue(REP_PROP_SHOW_X_SCALE, 1);
    frame.SetValue(REP_PROP_SHOW_MAGNIFICATION, 1);
    frame.RecalcLayout(0);
    frame.UpdatePartVisibility();
    ASSERT_TRUE(frame.GetMagnificationText()->IsVisible());
    const int picture = frame.GetPicture()->GetBounds().Width();
    const int xText = frame.GetXText()->GetBounds().Width();
    // A text just wide enough that both no longer fit, though each does.
    CString wide("1");
    while (frame.GetMagnificationText()->MeasureText().Width() + xText + 3 * (CZylReportImage::Millimetres(1) + 1) < picture)
        frame.GetMagnificationText()->SetText(wide += "0");
    CZylReportImage::FitText(frame.GetMagnificationText());
    ASSERT_LT(frame.GetMagnificationText()->GetBounds().Width(), picture);
    frame.UpdatePartVisibility();
    EXPECT_FALSE(frame.GetMagnificationText()->IsVisible());
    EXPECT_TRUE(frame.GetXText()->IsVisible());
}

// When shown, the outline is drawn in the frame rectangle's pen as one
// polyline through the corners of its bounds.
TEST(ImageFrameTurning, OutlineInTheFrameRectanglesPen) {
    for (const int shown : {0, 1}) {
        CZylReportImage frame;
        frame.CreateParts(20, 20, 620, 420);
        frame.GetPicture()->SetDIB(pictest::makePicture(64, 40, 24));
        auto* line = new CODLineProperties;
        line->m_color = kRed;
        frame.GetFrameRect()->AddProperty(line);
        frame.SetValue(REP_PROP_SHOW_OUTLINE, shown);
        frame.RecalcLayout(0);
        orvtest::DibCanvas canvas(660, 460);
        frame.Draw(canvas.dc);
        if (shown) {
            EXPECT_TRUE(saveCanvasPng(canvas, "outline.png"));
        }
        const CRect r = frame.GetFrameRect()->GetBounds();
        // The picture, drawn after, covers the sides it touches.
        for (const CPoint p : {CPoint(r.CenterPoint().x, r.top), CPoint(r.CenterPoint().x, r.bottom), CPoint(r.left, r.top),
                               CPoint(r.right, r.bottom)})
            EXPECT_EQ(canvas.at(p.x, p.y), shown ? kRed : kWhite) << shown << " " << p.x << "," << p.y;
    }
}

TEST(ImageFrameTurning, DetailZoomList) {
    // The zooms outlive the frame, which tells them when it goes.
    CZylReportZoomComponent first, second;
    CZylReportImage frame;
    frame.CreateParts(0, 0, 1000, 800);
    frame.AddDetailZoom(&first);
    frame.AddDetailZoom(&second);
    frame.AddDetailZoom(&first);
    EXPECT_EQ(frame.GetDetailZoomCount(), 2);
    CODComponentSet set;
    EXPECT_EQ(frame.CollectDetailZooms(set), 2);
    EXPECT_EQ(set.GetAt(0), &first);
    EXPECT_EQ(set.GetAt(1), &second);

    // While a chain is being collected the list stays as it is.
    frame.SetVisited(TRUE);
    frame.RemoveDetailZoom(&first);
    EXPECT_EQ(frame.GetDetailZoomCount(), 2);
    frame.SetVisited(FALSE);
    frame.RemoveDetailZoom(&first);
    frame.RemoveDetailZoom(&first);
    EXPECT_EQ(frame.GetDetailZoomCount(), 1);

    const Raised add = raisedBy([&] { frame.AddDetailZoom(nullptr); });
    EXPECT_EQ(add.error, 1001);
    EXPECT_EQ(add.location, 5060321);
    const Raised remove = raisedBy([&] { frame.RemoveDetailZoom(nullptr); });
    EXPECT_EQ(remove.error, 1001);
    EXPECT_EQ(remove.location, 5060341);
}

// Frames holding packed 1- and 4-bit pictures of odd widths (and 8-bit
// ones) turn and mirror their pixels as numpy turns and flips the shown
// picture.
TEST(ImageFrameTurning, PackedPicturesTurnAndMirrorWithTheFrame) {
    const struct {
        int rotation;
        float mirrorX;
        const char* numpy;  // of `a`, the shown source pixels
    } turns[] = {
        {900, 1, "np.rot90(a, -1)"},
        {1800, 1, "np.rot90(a, 2)"},
        {2700, 1, "np.rot90(a, 1)"},
        {900, -1, "np.rot90(a, -1)[:, ::-1]"},
    };
    std::string script = pictest::kReadPicture;
    script += "bad = []\n";
    for (const int bits : {1, 4, 8}) {
        for (const auto& turn : turns) {
            const std::string tag = std::to_string(bits) + "_" + std::to_string(turn.rotation) + (turn.mirrorX < 0 ? "m" : "");
            HGLOBAL source = pictest::makePicture(19, 7, bits);
            pictest::writeBmp(source, "frame_source_" + tag + ".bmp");
            CZylReportImage frame;
            frame.CreateParts(0, 0, 1000, 1000);
            frame.GetPicture()->SetDIB(source);
            frame.RotateFrame(turn.rotation);
            if (turn.mirrorX < 0) frame.ApplyMirror(-1, 1);
            HGLOBAL shown = nullptr;
            frame.GetPicture()->GetDIB(&shown);
            ASSERT_NE(shown, nullptr) << tag;
            EXPECT_EQ(pictest::headerOf(shown).biBitCount, bits) << tag;
            pictest::writeBmp(shown, "frame_shown_" + tag + ".bmp");
            script += "a = picture('frame_source_" + tag + ".bmp')\nb = picture('frame_shown_" + tag + ".bmp')\n";
            script += "if not np.array_equal(" + std::string(turn.numpy) + ", b): bad.append('" + tag + "')\n";
        }
    }
    script += "print(' '.join(bad))\n";
    EXPECT_EQ(pictest::python(script), "\n");
}
