#include "picklist_editor.h"

#include "document.h"
#include "picklist_dialog.h"
#include "texts.h"
#include "transaction.h"
#include "util.h"

namespace arc_picklist_editor {

bool tableExists(HDBDATABASE db, const std::string& table, bool* exists) {
    int flag = 0;
    if (dbExistsTable(db, table.c_str(), &flag)) return false;
    *exists = flag != 0;
    return true;
}

bool run(HDBDATABASE db, const std::string& sql) { return dbExecSQL(db, sql.c_str()) == 0; }

// Puts a pick list back as its undo copy holds it. A table made while the
// structure dialog was open goes; a missing one is made again under the
// field's stored name.
bool restore(CArcDoc* doc, const ARC_FIELD& field, bool tableThere) {
    const HDBDATABASE db = doc->Database();
    const std::string table = arcPicklistTableName(field.id), undo = arcPicklistUndoName(field.id);
    if (tableThere && (field.state & kEditPicklistCreated)) {
        if (dbDeleteTable(db, table.c_str())) return false;
        tableThere = false;
    }
    bool undoThere = false;
    if (!tableExists(db, undo, &undoThere)) return false;
    if (!undoThere) return true;
    if (tableThere) {
        if (!run(db, "delete * from [" + table + "];")) return false;
    } else {
        ARC_FIELD stored = field;
        const std::string name = doc->GetFieldName(field.id, true);
        if (!name.empty()) std::snprintf(stored.name, sizeof stored.name, "%s", name.c_str());
        if (arcCreatePicklistTable(db, table.c_str(), stored)) return false;
    }
    return run(db, "insert into [" + table + "] select * from [" + undo + "];");
}

bool endEdit(CArcDoc* doc, const ARC_FIELD& field, bool commit) {
    const HDBDATABASE db = doc->Database();
    const std::string table = arcPicklistTableName(field.id), undo = arcPicklistUndoName(field.id);
    bool tableThere = false;
    if (!tableExists(db, table, &tableThere)) return false;
    if (commit) {
        const bool gone = (field.state & kEditFieldDeleted) || (field.attributes & kFieldColumnRemoved);
        if (tableThere && gone && dbDeleteTable(db, table.c_str())) return false;
    } else if (!restore(doc, field, tableThere)) {
        return false;
    }
    bool undoThere = false;
    if (!tableExists(db, undo, &undoThere)) return false;
    return !undoThere || dbDeleteTable(db, undo.c_str()) == 0;
}

}  // namespace arc_picklist_editor

std::string arcPicklistTableName(int fieldId) { return arcUtil().Format(3785, fieldId); }

std::string arcPicklistUndoName(int fieldId) { return arcPicklistTableName(fieldId) + "_ori"; }

int arcRunPicklistEditor(CArcDoc* doc, ARC_FIELD* field, const char* value, int flags) {
    if (!doc || !field) return kPicklistFailed;
    arc::ResourceScope resources;
    CArcDlgPicklist dialog(doc, field, value, flags, CArcUtil::GetDocFrame(doc));
    const int result = static_cast<int>(dialog.DoModal());
    return result == IDOK || result == IDCANCEL ? result : kPicklistFailed;
}

int arcEndPicklistEdit(CArcDoc* doc, std::span<const ARC_FIELD> fields, bool commit) {
    if (!doc) return -1;
    CArcTransaction transaction(doc->Workspace());
    bool ok = transaction.Begin() == 0;
    for (const ARC_FIELD& field : fields) {
        if (!ok) break;
        ok = arc_picklist_editor::endEdit(doc, field, commit);
    }
    if (ok) ok = transaction.Commit() == 0;
    if (ok) return 0;
    arcUtil().ReportDbError();
    return -1;
}

int arcCreatePicklistTable(HDBDATABASE database, const char* table, const ARC_FIELD& field) {
    const DB_FIELDDESC key = arcDescribeField(arcUtil().GetString(3625), DB_LONG);
    const DB_FIELDDESC value = arcDescribeField(field.name, field.type, 0);
    int result = dbCreateTable(database, table, &key, nullptr, nullptr);
    if (!result && (result = dbAppendField(database, table, &value)) != 0) {
        arcUtil().ReportDbError();
        // A table without its value column would be taken for a pick list.
        dbDeleteTable(database, table);
        return result;
    }
    if (result) arcUtil().ReportDbError();
    return result;
}

int arcAddToPicklist(CArcDoc* doc, int fieldId, const char* value) {
    const int index = doc ? doc->FindFieldIndex(fieldId) : -1;
    if (index < 0) return kPicklistFailed;
    ARC_FIELD working = doc->FieldTable()[static_cast<size_t>(index)];
    working.state = (working.state & ~kPicklistBits) | (working.attributes & kPicklistBits);
    const int result = arcRunPicklistEditor(doc, &working, value, 0);
    if (result != IDOK) return result;
    const uint32_t attributes = (working.attributes & ~kPicklistBits) | (working.state & kPicklistBits);
    const std::string criterion = "[" + arcUtil().GetString(3541) + "] = " + std::to_string(fieldId);
    const std::string column = arcUtil().GetString(3547);
    HDBRECORDSET rs = 0;
    int found = 0;
    bool ok = dbOpenRecordset(&rs, doc->Database(), arcUtil().GetString(3503).c_str(), 2, 640) == 0 &&
              dbFindFirst(rs, criterion.c_str(), &found) == 0;
    if (ok && found)
        ok = dbEditRec(rs) == 0 && dbSetField(rs, column.c_str(), static_cast<int>(attributes)) == 0 &&
             dbUpdateRec(rs) == 0;
    if (!ok) arcUtil().ReportDbError();
    if (rs) dbCloseRecordset(rs);
    if (!ok) return kPicklistFailed;
    doc->FieldTable()[static_cast<size_t>(index)].attributes = attributes;
    return IDOK;
}
