// The module's block buffers and their getters, and the line and number
// readers of the text formats.
#include "blocks.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "info.h"

// One zero-filled set for the whole module, created at the first call and shared by every caller.
SpcBlockBuffers& vurBlocks() {
    static SpcBlockBuffers buffers{};
    return buffers;
}

namespace spectra_blocks {

BYTE* get(const tagSPCSLOT& slot, UINT kind, BYTE* buffer) { return vurGetKnownBlock(slot, kind, buffer) ? buffer : nullptr; }

}  // namespace spectra_blocks

// The pointer leads into the shared buffer, so a second call for the same kind overwrites the
// first slot's block. Blocks of different kinds can be held together.
BYTE* vurGetEftemInfo(const tagSPCSLOT& s) { return spectra_blocks::get(s, SPCINFO_EFTEM, vurBlocks().eftem); }
BYTE* vurGetMicroInfo(const tagSPCSLOT& s) { return spectra_blocks::get(s, SPCINFO_MICRO, vurBlocks().micro); }
BYTE* vurGetStageInfo(const tagSPCSLOT& s) { return spectra_blocks::get(s, SPCINFO_STAGE, vurBlocks().stage); }
BYTE* vurGetMasInfo(const tagSPCSLOT& s) { return spectra_blocks::get(s, SPCINFO_MAS, vurBlocks().mas); }
BYTE* vurGetMasOptInfo(const tagSPCSLOT& s) { return spectra_blocks::get(s, SPCINFO_MASOPT, vurBlocks().masOpt); }

// Copying bytes lets a field lie at an unaligned offset; the caller must keep offset + 8 within
// the block.
double vurBlockDouble(const BYTE* block, size_t offset) {
    double v;
    std::memcpy(&v, block + offset, 8);
    return v;
}

void vurSetBlockDouble(BYTE* block, size_t offset, double value) { std::memcpy(block + offset, &value, 8); }

const char* vurBlockText(const BYTE* block, size_t offset) { return reinterpret_cast<const char*>(block + offset); }

// The last line is delivered together with a null return, so use the line before testing the
// result: "ab\r\ncd" gives "ab" and a position, then "cd" and null. A lone LF does not end a line.
const char* vurNextLine(const char* at, char* line, size_t size) {
    if (size) line[0] = 0;
    if (!at || !*at) return nullptr;
    const char* end = std::strchr(at, '\r');
    const char* stop = end ? end : at + std::strlen(at);
    size_t n = static_cast<size_t>(stop - at);
    if (size) {
        if (n > size - 1) n = size - 1;
        std::memcpy(line, at, n);
        line[n] = 0;
    }
    if (!end) return nullptr;
    // Reading end[1] is allowed even at the end of the text, where it is the terminating NUL.
    return end[1] == '\n' ? end + 2 : end + 1;
}

// Calls can be chained, since a null position is passed on as null. On failure the output keeps
// its old value.
const char* vurReadNumber(const char* at, const char* format, void* out) {
    if (!at) return nullptr;
    for (int i = 0; i < 100 && *at && std::isspace(static_cast<unsigned char>(*at)); ++i) ++at;
    if (!*at) return nullptr;
    char* end = nullptr;
    errno = 0;
    if (std::strcmp(format, "%d") == 0 || std::strcmp(format, "%ld") == 0) {
        const long v = std::strtol(at, &end, 10);
        if (end == at || v < INT_MIN || v > INT_MAX) return nullptr;
        const int value = static_cast<int>(v);
        std::memcpy(out, &value, sizeof value);
    } else {
        // Any format other than the two integer ones needs room for a double in the output, even
        // "%f". The words "inf" and "nan" parse here but are refused as not finite.
        const double v = std::strtod(at, &end);
        if (end == at || !std::isfinite(v)) return nullptr;
        std::memcpy(out, &v, sizeof v);
    }
    return end;
}
