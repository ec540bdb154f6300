#pragma once
// Helpers of the threshold library's tests.
#include <imgproc/thresholds.h>
#include <kpx/kpx.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace imgproctest {

// Destroys a threshold object at the end of a scope.
struct ScopedThreshold {
    HTHRESHOLD h;
    explicit ScopedThreshold(HTHRESHOLD t = nullptr) : h(t) {}
    ~ScopedThreshold() { cthrDestroy(&h); }
    ScopedThreshold(const ScopedThreshold&) = delete;
    ScopedThreshold& operator=(const ScopedThreshold&) = delete;
    operator HTHRESHOLD() const { return h; }
};

// Frees an image buffer at the end of a scope.
struct ScopedImage {
    WORD number;
    explicit ScopedImage(WORD n) : number(n) {}
    ~ScopedImage() { imgFree(number); }
    ScopedImage(const ScopedImage&) = delete;
    ScopedImage& operator=(const ScopedImage&) = delete;
    operator WORD() const { return number; }
};

// A grey image of 1 or 2 bytes a pixel holding the given values row by row.
inline WORD greyImage(int width, int height, int bytes, const std::vector<uint32_t>& values)
{
    WORD b = imgAlloc(width, height, bytes);
    std::vector<uint8_t> row(size_t(width) * size_t(bytes));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t v = values[size_t(y) * size_t(width) + size_t(x)];
            row[size_t(x) * size_t(bytes)] = uint8_t(v);
            if (bytes == 2)
                row[size_t(x) * 2 + 1] = uint8_t(v >> 8);
        }
        bmpWriteRow(b, 0, y, width, row.data(), 0);
    }
    return b;
}

// A colour threshold object of the attribute (3 RGB, 5 HSI) whose phases
// are boxes of low and high bounds of channel 0, 1 and 2 (hue in degrees).
inline HTHRESHOLD colourObject(UINT attribute, const std::vector<std::array<double, 6>>& phases)
{
    HTHRESHOLD h = cthrCreate(UINT(phases.size()), 3);
    cthrSetAttrib(h, attribute, nullptr);
    for (UINT p = 0; p < phases.size(); ++p) {
        const auto& r = phases[p];
        double low[3] = {r[0], r[2], r[4]}, high[3] = {r[1], r[3], r[5]};
        cthrSetPhase(h, p, low, high, 3, -1, nullptr);
    }
    return h;
}

// The shown control of that id anywhere in a window (the pages of a sheet
// hold their own controls), or null.
inline HWND shownControl(HWND window, int id)
{
    struct Search {
        int id;
        HWND found;
    } search{id, nullptr};
    EnumChildWindows(
        window,
        [](HWND child, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            if (GetDlgCtrlID(child) == s->id && IsWindowVisible(child)) {
                s->found = child;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

inline std::vector<uint32_t> greyValues(WORD b, int width, int height, int bytes)
{
    std::vector<uint32_t> values;
    std::vector<uint8_t> row(size_t(width) * size_t(bytes));
    for (int y = 0; y < height; ++y) {
        bmpReadRow(b, 0, y, width, row.data(), 0);
        for (int x = 0; x < width; ++x)
            values.push_back(bytes == 2 ? uint32_t(row[size_t(x) * 2] | row[size_t(x) * 2 + 1] << 8)
                                        : uint32_t(row[size_t(x)]));
    }
    return values;
}

}  // namespace imgproctest
