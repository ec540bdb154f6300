/*
 * Turns a moment into nine UTC calendar fields plus an offset in seconds, and back. The setters
 * shown here pass through SetTime, which stores the offset without applying it to the fields.
 * Readers rebuild the instant from the fields with GetInstant, so comparisons ignore the offset
 * and only the wall-clock output uses it. Loading fills local variables first and changes the
 * property once they pass the checks.
 */
#include "time_property.h"

#include "report_errors.h"
#include "serial_block.h"

IMPLEMENT_SERIAL(CODTimeProperty, CObject, VERSIONABLE_SCHEMA | 2)

namespace {

// Counts the block header too: nine fields and the offset take 10 x 4 = 40 bytes, the header the
// other 12.
constexpr uint32_t kTimeBlockSize = 52;
constexpr LONG kDamagedStamp = 5230101;

void toFields(const struct tm& t, int32_t fields[9]) {
    const int values[9] = {t.tm_sec, t.tm_min, t.tm_hour, t.tm_mday, t.tm_mon, t.tm_year, t.tm_wday, t.tm_yday, t.tm_isdst};
    for (int i = 0; i < 9; ++i) fields[i] = values[i];
}

struct tm fromFields(const int32_t fields[9]) {
    struct tm t {};
    t.tm_sec = fields[0];
    t.tm_min = fields[1];
    t.tm_hour = fields[2];
    t.tm_mday = fields[3];
    t.tm_mon = fields[4];
    t.tm_year = fields[5];
    t.tm_wday = fields[6];
    t.tm_yday = fields[7];
    t.tm_isdst = fields[8];
    return t;
}

// Fields that a stored stamp can hold: seconds up to a leap second, the
// years 1 to 9999, offsets within a day.
bool plausible(const int32_t f[9], int32_t zone) {
    // tm_year counts from 1900, so -1899 is year 1 and 8099 is year 9999. tm_yday counts from 0,
    // so 365 is the last day of a leap year.
    return f[0] >= 0 && f[0] <= 60 && f[1] >= 0 && f[1] <= 59 && f[2] >= 0 && f[2] <= 23 && f[3] >= 1 &&
           f[3] <= 31 && f[4] >= 0 && f[4] <= 11 && f[5] >= -1899 && f[5] <= 8099 && f[6] >= 0 && f[6] <= 6 &&
           f[7] >= 0 && f[7] <= 365 && zone >= -86400 && zone <= 86400;
}

}  // namespace

int repZoneOffsetAt(time_t t) {
    struct tm local {};
    localtime_r(&t, &local);
    // tm_gmtoff counts seconds east of UTC, hence the sign change: one hour east gives -3600.
    return int(-local.tm_gmtoff);
}

CODTimeProperty::CODTimeProperty(int id) : m_id(id) { SetTimeWithZone(std::time(nullptr)); }

// Takes over the moment and offset but keeps its own id; null changes nothing.
CODTimeProperty* CODTimeProperty::AssignFrom(const CODTimeProperty* other, int unused) {
    (void)unused;
    if (other) {
        std::copy(std::begin(other->m_time), std::end(other->m_time), std::begin(m_time));
        m_zone = other->m_zone;
    }
    return this;
}

// Needs the same id and instant; differing offsets do not matter.
BOOL CODTimeProperty::IsEqual(const CODTimeProperty* other) const {
    return other && other->m_id == m_id && Compare(*other) == 0;
}

void CODTimeProperty::SetTime(time_t t, int zone) {
    struct tm utc {};
    gmtime_r(&t, &utc);
    toFields(utc, m_time);
    m_zone = zone;
}

void CODTimeProperty::SetTimeWithZone(time_t t) { SetTime(t, repZoneOffsetAt(t)); }

void CODTimeProperty::SetTm(struct tm local) { SetTimeWithZone(mktime(&local)); }

// timegm may normalise its argument, so it works on a copy and m_time stays as stored.
time_t CODTimeProperty::GetInstant() const {
    struct tm utc = fromFields(m_time);
    return timegm(&utc);
}

void CODTimeProperty::GetLocalTm(struct tm* local) const {
    const time_t t = GetInstant();
    // Here, the C library knows whether daylight saving was in force;
    // elsewhere the stored offset gives the wall clock.
    if (repZoneOffsetAt(t) == m_zone) {
        localtime_r(&t, local);
        return;
    }
    // The offset is UTC minus local time: 12:00 UTC with -3600 gives 13:00.
    const time_t wall = t - m_zone;
    gmtime_r(&wall, local);
    // gmtime_r sets the flag to 0, but whether daylight saving applied there is unknown.
    local->tm_isdst = -1;
}

void CODTimeProperty::GetSystemTime(SYSTEMTIME* time) const {
    struct tm local {};
    GetLocalTm(&local);
    time->wYear = WORD(local.tm_year + 1900);
    time->wMonth = WORD(local.tm_mon + 1);
    time->wDayOfWeek = WORD(local.tm_wday);
    time->wDay = WORD(local.tm_mday);
    time->wHour = WORD(local.tm_hour);
    time->wMinute = WORD(local.tm_min);
    time->wSecond = WORD(local.tm_sec);
    time->wMilliseconds = 0;
}

int CODTimeProperty::Compare(const CODTimeProperty& other) const {
    const time_t a = GetInstant();
    const time_t b = other.GetInstant();
    return a > b ? 1 : a < b ? -1 : 0;
}

void CODTimeProperty::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        repWriteBlockHeader(ar, GetRuntimeClass()->m_wSchema & ~VERSIONABLE_SCHEMA, kTimeBlockSize);
        for (int32_t field : m_time) ar << DWORD(field);
        ar << DWORD(m_zone);
        return;
    }
    uint32_t schema = 0, size = 0;
    // Older files carry no time: the property keeps the one it was made with.
    if (!repReadBlockHeader(ar, schema, size)) return;
    // The lower bound comes first, so the unsigned subtraction cannot wrap.
    if (size < kTimeBlockSize || size - kSerialBlockHeaderSize > repBytesLeft(ar))
        repThrowError(1001, kDamagedStamp, "A time stamp of the report is damaged.");
    int32_t fields[9];
    DWORD value = 0;
    for (int32_t& field : fields) {
        ar >> value;
        field = int32_t(value);
    }
    ar >> value;
    const int32_t zone = int32_t(value);
    // A longer block is read past its end, so the next object starts at the right byte.
    repSkipBytes(ar, size - kTimeBlockSize);
    if (!plausible(fields, zone)) repThrowError(1001, kDamagedStamp, "A time stamp of the report is damaged.");
    std::copy(std::begin(fields), std::end(fields), std::begin(m_time));
    m_zone = zone;
}
