#pragma once
// Images and stacks held as row-pointer tables for the tests.
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace zylmathtest {

// width × height pixels of `bytes` bytes each, every value `fill`.
struct RowImage {
    int width, height, bytes;
    std::vector<uint8_t> data;
    std::vector<void*> rows;

    RowImage(int w, int h, int b, uint8_t fill = 0)
        : width(w), height(h), bytes(b), data(size_t(w) * size_t(h) * size_t(b), fill)
    {
        for (int y = 0; y < h; ++y)
            rows.push_back(data.data() + size_t(y) * size_t(w) * size_t(b));
    }
    RowImage(const RowImage&) = delete;
    RowImage& operator=(const RowImage&) = delete;

    void** table() { return rows.data(); }
    uint8_t& byte(int x, int y, int b = 0) { return data[(size_t(y) * size_t(width) + size_t(x)) * size_t(bytes) + size_t(b)]; }
    uint16_t word(int x, int y) const
    {
        uint16_t v;
        std::memcpy(&v, &data[(size_t(y) * size_t(width) + size_t(x)) * 2], 2);
        return v;
    }
    void setWord(int x, int y, uint16_t v) { std::memcpy(&data[(size_t(y) * size_t(width) + size_t(x)) * 2], &v, 2); }
};

// Frames of equal size and the table of their row tables.
struct RowStack {
    std::vector<RowImage*> frames;
    std::vector<void**> tables;

    RowStack(int w, int h, int count, int bytes, uint8_t fill = 0)
    {
        for (int f = 0; f < count; ++f) {
            frames.push_back(new RowImage(w, h, bytes, fill));
            tables.push_back(frames.back()->table());
        }
    }
    ~RowStack()
    {
        for (RowImage* frame : frames)
            delete frame;
    }
    RowStack(const RowStack&) = delete;
    RowStack& operator=(const RowStack&) = delete;

    void*** table() { return tables.data(); }
    RowImage& operator[](int f) { return *frames[size_t(f)]; }

    // Every pixel from `values`, frame by frame and row by row, a byte or a
    // word as the frames hold them.
    void fill(const std::vector<double>& values)
    {
        size_t i = 0;
        for (RowImage* frame : frames)
            for (int y = 0; y < frame->height; ++y)
                for (int x = 0; x < frame->width; ++x, ++i)
                    if (frame->bytes == 1)
                        frame->byte(x, y) = uint8_t(values[i]);
                    else
                        frame->setWord(x, y, uint16_t(values[i]));
    }
};

// `count` pixel values spread over the range of `bytes`-byte pixels, the
// same for the same seed.
inline std::vector<double> randomPixels(size_t count, int bytes, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> value(0, bytes == 1 ? 255 : 65535);
    std::vector<double> values(count);
    for (double& v : values)
        v = value(random);
    return values;
}

}  // namespace zylmathtest
