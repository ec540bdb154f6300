// Automatic numbers: each page's row keeps how many numbers its auto texts
// count, so that a page's numbers go on from those of the pages before it.
#include "page_record.h"
#include "report_database.h"
#include "report_errors.h"

#include <cstdio>

LONG CZylReportDatabase::GetAutoNumberBase(const CZylPageRecord& current) {
    if (!m_pages) repThrowError(1001, 5001781);
    // Page 1 starts the count; template pages have negative numbers.
    if (current.m_pageNumber <= 1) return 0;
    char sql[160];
    std::snprintf(
        sql, sizeof sql,
        "SELECT CLNG(SUM([AutoNumberCount])) AS value FROM [Pages] WHERE ([PageNumber] < %d) AND ([Deleted] = 0)",
        int(current.m_pageNumber));
    bool empty = false;
    return readAggregate(sql, 5001782, 5001783, &empty);
}

int CZylReportDatabase::SetAutoNumberCount(const CZylPageRecord& current, LONG count) {
    if (!m_pages) repThrowError(1001, 5001801);
    char criteria[64];
    std::snprintf(criteria, sizeof criteria, "[PageID] = %d", int(current.m_pageId));
    int found = 0;
    const int code = dbFindFirst(m_pages, criteria, &found) & 0xFFFF;
    if (code == 3021 || (code == 0 && !found)) repThrowError(1005, 5001802);
    if (code != 0) repThrowDatabaseError(5001802);
    if (dbEditRec(m_pages) != 0) repThrowDatabaseError(5001803);
    if (dbSetField(m_pages, "AutoNumberCount", int(count)) != 0) {
        dbCancelUpdate(m_pages);
        repThrowDatabaseError(5001804);
    }
    if (dbUpdateRec(m_pages) != 0) {
        dbCancelUpdate(m_pages);
        repThrowDatabaseError(5001805);
    }
    return 0;
}
