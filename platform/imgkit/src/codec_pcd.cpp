// Photo CD image packs: the three uncompressed resolutions (Base/16 192 ×
// 128, Base/4 384 × 256, Base 768 × 512), stored as Photo YCC with two
// luma rows and one row of each chroma channel per row pair. The larger
// resolutions are Huffman coded and not offered.
#include "codecs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace imgkit {

namespace {

constexpr size_t kSector = 2048;
constexpr size_t kSignatureAt = 0x800;
constexpr size_t kAttributesAt = 0xE02;
struct PcdLevel {
    int width, height;
    size_t sector;
};
constexpr PcdLevel kLevels[3] = {{192, 128, 4}, {384, 256, 23}, {768, 512, 96}};

int gPcdResolution = 3;  // the one the next load takes (0 to 5)

bool recognisePcd(const uint8_t* d, size_t n)
{
    return n >= kSignatureAt + 7 && std::memcmp(d + kSignatureAt, "PCD_IPI", 7) == 0;
}

size_t levelBytes(const PcdLevel& level)
{
    return size_t(level.width) * size_t(level.height) * 3 / 2;
}

bool offered(size_t fileSize, int resolution)
{
    return resolution >= 0 && resolution < 3 &&
           kLevels[resolution].sector * kSector + levelBytes(kLevels[resolution]) <= fileSize;
}

// The level a load takes: the chosen one when offered, else the largest
// offered one.
int levelFor(size_t fileSize)
{
    if (offered(fileSize, gPcdResolution))
        return gPcdResolution;
    for (int level = 2; level >= 0; --level)
        if (offered(fileSize, level))
            return level;
    fail(KIT_ERR_BAD_DATA);
}

uint8_t clampByte(double v)
{
    return uint8_t(std::clamp(int(std::lround(v)), 0, 255));
}

// Photo YCC to RGB: luma scaled by 1.3584, chroma centred on 156 and 137.
void yccToRgb(int y, int c1, int c2, uint8_t* out)
{
    double luma = 1.3584 * y, blue = 2.2179 * (c1 - 156), red = 1.8215 * (c2 - 137);
    out[0] = clampByte(luma + red);
    out[1] = clampByte(luma - 0.194 * blue - 0.509 * red);
    out[2] = clampByte(luma + blue);
}

// Quarter turns the pack asks for (attribute bits 0-1: 0 none, 1 a quarter
// turn counter-clockwise, 2 half, 3 clockwise).
Raster rotate(const Raster& in, int turns)
{
    if (turns == 0)
        return in;
    Raster out;
    bool quarter = turns & 1;
    out.allocate(quarter ? in.height : in.width, quarter ? in.width : in.height, true);
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            int tx = x, ty = y;
            if (turns == 1) tx = y, ty = in.width - 1 - x;
            if (turns == 2) tx = in.width - 1 - x, ty = in.height - 1 - y;
            if (turns == 3) tx = in.height - 1 - y, ty = x;
            std::memcpy(out.row(ty) + 3 * tx, in.row(y) + 3 * x, 3);
        }
    return out;
}

void readPcd(const Bytes& data, int pageNumber, KITFILEINFO& info, Raster* page)
{
    if (pageNumber != 1)
        fail(KIT_ERR_NO_PAGE);
    int level = levelFor(data.size());
    int turns = data.size() > kAttributesAt ? data[kAttributesAt] & 3 : 0;
    const PcdLevel& l = kLevels[level];
    bool quarter = turns & 1;
    describe(info, KIT_FMT_PCD, quarter ? l.height : l.width, quarter ? l.width : l.height, 24, "Photo YCC");
    if (page == nullptr)
        return;
    Reader in(data);
    in.seek(l.sector * kSector);
    Raster upright;
    upright.allocate(l.width, l.height, true);
    for (int y = 0; y < l.height; y += 2) {
        const uint8_t* luma = in.take(size_t(l.width) * 2);
        const uint8_t* c1 = in.take(size_t(l.width) / 2);
        const uint8_t* c2 = in.take(size_t(l.width) / 2);
        for (int row = 0; row < 2; ++row)
            for (int x = 0; x < l.width; ++x)
                yccToRgb(luma[row * l.width + x], c1[x / 2], c2[x / 2], upright.row(y + row) + 3 * x);
    }
    *page = rotate(upright, turns);
}

}  // namespace

const Codec kPcdCodec = {"PCD", &recognisePcd, &readPcd, nullptr, 0, nullptr};

}  // namespace imgkit

extern "C" int kitGetPCDResolution(LPCSTR path, BOOL offeredOut[6])
{
    if (path == nullptr || offeredOut == nullptr)
        return KIT_ERR_BAD_PARAMETER;
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return KIT_ERR_OPEN;
    uint8_t head[imgkit::kSignatureAt + 7] = {};
    size_t got = std::fread(head, 1, sizeof head, file);
    std::fseek(file, 0, SEEK_END);
    long size = std::ftell(file);
    std::fclose(file);
    if (!imgkit::recognisePcd(head, got) || size < 0)
        return KIT_ERR_BAD_DATA;
    for (int i = 0; i < 6; ++i)
        offeredOut[i] = imgkit::offered(size_t(size), i) ? TRUE : FALSE;
    return KIT_SUCCESS;
}

extern "C" int kitSetPCDResolution(int resolution)
{
    if (resolution < 0 || resolution > 5)
        return KIT_ERR_BAD_PARAMETER;
    imgkit::gPcdResolution = resolution;
    return KIT_SUCCESS;
}
