#pragma once
// The test source: a TWAIN data source of our own that makes synthetic
// images, for trying the acquisition without a scanner.
//
// The pattern. Image n (counted from 0 since the source was opened) has at
// pixel (x, y) (y from the top) in channel c (0 red, 1 green, 2 blue; 0 for
// one-channel images) the level
//     g(x, y, n, c) = (x + 2·y + 16·n + 64·c) mod 256
// and, by pixel type and bit depth (ICAP_PIXELTYPE, ICAP_BITDEPTH):
//   black-and-white, 1 bit   bright where g(x, y, n, 0) ≥ 128; bright is
//                            bit 1 with pixel flavour 0 (chocolate), bit 0
//                            with flavour 1 (vanilla)
//   grey, 8 or 16 bits       g(x, y, n, 0), times the sample scale for 16
//   RGB, 24 or 48 bits       g(x, y, n, c) per channel, times the sample
//                            scale for 48
//   palette, 8 bits          index g(x, y, n, 0) into the palette whose
//                            entry i is red i, green 255 - i, blue 7·i mod 256
// The sample scale is 257 unless the settings file says otherwise.
//
// Capabilities (one value each; MSG_GET, MSG_GETCURRENT, MSG_SET while
// open and not enabled): CAP_XFERCOUNT (images per announced transfer, -1
// counts as 1), ICAP_XFERMECH, ICAP_PIXELTYPE (sets the bit depth to 1, 8,
// 24 or 8), ICAP_BITDEPTH, ICAP_XRESOLUTION, ICAP_YRESOLUTION (300 dpi),
// ICAP_UNITS (inches, centimetres or pixels), ICAP_PIXELFLAVOR,
// ICAP_COMPRESSION (none only), CAP_FEEDERENABLED and CAP_AUTOFEED.
//
// The settings file "test_source.ini" beside the source's library (or the
// file that the environment variable ORVANTIX_TWAIN_TEST_SOURCE_SETTINGS
// names), section "Test Source", read when the source opens:
//   Width, Height           image size (64 × 48)
//   SampleScale             factor of 16-bit samples (257)
//   RefuseFeeder            1: the feeder cannot be turned on
//   Planar                  1: RGB memory strips come as three planes
//   PadRows                 1: memory strips have rows padded to 4 bytes
//   StripBytes              preferred size of a memory strip (4096)
//   FailImage, CancelImage  the image (from 1) whose transfer fails or is
//                           cancelled by the user (0: none)
//   CloseRequest            1: on enabling, the source asks to be closed
//                           instead of announcing a transfer
//   Announcements           transfers announced per enabling (1); the next
//                           comes when the previous one has ended
//
// The source has no user interface: enabling it, with or without one,
// announces the transfer at once by posting a message to the parent
// window, which it recognises in DAT_EVENT / MSG_PROCESSEVENT.
//
// Native transfers give a DIB in global memory: a 40-byte header, the
// colour table (black-and-white two entries as the flavour says, grey and
// palette 256, none otherwise) and bottom-up rows padded to 4 bytes, blue
// before red; 48-bit images come as memory transfers bring them: top row
// first, red before blue. File transfers write a TIFF file.
#include <twain/twain.h>

#include <cstdint>
#include <string>
#include <vector>

namespace twaintestsource {

struct Settings {
    int width = 64;
    int height = 48;
    int sampleScale = 257;
    bool refuseFeeder = false;
    bool planar = false;
    bool padRows = false;
    uint32_t stripBytes = 4096;
    int failImage = 0;
    int cancelImage = 0;
    bool closeRequest = false;
    int announcements = 1;
};

Settings readSettings();

// What the capabilities chose.
struct ImageKind {
    int pixelType = TWPT_BW;
    int bitDepth = 1;
    int flavour = TWPF_CHOCOLATE;
    int units = TWUN_INCHES;
    double xResolution = 300;
    double yResolution = 300;
};

int samplesPerPixel(const ImageKind& kind);
// The level of a sample as the pattern gives it (16-bit samples scaled).
uint32_t sampleOf(const ImageKind& kind, const Settings& settings, int x, int y, int n, int channel);
// Bit 1 or 0 of a black-and-white pixel, as the flavour says.
int bitOf(const ImageKind& kind, int x, int y, int n);
// The palette's entry i (red, green, blue).
void paletteEntry(int i, uint8_t rgb[3]);

// The rows of image n, top row first, in TWAIN's memory order (red before
// blue, bits from the highest), `rowBytes` a row (at least the unpadded
// length). Planar RGB gives three planes of width × height bytes instead.
std::vector<uint8_t> memoryImage(const ImageKind& kind, const Settings& settings, int n, size_t rowBytes,
                                 bool planar);
size_t unpaddedRowBytes(const ImageKind& kind, int width);

// A native transfer's DIB in global memory; null when out of memory.
void* makeNativeDib(const ImageKind& kind, const Settings& settings, int n);
// Writes a TIFF file of image n; false when it cannot.
bool writeTiffFile(const std::string& path, const ImageKind& kind, const Settings& settings, int n);

}  // namespace twaintestsource
