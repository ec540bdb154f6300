// Hostile files: cut short, claiming huge sizes, or garbage, in every
// format the library reads. Each ends with its error code, under the
// sanitizers, without allocating what the header claims.
#include "zylfile_fixture.h"

#include <zlib.h>

#include <cstring>
#include <functional>

namespace {

using filetest::Files;

// Overwrites four bytes in place, highest first, so the string must already reach at + 4. 65535
// becomes 00 00 FF FF.
void putBe32(std::string& s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s[at + size_t(i)] = char(v >> (24 - 8 * i));
}

// The low bytes come first, and bytes gives the field's width: 65535 is FF FF in a two-byte field
// and FF FF 00 00 in a four-byte one.
void putLe(std::string& s, size_t at, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        s[at + size_t(i)] = char(v >> (8 * i));
}

void putBe16(std::string& s, size_t at, uint32_t v)
{
    s[at] = char(v >> 8);
    s[at + 1] = char(v);
}

// PNG: the header chunk's size and a CRC that fits it.
void hugePng(std::string& s)
{
    putBe32(s, 16, 65535);
    putBe32(s, 20, 65535);
    // The CRC covers the chunk's type and its 13 data bytes, 17 in all from offset 12, and is
    // stored right behind them at 29. It is computed after both sizes are patched; with a stale
    // CRC the reader could refuse the file before it looks at the size.
    uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(s.data() + 12), 17));
    putBe32(s, 29, crc);
}

// type and bytes describe the source image that is saved to get a valid file, and truncatedCode is
// what loading half of that file must return.
struct Format {
    const char* extension;
    int type, bytes;
    std::function<void(std::string&)> huge;  // null: the header's size is not patched
    WORD truncatedCode;
};

TEST_F(Files, HostileFilesEndWithTheirCode)
{
    // Fields that depend on the width are patched with it. PCX stores the last column, so 65534
    // means 65535 columns when the first is 0, and its row length follows. XWD gets 65535 × 4
    // bytes a row. At three bytes a pixel, 65535 × 65535 comes to 12,884,508,675 bytes.
    const Format formats[] = {
        {"bmp", KPX_TYPE_RGB, 3, [](std::string& s) { putLe(s, 18, 65535, 4); putLe(s, 22, 65535, 4); }, CVT_FORMAT_ERROR},
        {"tga", KPX_TYPE_RGB, 3, [](std::string& s) { putLe(s, 12, 65535, 2); putLe(s, 14, 65535, 2); }, CVT_FORMAT_ERROR},
        {"pcx", KPX_TYPE_PALETTE, 1, [](std::string& s) { putLe(s, 8, 65534, 2); putLe(s, 10, 65534, 2); putLe(s, 66, 65535, 2); }, CVT_FORMAT_ERROR},
        {"psd", KPX_TYPE_RGB, 3, [](std::string& s) { putBe32(s, 14, 65535); putBe32(s, 18, 65535); }, CVT_FORMAT_ERROR},
        {"ras", KPX_TYPE_MONO, 1, [](std::string& s) { putBe32(s, 4, 65535); putBe32(s, 8, 65535); }, CVT_FORMAT_ERROR},
        {"xwd", KPX_TYPE_RGB, 3, [](std::string& s) { putBe32(s, 16, 65535); putBe32(s, 20, 65535); putBe32(s, 48, 65535 * 4); }, CVT_FORMAT_ERROR},
        {"sgi", KPX_TYPE_RGB, 3, [](std::string& s) { putBe16(s, 6, 65535); putBe16(s, 8, 65535); }, CVT_FORMAT_ERROR},
        {"png", KPX_TYPE_RGB, 3, &hugePng, CVT_FORMAT_ERROR},
        {"pct", KPX_TYPE_PALETTE, 1, nullptr, CVT_FORMAT_ERROR},
        {"wpg", KPX_TYPE_PALETTE, 1, nullptr, CVT_FORMAT_ERROR},
        {"jpg", KPX_TYPE_RGB, 3, nullptr, CVT_FORMAT_ERROR},
        {"jp2", KPX_TYPE_RGB, 3, nullptr, CVT_FORMAT_ERROR},
        {"wmf", KPX_TYPE_RGB, 3, nullptr, CVT_FAILURE},  // its records run past the end: no information
        {"emf", KPX_TYPE_MONO, 1, nullptr, CVT_FORMAT_ERROR},
        {"gif", KPX_TYPE_PALETTE, 1, [](std::string& s) { putLe(s, 6, 65535, 2); putLe(s, 8, 65535, 2); }, CVT_NOT_LOADED},
    };
    kpxtest::Scoped source(imgAlloc(1, 1, 1)), target(imgAlloc(1, 1, 1));
    for (const Format& f : formats) {
        SCOPED_TRACE(f.extension);
        kpxtest::makeImage(source, 64, 48, f.type, f.bytes, 13);
        std::string file = path(std::string("valid.") + f.extension);
        // Each broken file starts from one the library has just saved, so the cut and huge files
        // differ from a loadable one in a single respect.
        ASSERT_EQ(CVT_OK, cvtSaveImage(source, file.c_str(), 80));
        std::string valid = orvtest::readFile(file);

        // Half of the file usually keeps the header whole and ends inside the data that follow it.
        std::string cut = filetest::writeBytes(std::string("cut.") + f.extension, valid.substr(0, valid.size() / 2));
        EXPECT_EQ(f.truncatedCode, cvtLoadImage(target, cut.c_str(), nullptr)) << "cut short";

        if (f.huge) {
            std::string huge = valid;
            f.huge(huge);
            std::string name = filetest::writeBytes(std::string("huge.") + f.extension, huge);
            // A huge claim must end as a memory error, except for GIF, which answers with
            // CVT_NOT_LOADED in all three trials.
            WORD expected = std::strcmp(f.extension, "gif") == 0 ? CVT_NOT_LOADED : CVT_NO_MEMORY;
            EXPECT_EQ(expected, cvtLoadImage(target, name.c_str(), nullptr)) << "huge";
        }

        std::string garbage(4096, '\0');
        // The seed restarts for each format, so each reader gets the same 4096 bytes on each run.
        // Unsigned arithmetic wraps as the generator needs, and the top byte is used because the
        // low bits of such a generator repeat after short periods.
        uint32_t s = 12345;
        for (char& c : garbage)
            c = char((s = s * 1103515245u + 12345u) >> 24);
        std::string junk = filetest::writeBytes(std::string("junk.") + f.extension, garbage);
        WORD junkCode = std::strcmp(f.extension, "gif") == 0 ? CVT_NOT_LOADED : CVT_FAILURE;
        EXPECT_EQ(junkCode, cvtLoadImage(target, junk.c_str(), nullptr)) << "garbage";
    }
}

}  // namespace
