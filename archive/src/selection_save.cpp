// Saving the selection into a table of a database file.
#include <sys/stat.h>

#include <cstring>

#include "archive/selection.h"
#include "document.h"
#include "util.h"

int CArcSelection::SaveSelection(const std::string& databaseFile, const std::string& table) {
    // A "]" in the table name would end the bracketed name in the delete statement early, so such
    // names are refused before anything is opened.
    if (!doc_ || !doc_->Images() || table.empty() || databaseFile.empty() || table.find(']') != std::string::npos)
        return DB_ERR_HANDLE;
    HDBDATABASE database = 0;
    struct stat st {};
    // A path that exists is opened as a database, and any other path is created as one. From here
    // on each step runs only while result is 0, so the first error skips the rest and reaches the
    // closing calls.
    int result = ::stat(databaseFile.c_str(), &st) == 0
                     ? dbOpenDatabase(&database, doc_->Workspace(), databaseFile.c_str(), 0, 0, nullptr)
                     : dbCreateDatabase(&database, doc_->Workspace(), databaseFile.c_str());
    int exists = 0;
    if (!result) result = dbExistsTable(database, table.c_str(), &exists);
    // An existing table keeps its definition and loses its rows, so a save replaces the earlier
    // one instead of adding to it.
    if (!result && exists) result = dbExecSQL(database, ("delete * from [" + table + "];").c_str());
    if (!result && !exists) {
        DB_FIELDDESC id;
        std::memset(&id, 0, sizeof id);
        id.type = DB_LONG;
        std::strncpy(id.name, "ID", sizeof id.name - 1);
        result = dbCreateTable(database, table.c_str(), &id, nullptr, nullptr);
    }
    HDBRECORDSET rows = 0;
    if (!result) result = dbOpenRecordset(&rows, database, table.c_str(), 2, 640);
    const std::string idColumn = doc_->GetFieldName(1, true);
    // Positions mean something only within the open recordset, so each is turned into its record's
    // id. Positions 2 and 5 holding ids 17 and 40 give the rows 17 and 40.
    for (size_t i = 0; !result && i < selected_.size(); ++i) {
        int recordId = -1;
        result = dbMoveTo(doc_->Images(), selected_[i]);
        if (!result) result = dbGetField(doc_->Images(), idColumn.c_str(), &recordId);
        if (!result) result = dbSetFields(rows, 1, "ID", recordId, nullptr);
    }
    // Handles still 0 were never opened. The recordset is closed before the database it came from.
    if (rows) dbCloseRecordset(rows);
    if (database) dbCloseDatabase(database);
    return result;
}

int dbSaveSelection(const char* databaseFile, const char* table) {
    CArcDoc* doc = CArcUtil::GetActiveDoc();
    if (!doc || !databaseFile || !table) return 0;
    return doc->Selection().SaveSelection(databaseFile, table);
}
