// Deleting page and component templates by name. Names are the user's
// text: rows are found by comparing them in code (as the engine compares
// text), never inside SQL text.
#include "image_storage.h"
#include "page_record.h"
#include "report_database.h"
#include "report_errors.h"

#include <cstdio>
#include <functional>

namespace {

constexpr int kTemplateInUse = 1066;

// The ids (field `idField`) of the rows whose `nameField` is `name` and
// that `accept` takes, walking the whole recordset.
std::vector<LONG> templateIdsNamed(HDBRECORDSET recordset, LPCSTR nameField, LPCSTR idField, LPCSTR name,
                                   const std::function<bool()>& accept, LONG location) {
    std::vector<LONG> ids;
    const int first = dbMoveFirst(recordset) & 0xFFFF;
    if (first == 3021) return ids;
    if (first != 0) repThrowDatabaseError(location);
    for (;;) {
        int eof = 0;
        if (dbGetEOF(recordset, &eof) != 0) repThrowDatabaseError(location);
        if (eof) return ids;
        if (repSameStoredText(repReadTextField(recordset, nameField, 260, location), name) && accept())
            ids.push_back(repReadLongField(recordset, idField, -1, location));
        if (dbMoveNext(recordset) != 0) repThrowDatabaseError(location);
    }
}

}  // namespace

void CZylReportDatabase::DeletePageTemplate(LPCSTR name) {
    if (!name || !*name) repThrowError(1001, 5001761);
    if (!m_pageTemplates) repThrowError(1001, 5001762);
    const std::vector<LONG> templates = templateIdsNamed(
        m_pageTemplates, "TemplateName", "PageTemplateID", name,
        [this] { return repReadLongField(m_pageTemplates, "Deleted", 0, 5001762) == 0; }, 5001762);
    // A template that a live page uses stays.
    for (const LONG id : templates) {
        char sql[200];
        std::snprintf(sql, sizeof sql,
                      "SELECT CLNG(COUNT(*)) AS value FROM [Pages] WHERE [PageTemplateID] = %d AND [Deleted] = 0 "
                      "AND [PageNumber] <> %d;",
                      int(id), int(kTemplatePageNumber));
        bool none = false;
        if (readAggregate(sql, 5001763, 5001765, &none) > 0) repThrowError(kTemplateInUse, 5001764);
    }
    if (templates.size() != 1) return;
    CZylPageRecord page;
    ReadTemplatePage(&page, name, nullptr);
    DeletePage(&page);
}

void CZylReportDatabase::DeleteComponentTemplate(LPCSTR name, LONG type) {
    if (!name || !*name) repThrowError(1001, 5001741);
    if (!m_compTemplates) repThrowError(1001, 5001741);
    const std::vector<LONG> found = templateIdsNamed(
        m_compTemplates, "TemplateName", "TemplateID", name,
        [this, type] {
            return repReadLongField(m_compTemplates, "TemplateType", -1, 5001742) == type &&
                   repReadLongField(m_compTemplates, "Deleted", 0, 5001742) == 0;
        },
        5001742);
    if (found.empty()) return;
    if (found.front() < 0) repThrowError(1001, 5001744);
    MarkComponentTemplateDeleted(found.front(), 1);
}
