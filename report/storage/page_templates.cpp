// Page template rows: a name and an id; the template's page is a row of
// Pages with the page number of template pages (page_storage.cpp).
#include "rep_util.h"
#include "report_database.h"
#include "report_errors.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// Counts characters without the terminator: the read buffers add one byte for it, and a renamed
// deleted template is cut to fit it.
constexpr int kTemplateNameSize = 50;

int isEmptyTemplate(const char* name) { return strcasecmp(name, "empty") == 0; }

}  // namespace

// Appends to `names` without clearing it. A table with no rows or a row with no name is an error,
// while the template called "empty", in any case, is merely left out.
int CZylReportDatabase::ReadPageTemplateNames(std::vector<std::string>& names) {
    int count = 0;
    if (!m_pageTemplates || dbGetRecordCount(m_pageTemplates, &count) != 0) repThrowDatabaseError(5001002);
    if (count <= 0) repThrowError(1001, 5001003);
    // Each move is checked first, then the end of the table, so a field is read only while a row
    // is current.
    for (int code = dbMoveFirst(m_pageTemplates);; code = dbMoveNext(m_pageTemplates)) {
        if (code != 0) repThrowDatabaseError(5001004);
        int eof = 0;
        dbGetEOF(m_pageTemplates, &eof);
        if (eof) break;
        char name[kTemplateNameSize + 1] = "";
        if (dbGetField(m_pageTemplates, "TemplateName", name, int(sizeof name)) != 0) repThrowDatabaseError(5001005);
        if (!*name) repThrowError(1001, 5001006);
        if (!isEmptyTemplate(name)) names.push_back(name);
    }
    return 0;
}

// An empty table starts the ids at 1.
int CZylReportDatabase::GetNextID(LONG* id, LPCSTR table, LPCSTR field) {
    if (!id) repThrowError(1001, 5001061);
    if (!table || !*table || !field || !*field) repThrowError(1001, 5001062);
    const std::string sql = std::string("SELECT CLNG(MAX([") + field + "])) AS maxid FROM [" + table + "];";
    HDBRECORDSET query = 0;
    if (dbOpenRecordset(&query, m_database, sql.c_str(), kReportDynaset, 0) != 0) repThrowDatabaseError(5001063);
    int value = 0;
    const int moved = dbMoveFirst(query);
    // With no maximum to read, `value` stays 0 and counts as a successful read; a highest id of 7
    // gives 8.
    const int read = moved == 0 && !dbIsNullValue(query, "maxid") ? dbGetField(query, "maxid", &value) : 0;
    // The query is closed before either result is examined, so an error thrown below does not
    // leave it open.
    dbCloseRecordset(query);
    if (moved != 0) repThrowDatabaseError(5001064);
    if (read != 0) repThrowDatabaseError(5001065);
    *id = value + 1;
    return 0;
}

// The caller's id is set only after the row has been stored; when an error is thrown it keeps its
// old value.
int CZylReportDatabase::AddPageTemplate(LONG* templateId, LPCSTR name) {
    if (!templateId) repThrowError(1001, 5001041);
    if (!name || !*name) repThrowError(1001, 5001042);
    LONG id = 0;
    GetNextID(&id, "PageTemplates", "PageTemplateID");
    if (dbSetFields(m_pageTemplates, 1, "PageTemplateID", int(id), "TemplateName", name, "Deleted", 0, nullptr) != 0)
        repThrowDatabaseError(5001043);
    *templateId = id;
    return 0;
}

// The deleted template's name is freed at once: it gains "_<id>Dltd<n>",
// the name cut so that the whole fits the column.
int CZylReportDatabase::MarkPageTemplateDeleted(LONG templateId, LONG value) {
    if (!m_pageTemplates) repThrowError(1001, 5001921);
    int found = 0;
    const std::string criterion = "[PageTemplateID] = " + std::to_string(templateId);
    if (dbFindFirst(m_pageTemplates, criterion.c_str(), &found) != 0) repThrowDatabaseError(5001923);
    if (!found) repThrowError(1071, 5001922);
    // The row must be found before it is opened for editing, and both field changes belong to the
    // one edit that dbUpdateRec ends.
    if (dbEditRec(m_pageTemplates) != 0) repThrowDatabaseError(5001924);
    if (dbSetField(m_pageTemplates, "Deleted", int(value)) != 0) repThrowDatabaseError(5001925);
    char name[kTemplateNameSize + 1] = "";
    if (dbGetField(m_pageTemplates, "TemplateName", name, int(sizeof name)) != 0) repThrowDatabaseError(5001926);
    // A static initialiser runs once, so the generator is seeded on the first call and later calls
    // continue its sequence.
    static const bool seeded = (std::srand(unsigned(std::time(nullptr))), true);
    (void)seeded;
    char suffix[32];
    // For id 12 and random number 345 the suffix is "_12Dltd345", 10 characters, so a 45-character
    // name is cut to 40 and the result is exactly 50. The buffer limits the suffix to 31
    // characters, so the subtraction below cannot wrap.
    std::snprintf(suffix, sizeof suffix, "_%ldDltd%d", long(templateId), std::rand());
    std::string renamed = name;
    renamed.resize(std::min(renamed.size(), size_t(kTemplateNameSize) - std::strlen(suffix)));
    renamed += suffix;
    if (dbSetField(m_pageTemplates, "TemplateName", renamed.c_str()) != 0) repThrowDatabaseError(5001927);
    if (dbUpdateRec(m_pageTemplates) != 0) repThrowDatabaseError(5001928);
    return 0;
}
