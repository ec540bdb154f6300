// Component templates: record and field groups kept for reuse, a row of
// CompTemplates and a file in "CompTpts" named after the row's id.
#include "rep_util.h"
#include "report_database.h"
#include "report_errors.h"

#include <filesystem>

namespace {

// The lowest 32-bit value marks a missing type, which leaves 0 and the other negative numbers
// usable as types.
constexpr LONG kNoType = LONG(0x80000000);
// Apart from the other errors because OpenTemplateArchive reacts to it by adding a row.
constexpr int kNoSuchTemplate = 1016;
constexpr int kComponentNameSize = 50;

}  // namespace

std::string CZylReportDatabase::templateFilePath(LONG templateId) {
    std::string id;
    GetReportID(id);
    char name[64];
    // Report id "AB" and template 42 give "R-AB-tpt0000000042.bin". Ten digits hold the largest
    // unsigned 32-bit number, so names keep one length per report.
    std::snprintf(name, sizeof name, "R-%s-tpt%010lu.bin", id.c_str(), static_cast<unsigned long>(ULONG(templateId)));
    // Without a files folder the bare name is returned, which resolves against the current folder.
    if (m_filesFolder.empty()) return name;
    return CRepUtil::JoinPath(CRepUtil::JoinPath(m_filesFolder, "CompTpts"), name);
}

// Tells where the template's file belongs; whether it exists is left to the caller. A name without
// a row raises an error.
int CZylReportDatabase::FindComponentTemplateFile(std::string* path, LPCSTR name, LONG type) {
    const LONG id = componentTemplateId(name, type);
    if (path) *path = templateFilePath(id);
    return 0;
}

// Name and type together must match exactly one row: none raises 1016, which a store takes as "new
// template", and several raise 1018, so that no file is picked by chance.
LONG CZylReportDatabase::componentTemplateId(LPCSTR name, LONG type) {
    if (!name || !*name) repThrowError(1001, 5000981);
    if (type == kNoType) repThrowError(1001, 5000982);
    const std::string sql = "select * from [CompTemplates] where [TemplateName] = " + repQuoteSqlText(name) +
                            " and [TemplateType] = " + std::to_string(type) + ";";
    CRepQueryRecordset query;
    if (dbOpenRecordset(&query.handle, m_database, sql.c_str(), kReportDynaset, 0) != 0) repThrowDatabaseError(5000983);
    int count = 0;
    if (dbGetRecordCount(query.handle, &count) != 0) repThrowDatabaseError(5000984);
    if (count == -1) repThrowError(1001, 5000985);
    if (count == 0) repThrowError(kNoSuchTemplate, 5000986);
    if (count > 1) repThrowError(1018, 5000987);
    if (dbMoveFirst(query.handle) != 0) repThrowDatabaseError(5000988);
    int id = -1;
    if (dbGetField(query.handle, "TemplateID", &id) != 0) repThrowDatabaseError(5000989);
    if (id < 0) repThrowError(1001, 5000990);
    return id;
}

int CZylReportDatabase::AddComponentTemplateRow(std::string* path, LPCSTR name, LONG type) {
    if (!name || !*name) repThrowError(1001, 5000961);
    if (type == kNoType) repThrowError(1001, 5000962);
    if (dbAddNewRec(m_compTemplates) != 0) repThrowDatabaseError(5000963);
    if (dbSetField(m_compTemplates, "TemplateType", int(type)) != 0) repThrowDatabaseError(5000964);
    if (dbSetField(m_compTemplates, "TemplateName", name) != 0) repThrowDatabaseError(5000965);
    // The id names the file, so it is read while the new row is still being edited; the -1 shows
    // up a call that set nothing.
    int id = -1;
    if (dbGetField(m_compTemplates, "TemplateID", &id) != 0) repThrowDatabaseError(5000966);
    if (id == -1) repThrowError(1001, 5000967);
    if (dbSetField(m_compTemplates, "Deleted", 0) != 0 || dbUpdateRec(m_compTemplates) != 0) {
        // Drops the pending row, so that the shared recordset is not left in the middle of an
        // edit.
        dbCancelUpdate(m_compTemplates);
        repThrowDatabaseError(5000968);
    }
    if (path) *path = templateFilePath(id);
    return 0;
}

// Mode 1 loads and mode 0 stores; another mode opens nothing and leaves the archive null. The
// archive belongs to m_templateFile, so callers end it through CloseTemplateArchive and do not
// delete it.
int CZylReportDatabase::OpenTemplateArchive(CArchive** archive, UINT mode, LPCSTR name, LONG type) {
    if (!archive) repThrowError(1001, 5000901);
    // Page and template archives exclude each other: one must be closed before the other is
    // opened.
    if (m_pageFile.IsOpen()) repThrowError(1001, 5000902);
    if (m_templateFile.IsOpen()) repThrowError(1001, 5000903);
    *archive = nullptr;
    std::string path;
    if (mode == 1) {
        if (!name || !*name) repThrowError(1001, 5000921);
        if (type == kNoType) repThrowError(1001, 5000922);
        FindComponentTemplateFile(&path, name, type);
        std::error_code error;
        // symlink_status does not follow links, so a link is refused even if it points to a
        // regular file. With the error code passed in, a missing file raises 1027 here and no
        // filesystem exception.
        if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error))) repThrowError(1027, 5000923);
        *archive = m_templateFile.OpenLoad(path, 5000924);
    } else if (mode == 0) {
        // Storing under a known name and type reuses the row and so replaces its file. Only the
        // "no such template" error leads to a new row; others go on to the caller.
        try {
            FindComponentTemplateFile(&path, name, type);
        } catch (CZylException* e) {
            if (repErrorNumber(e) != kNoSuchTemplate) throw;
            // The exception is caught by pointer and ends here, so it must be released by hand.
            e->Delete();
            AddComponentTemplateRow(&path, name, type);
        }
        *archive = m_templateFile.OpenStore(path, 5000941);
    }
    return 0;
}

// A nonzero `abort` keeps the old template file. The template's row is not touched either way, and
// a call with nothing open does nothing.
int CZylReportDatabase::CloseTemplateArchive(UINT abort) {
    m_templateFile.Close(abort);
    return 0;
}

int CZylReportDatabase::ReadComponentTemplateNames(std::vector<std::string>& names, LONG type) {
    const std::string sql = "select [TemplateName] from [CompTemplates] where [TemplateType] = " + std::to_string(type);
    CRepQueryRecordset query;
    if (dbOpenRecordset(&query.handle, m_database, sql.c_str(), kReportDynaset, 0) != 0) repThrowDatabaseError(5001022);
    int count = 0;
    if (dbGetRecordCount(query.handle, &count) != 0) repThrowDatabaseError(5001023);
    // A type without templates is reported as error 1023, not as an empty list.
    if (count <= 0) repThrowError(1023, 5001024);
    // Both the first move and the later ones are checked at the top of the loop. Moving past the
    // last row must succeed and set EOF, which is the only regular way out.
    for (int code = dbMoveFirst(query.handle);; code = dbMoveNext(query.handle)) {
        if (code != 0) repThrowDatabaseError(5001025);
        int eof = 0;
        dbGetEOF(query.handle, &eof);
        if (eof) break;
        // One more than the name size, for the closing null.
        char name[kComponentNameSize + 1] = "";
        if (dbGetField(query.handle, "TemplateName", name, int(sizeof name)) != 0) repThrowDatabaseError(5001026);
        if (!*name) repThrowError(1001, 5001027);
        names.push_back(name);
    }
    return 0;
}

// Writes `value` into the row's mark and leaves the template's file where it is; 0 takes the mark
// back.
int CZylReportDatabase::MarkComponentTemplateDeleted(LONG templateId, LONG value) {
    if (!m_compTemplates) repThrowError(1001, 5001281);
    int found = 0;
    const std::string criterion = "[TemplateID] = " + std::to_string(templateId);
    // Only the low 16 bits of the code are judged. A search that ran but matched nothing shows in
    // `found` and gets its own error.
    if ((dbFindFirst(m_compTemplates, criterion.c_str(), &found) & 0xFFFF) != 0) repThrowDatabaseError(5001282);
    if (!found) repThrowError(1067, 5001283);
    if (dbEditRec(m_compTemplates) != 0 || dbSetField(m_compTemplates, "Deleted", int(value)) != 0 ||
        dbUpdateRec(m_compTemplates) != 0)
        repThrowDatabaseError(5001284);
    return 0;
}
