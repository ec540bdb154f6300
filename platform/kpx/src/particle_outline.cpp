// Border tracing of particles: the neighbours of the current pixel are
// searched clockwise from the last pixel outside the particle that was
// looked at, until the trace leaves its start the way it first did.
#include "particle_outline.h"

#include "little_endian.h"

namespace kpx {

namespace particle_outline_local {

constexpr int kChainX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kChainY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// The direction from `from` to an eight-neighbour `to`.
int directionTo(POINT from, POINT to)
{
    for (int d = 0; d < 8; ++d)
        if (from.x + kChainX[d] == to.x && from.y + kChainY[d] == to.y)
            return d;
    return 0;
}

void appendWord(std::vector<uint8_t>* block, uint32_t v)
{
    size_t at = block->size();
    block->resize(at + 4);
    writeLittle(block->data() + at, 4, v);
}

}  // namespace particle_outline_local

void appendChain(const std::function<bool(int x, int y)>& inside, POINT start, int outsideDirection,
                 std::vector<uint8_t>* block)
{
    namespace local = particle_outline_local;
    std::vector<uint8_t> codes;
    POINT p = start;
    POINT back{start.x + local::kChainX[outsideDirection], start.y + local::kChainY[outsideDirection]};
    int first = -1;
    // Each border pixel is passed at most four times (once per side).
    for (;;) {
        int from = local::directionTo(p, back);
        int move = -1;
        for (int k = 1; k <= 8; ++k) {
            int d = (from + k) % 8;
            int nx = p.x + local::kChainX[d], ny = p.y + local::kChainY[d];
            if (inside(nx, ny)) {
                move = d;
                break;
            }
            back = {nx, ny};
        }
        if (move < 0)
            break;  // a single pixel
        if (p.x == start.x && p.y == start.y && move == first)
            break;
        if (first < 0)
            first = move;
        codes.push_back(uint8_t(move));
        p = {p.x + local::kChainX[move], p.y + local::kChainY[move]};
    }
    local::appendWord(block, uint32_t(codes.size()));
    local::appendWord(block, uint32_t(start.x));
    local::appendWord(block, uint32_t(start.y));
    block->insert(block->end(), codes.begin(), codes.end());
}

std::vector<POINT> outlinePixels(const uint8_t* block, size_t size)
{
    namespace local = particle_outline_local;
    std::vector<POINT> pixels;
    if (block == nullptr || size < 4)
        return pixels;
    uint64_t count = uint64_t(readLittle(block, 4)) + 1;
    size_t at = 4;
    for (uint64_t c = 0; c < count && size - at >= 12; ++c) {
        uint32_t codes = readLittle(block + at, 4);
        if (codes > size - at - 12)
            break;
        POINT p{LONG(int32_t(readLittle(block + at + 4, 4))), LONG(int32_t(readLittle(block + at + 8, 4)))};
        pixels.push_back(p);
        for (uint32_t i = 0; i < codes; ++i) {
            int d = block[at + 12 + i] & 7;
            p = POINT{p.x + local::kChainX[d], p.y + local::kChainY[d]};
            pixels.push_back(p);
        }
        at += 12 + codes;
    }
    return pixels;
}

}  // namespace kpx
