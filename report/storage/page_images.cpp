// Which images each page shows (table PageImage), and stored paths of a
// report that moved.
#include "image_storage.h"
#include "page_record.h"
#include "rep_util.h"
#include "report_database.h"
#include "report_errors.h"

#include <cstdio>
#include <filesystem>

namespace {

// Whether a relative path stays below its base: no ".." part.
bool relocatedPartStaysBelow(const std::string& relative) {
    size_t start = 0;
    while (start <= relative.size()) {
        const size_t end = relative.find_first_of("/\\", start);
        const std::string part = relative.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..") return false;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

}  // namespace

// Pages are numbered by the database engine from 1. The holders of images
// that lie on no page take ids below 0: the global data one of its own,
// each component template the negative of its id, less one.
LONG repGlobalsImageHolder() { return LONG(0x80000063); }

LONG repComponentTemplateImageHolder(LONG templateId) { return -1 - templateId; }

int CZylReportDatabase::WriteGlobalsImages(const std::vector<LONG>& imageIds) {
    return WritePageImages(repGlobalsImageHolder(), imageIds);
}

int CZylReportDatabase::WriteComponentTemplateImages(LPCSTR name, LONG type, const std::vector<LONG>& imageIds) {
    return WritePageImages(repComponentTemplateImageHolder(componentTemplateId(name, type)), imageIds);
}

int CZylReportDatabase::WritePageImages(LONG pageId, const std::vector<LONG>& imageIds) {
    const std::vector<LONG> ids = imageIds;
    if (!m_database) repThrowError(1001, 5001401);
    if (!m_pageImage) repThrowError(1001, 5001402);
    char sql[128];
    std::snprintf(sql, sizeof sql, "DELETE FROM [PageImage] WHERE ([PageImage].[PageID] = %d);", int(pageId));
    if (dbExecSQL(m_database, sql) != 0) repThrowDatabaseError(5001403);
    // Rows that name no image go, on every page.
    std::snprintf(sql, sizeof sql, "DELETE FROM [PageImage] WHERE ([PageImage].[ImageID] = %d);", int(0x80000000));
    if (dbExecSQL(m_database, sql) != 0) repThrowDatabaseError(5001408);
    if (dbRequery(m_pageImage) != 0) repThrowDatabaseError(5001403);
    for (const LONG id : ids) {
        if (dbAddNewRec(m_pageImage) != 0) repThrowDatabaseError(5001404);
        LONG failed = 0;
        if (dbSetField(m_pageImage, "PageID", int(pageId)) != 0)
            failed = 5001405;
        else if (dbSetField(m_pageImage, "ImageID", int(id)) != 0)
            failed = 5001406;
        else if (dbUpdateRec(m_pageImage) != 0)
            failed = 5001407;
        if (failed) {
            dbCancelUpdate(m_pageImage);
            repThrowDatabaseError(failed);
        }
    }
    return 0;
}

// Pages deleted but not yet purged show nothing: their rows do not count.
int CZylReportDatabase::CountImages(const CZylPageRecord& current, int shownOnCurrent) {
    if (!m_pages) repThrowError(1001, 5001861);
    char sql[400];
    std::snprintf(sql, sizeof sql,
                  "SELECT CLNG(COUNT(*)) AS value FROM [PageImage] INNER JOIN [Pages] ON [PageImage].[PageID] = "
                  "[Pages].[PageID] WHERE NOT ([PageImage].[PageID] = %d) AND NOT ([Pages].[PageNumber] = %d) AND "
                  "NOT ([PageImage].[ImageID] = %d) AND ([Pages].[Deleted] = 0)",
                  int(current.m_pageId), int(kTemplatePageNumber), int(0x80000000));
    bool none = false;
    return int(readAggregate(sql, 5001862, 5001863, &none)) + shownOnCurrent;
}

int CZylReportDatabase::RelocateFilePath(const std::string& stored, std::string* out) {
    if (stored.empty() || m_filesFolder.empty()) return 0;
    // The folder that holds the companion folder.
    std::string companion = m_filesFolder;
    while (companion.size() > 1 && (companion.back() == '/' || companion.back() == '\\')) companion.pop_back();
    const size_t baseEnd = companion.find_last_of("/\\");
    if (baseEnd == std::string::npos) return 0;
    const std::string base = companion.substr(0, baseEnd);
    const size_t marker = stored.find("_files");
    if (marker == std::string::npos) return 0;
    const size_t separator = stored.find_last_of("/\\", marker);
    if (separator == std::string::npos || separator == 0) return 0;
    std::string rest = stored.substr(separator);
    if (!relocatedPartStaysBelow(rest)) return 0;
    for (char& c : rest)
        if (c == '\\') c = '/';
    const std::string candidate = base + rest;
    std::error_code error;
    if (!std::filesystem::is_regular_file(candidate, error)) return 0;
    if (out) *out = candidate;
    return 1;
}
