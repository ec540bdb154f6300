/*
 * Writes field values of archive records into a separate local database and reads them back.
 * Create builds one table from the archive's field table and leaves it open for AddRecord and
 * AddCurrentRecord to fill. SyncRecord opens the checked-out file itself and does not use the
 * database held by the object. Both directions share one field copy, which needs the target
 * recordset already in add or edit mode. Database calls give zero on success, so each step runs
 * only while the result is zero.
 */
#include "checkout_db.h"

#include <sys/stat.h>

#include "document.h"
#include "util.h"
#include "vault.h"

namespace arc_checkout_db {

std::string mainTable() { return arcUtil().GetString(3500); }

// The search moves the archive's own image recordset, so a hit also makes the record current for
// the calls that follow.
bool findRecord(CArcDoc* doc, long recordId) {
    const std::string criteria = "[" + doc->GetFieldName(1, true) + "] = " + std::to_string(recordId);
    int found = 0;
    return dbFindFirst(doc->Images(), criteria.c_str(), &found) == 0 && found;
}

// Copies every field with an id but 0 (and, with skipRecordId, 1) from
// one recordset to the other, both in edit mode.
int copyFields(CArcDoc* doc, HDBRECORDSET from, HDBRECORDSET to, bool skipRecordId) {
    for (const ARC_FIELD& field : doc->FieldTable()) {
        if (field.id == 0 || (skipRecordId && field.id == 1)) continue;
        VARIANT value;
        VariantInit(&value);
        int result = dbGetFieldVariant(from, field.name, &value);
        if (!result) result = dbSetFieldVariant(to, field.name, &value);
        // Cleared before the result is looked at, so the value is released on failure too.
        VariantClear(&value);
        if (result) return result;
    }
    return 0;
}

}  // namespace arc_checkout_db

CArcCheckOutDb::~CArcCheckOutDb() { Close(); }

void CArcCheckOutDb::Close() {
    // The recordset goes before the database it was opened from.
    if (recordset_) dbCloseRecordset(recordset_);
    if (database_) dbCloseDatabase(database_);
    recordset_ = 0;
    database_ = 0;
}

bool CArcCheckOutDb::Create(const std::string& path) {
    if (!document_) return false;
    Close();
    path_ = path;
    const std::string table = arc_checkout_db::mainTable();
    // The first field with a nonzero id creates the table and later ones are appended: ids 0, 1, 2
    // give a table made with field 1, then field 2 added.
    bool first = true;
    int result = dbCreateDatabase(&database_, document_->Workspace(), path.c_str());
    for (const ARC_FIELD& field : document_->FieldTable()) {
        if (result) break;
        if (field.id == 0) continue;
        const DB_FIELDDESC column = arcDescribeField(field.name, field.type, field.type == DB_TEXT ? field.size : 0, 0);
        result = first ? dbCreateTable(database_, table.c_str(), &column, nullptr, nullptr)
                       : dbAppendField(database_, table.c_str(), &column);
        first = false;
    }
    if (!result) result = dbOpenRecordset(&recordset_, database_, table.c_str(), 2, 640);
    if (result) {
        arcUtil().ReportDbError();
        Close();
        return false;
    }
    return true;
}

bool CArcCheckOutDb::AddRecord(long recordId) {
    return document_ && arc_checkout_db::findRecord(document_, recordId) && AddCurrentRecord();
}

bool CArcCheckOutDb::AddCurrentRecord() {
    if (!document_ || !recordset_) return false;
    int result = dbAddNewRec(recordset_);
    // The record id is copied too, since SyncRecord later selects the row by it.
    if (!result) result = arc_checkout_db::copyFields(document_, document_->Images(), recordset_, false);
    if (!result) result = dbUpdateRec(recordset_);
    if (result) {
        arcUtil().ReportDbError();
        dbCancelUpdate(recordset_);
        return false;
    }
    return true;
}

// False can mean a missing local file or record, a database error, or a requery that failed after
// the values were already stored.
bool CArcCheckOutDb::SyncRecord(long recordId) {
    if (!document_) return false;
    ArcFileRef ref;
    ref.recordId = static_cast<int32_t>(recordId);
    ref.kind = kArcFileData;
    std::string local;
    struct stat st {};
    if (arcGetCheckOutPath(ref, &local) != 0 || ::stat(local.c_str(), &st) != 0) return false;
    if (!arc_checkout_db::findRecord(document_, recordId)) return false;
    HDBDATABASE localDb = 0;
    HDBRECORDSET localRs = 0;
    const HDBRECORDSET images = document_->Images();
    const std::string sql = "SELECT * FROM [" + arc_checkout_db::mainTable() + "] WHERE [" +
                            document_->GetFieldName(1, true) + "] = " + std::to_string(recordId);
    int result = dbOpenDatabase(&localDb, document_->Workspace(), local.c_str(), 0, 0, "");
    if (!result) result = dbOpenRecordset(&localRs, localDb, sql.c_str(), 2, 640);
    bool editing = false;
    // Remembers whether edit mode was reached, as only then is there an update to cancel.
    if (!result) editing = (result = dbEditRec(images)) == 0;
    // The archive record keeps its own id; the other fields are taken over.
    if (!result) result = arc_checkout_db::copyFields(document_, localRs, images, true);
    if (!result) result = dbUpdateRec(images);
    if (result) {
        arcUtil().ReportDbError();
        if (editing) dbCancelUpdate(images);
    }
    if (localRs) dbCloseRecordset(localRs);
    if (localDb) dbCloseDatabase(localDb);
    if (result) return false;
    // The record cache takes the new values with the requeried recordset.
    return document_->RequeryKeepCurrent() == 0;
}
