// Record arrays, histograms, profile records and parameter files.
#include "zylutil.h"

#include <orvtest/orvtest.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(RecordArrays, GrowZeroFilledAndRefuseHugeSizes)
{
    HRECARRAY a = fraAlloc(2, 24);
    ASSERT_NE(a, nullptr);
    // Marks an old record so that the checks after growing can tell kept bytes (0xAB) from new
    // ones (0).
    std::memset(fraGetPtr(a, 1), 0xAB, 24);
    ASSERT_TRUE(fraReAlloc(a, 4));
    UINT count = 0, size = 0;
    ASSERT_TRUE(fraGetInfo(a, &count, &size));
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(size, 24u);
    EXPECT_EQ(static_cast<unsigned char*>(fraGetPtr(a, 1))[23], 0xAB);
    EXPECT_EQ(static_cast<unsigned char*>(fraGetPtr(a, 3))[0], 0);
    EXPECT_EQ(fraGetPtr(a, 4), nullptr);
    // A refused size must leave the array usable: the count read afterwards is still 4.
    EXPECT_FALSE(fraReAlloc(a, 0xFFFFFFFFu));
    fraGetInfo(a, &count, nullptr);
    EXPECT_EQ(count, 4u);
    fraFree(&a);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(fraAlloc(1, 0), nullptr);
}

TEST(Histograms, SearchesAndCentres)
{
    HHISTOGRAM h = hisAlloc(10, 0);
    DWORD* c = hisGetPtr(h);
    c[2] = 5;
    c[3] = 5;
    c[7] = 10;
    // The bins were filled directly through the pointer, so the update comes before the sum and
    // the searches are asked for.
    ASSERT_TRUE(hisUpdate(h));
    EXPECT_EQ(hisGetSum(h), 20.0);
    EXPECT_EQ(hisGetMin(h, 0, 0), 2u);
    // Walking up from bin 0, the running sum is 5 at bin 2, which does not exceed the cut of 5. It
    // is 10 at bin 3, which does.
    EXPECT_EQ(hisGetMin(h, 0, 5), 3u) << "more than the cut walked";
    EXPECT_EQ(hisGetMax(h, 9, 0), 7u);
    // Walking down from bin 9, bin 7 brings exactly 10, not more than the cut. Bin 3 raises the
    // sum to 15 and ends the walk.
    EXPECT_EQ(hisGetMax(h, 9, 10), 3u);
    EXPECT_EQ(hisGetMax(h, 1, 0), 1u) << "nothing found: the start";
    EXPECT_DOUBLE_EQ(hisGetCenterOfGravity(h), (2 * 5 + 3 * 5 + 7 * 10) / 20.0);
    hisFree(&h);

    // On a circle of 768 bins, bin 760 lies 8 before bin 0. With equal counts at -8 and 10 the
    // mean is 1, where a plain average would give 385.
    HHISTOGRAM hue = hisAlloc(768, HIS_CIRCULAR);
    hisGetPtr(hue)[760] = 1;
    hisGetPtr(hue)[10] = 1;
    hisUpdate(hue);
    EXPECT_NEAR(hisGetCenterOfGravity(hue), 1.0, 1e-6) << "mean direction across the wrap";
    EXPECT_EQ(hisGetMin(hue, 400, 0), 760u);
    EXPECT_EQ(hisGetMax(hue, 400, 0), 10u);
    EXPECT_EQ(hisGetMin(hue, 20, 0), 760u) << "walks around the circle";
    hisFree(&hue);
    EXPECT_EQ(hisAlloc(0, 0), nullptr);
}

TEST(ProfileRecords, StoredAsHexWithChecksum)
{
    const unsigned char record[4] = {0x01, 0xFE, 0x10, 0x20};
    ASSERT_TRUE(appWriteProfileStruct("Dialog-Settings", "Rec", record, 4, 1));
    char text[32];
    appGetProfileString("Dialog-Settings", "Rec", "", text, sizeof text, 1);
    // The last two digits are the low byte of the sum of the record: 0x01 + 0xFE + 0x10 + 0x20 =
    // 0x12F, which leaves 2F.
    EXPECT_STREQ(text, "01FE10202F");
    unsigned char back[4] = {};
    ASSERT_TRUE(appGetProfileStruct("Dialog-Settings", "Rec", back, 4, 3));
    EXPECT_EQ(std::memcmp(back, record, 4), 0);
    // Asking for five bytes of a four-byte record fails, and the nines show that the caller's
    // buffer is not written.
    unsigned char wrongSize[5] = {9, 9, 9, 9, 9};
    EXPECT_FALSE(appGetProfileStruct("Dialog-Settings", "Rec", wrongSize, 5, 3));
    EXPECT_EQ(wrongSize[0], 9);
    appWriteProfileString("Dialog-Settings", "Rec", "01FE102030", 1);
    EXPECT_FALSE(appGetProfileStruct("Dialog-Settings", "Rec", back, 4, 3)) << "checksum";
}

// The chain stops at the first write that fails. An index of -1 leaves the key bare, while 3 is
// appended to it, giving "Value3".
BOOL writeSample(HPARAMIO io, void*)
{
    PT_TAG tag;
    return pt_InitTag(&tag, io, "Sample", 2, nullptr) && pt_WriteLONG(&tag, "Count", -1, -7) &&
           pt_WriteDOUBLE(&tag, "Value", 3, 0.1) && pt_WriteStr(&tag, "Text", -1, "a\\b\r\nc = d");
}

struct ReadBack {
    LONG count = 0;
    double value = 0;
    char text[64] = {};
};

// Names are spelled in other cases than in the writer, so a successful load also proves that case
// is ignored. The slot must point to a ReadBack.
BOOL readSample(HPARAMIO io, void* slot)
{
    auto* r = static_cast<ReadBack*>(slot);
    PT_TAG tag;
    return pt_InitTag(&tag, io, "sample", 2, nullptr) && pt_ReadLONG(&tag, "COUNT", -1, &r->count) &&
           pt_ReadDOUBLE(&tag, "value", 3, &r->value) && pt_ReadStr(&tag, "Text", -1, r->text, sizeof r->text);
}

PARAMFILE_DESC sampleDesc(void* slot)
{
    PARAMFILE_DESC d{};
    d.writer = writeSample;
    d.reader = readSample;
    d.slot = slot;
    d.section = "Process";
    d.extension = "SMP";
    d.defaultSet = "default";
    return d;
}

TEST(ParamFiles, WrittenTextAndReadBack)
{
    ReadBack r;
    PARAMFILE_DESC d = sampleDesc(&r);
    ASSERT_EQ(io_File(&d, IO_SAVE, "one"), IO_SAVED);
    std::string text = orvtest::readFile(orvtest::homeDir() / "Process" / "one.SMP");
    // The backslash is doubled and the line break is written as letters, which keeps the value on
    // one line. The later " = " needs no escape.
    EXPECT_EQ(text, "[Sample 2]\nCount=-7\nValue3=0.1\nText=a\\\\b\\r\\nc = d\n");
    ASSERT_EQ(io_File(&d, IO_LOAD, "one"), IO_LOADED);
    EXPECT_EQ(r.count, -7);
    EXPECT_EQ(r.value, 0.1);
    EXPECT_STREQ(r.text, "a\\b\r\nc = d");
    EXPECT_EQ(io_File(&d, IO_LOAD, "missing"), 0);
    EXPECT_EQ(io_File(&d, IO_LOAD, ".."), 0);
    ASSERT_TRUE(io_DeleteFile(&d, "one"));
    EXPECT_EQ(io_File(&d, IO_LOAD, "one"), 0);
}

TEST(ParamFiles, ReaderToleratesOtherWriters)
{
    ReadBack r;
    PARAMFILE_DESC d = sampleDesc(&r);
    // The byte order mark, the foreign section and the comment must be skipped. A count of 1 would
    // come from the wrong section, and 99 from the repeated key.
    const std::string text = "\xEF\xBB\xBF[other]\r\n; comment\r\n\r\ncount=1\r\n[SAMPLE 2]\r\n  count = +12 \r\n"
                             "value3 = 1e3\r\ntext = x\r\ncount=99\r\n";
    EXPECT_EQ(io_ReadText(&d, text.data(), text.size()), IO_LOADED);
    EXPECT_EQ(r.count, 12) << "first of equal keys, blanks trimmed";
    EXPECT_EQ(r.value, 1000.0);
    const std::string bad = "[Sample 2]\ncount=12x\nvalue3=1\ntext=\n";
    EXPECT_EQ(io_ReadText(&d, bad.data(), bad.size()), 0);
    // 4294967296 is 2^32, one more than 32 bits can hold, so the whole read fails instead of
    // wrapping to 0.
    const std::string wide = "[Sample 2]\ncount=4294967296\nvalue3=1\ntext=\n";
    EXPECT_EQ(io_ReadText(&d, wide.data(), wide.size()), 0);
}

}  // namespace
