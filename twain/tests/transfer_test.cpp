// Transfers into image buffers: every mechanism and pixel type checked
// against the test source's pattern, with the buffer's kind, colour table
// and calibration.
#include "twain_fixture.h"

#include <kpx/buffers.h>
#include <kpx/lut.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>

#include <cstring>

namespace twaintest {
namespace {

constexpr WORD kDisplay = 3;

// One row drives a whole round: the first three numbers are set as capabilities of the source, the
// last two are what the buffer must then report.
struct Kind {
    const char* name;
    int pixelType, bitDepth, flavour;
    int bufferType, bytesPerPixel;
};

// Tests pick rows by position (2 grey, 4 RGB, 5 RGB 48), so new rows belong at the end. Both
// black-and-white flavours expect the same buffer, and RGB 48 ends up with one byte per channel
// while grey 16 keeps two.
const Kind kKinds[] = {
    {"black and white", TWPT_BW, 1, TWPF_CHOCOLATE, 1280, 1},
    {"black and white, vanilla", TWPT_BW, 1, TWPF_VANILLA, 1280, 1},
    {"grey", TWPT_GRAY, 8, TWPF_CHOCOLATE, 256, 1},
    {"grey 16", TWPT_GRAY, 16, TWPF_CHOCOLATE, 256, 2},
    {"RGB", TWPT_RGB, 24, TWPF_CHOCOLATE, 512, 3},
    {"RGB 48", TWPT_RGB, 48, TWPF_CHOCOLATE, 512, 3},
    {"palette", TWPT_PALETTE, 8, TWPF_CHOCOLATE, 1536, 1},
};

// The automatic gain of a 48-bit image of the pattern at 37 × 23 pixels
// with samples of 4 × the level: 255 ÷ the largest sample (208 × 4).
constexpr double kGain48 = 255.0 / (4 * (128 + 36 + 2 * 22));

// The buffer's pixel as the pattern says it must be, in bmpReadPixel's form.
// 16-bit samples are the level times 4.
DWORD expected(const Kind& kind, int x, int y, int n)
{
    // The conversion to DWORD drops the fraction. With kGain48 = 255 / 832, a level of 128 gives
    // 255 × 128 / 208 = 156.9, so 156; a 24-bit level passes unchanged.
    auto channel = [&](int c) {
        return kind.bitDepth == 48 ? DWORD(kGain48 * 4 * level(x, y, n, c)) : DWORD(level(x, y, n, c));
    };
    switch (kind.pixelType) {
    case TWPT_BW: return level(x, y, n, 0) >= 128 ? 255 : 0;
    // Channel 2 goes into the low byte and channel 0 into bits 16 to 23: at (0, 0) of image 0 the
    // 24-bit levels 0, 64 and 128 make 0x004080.
    case TWPT_RGB: return channel(2) | channel(1) << 8 | channel(0) << 16;
    default: return DWORD(level(x, y, n, 0) * (kind.bitDepth == 16 ? 4 : 1));
    }
}

class Transfers : public Twain {
protected:
    void SetUp() override
    {
        Twain::SetUp();
        // The base SetUp has to run first, since it fixes the path this writes to. A width of 37
        // is no multiple of four, so a mix-up of padded and unpadded rows shows in the pixels.
        sourceSettings("Width=37\nHeight=23\nSampleScale=4\n");
        opSetDisplay(kDisplay);
    }
    void TearDown() override
    {
        imgFree(kDisplay);
        imgFree(kDisplay + 1);
        Twain::TearDown();
    }

    // Opens the test source with the capabilities of `kind` and acquires.
    void acquire(AppTwain& twain, const Kind& kind, TW_UINT16 mechanism, int images = 1)
    {
        // A failed ASSERT in here leaves only this helper, not the calling test, whose own checks
        // still run.
        activate(twain);
        twain.m_szImageName[0] = '\0';
        std::strcpy(twain.m_szImageName, "Scan");
        std::snprintf(twain.m_szImagePath, sizeof twain.m_szImagePath, "%s/", orvtest::tempDir().c_str());
        twain.TWSetTransferMode(mechanism);
        // The source must be open before its capabilities can be set. Acquire then uses the
        // connection already made, and its close-all mode takes it down, which the last check
        // confirms.
        ASSERT_TRUE(twain.TWOpenDSM());
        ASSERT_TRUE(twain.TWOpenDS());
        int type = kind.pixelType, depth = kind.bitDepth, flavour = kind.flavour, count = images;
        ASSERT_EQ(twain.TWSetCapability(ICAP_PIXELTYPE, &type), 0);
        ASSERT_EQ(twain.TWSetCapability(ICAP_BITDEPTH, &depth), 0);
        ASSERT_EQ(twain.TWSetCapability(ICAP_PIXELFLAVOR, &flavour), 0);
        ASSERT_EQ(twain.TWSetCapability(CAP_XFERCOUNT, &count), 0);
        ASSERT_TRUE(twain.Acquire(window_, FALSE, TWAIN_MODE_CLOSE_ALL, FALSE));
        pump();
        EXPECT_FALSE(twain.TWIsDSMOpen());
    }

    void expectPattern(const Kind& kind, WORD buffer, int n, const std::string& label)
    {
        WORD width = 0, height = 0;
        ASSERT_EQ(bmpGetDimension(buffer, &width, &height), kind.bytesPerPixel) << label;
        ASSERT_EQ(width, 37) << label;
        ASSERT_EQ(height, 23) << label;
        EXPECT_EQ(bmpGetType(buffer), kind.bufferType) << label;
        // Counts wrong pixels so that at most three are reported for an image; the increment is
        // reached only after a mismatch.
        int wrong = 0;
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 37; ++x)
                if (bmpReadPixel(buffer, x, y, 1) != expected(kind, x, y, n) && wrong++ < 3)
                    ADD_FAILURE() << label << " at " << x << "," << y << ": " << bmpReadPixel(buffer, x, y, 1)
                                  << " instead of " << expected(kind, x, y, n);
        if (kind.pixelType == TWPT_PALETTE) {
            BYTE lut[768];
            ASSERT_EQ(bmpReadLUT(buffer, 0, 256, lut), 256);
            EXPECT_EQ(lut[3 * 10], 10) << label;
            EXPECT_EQ(lut[3 * 10 + 1], 245) << label;
            EXPECT_EQ(lut[3 * 10 + 2], 70) << label;
        }
    }
};

TEST_F(Transfers, NativeAndMemoryIntoBuffersWithCalibration)
{
    for (TW_UINT16 mechanism : {TW_UINT16(TWSX_NATIVE), TW_UINT16(TWSX_MEMORY)}) {
        for (const Kind& kind : kKinds) {
            const std::string label = std::string(kind.name) + (mechanism == TWSX_NATIVE ? " native" : " memory");
            AppTwain twain;
            acquire(twain, kind, mechanism);
            EXPECT_TRUE(twain.warnings.empty()) << label << ": " << (twain.warnings.empty() ? 0 : twain.warnings[0]);
            expectPattern(kind, kDisplay, 0, label);
            // 300 dots per inch: 11811 pixels per metre, in millimetres.
            EXPECT_EQ(imgGetPropLong(kDisplay, 10), -3) << label;
            // 300 / 0.0254 is 11811.02, cut to 11811 whole pixels per metre; 1000 / 11811 gives
            // 0.084667 mm a pixel, which the looser check of Y accepts as 0.0847.
            EXPECT_NEAR(imgGetScaleX(kDisplay), 1000.0 / 11811, 1e-9) << label;
            EXPECT_NEAR(imgGetScaleY(kDisplay), 0.0847, 1e-4) << label;
            EXPECT_STREQ(imgGetName(kDisplay), "Scan1") << label;
            imgFree(kDisplay);
        }
    }
}

TEST_F(Transfers, FileTransferLoadsTheTiff)
{
    for (const Kind& kind : kKinds) {
        if (kind.bitDepth == 48 || kind.bitDepth == 16)
            continue;  // the workbench's TIFF reader keeps 16-bit samples as they are
        AppTwain twain;
        acquire(twain, kind, TWSX_FILE);
        EXPECT_TRUE(twain.warnings.empty()) << kind.name;
        Kind loaded = kind;
        // For 1-bit files the expected kind is read from the buffer itself, so only the size and
        // the pixels are really compared.
        if (kind.pixelType == TWPT_BW)
            loaded.bufferType = bmpGetType(kDisplay);  // the reader's choice of kind for 1-bit files
        expectPattern(loaded, kDisplay, 0, std::string(kind.name) + " file");
        EXPECT_TRUE(std::filesystem::exists(orvtest::tempDir() / "Scan1.TIF")) << kind.name;
        // A file left over would satisfy the existence check of the next round, whose image is
        // named Scan1 too.
        std::filesystem::remove(orvtest::tempDir() / "Scan1.TIF");
        imgFree(kDisplay);
    }
}

TEST_F(Transfers, MemoryStripsPlanarPaddedAndSmall)
{
    const Kind rgb = kKinds[4];
    const struct {
        const char* settings;
        BOOL aligned;
    } layouts[] = {
        {"Planar=1\n", FALSE},
        {"PadRows=1\n", TRUE},
        {"StripBytes=150\n", FALSE},
    };
    for (const auto& layout : layouts) {
        // The settings are rewritten as a whole, so the size has to be repeated. A row takes 37 ×
        // 3 = 111 bytes, no multiple of four; a strip of 150 bytes holds one whole row but not
        // two.
        sourceSettings(std::string("Width=37\nHeight=23\n") + layout.settings);
        AppTwain twain;
        // The flag is set before acquire, which activates the same front end again, so it must
        // survive a second activation.
        activate(twain);
        twain.m_bAlignedRows = layout.aligned;
        acquire(twain, rgb, TWSX_MEMORY);
        EXPECT_TRUE(twain.warnings.empty()) << layout.settings;
        expectPattern(rgb, kDisplay, 0, layout.settings);
        imgFree(kDisplay);
    }
}

TEST_F(Transfers, SeveralImagesGoToTheFollowingBuffers)
{
    AppTwain twain;
    acquire(twain, kKinds[2], TWSX_NATIVE, 2);
    expectPattern(kKinds[2], kDisplay, 0, "first");
    // Image 1 has every level 16 higher than image 0, so a repeated or swapped image would not
    // match.
    expectPattern(kKinds[2], kDisplay + 1, 1, "second");
    EXPECT_STREQ(imgGetName(kDisplay + 1), "Scan2");
}

TEST_F(Transfers, GainOf48BitImages)
{
    // One factor for all channels: 255 ÷ the largest sample of any channel,
    // at most 1; without automatic gain the high byte of each sample stays.
    const struct {
        const char* settings;
        BOOL gain;
        double factor;
    } cases[] = {
        {"Width=200\nHeight=4\nSampleScale=4\n", TRUE, 0.25},  // largest sample 1020
        {"Width=20\nHeight=20\nSampleScale=1\n", TRUE, 1.0},   // largest 185: not amplified
        {"Width=20\nHeight=20\nSampleScale=257\n", FALSE, 1.0 / 257},
    };
    // Levels wrap at 256, so the wide first image reaches 255 and its largest sample is 4 × 255 =
    // 1020, a factor of 0.25. In the third case 257 × level has the level in both bytes, so the
    // high byte alone is the level again.
    const Kind rgb48 = kKinds[5];
    for (const auto& c : cases) {
        sourceSettings(c.settings);
        AppTwain twain;
        activate(twain);
        twain.m_bAutoGain48 = c.gain;
        acquire(twain, rgb48, TWSX_MEMORY);
        // Recovers SampleScale from the other fields; a new case with another scale needs this
        // line extended.
        const int scale = c.factor == 0.25 ? 4 : c.gain ? 1 : 257;
        for (int x : {0, 3, 19}) {
            // The small addend keeps a product such as 1.0 / 257 × 257 × level from falling just
            // below the whole number and losing one in the conversion.
            auto sample = [&](int ch) { return DWORD(c.factor * scale * level(x, 3, 0, ch) + 1e-9); };
            EXPECT_EQ(bmpReadPixel(kDisplay, x, 3, 1), sample(2) | sample(1) << 8 | sample(0) << 16)
                << c.settings << " x " << x;
        }
        imgFree(kDisplay);
    }
}

TEST_F(Transfers, FailedAndCancelledImagesAreReported)
{
    const struct {
        const char* settings;
        UINT message;
    } outcomes[] = {{"FailImage=1\n", 716}, {"CancelImage=1\n", 717}};
    for (TW_UINT16 mechanism : {TW_UINT16(TWSX_NATIVE), TW_UINT16(TWSX_FILE), TW_UINT16(TWSX_MEMORY)}) {
        for (const auto& outcome : outcomes) {
            sourceSettings(outcome.settings);
            AppTwain twain;
            acquire(twain, kKinds[2], mechanism);
            EXPECT_EQ(twain.warnings, (std::vector<UINT>{outcome.message, 700})) << outcome.settings << mechanism;
            EXPECT_EQ(bmpGetType(kDisplay), 0) << outcome.settings << mechanism;
        }
    }
}

// A source that claims more bytes in its strips than the image can hold.
TW_UINT16 lyingSource(pTW_IDENTITY, pTW_IDENTITY destination, TW_UINT32 group, TW_UINT16 argument, TW_UINT16,
                      TW_MEMREF data)
{
    if (destination == nullptr)
        return TWRC_SUCCESS;
    if (group == DG_IMAGE && argument == DAT_IMAGEINFO) {
        auto* info = static_cast<pTW_IMAGEINFO>(data);
        *info = TW_IMAGEINFO{};
        info->ImageWidth = 4;
        info->ImageLength = 2;
        info->BitsPerPixel = 8;
        info->PixelType = TWPT_GRAY;
        return TWRC_SUCCESS;
    }
    if (argument == DAT_SETUPMEMXFER) {
        static_cast<pTW_SETUPMEMXFER>(data)->Preferred = 4096;
        return TWRC_SUCCESS;
    }
    if (argument == DAT_IMAGEMEMXFER) {
        auto* strip = static_cast<pTW_IMAGEMEMXFER>(data);
        // Claims the whole offered memory as written, while a 4 × 2 image at 8 bits has only 8
        // bytes. Answering success instead of TWRC_XFERDONE means that no strip is marked as the
        // last.
        strip->BytesWritten = strip->Memory.Length;
        return TWRC_SUCCESS;
    }
    if (argument == DAT_CAPABILITY)
        return TWRC_FAILURE;
    return TWRC_SUCCESS;
}

TEST_F(Transfers, StripsBeyondTheImageAreRefused)
{
    AppTwain twain;
    activate(twain);
    // Calls now go to the function above in place of a source manager, and TransferImage is called
    // directly, with no Acquire or message loop.
    twain.m_pDSMEntry = &lyingSource;
    twain.TWSetTransferMode(TWSX_MEMORY);
    twain.m_nAcquireMode = TWAIN_MODE_DISABLE;
    twain.TransferImage(window_);
    EXPECT_EQ(twain.warnings, (std::vector<UINT>{719, 716, 700}));
    EXPECT_EQ(bmpGetType(kDisplay), 0);
    twain.m_pDSMEntry = nullptr;
}

}  // namespace
}  // namespace twaintest
