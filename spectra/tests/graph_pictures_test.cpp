// The graph in the spectrum window and in a bitmap made for the image
// manager: the same drawing, pixel for pixel within one pixel.
#include "spectra_fixture.h"

#include <afx/view.h>

#include <QImage>

#include <cmath>

#include "module.h"
#include "slots.h"
#include "spectra/spectra.h"
#include "zylutil/profile.h"

namespace {

// Draws one sine curve in slot 1 and compares the window's rendering with the bitmap vurGetBitmap
// makes at the same client size. pixels() turns the bitmap into a QImage, so both pictures reach
// unmatched() in one form. That check looks for the pixels of its first image in its second, so it
// runs both ways; a single run would miss extra marks in the second. A count of red pixels comes
// before it, since two blank pictures would agree too.
class GraphPictures : public SpectraFixture {
protected:
    void SetUp() override {
        SpectraFixture::SetUp();
        appWriteProfileInt("Spectra", "Iconic", 0, 0);
        mainFrame->ShowWindow(SW_SHOWNORMAL);
        start(20, true);
    }

    // A picture of a bitmap's pixels.
    static QImage pixels(HBITMAP bitmap, int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const COLORREF c = GetPixel(dc, x, y);
                image.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
            }
        // The bitmap leaves the DC before the DC is deleted. The caller still owns it and calls
        // DeleteObject, which fails while a bitmap is selected into a DC.
        SelectObject(dc, old);
        DeleteDC(dc);
        return image;
    }

    // Pixels of `a` that are not white and have no pixel of their colour in
    // `b` within one pixel.
    static int unmatched(const QImage& a, const QImage& b) {
        int count = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb c = a.pixel(x, y);
                if (c == qRgb(255, 255, 255)) continue;
                bool found = false;
                for (int dy = -1; dy <= 1 && !found; ++dy)
                    for (int dx = -1; dx <= 1 && !found; ++dx) {
                        const int u = x + dx, v = y + dy;
                        // Only the position has slack; the colour must match exactly. Neighbours
                        // beyond b's edge are skipped, so b may be smaller than a.
                        found = u >= 0 && v >= 0 && u < b.width() && v < b.height() && b.pixel(u, v) == c;
                    }
                count += !found;
            }
        return count;
    }
};

TEST_F(GraphPictures, TheWindowAndABitmapShowTheSameGraph) {
    std::vector<double> values(300);
    for (size_t i = 0; i < values.size(); ++i) values[i] = 50 + 40 * std::sin(i / 20.0);
    ASSERT_TRUE(vurSetSpectrum(1, 100, 0, 2, 300, "Sine", "eV", "counts", "Energy loss", "Intensity", values.data()));
    activate(1);
    vurShowSlot(0);
    drainQueue();
    HWND view = spectra::module().view->m_hWnd;
    RECT client{};
    GetClientRect(view, &client);
    ASSERT_GT(client.right, 200);
    ASSERT_GT(client.bottom, 150);
    const std::string png = path("window.png");
    ASSERT_TRUE(winRenderWindowToImage(view, png.c_str()));
    // The client area of the window's picture (the scroll bar beside it).
    RECT frame{};
    GetWindowRect(view, &frame);
    POINT origin{0, 0};
    ClientToScreen(view, &origin);
    // GetWindowRect includes the frame, so the crop starts at the client origin's offset from the
    // window's corner.
    const QImage window = QImage(QString::fromStdString(png))
                              .copy(origin.x - frame.left, origin.y - frame.top, client.right, client.bottom);

    INT width = client.right, height = client.bottom;
    // The size goes in by pointer, and pixels() then uses the values left there by the call.
    HBITMAP bitmap = vurGetBitmap(nullptr, 1, &width, &height);
    ASSERT_NE(bitmap, nullptr);
    const QImage picture = pixels(bitmap, width, height);
    DeleteObject(bitmap);

    int red = 0;
    for (int y = 0; y < window.height(); ++y)
        for (int x = 0; x < window.width(); ++x) red += window.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_GT(red, client.right / 2) << "the curve is there";
    EXPECT_EQ(unmatched(window, picture), 0);
    EXPECT_EQ(unmatched(picture, window), 0);
}

}  // namespace
