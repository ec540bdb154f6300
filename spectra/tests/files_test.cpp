// The spectrum file formats against themselves: every format written and
// read back with all it keeps, and damaged files refused with the file
// messages, the slot left empty.
#include "spectra_fixture.h"

#include <cmath>
#include <cstring>
#include <map>

#include "blocks.h"
#include "files.h"
#include "helpers.h"
#include "info.h"
#include "slots.h"
#include "spectra/spectra.h"

namespace {

// Each test starts with the module running and its messages recorded, so a test can count messages
// from its first line on. The write, read and fill helpers come from SpectraFixture; only the
// heavily loaded spectrum, which the two native formats share, is built here.
class Files : public SpectraFixture {
protected:
    void SetUp() override {
        SpectraFixture::SetUp();
        start();
        recordMessages();
    }

    // A spectrum with every extra: comment, labels, markers, history, an
    // energy-filter block and a block of an unknown name.
    void rich(WORD number) {
        std::vector<double> v(50);
        // The sine gives values that need a full double, so the exact comparison after loading
        // would fail for a format that rounds them.
        for (size_t i = 0; i < v.size(); ++i) v[i] = std::sin(i * 0.3) * 100 + i;
        ASSERT_TRUE(vurSetSpectrum(number, 100, 0, 0.5, 50, "Carbon K", "eV", "counts", "Energy loss", "Intensity",
                                   v.data()));
        // The extras go straight into the slot, so the counts in the header have to be kept equal
        // to the vector sizes by hand.
        tagSPCSLOT& s = slot(number);
        std::strcpy(s.comment, "thin area, 200 kV");
        std::strcpy(s.header.text, "operator text");
        std::strcpy(s.header.readoutKey, "EELS");
        // The ids have gaps on purpose: only then does renumbering on reading show. The anchor and
        // the text carry the same number, so a label can still be recognised once its id has
        // changed.
        for (DWORD id : {3u, 7u, 9u}) {
            tagSPCLABEL l{};
            l.anchor = static_cast<LONG>(id);
            l.yPosition = 1000;
            l.flags = SPCLABEL_CENTRED | SPCLABEL_LINE;
            l.id = id;
            std::snprintf(l.text, sizeof l.text, "peak %u", id);
            s.labels.push_back(l);
        }
        s.header.labelCount = 3;
        // The leading values are the channel, the x and the factor that the native test reads
        // back.
        s.markers.push_back({1, 105.5, 2.0, 3, 4});
        s.header.markerCount = 1;
        s.history = "smooth(3);\r\nderive();\r\n";
        // The last double starts at 384 and ends at 392, exactly the end of the block, so a copy
        // cut short at the tail is noticed.
        BYTE eftem[392] = {};
        std::strcpy(reinterpret_cast<char*>(eftem), "Spectrometer");
        std::strcpy(reinterpret_cast<char*>(eftem + 80), "slit 10 eV");
        vurSetBlockDouble(eftem, 336, 200.0);
        vurSetBlockDouble(eftem, 384, 0.5);
        ASSERT_TRUE(vurSetInfo(number, vurInfoName(SPCINFO_EFTEM).c_str(), eftem, sizeof eftem));
        // The zero byte inside makes the length matter: code that took the data for a C string
        // would keep three of the five bytes.
        ASSERT_TRUE(vurSetInfo(number, "OtherModule", "\x01\x02\x03\x00\x05", 5));
        // Both ends belong to the range: 10 to 29 are 20 channels. It differs from the whole range
        // of 0 to 49, so a reader that resets it can be told from one that keeps it.
        s.first = 10;
        s.last = 29;
        s.count = 20;
        s.logMode = SPCLOG_Y;
        s.yMinimum = 1;
        // No value exceeds 100 + 49 = 149, so a y range computed afresh from the data could not
        // give 250.
        s.yMaximum = 250;
    }
};

}  // namespace

TEST_F(Files, NativeFileKeepsEverything) {
    rich(1);
    const std::string file = path("rich.ovs");
    ASSERT_TRUE(save(vurWriteNativeFile, file, 1));
    // A successful save also updates the slot: it counts as unmodified and takes the path of the
    // file.
    EXPECT_EQ(slot(1).modified, 0u);
    EXPECT_EQ(slot(1).path, file);
    ASSERT_TRUE(load(vurReadNativeFile, file, 2));
    const tagSPCSLOT& a = slot(1);
    const tagSPCSLOT& b = slot(2);
    EXPECT_EQ(b.values, a.values);
    EXPECT_STREQ(b.header.title, "Carbon K");
    EXPECT_STREQ(b.comment, "thin area, 200 kV");
    EXPECT_STREQ(b.header.further1, "Energy loss");
    EXPECT_EQ(b.history, a.history);
    ASSERT_EQ(b.labels.size(), 3u);
    EXPECT_EQ(b.labels[0].id, 1u) << "ids 3, 7, 9 come back as 1, 2, 3";
    EXPECT_EQ(b.labels[2].id, 3u);
    // The label with the text "peak 7" now stands second; renumbering follows the position and
    // leaves the text alone.
    EXPECT_STREQ(b.labels[1].text, "peak 7");
    ASSERT_EQ(b.markers.size(), 1u);
    EXPECT_EQ(b.markers[0].x, 105.5);
    EXPECT_EQ(b.markers[0].channel, 1);
    EXPECT_EQ(b.markers[0].factor, 2.0);
    EXPECT_EQ(b.first, 10);
    EXPECT_EQ(b.last, 29);
    EXPECT_EQ(b.logMode, SPCLOG_Y);
    EXPECT_EQ(b.yMinimum, 1);
    EXPECT_EQ(b.yMaximum, 250) << "the saved y range is kept";
    char other[5] = {};
    EXPECT_EQ(vurGetInfoSize(2, "OtherModule"), 5u);
    EXPECT_TRUE(vurGetInfo(2, "OtherModule", other, 5));
    EXPECT_EQ(std::memcmp(other, "\x01\x02\x03\x00\x05", 5), 0);
    BYTE eftem[392];
    ASSERT_TRUE(vurGetInfo(2, vurInfoName(SPCINFO_EFTEM).c_str(), eftem, sizeof eftem));
    EXPECT_STREQ(reinterpret_cast<char*>(eftem + 80), "slit 10 eV");
    EXPECT_EQ(vurBlockDouble(eftem, 384), 0.5);
    // Saved again, the same bytes.
    const std::string again = path("again.ovs");
    // Slot 2 holds the ids 1, 2, 3 where slot 1 holds 3, 7, 9. Equal bytes therefore show that the
    // ids in memory do not influence the file, as well as that reading lost nothing the writer
    // stores.
    ASSERT_TRUE(save(vurWriteNativeFile, again, 2));
    EXPECT_EQ(read(again), read(file));
    // The energy-filter block of 392 bytes takes 728 in the file.
    const std::string bytes = read(file);
    uint32_t infoOffset = 0;
    // The header holds a 4-byte offset at 788 that leads to the first information block, and that
    // block begins with its own size.
    std::memcpy(&infoOffset, bytes.data() + 788, 4);
    uint32_t size = 0;
    std::memcpy(&size, bytes.data() + infoOffset, 4);
    EXPECT_EQ(size, 728u);
    EXPECT_TRUE(messages.empty());
}

TEST_F(Files, NativeFileWithoutExtrasHasOnlyValues) {
    fill(1, {1, 2, 3});
    const std::string file = path("plain.ovs");
    ASSERT_TRUE(save(vurWriteNativeFile, file, 1));
    const std::string bytes = read(file);
    // The header takes 812 bytes and the three doubles 3 * 8 = 24, so nothing else can be in the
    // file.
    ASSERT_EQ(bytes.size(), 812u + 24u);
    for (size_t at : {776u, 782u, 788u, 796u, 806u}) {
        // Starting from 1 makes sure that the 0 checked below was read from the file.
        uint32_t offset = 1;
        std::memcpy(&offset, bytes.data() + at, 4);
        EXPECT_EQ(offset, 0u) << at;
    }
    uint32_t values = 0;
    // The values follow the header directly when there are no extras.
    std::memcpy(&values, bytes.data() + 802, 4);
    EXPECT_EQ(values, 812u);
}

TEST_F(Files, LongHistoryIsCutAtALineEnd) {
    fill(1, {1, 2, 3});
    // A line has 12 bytes, so the loop stops at 5834 lines or 70008 bytes. At most 5461 whole
    // lines, 65532 bytes, fit under the limit of 65534 checked below.
    std::string history;
    while (history.size() < 70000) history += "smooth(5);\r\n";
    slot(1).history = history;
    const std::string file = path("history.ovs");
    ASSERT_TRUE(save(vurWriteNativeFile, file, 1));
    // Cutting the history is no failure: the save succeeds and the user gets a single message
    // about it.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("history"), std::string::npos);
    ASSERT_TRUE(load(vurReadNativeFile, file, 2));
    EXPECT_LE(slot(2).history.size(), 65534u);
    EXPECT_EQ(slot(2).history.substr(slot(2).history.size() - 2), "\r\n");
    // What remains is an unchanged beginning of the text; lines are lost from the end only.
    EXPECT_EQ(history.compare(0, slot(2).history.size(), slot(2).history), 0);
}

TEST_F(Files, OlderNativeFile) {
    rich(1);
    tagSPCLABEL absolute{};
    absolute.flags = SPCLABEL_ABSOLUTE;
    absolute.absoluteX = 4000;
    absolute.absoluteY = 6000;
    std::strcpy(absolute.text, "corner");
    slot(1).labels.push_back(absolute);
    tagSPCLABEL empty{};
    slot(1).labels.push_back(empty);
    // Three labels from rich and the two added here. The empty one counts in the slot but is not
    // expected back.
    slot(1).header.labelCount = 5;
    const std::string file = path("rich.ovo");
    ASSERT_TRUE(save(vurWriteOldNativeFile, file, 1));
    ASSERT_TRUE(load(vurReadOldNativeFile, file, 2));
    const tagSPCSLOT& b = slot(2);
    EXPECT_EQ(b.values, slot(1).values);
    EXPECT_STREQ(b.comment, "thin area, 200 kV");
    EXPECT_TRUE(b.history.empty()) << "no history in this format";
    EXPECT_TRUE(b.markers.empty()) << "no markers in this format";
    EXPECT_EQ(b.first, 0) << "the whole range";
    EXPECT_EQ(b.last, 49);
    ASSERT_EQ(b.labels.size(), 4u) << "the empty label is dropped";
    EXPECT_EQ(b.header.labelCount, 4u);
    EXPECT_EQ(b.labels[0].anchor, 3);
    EXPECT_EQ(b.labels[0].yPosition, 1000);
    EXPECT_TRUE(b.labels[0].flags & SPCLABEL_CENTRED);
    EXPECT_EQ(b.labels[3].flags & SPCLABEL_ABSOLUTE, SPCLABEL_ABSOLUTE);
    EXPECT_EQ(b.labels[3].absoluteX, 4000);
    EXPECT_EQ(vurGetInfoSize(2, "OtherModule"), 5u) << "the list's storage block, whole";
}

TEST_F(Files, StampedFile) {
    std::vector<double> v(4096, 2.0);
    fill(1, v, 10, 0.25);
    BYTE mas[262] = {};
    // The block holds the beam value at 0 and the dwell value at 114; the writer has to move them
    // to 480 and 920 of the file.
    vurSetBlockDouble(mas, 0, 300.0);
    vurSetBlockDouble(mas, 114, 40.0);
    ASSERT_TRUE(vurSetInfo(1, vurInfoName(SPCINFO_MAS).c_str(), mas, sizeof mas));
    std::strcpy(slot(1).comment, "note");
    const std::string file = path("stamp.ovt");
    ASSERT_TRUE(save(vurWriteStampedFile, file, 1));
    const std::string bytes = read(file);
    double beam = 0, dwell = 0, temperature = 0;
    std::memcpy(&beam, bytes.data() + 480, 8);
    std::memcpy(&dwell, bytes.data() + 920, 8);
    std::memcpy(&temperature, bytes.data() + 550, 8);
    EXPECT_EQ(beam, 300.0);
    // The dwell value is divided by 1000 on writing, 40 becoming 0.04, hence the comparison with a
    // tolerance.
    EXPECT_DOUBLE_EQ(dwell, 0.04);
    // Nothing above sets a temperature; the writer supplies this value itself.
    EXPECT_EQ(temperature, 293.0);
    ASSERT_TRUE(load(vurReadStampedFile, file, 2));
    EXPECT_EQ(slot(2).values, v);
    EXPECT_STREQ(slot(2).header.xUnit, "eV") << "units of a stamped spectrum";
    EXPECT_STREQ(slot(2).comment, "note");
    // Slot 1 was given only the SPCINFO_MAS block, so this one is made by the reader.
    EXPECT_EQ(vurGetInfoSize(2, vurInfoName(SPCINFO_MICRO).c_str()), 346u);
    // One value more than the format takes. The single message expected below also proves that the
    // save and load before it were silent.
    std::vector<double> more(4097, 1.0);
    fill(3, more);
    EXPECT_FALSE(save(vurWriteStampedFile, path("big.ovt"), 3));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("4096"), std::string::npos);
}

TEST_F(Files, StampedTextForm) {
    const struct {
        const char* text;
        bool ok;
        DWORD channels;
        double xStart, xStep;
    } cases[] = {
        // four numbers: factor 0.5
        {"1 200 3 4\rslit\rcomment\r01.02.03\r0 1 0 0\r10 14 0 2 0\r1\r2\r3\r", true, 3, 5, 1},
        // eleven numbers: factor 0.2
        {"1 2 3 4 5 6 7 8 9 10 11\rs\rc\rd\r0 1 0 0\r10 14 0 2 0\r1 2 3\rthe text\r", true, 3, 2, 0.4},
        // a channel offset
        {"1 2 3 4\rs\rc\rd\r4 1 0 0\r10 14 0 2 0\r1\r2\r3\r", true, 3, 3, 1},
        // fewer values than channels
        {"1 2 3 4\rs\rc\rd\r0 1 0 0\r10 14 0 2 0\r1\r2\r", false, 0, 0, 0},
        // five to eight numbers
        {"1 2 3 4 5 6\rs\rc\rd\r0 1 0 0\r10 14 0 2 0\r1\r2\r3\r", false, 0, 0, 0},
        // no spectrum
        {"1 2 3 4\rs\rc\rd\r0 0 0 0\r", false, 0, 0, 0},
        // a step of 0
        {"1 2 3 4\rs\rc\rd\r0 1 0 0\r10 14 0 0 0\r1\r2\r3\r", false, 0, 0, 0},
        // the end of the file in line 5
        {"1 2 3 4\rs\rc\rd\r0 1", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        messages.clear();
        const std::string file = path("text.ovt");
        write(file, c.text);
        EXPECT_EQ(load(vurReadStampedFile, file, 1), c.ok) << c.text;
        if (!c.ok) {
            // The accepted cases come first and fill slot 1, so a refused file must not leave an
            // earlier spectrum standing there.
            EXPECT_EQ(slot(1).inUse, 0u) << c.text;
            ASSERT_EQ(messages.size(), 1u) << c.text;
            EXPECT_NE(messages[0].find("not a spectrum file"), std::string::npos);
            continue;
        }
        EXPECT_EQ(slot(1).header.channels, c.channels) << c.text;
        EXPECT_DOUBLE_EQ(slot(1).header.xStart, c.xStart) << c.text;
        EXPECT_DOUBLE_EQ(slot(1).header.xStep, c.xStep) << c.text;
        // The title is the file name without its extension.
        EXPECT_STREQ(slot(1).header.title, "text");
    }
}

TEST_F(Files, DatedText) {
    // An entry is a keyword, a type letter and a number, then the data on the next line. For the
    // comment the number is its length, line end included: 5 + 1 + 6 = 12. For the data keyword it
    // is the number of values.
    const std::string good =
        "DtxVersion i 1\r1\rDtxKind i 1\r0\rDtxComment s 12\rfirst\rsecond\rDtxFirstX f 8\r150.0\r"
        "DtxChannelOffset i 4\r7\rDtxXStep f 8\r0.25\rDtxAcquired U 10\r86400\rDtxData f 4\r1 2 3 4\r";
    const std::string file = path("dated.dtx");
    write(file, good);
    ASSERT_TRUE(load(vurReadDatedFile, file, 1));
    const tagSPCSLOT& s = slot(1);
    EXPECT_EQ(s.header.channels, 4u);
    EXPECT_EQ(s.header.xStart, 150) << "the first-channel x wins over the offset";
    EXPECT_EQ(s.header.xStep, 0.25);
    // Seconds count from the start of 1904, so 86400 is one day later.
    EXPECT_STREQ(s.header.date, "02.01.1904");
    EXPECT_STREQ(s.header.time, "00:00:00");
    EXPECT_STREQ(s.comment, "first second") << "the line end becomes a blank";
    EXPECT_STREQ(s.header.readoutKey, "EELS");
    EXPECT_EQ(s.values, (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(vurGetInfoSize(1, vurInfoName(SPCINFO_TAD).c_str()), 1180u);
    const struct {
        std::string text;
        const char* why;
    } refused[] = {
        {"DtxVersion i 1\r4\rDtxXStep f 8\r1\rDtxData f 2\r1 2\r", "version 4"},
        {"DtxVersion i 1\r1\rDtxXStep f 8\r1\rDtxData i 2\r1 2\r", "a data keyword of type i"},
        {"DtxVersion i 1\r1\rDtxData f 2\r1 2\r", "no x step"},
        {"DtxVersion i 1\r1\rDtxXStep f 8\r1\rDtxData f 3\r1 2\r", "too few values"},
        {"Something else\r", "wrong beginning"},
        {"DtxVersion i 1\r1\rDtxComment s 99999\rshort", "a comment length past the end"},
        {"DtxVersion s 1\r1\r", "version of the wrong type"},
    };
    for (const auto& c : refused) {
        messages.clear();
        write(file, c.text);
        EXPECT_FALSE(load(vurReadDatedFile, file, 1)) << c.why;
        EXPECT_EQ(slot(1).inUse, 0u) << c.why;
        EXPECT_EQ(messages.size(), 1u) << c.why;
    }
    // A keyword of type f given with the letter s is ignored.
    write(file, "DtxVersion i 1\r1\rDtxXStep s 8\r9\rDtxXStep f 8\r2\rDtxData f 2\r5 6\r");
    ASSERT_TRUE(load(vurReadDatedFile, file, 1));
    // The 9 given with the wrong type is passed over together with its keyword, and reading goes
    // on with the next entry.
    EXPECT_EQ(slot(1).header.xStep, 2);
}

TEST_F(Files, DatedTimeAgainstTheCalendar) {
    const struct {
        DWORD seconds;
        // 1904 is a leap year, so 366 * 86400 = 31622400 reaches the next New Year. The last two
        // cases exceed the range of a signed 32-bit number, and the final one is the largest
        // DWORD.
        const char *date, *time;
    } cases[] = {{0, "01.01.1904", "00:00:00"},          {86400, "02.01.1904", "00:00:00"},
                 {86399, "01.01.1904", "23:59:59"},      {31622400, "01.01.1905", "00:00:00"},
                 {3029529600u, "01.01.2000", "00:00:00"}, {4294967295u, "06.02.2040", "06:28:15"}};
    for (const auto& c : cases) {
        char date[16], time[16];
        vurDatedTime(c.seconds, date, time);
        EXPECT_STREQ(date, c.date) << c.seconds;
        EXPECT_STREQ(time, c.time) << c.seconds;
    }
}
