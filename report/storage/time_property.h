#pragma once
// A point in time kept as a property of a report (created, last saved,
// last printed): the UTC instant as broken-down fields and the offset from
// UTC that was in force where and when it was stored, so that a report
// opened elsewhere still shows the wall-clock time at which the stamp was
// taken, and stamps compare as instants wherever they were made.
#include <afx/archive.h>
#include <afx/object.h>
#include <windows.h>

#include <cstdint>
#include <ctime>

class CODTimeProperty : public CObject {
    DECLARE_SERIAL(CODTimeProperty)
public:
    // Holds the current time; the id -1 serves loading.
    explicit CODTimeProperty(int id = -1);
    CODTimeProperty(const CODTimeProperty& other) = default;
    CODTimeProperty& operator=(const CODTimeProperty& other) = default;

    int GetId() const { return m_id; }
    BOOL HasId(int id) const { return m_id == id; }
    CODTimeProperty* Clone() const { return new CODTimeProperty(*this); }
    CODTimeProperty* AssignFrom(const CODTimeProperty* other, int unused);
    BOOL IsEqual(const CODTimeProperty* other) const;

    // The wall-clock time where the stamp was stored.
    void GetLocalTm(struct tm* local) const;
    void GetSystemTime(SYSTEMTIME* time) const;
    // The instant `t` (seconds since 1970 UTC) with the offset `zone`
    // (seconds, UTC minus local time).
    void SetTime(time_t t, int zone);
    // The same with the offset in force here at that instant.
    void SetTimeWithZone(time_t t);
    // A local time of this place (its daylight flag as mktime takes it).
    void SetTm(struct tm local);
    // 1, 0 or -1 as this instant is later than, the same as or earlier
    // than the other's.
    int Compare(const CODTimeProperty& other) const;
    BOOL IsLaterThan(CODTimeProperty other) const { return Compare(other) > 0; }
    BOOL IsSameTime(CODTimeProperty other) const { return Compare(other) == 0; }

    time_t GetInstant() const;
    // A stamp that was never set holds the instant 0 (1970 UTC, offset 0).
    void Clear() { SetTime(0, 0); }
    BOOL IsSet() const { return GetInstant() != 0 || m_zone != 0; }
    int GetZone() const { return m_zone; }

    void Serialize(CArchive& ar) override;

    // UTC fields in the order of the C library's broken-down time: second,
    // minute, hour, day of month, month (0-11), years since 1900, day of
    // week, day of year, daylight flag.
    int32_t m_time[9] = {};
    int32_t m_zone = 0;

private:
    int m_id;
};

// The offset from UTC in force here at the instant: UTC minus local time,
// in seconds (negative east of Greenwich).
int repZoneOffsetAt(time_t t);
