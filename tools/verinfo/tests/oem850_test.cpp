#include "verinfo.h"

#include <gtest/gtest.h>

namespace {

TEST(AnsiToOem850, ConvertsTheWesternCharactersToTheirConsoleCodes) {
    EXPECT_EQ(AnsiToOem850("© 2026 Müller"), "\xB8 2026 M\x81ller");
    EXPECT_EQ(AnsiToOem850("Größe 5 µm, 20 °C"), "Gr\x94\xE1" "e 5 \xE6m, 20 \xF8" "C");
    EXPECT_EQ(AnsiToOem850("ÄÖÜ É®²"), "\x8E\x99\x9A \x90\xA9\xFD");
}

TEST(AnsiToOem850, LeavesEveryOtherByteAlone) {
    const char* const unchanged[] = {
        "plain ASCII text 0123456789 ~!@#",
        "ñ Ñ ÿ ø",          // Latin-1 letters outside the converted set
        "€ ĩ ∑ 😀",         // longer sequences
        "\xC6\xA9 \xC4\xBC",  // characters above U+00FF that end like converted ones
        "\xA4\xF1",         // Windows-1252 bytes outside the converted set
        "end \xC3",         // a lead byte at the very end
        "",
    };
    for (const char* text : unchanged) EXPECT_EQ(AnsiToOem850(text), text) << text;
}

TEST(AnsiToOem850, TakesBytesOutsideUtf8SequencesAsWindows1252) {
    // Texts of 16-bit version blocks: "© Müller" in Windows-1252.
    EXPECT_EQ(AnsiToOem850("\xA9 M\xFCller"), "\xB8 M\x81ller");
    EXPECT_EQ(AnsiToOem850("\xC3\xBC \xFC"), "\x81 \x81");
    // A lead byte whose sequence is cut short stands for itself.
    EXPECT_EQ(AnsiToOem850("\xC3 x"), "\xC3 x");
    EXPECT_EQ(AnsiToOem850("\xE9t\xE9"), "\x82t\x82");
}

}  // namespace
