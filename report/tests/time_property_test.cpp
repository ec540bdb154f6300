// Time stamps under several time zones: true UTC and the offset in force
// are stored, stamps compare as instants, a stamp read elsewhere keeps the
// wall clock of the place where it was taken.
#include "report_fixture.h"
#include "time_property.h"

#include <afx/file.h>

#include <ctime>
#include <memory>

using namespace reptest;

namespace {

// One instant in winter and one in summer, so a zone with daylight saving shows both of its
// offsets. At noon UTC the date is the same in all the zones used here, and only the hour differs.
constexpr time_t kNewYear2000Noon = 946728000;  // 2000-01-01 12:00:00 UTC
constexpr time_t kJuly2000Noon = 962452800;     // 2000-07-01 12:00:00 UTC

// Writes the stamp to a file in the test's temporary directory and returns the path, which is then
// read back by loadObject or by Python.
std::string store(CODTimeProperty& stamp, const std::string& name) {
    const std::string path = (orvtest::tempDir() / name).string();
    storeObject(stamp, path);
    return path;
}

}  // namespace

TEST(TimeStamp, StoresTrueUtcAndTheOffsetInForceAndReadsBackTheLocalTime) {
    const struct {
        const char* zone;
        time_t when;
        int offset;     // UTC minus local time in force
        // Follows from the offset as 12 minus offset / 3600: Berlin in winter has -3600, so 13,
        // and New York in summer has 14400, so 8.
        int localHour;  // the wall clock there
    } cases[] = {
        {"UTC", kNewYear2000Noon, 0, 12},
        {"UTC", kJuly2000Noon, 0, 12},
        {"Europe/Berlin", kNewYear2000Noon, -3600, 13},
        {"Europe/Berlin", kJuly2000Noon, -7200, 14},
        {"America/New_York", kNewYear2000Noon, 18000, 7},
        {"America/New_York", kJuly2000Noon, 14400, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.when));
        // Must be set before the stamp is taken and still be in force at mktime below, which
        // interprets its fields in the current zone.
        Zone zone(c.zone);
        CODTimeProperty stamp(0x10035);
        stamp.SetTimeWithZone(c.when);
        // A zone with a daylight-saving rule shifts nothing in winter: the
        // fields are those of 12:00 UTC, not 13:00.
        EXPECT_EQ(stamp.m_time[2], 12);
        EXPECT_EQ(stamp.m_time[0], 0);
        EXPECT_EQ(stamp.GetZone(), c.offset);
        EXPECT_EQ(stamp.GetInstant(), c.when);
        struct tm local {};
        stamp.GetLocalTm(&local);
        EXPECT_EQ(local.tm_hour, c.localHour);
        // The way back: the local fields, with their daylight-saving flag, must lead to the same
        // instant again.
        EXPECT_EQ(mktime(&local), c.when);
        SYSTEMTIME system{};
        stamp.GetSystemTime(&system);
        // SYSTEMTIME holds the full year, whereas a struct tm counts from 1900.
        EXPECT_EQ(system.wYear, 2000);
        EXPECT_EQ(system.wHour, c.localHour);
        EXPECT_EQ(system.wMilliseconds, 0);
    }
}

TEST(TimeStamp, LocalTimesAcrossDaylightSavingChangesAreDistinctInstants) {
    Zone zone("Europe/Berlin");
    // 2000-10-29 02:30 happened twice in Berlin: first in summer time.
    struct tm summer {};
    summer.tm_year = 100, summer.tm_mon = 9, summer.tm_mday = 29, summer.tm_hour = 2, summer.tm_min = 30;
    struct tm winter = summer;
    // The flag is all that tells the two times apart. With it 02:30 is 00:30 UTC, without it 01:30
    // UTC, hence the 3600 seconds expected below.
    summer.tm_isdst = 1;
    winter.tm_isdst = 0;
    CODTimeProperty first(1), second(1);
    first.SetTm(summer);
    second.SetTm(winter);
    EXPECT_EQ(second.GetInstant() - first.GetInstant(), 3600);
    EXPECT_EQ(first.Compare(second), -1);
    EXPECT_TRUE(second.IsLaterThan(first));
    EXPECT_EQ(first.GetZone(), -7200);
    EXPECT_EQ(second.GetZone(), -3600);
    struct tm back {};
    first.GetLocalTm(&back);
    EXPECT_EQ(back.tm_hour, 2);
    EXPECT_EQ(back.tm_isdst, 1);
}

TEST(TimeStamp, StampStoredInOneZoneIsTheSameInstantInAnother) {
    std::string path;
    {
        // The inner block ends the Berlin zone before New York is set, so the stamp is read back
        // in another zone than the one it was stored in.
        Zone zone("Europe/Berlin");
        CODTimeProperty stamp(0x10037);
        stamp.SetTimeWithZone(kNewYear2000Noon);
        path = store(stamp, "berlin.bin");
    }
    Zone zone("America/New_York");
    // Both have the same id because IsEqual compares the id as well as the time.
    CODTimeProperty read(0x10037), here(0x10037);
    loadObject(read, path);
    here.SetTimeWithZone(kNewYear2000Noon);
    EXPECT_EQ(read.GetInstant(), kNewYear2000Noon);
    EXPECT_TRUE(read.IsSameTime(here));
    EXPECT_TRUE(read.IsEqual(&here));
    // The offset comes from the stream and not from the zone now in force. It makes 12:00 UTC show
    // as 13:00 for the stamp read, while the one taken here shows 7:00.
    EXPECT_EQ(read.GetZone(), -3600);
    struct tm shown {};
    read.GetLocalTm(&shown);
    EXPECT_EQ(shown.tm_hour, 13) << "the wall clock where the stamp was taken";
    here.GetLocalTm(&shown);
    EXPECT_EQ(shown.tm_hour, 7);
    // An hour later in New York is later, whatever the wall clocks say.
    here.SetTimeWithZone(kNewYear2000Noon + 3600);
    EXPECT_EQ(here.Compare(read), 1);
}

TEST(TimeStamp, ComparesByInstantNotByMonthAndDay) {
    Zone zone("UTC");
    CODTimeProperty january(5), february(5), other(6);
    // The two stamps are one day apart across the end of a month: the day of the month falls from
    // 31 to 1, while the instant and the day of the year rise.
    january.SetTime(949320000, 0);   // 2000-01-31 12:00
    february.SetTime(949406400, 0);  // 2000-02-01 12:00
    EXPECT_EQ(january.m_time[7], 30);
    EXPECT_EQ(february.m_time[7], 31);
    EXPECT_EQ(january.Compare(february), -1);
    EXPECT_EQ(february.Compare(january), 1);
    // Takes over the time but not the id, so the two are the same time and yet not equal. Clone
    // below keeps the id too, and its result belongs to the caller.
    other.AssignFrom(&january, 0);
    EXPECT_TRUE(other.IsSameTime(january));
    EXPECT_FALSE(other.IsEqual(&january)) << "another id";
    std::unique_ptr<CODTimeProperty> clone(january.Clone());
    EXPECT_TRUE(clone->IsEqual(&january));
    // A new stamp holds the current time. The clock is read before and after its construction, so
    // the check holds even if a second passes in between.
    const time_t before = std::time(nullptr);
    CODTimeProperty fresh(7);
    EXPECT_GE(fresh.GetInstant(), before);
    EXPECT_LE(fresh.GetInstant(), std::time(nullptr));
}

TEST(TimeStamp, BlockIsFiftyTwoBytesReadByPython) {
    Zone zone("America/New_York");
    CODTimeProperty stamp(3);
    stamp.SetTimeWithZone(kJuly2000Noon);
    const std::string path = store(stamp, "stamp.bin");
    const orvtest::ToolResult r = orvtest::runTool(
        orvtest::kPython,
        {"-c", "import struct,sys\nb = open(sys.argv[1], 'rb').read()\nprint(len(b), struct.unpack('<3I9ii', b))", path});
    // Three unsigned values, nine time fields and the offset make 13 * 4 = 52 bytes, little-endian
    // and without padding. The fields are UTC in the order of struct tm: hour 12, day 1, month 6
    // counted from 0, year 100 counted from 1900, Saturday, day 182 of the year. Only the last
    // value, 14400, tells of New York.
    EXPECT_EQ(r.out, "52 (1192298517, 2, 52, 0, 0, 12, 1, 6, 100, 6, 182, 0, 14400)\n") << r.err;
}

TEST(TimeStamp, StreamWithoutMagicKeepsTheTimeDamagedBlocksAreRefused) {
    Zone zone("UTC");
    const std::string old = (orvtest::tempDir() / "old.bin").string();
    orvtest::writeFile(old, std::string("\x01\x02\x03\x04\x05", 5));
    CODTimeProperty stamp(1);
    stamp.SetTime(kNewYear2000Noon, 0);
    EXPECT_EQ(loadObject(stamp, old), 0u) << "an older stream is read again from the same place";
    EXPECT_EQ(stamp.GetInstant(), kNewYear2000Noon);
    // Each block has the right magic and one thing wrong: 32 bytes where 52 are announced, an
    // announced size of 40, a month of 40 where 11 is the highest, and an offset of 999999
    // seconds, more than 11 days.
    const struct {
        const char* name;
        const char* bytes;
    } damaged[] = {
        {"short.bin", "struct.pack('<3I', 0x47110815, 2, 52) + bytes(20)"},
        {"small.bin", "struct.pack('<3I', 0x47110815, 2, 40) + bytes(40)"},
        {"month.bin", "struct.pack('<3I9ii', 0x47110815, 2, 52, 0, 0, 12, 1, 40, 100, 6, 0, 0, 0)"},
        {"zone.bin", "struct.pack('<3I9ii', 0x47110815, 2, 52, 0, 0, 12, 1, 0, 100, 6, 0, 0, 999999)"},
    };
    for (const auto& d : damaged) {
        const std::string path = (orvtest::tempDir() / d.name).string();
        orvtest::runTool(orvtest::kPython,
                         {"-c", std::string("import struct,sys\nopen(sys.argv[1], 'wb').write(") + d.bytes + ")", path});
        const Raised r = raisedBy([&] { loadObject(stamp, path); });
        EXPECT_EQ(r.error, 1001) << d.name;
        EXPECT_EQ(r.location, 5230101) << d.name;
        // A refused block must leave the stamp as it was. The same stamp goes through all four
        // cases, so the fields may be taken over only after the whole block has been checked.
        EXPECT_EQ(stamp.GetInstant(), kNewYear2000Noon) << d.name;
    }
}
