#pragma once
// Another report file opened for a moment, with its Settings recordset on
// its only row; closed again when the object goes.
#include <zyldb.h>

class COtherReport {
public:
    // Failures raise database errors at `location` (open), `location + 1`
    // (no handle), `location + 2` (Settings) and `location + 3` (first row).
    COtherReport(LPCSTR path, bool exclusive, bool readOnly, LONG location);
    ~COtherReport();
    COtherReport(const COtherReport&) = delete;
    COtherReport& operator=(const COtherReport&) = delete;

    HDBDATABASE database = 0;
    HDBRECORDSET settings = 0;
};
