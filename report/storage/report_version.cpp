// The schema version check of an opened report database.
#include "report_database.h"

#include "report_errors.h"
#include "report_module.h"
#include "report_strings.h"

#include <strings.h>

namespace {

// The oldest version that can still be read (and raised).
constexpr const char* kOldestReadable = "1.00.112";
constexpr const char* kCurrentMajor = "1.01";
constexpr const char* kCurrentBuild = "113";

// The order is that of the text without regard to case, not of numbers, so it fits only parts of
// equal width: "1.00.99" would sort after "1.00.112" because '9' is greater than '1'.
int compareText(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b); }

}  // namespace

// The recordset goes before the database it was opened on, and both handles are zeroed so that no
// closed one is used again. The request flag must be set before OpenDatabaseFile runs.
void CZylReportDatabase::ReopenReadOnly() {
    dbCloseRecordset(m_settings);
    m_settings = 0;
    dbCloseDatabase(m_database);
    m_database = 0;
    repGetModule().m_readOnlyRequest = 1;
    OpenDatabaseFile();
}

// Needs an open database and returns 0 or throws. The test against the oldest readable version
// comes before the raising branch, so a file below it is refused and its version text stays
// untouched.
int CZylReportDatabase::CheckFileVersion(UINT silentUpgrade) {
    if (!m_database) repThrowError(1001, 5001381);
    if (!m_settings) {
        if (dbOpenRecordset(&m_settings, m_database, "Settings", 2, 640) != 0) repThrowDatabaseError(5001382);
        if (!m_settings) repThrowError(1001, 5001383);
    }
    if (dbMoveFirst(m_settings) != 0) repThrowDatabaseError(5001384);
    std::string version = ReadSettingsText("FileVersion", 21, 5001385);
    const int againstCurrent = compareText(version, kReportFileVersion);
    if (againstCurrent == 0) {
        // current: nothing to do
    } else if (compareText(version, kOldestReadable) < 0) {
        repThrowError(1060, 5001386, MAKEINTRESOURCE(kStrTooOld));
    } else if (againstCurrent < 0) {
        if (m_readOnly) {
            // kept as it is
        } else if (silentUpgrade) {
            WriteSettingsText("FileVersion", kReportFileVersion, 5001385);
            version = kReportFileVersion;
        } else {
            switch (repMessageBox(kStrRaiseOlder, nullptr, MB_YESNOCANCEL | MB_ICONQUESTION, IDYES)) {
            case IDYES: ReopenReadOnly(); break;
            case IDNO:
                WriteSettingsText("FileVersion", kReportFileVersion, 5001385);
                version = kReportFileVersion;
                break;
            default: repThrowSilent(5001387);
            }
        }
    } else {
        const std::string major = version.substr(0, 4);
        // "1.01.115" gives major "1.01" and build "115". The size test keeps the start position
        // from wrapping below zero on a short text.
        const std::string build = version.size() >= 3 ? version.substr(version.size() - 3) : version;
        const int majorOrder = compareText(major, kCurrentMajor);
        // With silentUpgrade set nobody is asked, so a newer file is refused even when its major
        // part is the current one.
        if (majorOrder > 0 || silentUpgrade) repThrowError(1074, 5001389, MAKEINTRESOURCE(kStrNewerVersion));
        if (majorOrder == 0 && compareText(build, kCurrentBuild) > 0 && !m_readOnly) {
            if (repMessageBox(kStrNewerBuild, nullptr, MB_YESNO | MB_ICONQUESTION, IDYES) != IDYES)
                repThrowSilent(5001388);
            ReopenReadOnly();
        }
    }
    // Reached only when nothing was thrown; after a raise it holds the text just written.
    m_fileVersion = version;
    return 0;
}
