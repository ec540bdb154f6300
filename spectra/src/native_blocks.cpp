// The six known information blocks in the current native file: each text
// field widened to UTF-16 of the same number of characters, every other
// byte copied.
#include <algorithm>
#include <cstring>
#include <string>

#include "file_io.h"
#include "files.h"
#include "helpers.h"
#include "info.h"

namespace spectra_native_blocks {

// A text of n characters takes n bytes in memory and 2n in the file; other pieces take the same
// number of bytes in both.
struct Piece {
    DWORD memory;  // offset in the block in memory
    DWORD file;    // offset in the file's form
    DWORD length;  // bytes, or characters of a text
    bool text;
};

struct Layout {
    UINT kind;
    std::vector<Piece> pieces;
};

// Within a block each piece starts where the one before it ends, on both sides. The EFTEM text at
// 80 with 128 characters ends at 80 + 128 = 208 in memory and at 160 + 256 = 416 in the file,
// where the next begins. A changed length shifts all later offsets.
const std::vector<Layout>& layouts() {
    static const std::vector<Layout> all = {
        {SPCINFO_EFTEM, {{0, 0, 80, true}, {80, 160, 128, true}, {208, 416, 128, true}, {336, 672, 56, false}}},
        {SPCINFO_MICRO,
         {{0, 0, 64, true}, {64, 128, 64, true}, {128, 256, 64, true}, {192, 384, 104, false}, {296, 488, 10, false},
          {306, 498, 40, true}}},
        {SPCINFO_STAGE, {{0, 0, 40, false}}},
        {SPCINFO_MAS,
         {{0, 0, 48, false}, {48, 48, 10, true}, {58, 68, 72, false}, {130, 140, 10, true}, {140, 160, 112, false},
          {252, 272, 10, true}}},
        {SPCINFO_MASOPT, {{0, 0, 200, true}}},
        {SPCINFO_TAD,
         {{0, 0, 4, false}, {4, 4, 512, true}, {516, 1028, 100, true}, {616, 1228, 100, true}, {716, 1428, 72, false},
          {788, 1500, 100, true}, {888, 1700, 68, false}, {956, 1768, 100, true}, {1056, 1968, 16, false},
          {1072, 1984, 100, true}, {1172, 2184, 8, false}}},
    };
    return all;
}

const Layout* layoutOf(UINT kind) {
    for (const Layout& l : layouts())
        if (l.kind == kind) return &l;
    return nullptr;
}

}  // namespace spectra_native_blocks

// A kind without a layout gives a block of zeros in its file size.
std::vector<BYTE> vurWidenBlock(UINT kind, const BYTE* memory) {
    const auto* layout = spectra_native_blocks::layoutOf(kind);
    std::vector<BYTE> file(vurInfoFileSize(kind, 0), 0);
    if (!layout) return file;
    for (const auto& p : layout->pieces) {
        if (!p.text) {
            std::memcpy(file.data() + p.file, memory + p.memory, p.length);
            continue;
        }
        // Holds the longest text of the layouts, 512 characters, and its closing zero. A field
        // that is full has no zero of its own, hence the bounded length below.
        char text[513] = "";
        vurCopyText(text, std::min<size_t>(p.length + 1, sizeof text),
                    std::string(reinterpret_cast<const char*>(memory + p.memory),
                                strnlen(reinterpret_cast<const char*>(memory + p.memory), p.length))
                        .c_str());
        std::vector<char16_t> wide(p.length, 0);
        vurToWide(text, wide.data(), p.length);
        for (DWORD i = 0; i < p.length; ++i) {
            // Low byte first, so "A" becomes 0x41 0x00. Characters after the text's end stay zero.
            file[p.file + 2 * i] = static_cast<BYTE>(wide[i]);
            file[p.file + 2 * i + 1] = static_cast<BYTE>(wide[i] >> 8);
        }
    }
    return file;
}

// The file pointer must cover the whole layout, as no size is passed to check against. An unknown
// kind leaves memory untouched; a text that cannot be narrowed returns false with memory partly
// filled, so the caller must not use it then.
bool vurNarrowBlock(UINT kind, const BYTE* file, std::vector<BYTE>& memory) {
    const auto* layout = spectra_native_blocks::layoutOf(kind);
    if (!layout) return false;
    memory.assign(vurInfoMemorySize(kind), 0);
    for (const auto& p : layout->pieces) {
        if (!p.text) {
            std::memcpy(memory.data() + p.memory, file + p.file, p.length);
            continue;
        }
        if (!spcWideField(file + p.file, p.length, reinterpret_cast<char*>(memory.data() + p.memory), p.length))
            return false;
    }
    return true;
}
