// Page rows and page files: every page of a report, and the page of each
// page template, is a row of table Pages and a file in "Pages" of the
// companion folder named after the row's id.
#include "page_record.h"
#include "rep_util.h"
#include "report_database.h"
#include "report_errors.h"

#include <zyldb.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <list>

namespace {

constexpr int kNoSuchRow = 1007;
constexpr int kPageRowsNone = 1005;
constexpr int kDuplicateKey = 3022;

// The join of a page with its template, the form every page lookup shares.
std::string pageJoin() {
    // An inner join: a page whose template row is missing is not found at all, and its lookup ends
    // in kNoSuchRow.
    return "select [Pages].*, [PageTemplates].[TemplateName] from [Pages] inner join [PageTemplates] on "
           "[Pages].[PageTemplateID] = [PageTemplates].[PageTemplateID] where ";
}

bool fileExists(const std::string& path) {
    std::error_code error;
    // symlink_status does not follow links, so a symbolic link in place of a page file counts as
    // missing, as does a path that cannot be examined.
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error));
}

}  // namespace

std::string repPageFileName(const std::string& reportId, LONG pageId) {
    char name[64];
    // Report id "X" and page id 42 give "R-X-pge0000000042.bin". The fixed parts take 20
    // characters, which leaves 43 for the report id before the buffer cuts the name. The form must
    // stay as it is, because readPageRow refuses rows whose stored name differs.
    std::snprintf(name, sizeof name, "R-%s-pge%010lu.bin", reportId.c_str(), static_cast<unsigned long>(ULONG(pageId)));
    return name;
}

std::string CZylReportDatabase::pageFileName(LONG pageId) {
    std::string id;
    GetReportID(id);
    return repPageFileName(id, pageId);
}

std::string CZylReportDatabase::MakePageFilePath(LONG pageId) {
    // Without a companion folder the path is empty, which OpenPageArchive reports as a missing
    // file when loading and as error 1035 when storing.
    if (m_filesFolder.empty()) return std::string();
    return CRepUtil::JoinPath(CRepUtil::JoinPath(m_filesFolder, "Pages"), pageFileName(pageId).c_str());
}

// The stored file name is only compared with the one the id gives: a row
// cannot send a page into another file.
void CZylReportDatabase::readPageRow(const std::string& sql, CZylPageRecord* record, std::string* path) {
    if (!m_database) repThrowError(1001, 5000321);
    CRepQueryRecordset query;
    if (dbOpenRecordset(&query.handle, m_database, sql.c_str(), kReportDynaset, 0) != 0) repThrowDatabaseError(5000322);
    int count = 0;
    if (dbGetRecordCount(query.handle, &count) != 0) repThrowDatabaseError(5000323);
    if (count == -1) repThrowError(1001, 5000324);
    if (count < 1) repThrowError(kNoSuchRow, 5000325);
    if (dbMoveFirst(query.handle) != 0) repThrowDatabaseError(5000326);
    int pageId = 0, pageNumber = 0, templateId = 0;
    char templateName[260] = "";
    char pageFile[260] = "";
    if (dbGetFields(query.handle, "PageID", &pageId, "PageNumber", &pageNumber, "TemplateName", templateName,
                    int(sizeof templateName), "PageTemplateID", &templateId, "PageFile", pageFile,
                    int(sizeof pageFile), nullptr) != 0)
        repThrowDatabaseError(5000327);
    if (pageId <= 0) repThrowError(1001, 5000328);
    if (!(pageNumber > kLowestPageBound || pageNumber == kTemplatePageNumber)) repThrowError(1001, 5000329);
    if (templateId < 0) repThrowError(1001, 5000330);
    if (pageFileName(pageId) != pageFile) repThrowError(1001, 5000331, "The page row names another file.");
    // The record is filled only after every check has passed, so a refused row leaves the caller's
    // values alone.
    record->m_pageId = pageId;
    record->m_pageNumber = pageNumber;
    record->m_templateName = templateName;
    record->m_templateId = templateId;
    // Tells findPageFileForStore that the record came from a row, so that a later store expects
    // that row and adds none.
    record->m_stored = 1;
    if (path) *path = MakePageFilePath(pageId);
}

int CZylReportDatabase::ReadPageByNumber(CZylPageRecord* record, std::string* path, LONG pageNumber,
                                         const LONG* templateId) {
    std::string sql = pageJoin() + "[Pages].[PageNumber] = " + std::to_string(pageNumber);
    // Template pages all carry the same page number, so the number alone cannot tell them apart.
    if (templateId) sql += " and [Pages].[PageTemplateID] = " + std::to_string(*templateId);
    readPageRow(sql + ";", record, path);
    return 0;
}

int CZylReportDatabase::ReadTemplatePage(CZylPageRecord* record, LPCSTR templateName, std::string* path) {
    if (!templateName || !*templateName) repThrowError(1001, 5000301);
    readPageRow(pageJoin() + "[Pages].[PageNumber] = " + std::to_string(kTemplatePageNumber) +
                    " and [PageTemplates].[TemplateName] = " + repQuoteSqlText(templateName) + ";",
                record, path);
    return 0;
}

// A new row is live (deletion number 0) and has no automatic numbers yet.
int CZylReportDatabase::AddPageRow(CZylPageRecord* record, std::string* path) {
    if (!record) repThrowError(1001, 5000341);
    if (dbAddNewRec(m_pages) != 0) repThrowDatabaseError(5000342);
    if (dbSetField(m_pages, "PageNumber", int(record->m_pageNumber)) != 0) repThrowDatabaseError(5000343);
    if (dbSetField(m_pages, "PageTemplateID", int(record->m_templateId)) != 0) repThrowDatabaseError(5000344);
    int pageId = -1;
    // The id is read before the update because the file name stored in the same row is built from
    // it; -1 means that none was delivered.
    if (dbGetField(m_pages, "PageID", &pageId) != 0) repThrowDatabaseError(5000345);
    if (pageId == -1) repThrowError(1001, 5000346);
    const std::string name = pageFileName(pageId);
    if (name.empty()) repThrowError(1001, 5000347);
    if (dbSetField(m_pages, "PageFile", name.c_str()) != 0 || dbSetField(m_pages, "Deleted", 0) != 0 ||
        dbSetField(m_pages, "AutoNumberCount", 0) != 0)
        repThrowDatabaseError(5000348);
    if (dbUpdateRec(m_pages) != 0) {
        // The refused row goes; the access layer keeps the failure's code.
        dbCancelUpdate(m_pages);
        repThrowDatabaseError(5000349);
    }
    record->m_pageId = pageId;
    if (path) *path = MakePageFilePath(pageId);
    return 0;
}

void CZylReportDatabase::findPageFileForStore(CZylPageRecord* record, UINT selection, std::string& path) {
    const LONG stored = record->m_stored;
    CZylPageRecord found;
    bool haveRow = true;
    try {
        if (selection == 2) {
            ReadTemplatePage(&found, record->m_templateName, &path);
        } else if (record->m_pageNumber == kTemplatePageNumber) {
            ReadPageByNumber(&found, &path, record->m_pageNumber, &record->m_templateId);
        } else {
            ReadPageByNumber(&found, &path, record->m_pageNumber, nullptr);
        }
    } catch (CZylException* e) {
        if (repErrorNumber(e) != kNoSuchRow) throw;
        e->Delete();
        haveRow = false;
    }
    if (stored) {
        // A page that was read from a row must still have it; a lost row is an error and is not
        // added again.
        if (!haveRow) repThrowError(kNoSuchRow, 5000325);
        return;
    }
    try {
        // The row is tried even when the lookup found one: the table's refusal of a duplicate key,
        // not the lookup, decides that an existing row is reused.
        AddPageRow(record, &path);
    } catch (CZylException* e) {
        // The access layer still holds the error that made the row fail.
        const bool duplicate =
            repErrorNumber(e) == kReportErrorDatabase && (dbGetLastError(nullptr, 0) & 0xFFFF) == kDuplicateKey;
        // A page by number is taken over only with the same template: if page 5 exists with
        // template 3, storing a new page 5 with template 4 fails. The path is still that of the
        // found row, since AddPageRow sets it only after a successful update.
        const bool takeOver = duplicate && haveRow && (selection == 2 || found.m_templateId == record->m_templateId);
        if (!takeOver) throw;
        e->Delete();
        *record = found;
    }
}

// Mode 1 loads and mode 0 stores; selection 1 means a page by number, 2 a template's page. Loading
// refreshes the record from its row, while storing finds or adds the row first and then opens its
// file.
int CZylReportDatabase::OpenPageArchive(CArchive** archive, UINT mode, CZylPageRecord* record, UINT selection) {
    if (!archive) repThrowError(1001, 5000201);
    if (!record) repThrowError(1001, 5000202);
    // One page file serves the whole database object, so ClosePageArchive must come before the
    // next page is opened.
    if (m_pageFile.IsOpen()) repThrowError(1001, 5000203);
    *archive = nullptr;
    if (mode == 1) {
        std::string path;
        if (selection == 1) {
            if (record->m_pageNumber <= 0) repThrowError(1001, 5000222);
            ReadPageByNumber(record, &path, record->m_pageNumber, nullptr);
        } else if (selection == 2) {
            if (record->m_templateName.IsEmpty()) repThrowError(1001, 5000224);
            ReadTemplatePage(record, record->m_templateName, &path);
        } else {
            repThrowError(1001, selection == 3 ? 5000221 : 5000225);
        }
        if (!fileExists(path)) repThrowError(1027, 5000226);
        *archive = m_pageFile.OpenLoad(path, 5000227);
    } else if (mode == 0) {
        if (selection == 3) repThrowError(1001, 5000241);
        if (selection == 2) {
            if (record->m_templateName.IsEmpty()) repThrowError(1001, 5000243);
            if (record->m_pageNumber != kTemplatePageNumber) repThrowError(1001, 5000244);
        } else if (selection != 1) {
            repThrowError(1001, 5000245);
        }
        std::string path;
        findPageFileForStore(record, selection, path);
        if (path.empty()) repThrowError(1035, 5001881);
        *archive = m_pageFile.OpenStore(path, 5001881);
    }
    return 0;
}

int CZylReportDatabase::ClosePageArchive(UINT abort) {
    m_pageFile.Close(abort);
    return 0;
}

// The value of a one-row aggregate; `empty` (or error `emptyLocation`)
// when there is none.
LONG CZylReportDatabase::readAggregate(const std::string& sql, LONG failLocation, LONG emptyLocation, bool* empty) {
    CRepQueryRecordset query;
    if (dbOpenRecordset(&query.handle, m_database, sql.c_str(), kReportDynaset, 0) != 0) repThrowDatabaseError(failLocation);
    int eof = 0;
    dbGetEOF(query.handle, &eof);
    if (eof) return 0;
    int value = 0;
    // MAX or MIN over no rows still gives one row, with a null value, so emptiness shows here and
    // not at the end-of-file test. A failed read is treated the same.
    if (dbIsNullValue(query.handle, "value") || dbGetField(query.handle, "value", &value) != 0) {
        if (empty) {
            *empty = true;
            return 0;
        }
        repThrowError(kPageRowsNone, emptyLocation);
    }
    return value;
}

int CZylReportDatabase::GetPageNumberRange(LONG* lowest, LONG* highest) {
    if (!lowest || !highest) repThrowError(1001, 5000361);
    if (!m_pages) repThrowError(1001, 5000370);
    // Only rows with deletion number 0 count. When none is left, the null aggregate raises
    // kPageRowsNone, as no flag is passed for it.
    const std::string where =
        " FROM Pages WHERE [PageNumber] >= " + std::to_string(kLowestPageBound) + " AND [Deleted] = 0;";
    *highest = readAggregate("SELECT CLNG(MAX(PageNumber)) AS value" + where, 5000371, 5000362, nullptr);
    *lowest = readAggregate("SELECT CLNG(MIN(PageNumber)) AS value" + where, 5000371, 5000362, nullptr);
    return 0;
}

int CZylReportDatabase::ShiftPageNumbers(LONG first, LONG last, LONG delta) {
    // A range that ends just before it starts is empty and valid: removing page 5 of 5 asks for 6
    // to 5.
    if (last + 1 < first) repThrowError(1001, 5001201);
    if (last + 1 == first) return 0;
    if (!m_pages) repThrowError(1001, 5001202);
    // Growing numbers move from the last page down, shrinking ones from the
    // first up, so that no two live pages share a number meanwhile.
    std::list<int> ids;
    // The ids are gathered before anything changes, because moving rows would upset a search by
    // number; a gap in the range thus fails with no row touched.
    for (LONG n = first; n <= last; ++n) {
        int found = 0;
        const std::string criterion = "[PageNumber] = " + std::to_string(n);
        if (dbFindFirst(m_pages, criterion.c_str(), &found) != 0) repThrowDatabaseError(5001204);
        if (!found) repThrowError(kPageRowsNone, 5001203);
        int id = -1;
        if (dbGetField(m_pages, "PageID", &id) != 0) repThrowDatabaseError(5001205);
        if (id == -1) repThrowError(1001, 5001206);
        // For pages 3, 4 and 5 a delta of 1 gives the order 5, 4, 3, and -1 gives 3, 4, 5; a delta
        // of 0 lists nothing.
        if (delta > 0) ids.push_front(id);
        if (delta < 0) ids.push_back(id);
    }
    for (int id : ids) {
        int found = 0;
        const std::string criterion = "[PageID] = " + std::to_string(id);
        if (dbFindFirst(m_pages, criterion.c_str(), &found) != 0) repThrowDatabaseError(5001208);
        if (!found) repThrowError(kPageRowsNone, 5001207);
        int number = 0;
        if (dbGetField(m_pages, "PageNumber", &number) != 0) repThrowDatabaseError(5001209);
        if (dbEditRec(m_pages) != 0) repThrowDatabaseError(5001210);
        if (dbSetField(m_pages, "PageNumber", int(number + delta)) != 0) repThrowDatabaseError(5001211);
        if (dbUpdateRec(m_pages) != 0) repThrowDatabaseError(5001212);
    }
    return 0;
}

int CZylReportDatabase::DeletePage(CZylPageRecord* record) {
    if (!record) repThrowError(1001, 5001181);
    const LONG number = record->m_pageNumber;
    LONG lowest = 0, highest = 0;
    // The range is read before the page is marked: for page 5 of 5 it gives 5 and an empty shift,
    // while afterwards it would give 4 and make ShiftPageNumbers refuse 6 to 4.
    if (number != kTemplatePageNumber) GetPageNumberRange(&lowest, &highest);
    MarkPageDeleted(record->m_pageId);
    if (number == kTemplatePageNumber) return MarkPageTemplateDeleted(record->m_templateId, 1);
    // Deleting page 2 of 4 turns 3 into 2 and 4 into 3; marking had to come first, because it
    // frees number 2.
    return ShiftPageNumbers(number + 1, highest, -1);
}

int CZylReportDatabase::MarkPageDeleted(LONG pageId) {
    if (!m_pages) repThrowError(1001, 5001221);
    bool none = false;
    // Live rows hold 0, so the first deletion gets 1 and each later one a number above the highest
    // present.
    const LONG maxDeleted = readAggregate("SELECT CLNG(MAX(Deleted)) AS value FROM Pages ;", 5001222, 5001223, &none);
    int found = 0;
    const std::string criterion = "[PageID] = " + std::to_string(pageId);
    if (dbFindFirst(m_pages, criterion.c_str(), &found) != 0) repThrowDatabaseError(5001225);
    if (!found) repThrowError(kPageRowsNone, 5001224);
    if (dbEditRec(m_pages) != 0) repThrowDatabaseError(5001226);
    if (dbSetField(m_pages, "Deleted", int(maxDeleted + 1)) != 0) repThrowDatabaseError(5001227);
    // Lookups by number do not test Deleted, so it is this -1 that hides the page from them and
    // frees its old number.
    if (dbSetField(m_pages, "PageNumber", -1) != 0) repThrowDatabaseError(5001228);
    if (dbUpdateRec(m_pages) != 0) repThrowDatabaseError(5001229);
    return 0;
}
