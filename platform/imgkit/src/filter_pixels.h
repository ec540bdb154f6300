#pragma once
// What the processing calls share: the checks of a bitmap, its rows seen
// from the top left, colour changes on pixels or palette, the write-back of
// spatial results inside the region, rounding and row bands on threads.
#include "imgkit/filters.h"
#include "imgkit/region.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <thread>
#include <vector>

namespace imgkit {

inline uint8_t roundToByte(double v)
{
    return uint8_t(std::clamp(std::floor(v + 0.5), 0.0, 255.0));
}

inline int luminance(int red, int green, int blue)
{
    return (299 * red + 587 * green + 114 * blue + 500) / 1000;
}

// The colour at `hue` sixths of the hexagon (0 red, 2 green, 4 blue) with
// the given largest and smallest channel: the middle channel lies between
// them as the hue lies within its sixth. Each channel rounded.
inline void hexagonColour(double hue, double largest, double smallest, int& r, int& g, int& b)
{
    const int sector = std::clamp(int(hue), 0, 5);
    const double along = hue - sector;
    const int high = roundToByte(largest), low = roundToByte(smallest);
    const int middle = roundToByte(smallest + (largest - smallest) * (sector % 2 == 0 ? along : 1.0 - along));
    // Channels as largest, middle, smallest for each sector, red first.
    const int channels[6][3] = {{high, middle, low}, {middle, high, low}, {low, high, middle},
                                {low, middle, high}, {middle, low, high}, {high, low, middle}};
    r = channels[sector][0], g = channels[sector][1], b = channels[sector][2];
}

// A colour in the engine's HSI model 1 (kpx/colour.h): hue 0 to 767 on the
// hexagon, saturation and intensity 0 to 255.
struct EngineHsi {
    int hue;
    int saturation;
    int intensity;
};

inline EngineHsi toEngineHsi(int r, int g, int b)
{
    const int largest = std::max({r, g, b}), range = largest - std::min({r, g, b});
    if (range == 0)
        return {0, 0, largest};
    const double steps = largest == r ? 128.0 * (g - b) / range
                         : largest == g ? 256.0 + 128.0 * (b - r) / range
                                        : 512.0 + 128.0 * (r - g) / range;
    const int hue = ((int(std::floor(steps + 0.5)) % 768) + 768) % 768;
    return {hue, int(std::floor(255.0 * range / largest + 0.5)), largest};
}

// Hue taken modulo 768, saturation and intensity limited to 0 to 255.
inline void fromEngineHsi(EngineHsi hsi, int& r, int& g, int& b)
{
    const double largest = std::clamp(hsi.intensity, 0, 255);
    const double smallest = largest - std::clamp(hsi.saturation, 0, 255) / 255.0 * largest;
    hexagonColour((((hsi.hue % 768) + 768) % 768) / 128.0, largest, smallest, r, g, b);
}

// KIT_SUCCESS for an allocated 8- or 24-bit bitmap, else KIT_ERR_BAD_PARAMETER.
inline int checkFilterBitmap(const KITBITMAP* bitmap)
{
    if (bitmap == nullptr || !(bitmap->flags & KIT_ALLOCATED) || bitmap->data == nullptr || bitmap->width <= 0 ||
        bitmap->height <= 0 || (bitmap->bitsPerPixel != 8 && bitmap->bitsPerPixel != 24))
        return KIT_ERR_BAD_PARAMETER;
    return KIT_SUCCESS;
}

inline bool isPaletteBitmap(const KITBITMAP* bitmap)
{
    return bitmap->bitsPerPixel == 8 && bitmap->order != KIT_ORDER_GRAY;
}

// A checked bitmap's values row by row from the top: `channels` bytes a
// pixel (1 or 3), interleaved.
struct Pixels {
    explicit Pixels(const KITBITMAP* b)
        : bitmap(b), width(b->width), height(b->height), channels(b->bitsPerPixel / 8)
    {
    }
    const KITBITMAP* bitmap;
    int width;
    int height;
    int channels;

    size_t rowValues() const { return size_t(width) * size_t(channels); }
    int storedRow(int y) const { return bitmap->viewPerspective == KIT_BOTTOM_LEFT ? height - 1 - y : y; }
    uint8_t* row(int y) const { return bitmap->data + size_t(storedRow(y)) * size_t(bitmap->bytesPerLine); }
    bool inside(int x, int y) const { return kitRegionContains(bitmap, x, storedRow(y)); }
    // Byte offsets of red, green and blue in a 24-bit pixel.
    int redOffset() const { return bitmap->order == KIT_ORDER_RGB ? 0 : 2; }
    int blueOffset() const { return 2 - redOffset(); }
    // The colour of pixel x of a row: its bytes, palette entry or grey value.
    void colour(const uint8_t* row, int x, int& r, int& g, int& b) const
    {
        if (channels == 3) {
            const uint8_t* p = row + 3 * size_t(x);
            r = p[redOffset()], g = p[1], b = p[blueOffset()];
        } else if (bitmap->order != KIT_ORDER_GRAY) {
            const RGBQUAD& c = bitmap->palette[row[x]];
            r = c.rgbRed, g = c.rgbGreen, b = c.rgbBlue;
        } else {
            r = g = b = row[x];
        }
    }
};

// How many bands of [0, rows) forRowBands runs on threads of their own.
inline int bandCount(int rows)
{
    constexpr int kLeastBand = 128;
    return std::clamp(rows / kLeastBand, 1, std::clamp(int(std::thread::hardware_concurrency()), 1, 8));
}

inline int bandStart(int rows, int band, int bands)
{
    return int(int64_t(rows) * band / bands);
}

// Runs body(band, from, to) over the bands of [0, rows), each on a thread.
template <class Body>
void forRowBands(int rows, Body body)
{
    const int bands = bandCount(rows);
    std::vector<std::thread> workers;
    for (int b = 1; b < bands; ++b)
        workers.emplace_back(body, b, bandStart(rows, b, bands), bandStart(rows, b + 1, bands));
    body(0, 0, bandStart(rows, 1, bands));
    for (std::thread& worker : workers)
        worker.join();
}

// Changes every colour of a checked bitmap through change(red, green, blue)
// (ints, changed in place): 24-bit pixels inside the region, grey values,
// or the palette of a palette bitmap (refused with a region).
template <class Change>
int changeColours(KITBITMAP* bitmap, Change change)
{
    if (isPaletteBitmap(bitmap)) {
        if (bitmap->region != nullptr)
            return KIT_ERR_BAD_PARAMETER;
        for (int i = 0; i < bitmap->colors; ++i) {
            RGBQUAD& c = bitmap->palette[i];
            int r = c.rgbRed, g = c.rgbGreen, b = c.rgbBlue;
            change(r, g, b);
            c = RGBQUAD{uint8_t(b), uint8_t(g), uint8_t(r), c.rgbReserved};
        }
        return KIT_SUCCESS;
    }
    Pixels pixels(bitmap);
    if (pixels.channels == 1) {
        uint8_t map[256];
        for (int v = 0; v < 256; ++v) {
            int r = v, g = v, b = v;
            change(r, g, b);
            map[v] = uint8_t(r);
        }
        for (int y = 0; y < pixels.height; ++y) {
            uint8_t* row = pixels.row(y);
            for (int x = 0; x < pixels.width; ++x)
                if (pixels.inside(x, y))
                    row[x] = map[row[x]];
        }
        return KIT_SUCCESS;
    }
    const int red = pixels.redOffset(), blue = pixels.blueOffset();
    forRowBands(pixels.height, [&](int, int from, int to) {
        for (int y = from; y < to; ++y) {
            uint8_t* p = pixels.row(y);
            for (int x = 0; x < pixels.width; ++x, p += 3) {
                if (!pixels.inside(x, y))
                    continue;
                int r = p[red], g = p[1], b = p[blue];
                change(r, g, b);
                p[red] = uint8_t(r), p[1] = uint8_t(g), p[blue] = uint8_t(b);
            }
        }
    });
    return KIT_SUCCESS;
}

// Changes each channel through its own table (red, green, blue; grey
// values through the first).
int mapChannels(KITBITMAP* bitmap, const uint8_t (&maps)[3][256]);
// The same table for every channel, made by value(v) for v = 0 … 255.
template <class Value>
int mapValues(KITBITMAP* bitmap, Value value)
{
    uint8_t maps[3][256];
    for (int v = 0; v < 256; ++v)
        maps[0][v] = maps[1][v] = maps[2][v] = roundToByte(value(v));
    return mapChannels(bitmap, maps);
}

// Rows [from, to) of a bitmap filtered in place. Reads give the original
// values: rows beyond the band (up to `reach` away) are copied when the band
// is made, before any band writes; each computed row is held back until no
// later row of the band reads it (`reach` rows on).
class Band {
public:
    Band(KITBITMAP* bitmap, int from, int to, int reach);
    const Pixels pixels;
    const int from;
    const int to;

    // Row y, clamped into the image.
    const uint8_t* input(int y) const;
    // Where row y's values go; rows are produced from `from` upwards.
    uint8_t* output(int y);
    // Writes back the rows still held.
    void finish();

private:
    void writeBack(int y);
    uint8_t* slot(int y) { return held_.data() + size_t(y % (reach_ + 1)) * pixels.rowValues(); }

    int reach_;
    int aboveFrom_;
    std::vector<uint8_t> above_;  // rows [aboveFrom_, from)
    std::vector<uint8_t> below_;  // rows [to, to + reach), within the image
    std::vector<uint8_t> held_;   // reach + 1 computed rows
};

// Runs compute(band) on the bands of a checked bitmap in parallel, each
// band computing its rows in order (reading up to `reach` rows away).
template <class Compute>
int filterInBands(KITBITMAP* bitmap, int reach, Compute compute)
{
    const int bands = bandCount(bitmap->height);
    std::vector<Band> parts;
    try {
        for (int b = 0; b < bands; ++b)
            parts.emplace_back(bitmap, bandStart(bitmap->height, b, bands), bandStart(bitmap->height, b + 1, bands),
                               reach);
    } catch (const std::bad_alloc&) {
        return KIT_ERR_NOMEM;
    }
    forRowBands(bitmap->height, [&](int b, int, int) {
        compute(parts[size_t(b)]);
        parts[size_t(b)].finish();
    });
    return KIT_SUCCESS;
}

// First and last offset of a window of size n about its pixel.
inline int windowBefore(int n) { return n / 2; }
inline int windowAfter(int n) { return n - 1 - n / 2; }
inline bool validWindow(int n) { return n >= 1 && n <= KIT_MAX_WINDOW; }

// The sum of the n × n window of every value of the band's rows, one row
// at a time from the top: row(y, sums) gets rowValues() sums.
template <class Row>
void windowSums(const Band& band, int n, Row row)
{
    const size_t count = band.pixels.rowValues();
    const int c = band.pixels.channels, before = windowBefore(n), after = windowAfter(n);
    std::vector<uint32_t> columns(count, 0);
    for (int dy = -before; dy <= after; ++dy) {
        const uint8_t* r = band.input(band.from + dy);
        for (size_t i = 0; i < count; ++i)
            columns[i] += r[i];
    }
    // Column sums with the edge pixels repeated, their running totals, and
    // the window sums as differences of the totals.
    const size_t left = size_t(before) * size_t(c), right = size_t(after) * size_t(c);
    std::vector<uint32_t> padded(left + count + right);
    std::vector<uint32_t> totals(padded.size() + size_t(c), 0);  // running per channel
    std::vector<uint32_t> sums(count);
    const size_t span = size_t(n) * size_t(c);
    for (int y = band.from; y < band.to; ++y) {
        for (size_t j = 0; j < left; ++j)
            padded[j] = columns[j % size_t(c)];
        std::copy(columns.begin(), columns.end(), padded.begin() + ptrdiff_t(left));
        for (size_t j = 0; j < right; ++j)
            padded[left + count + j] = columns[count - size_t(c) + j % size_t(c)];
        for (size_t j = 0; j < padded.size(); ++j)
            totals[j + size_t(c)] = totals[j] + padded[j];
        for (size_t i = 0; i < count; ++i)
            sums[i] = totals[i + span] - totals[i];
        row(y, sums.data());
        if (y + 1 < band.to) {
            const uint8_t* leaving = band.input(y - before);
            const uint8_t* coming = band.input(y + 1 + after);
            for (size_t i = 0; i < count; ++i)
                columns[i] += uint32_t(coming[i]) - uint32_t(leaving[i]);
        }
    }
}

}  // namespace imgkit
