#pragma once
// Property sets: the summary and document-summary information of a
// structured storage, kept as the streams "\005SummaryInformation" and
// "\005DocumentSummaryInformation" in the published property set format.
// Texts are written as VT_LPSTR in UTF-8, with the code page property
// (id 1) set to 65001 to say so.
#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "com/com.h"

using FMTID = GUID;
using REFFMTID = const FMTID&;
using PROPID = ULONG;

// {F29F85E0-4FF9-1068-AB91-08002B27B3D9}
extern const FMTID FMTID_SummaryInformation;
// {D5CDD502-2E9C-101B-9397-08002B2CF9AE}
extern const FMTID FMTID_DocSummaryInformation;

enum : VARTYPE { VT_LPSTR = 30, VT_FILETIME = 64 };

// The property values this system writes: a 32-bit integer, a text (its
// bytes up to the terminating zero) or a file time.
struct PROPVARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONG lVal;
        LPSTR pszVal;
        FILETIME filetime;
    };
};

// Summary information.
enum : PROPID {
    PIDSI_TITLE = 2,
    PIDSI_SUBJECT = 3,
    PIDSI_AUTHOR = 4,
    PIDSI_KEYWORDS = 5,
    PIDSI_COMMENTS = 6,
    PIDSI_TEMPLATE = 7,
    PIDSI_LASTAUTHOR = 8,
    PIDSI_REVNUMBER = 9,
    PIDSI_EDITTIME = 10,
    PIDSI_LASTPRINTED = 11,
    PIDSI_CREATE_DTM = 12,
    PIDSI_LASTSAVE_DTM = 13,
    PIDSI_PAGECOUNT = 14,
    PIDSI_WORDCOUNT = 15,
    PIDSI_CHARCOUNT = 16,
    PIDSI_APPNAME = 18,
    PIDSI_DOC_SECURITY = 19,
};
// Document summary information.
enum : PROPID { PIDDSI_COMPANY = 15 };

namespace propset {

// The stream name of the set with that format id, or nullptr for other ids.
const char* StreamName(const FMTID& format);

// The properties of one set, by id.
class PropertySet {
public:
    // Sets (or replaces) a property; false for a value type other than
    // VT_I4, VT_LPSTR or VT_FILETIME, a null text, or the reserved ids 0
    // and 1.
    bool Set(PROPID id, const PROPVARIANT& value);
    bool Empty() const { return m_values.empty(); }
    // The set's stream: the stream header, one set of this format id with
    // the code page first and the properties by id.
    std::vector<uint8_t> StreamBytes(const FMTID& format) const;

private:
    struct Value {
        VARTYPE vt = 0;
        LONG number = 0;
        FILETIME time{};
        std::string text;
    };
    std::map<PROPID, Value> m_values;
};

}  // namespace propset
