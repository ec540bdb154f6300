// A programme that only maps pixels through a table gives what the general
// programme gives (the same records with one more step that changes nothing).
#include "kpx_fixture.h"

#include <vector>

namespace {

using kpxtest::Scoped;

std::vector<uint8_t> mapped(WORD source, int bytesOut, const std::vector<DWORD>& table, bool general, int w, int h)
{
    Scoped destination(imgAlloc(w, h, bytesOut));
    // Four records are the most needed: load, look up, add zero, store. Location 0x82 carries the
    // value from each step to the next.
    ALUOPERAND r[4] = {};
    r[0].operand.buffer = source;
    r[0].source = KPX_ALU_IMAGE;
    r[0].destination = 0x82;
    r[1].operand.table = table.data();
    r[1].source = KPX_ALU_TABLE;
    r[1].destination = 0x82;
    r[1].operation = KPX_OP_LOOKUP;
    int n = 2;
    if (general) {
        r[n].operand.value = 0.0;
        r[n].source = KPX_ALU_CONSTANT;
        r[n].destination = 0x82;
        r[n].operation = 1;  // add 0
        ++n;
    }
    r[n].operand.buffer = destination;
    r[n].source = 0x82;
    r[n].destination = KPX_ALU_IMAGE;
    // Here n is the index of the storing record, so the count is n + 1: three records, or four in
    // the general form.
    EXPECT_TRUE(aluOperate(r, n + 1));
    std::vector<uint8_t> out(size_t(w) * size_t(h) * size_t(bytesOut));
    for (int y = 0; y < h; ++y)
        bmpReadRow(destination, 0, y, w, out.data() + size_t(y) * size_t(w) * size_t(bytesOut), 0);
    return out;
}

TEST(TableMap, SameAsTheGeneralProgramme)
{
    const int w = 97, h = 13;
    for (int bytesIn : {1, 2})
        for (int bytesOut : {1, 2}) {
            Scoped source(imgAlloc(w, h, bytesIn));
            kpxtest::makeImage(source, w, h, 256, bytesIn, 7);
            std::vector<DWORD> table(65536);
            // The entries cycle through all bits set, i · 7 and zero. Many don't fit the
            // destination, for example 65533 · 7 = 458731, so both programmes must also agree on
            // how such values are narrowed.
            for (size_t i = 0; i < table.size(); ++i)
                table[i] = i % 3 == 0 ? 0xFFFFFFFFu : i % 3 == 1 ? DWORD(i * 7) : 0;
            // Source and table are the same in both calls, so a difference can only come from the
            // added step.
            EXPECT_EQ(mapped(source, bytesOut, table, false, w, h), mapped(source, bytesOut, table, true, w, h))
                << bytesIn << " to " << bytesOut << " bytes";
        }
}

}  // namespace
