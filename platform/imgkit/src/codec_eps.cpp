// Encapsulated PostScript, written only (reading would need a PostScript
// interpreter): one image operator over hexadecimal samples, at the
// image's resolution.
#include "codecs.h"

#include <cstdio>

namespace imgkit {

namespace {

void writeEps(const SaveImage& image, const SaveRequest&, Writer& out)
{
    int width = image.width(), height = image.height();
    // PostScript measures in points, 72 to the inch: 600 pixels at 300 dpi make 144 points.
    double pointsX = width * 72.0 / image.xResolution(), pointsY = height * 72.0 / image.yResolution();
    bool bilevel = image.bits() == 1;
    bool grey = image.bits() <= 8 && image.grayPalette();
    char text[512];
    // The whole-number box is rounded up so that it encloses the picture: 144.24 becomes 145,
    // while 144 stays. `line` holds exactly one row, so a width of 10 needs 2, 10 or 30 bytes for
    // bilevel, grey or colour. The negative height in the matrix turns the rows over, because
    // PostScript's y axis points up and the first row sent is the top one.
    std::snprintf(text, sizeof text,
                  "%%!PS-Adobe-3.0 EPSF-3.0\n"
                  "%%%%Creator: Orvantix\n"
                  "%%%%BoundingBox: 0 0 %d %d\n"
                  "%%%%HiResBoundingBox: 0 0 %.4f %.4f\n"
                  "%%%%LanguageLevel: 2\n"
                  "%%%%Pages: 1\n"
                  "%%%%EndComments\n"
                  "%%%%Page: 1 1\n"
                  "gsave\n"
                  "%.4f %.4f scale\n"
                  "/line %d string def\n"
                  "%d %d %d [%d 0 0 -%d 0 %d]\n"
                  "{currentfile line readhexstring pop}\n",
                  int(pointsX + 0.999), int(pointsY + 0.999), pointsX, pointsY, pointsX, pointsY,
                  bilevel ? (width + 7) / 8 : grey ? width : 3 * width, width, height, bilevel ? 1 : 8, width, height,
                  height);
    out.text(text);
    out.text(bilevel || grey ? "image\n" : "false 3 colorimage\n");
    // In PostScript 1 is white: 1-bit rows are inverted when index 1 is dark.
    bool invert = bilevel && image.oneIsDark();
    static const char kHex[] = "0123456789abcdef";
    int column = 0;
    // Breaks the line after 36 bytes, that is 72 digits. The count runs on across rows, which
    // works because readhexstring ignores line ends.
    auto hex = [&](unsigned v) {
        out.u8(unsigned(kHex[(v >> 4) & 15]));
        out.u8(unsigned(kHex[v & 15]));
        if (++column == 36) {
            out.u8('\n');
            column = 0;
        }
    };
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = image.row(y);
        if (bilevel) {
            // Inverting also flips the padding bits after the last pixel, but the image operator
            // ignores those.
            for (int i = 0; i < (width + 7) / 8; ++i)
                hex(invert ? uint8_t(~in[i]) : in[i]);
            continue;
        }
        for (int x = 0; x < width; ++x) {
            RGBQUAD c = image.color(in, x);
            hex(c.rgbRed);
            // Grey images send one component only, as all three are equal; this has to agree with
            // the operator and the string length chosen above.
            if (!grey) {
                hex(c.rgbGreen);
                hex(c.rgbBlue);
            }
        }
    }
    out.text("\ngrestore\nshowpage\n%%EOF\n");
}

const int kEpsFormats[] = {KIT_FMT_EPS, 0};

}  // namespace

const Codec kEpsCodec = {"EPS", nullptr, nullptr, kEpsFormats, kBits1 | kBits8 | kBits24, &writeEps};

}  // namespace imgkit
