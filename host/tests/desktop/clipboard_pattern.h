#pragma once
// The picture the clipboard tests pass between programs: each pixel's
// colour (0xRRGGBB) from its place.
inline unsigned clipboardPatternColour(int x, int y) {
    return static_cast<unsigned>((x * 6) << 16 | (y * 8) << 8 | ((x + y) % 2 ? 255 : 40));
}
