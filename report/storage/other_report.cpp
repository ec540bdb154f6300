#include "other_report.h"

#include "report_database.h"
#include "report_errors.h"

COtherReport::COtherReport(LPCSTR path, bool exclusive, bool readOnly, LONG location) {
    repEnsureEngine();
    if (dbOpenDatabase(&database, repReportWorkspace(), path, exclusive, readOnly, nullptr) != 0)
        repThrowDatabaseError(location);
    if (!database) repThrowError(1001, location + 1);
    // The error is raised while the file is still open, so that its text is
    // the failure's; the destructor does not run for a constructor that
    // throws, so the file is closed here.
    LONG failure = 0;
    if (dbOpenRecordset(&settings, database, "Settings", 2, 640) != 0) failure = location + 2;
    else if (dbMoveFirst(settings) != 0) failure = location + 3;
    if (!failure) return;
    try {
        repThrowDatabaseError(failure);
    } catch (CException*) {
        if (settings) dbCloseRecordset(settings);
        dbCloseDatabase(database);
        throw;
    }
}

COtherReport::~COtherReport() {
    if (settings) dbCloseRecordset(settings);
    if (database) dbCloseDatabase(database);
}
