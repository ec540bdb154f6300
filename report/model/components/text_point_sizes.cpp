#include "text_layout.h"

namespace {

// Heights of 4 to 72 pt in tenths of a millimetre. They follow
// pt * 254 / 72 except at 5, 20, 26, 37, 41, 56 and 69 pt, where pages
// made before keep the heights they were laid out with.
constexpr int kFirstPointSize = 4;
constexpr int kHeights[] = {
    14,  17,  21,  25,  28,  32,  35,  39,  42,  46,  49,  53,  56,  60,  64,  67,  70,
    74,  78,  81,  85,  88,  91,  95,  99,  102, 106, 109, 113, 116, 120, 123, 127, 130,
    134, 138, 141, 144, 148, 152, 155, 159, 162, 166, 169, 173, 176, 180, 183, 187, 191,
    194, 197, 201, 205, 208, 212, 215, 219, 222, 226, 229, 233, 236, 240, 244, 247, 250, 254,
};
constexpr int kLastPointSize = kFirstPointSize + int(sizeof kHeights / sizeof kHeights[0]) - 1;
static_assert(kLastPointSize == 72);

}  // namespace

BOOL repFontHeightForPointSize(int pointSize, int& height) {
    if (pointSize < kFirstPointSize || pointSize > kLastPointSize) return FALSE;
    height = -kHeights[pointSize - kFirstPointSize];
    return TRUE;
}
