// Turning pictures by quarter turns and mirroring them.
//
// Both work on the stored rows: a picture stored bottom row first shows
// its stored rows mirrored top to bottom, so a clockwise turn on the
// screen is a counter-clockwise one of the stored rows (and the other way
// round); half turns and mirrors are the same either way. The new block
// keeps the header's row order.
#include "picture_blocks.h"
#include "picture_layout.h"

#include <report_errors.h>
#include <win/row_bands.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr LONG kTurnUnreadable = 5020181, kTurnNoMemory = 5020182;
constexpr LONG kMirrorUnreadable = 5020201, kMirrorNoMemory = 5020202;
constexpr int kErrorTurn = 2514, kErrorMirror = 2515;

// Where pixel (x, y) of the result comes from, in stored rows (row 0
// first) of a source w wide and h high.
enum class Move { TurnRight, TurnLeft, HalfTurn, MirrorColumns, MirrorRows };

struct Point {
    int x, y;
};

Point sourceOf(Move move, int x, int y, int w, int h)
{
    switch (move) {
    case Move::TurnRight: return {y, h - 1 - x};      // result row y = source column y, read upwards
    case Move::TurnLeft: return {w - 1 - y, x};       // result row y = source column w - 1 - y, read downwards
    case Move::HalfTurn: return {w - 1 - x, h - 1 - y};
    case Move::MirrorColumns: return {w - 1 - x, y};
    case Move::MirrorRows: return {x, h - 1 - y};
    }
    return {x, y};
}

// Pixels of whole bytes, moved in square tiles so that reading columns
// stays within the cache; rows of the result are shared out to threads.
template <int Bytes>
void moveWholePixels(Move move, const PictureLayout& from, const PictureLayout& to)
{
    struct Pixel {
        BYTE b[Bytes];
    };
    constexpr int kTile = 64;
    const int w = from.width, h = from.height;
    const long long costPerRow = to.width;
    winbands::forEachRowBand(to.height, costPerRow, [&](int begin, int end) {
        for (int tileY = begin; tileY < end; tileY += kTile) {
            const int tileEnd = std::min(end, tileY + kTile);
            for (int tileX = 0; tileX < to.width; tileX += kTile) {
                const int tileRight = std::min(to.width, tileX + kTile);
                for (int y = tileY; y < tileEnd; ++y) {
                    auto* out = reinterpret_cast<Pixel*>(to.storedRow(y));
                    const Point first = sourceOf(move, tileX, y, w, h);
                    const Point second = sourceOf(move, tileX + 1, y, w, h);
                    // Along a result row the source moves by a fixed step.
                    const ptrdiff_t step = ptrdiff_t(second.y - first.y) * ptrdiff_t(from.rowBytes) +
                                           ptrdiff_t(second.x - first.x) * Bytes;
                    const BYTE* in = from.storedRow(first.y) + ptrdiff_t(first.x) * Bytes;
                    for (int x = tileX; x < tileRight; ++x, in += step)
                        std::memcpy(&out[x], in, Bytes);
                }
            }
        }
        return true;
    });
}

// Packed pixels of 1 or 4 bits, one index at a time.
void movePackedPixels(Move move, const PictureLayout& from, const PictureLayout& to)
{
    const int bits = from.bits, perByte = 8 / bits, mask = (1 << bits) - 1;
    auto indexAt = [&](int x, int y) {
        const BYTE b = from.storedRow(y)[x / perByte];
        return (b >> (8 - bits * (x % perByte + 1))) & mask;
    };
    for (int y = 0; y < to.height; ++y) {
        BYTE* out = to.storedRow(y);
        for (int x = 0; x < to.width; ++x) {
            const Point p = sourceOf(move, x, y, from.width, from.height);
            out[x / perByte] = BYTE(out[x / perByte] | indexAt(p.x, p.y) << (8 - bits * (x % perByte + 1)));
        }
    }
}

// Header, colour table and rows of the moved picture in a new block (null
// when memory runs out).
HGLOBAL movePicture(Move move, const PictureLayout& from)
{
    const bool turnsAxes = move == Move::TurnRight || move == Move::TurnLeft;
    PictureLayout to = from;
    to.width = turnsAxes ? from.height : from.width;
    to.height = turnsAxes ? from.width : from.height;
    to.rowBytes = (size_t(to.width) * size_t(from.bits) + 31) / 32 * 4;
    const size_t headBytes = sizeof(BITMAPINFOHEADER) + from.tableBytes;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, headBytes + to.rowBytes * size_t(to.height));
    if (block == nullptr)
        return nullptr;
    auto* data = static_cast<BYTE*>(GlobalLock(block));
    std::memcpy(data, from.header, headBytes);
    to.header = reinterpret_cast<BITMAPINFOHEADER*>(data);
    to.header->biWidth = to.width;
    to.header->biHeight = from.bottomUp ? to.height : -to.height;
    to.header->biSizeImage = DWORD(to.rowBytes * size_t(to.height));
    if (turnsAxes)
        std::swap(to.header->biXPelsPerMeter, to.header->biYPelsPerMeter);
    to.pixels = data + headBytes;
    switch (from.bits) {
    case 8: moveWholePixels<1>(move, from, to); break;
    case 16: moveWholePixels<2>(move, from, to); break;
    case 24: moveWholePixels<3>(move, from, to); break;
    case 32: moveWholePixels<4>(move, from, to); break;
    default: movePackedPixels(move, from, to); break;
    }
    GlobalUnlock(block);
    return block;
}

// The turn of the stored rows that shows as a clockwise (right) or
// counter-clockwise turn on the screen.
Move storedTurn(bool clockwiseOnScreen, const PictureLayout& layout)
{
    return clockwiseOnScreen == layout.bottomUp ? Move::TurnLeft : Move::TurnRight;
}

}  // namespace

HGLOBAL repRotateDIB(HGLOBAL block, int angle)
{
    if (block == nullptr)
        return nullptr;
    if (angle < 0)
        angle += 3600;
    if (angle != 900 && angle != 1800 && angle != 2700)
        return nullptr;
    LockedPicture source(block);
    if (!source.valid())
        repThrowError(kErrorTurn, kTurnUnreadable);
    const PictureLayout& from = source.layout();
    const Move move = angle == 1800 ? Move::HalfTurn : storedTurn(angle == 900, from);
    HGLOBAL turned = movePicture(move, from);
    if (turned == nullptr)
        repThrowError(kErrorTurn, kTurnNoMemory);
    return turned;
}

HGLOBAL repMirrorDIB(HGLOBAL block, BOOL horizontal)
{
    LockedPicture source(block);
    if (!source.valid())
        repThrowError(kErrorMirror, kMirrorUnreadable);
    HGLOBAL mirrored = movePicture(horizontal ? Move::MirrorColumns : Move::MirrorRows, source.layout());
    if (mirrored == nullptr)
        repThrowError(kErrorMirror, kMirrorNoMemory);
    return mirrored;
}
