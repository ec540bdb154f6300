/*
 * Writes an edited field list into the two databases of an archive and brings the document in line
 * with the result. Steps works through the edit flags of the fields in the order delete, add,
 * rename, update; each step changes the images table, the fields table or both and stops at the
 * first error. arcApplyStructure wraps this in one transaction, and after the commit reloads the
 * field table, stores the view orders and allocates the record cache anew. The document's own
 * table keeps the old names until then, which the rename step relies on.
 */
#include "structure_apply.h"

#include <string>

#include "document.h"
#include "picklist_editor.h"
#include "record_bar.h"
#include "structure_dialog.h"
#include "util.h"

namespace arc_structure_apply {
namespace {

std::string text(UINT id) { return arcUtil().GetString(id); }

// The rows of the archive's fields table, found by field id.
class FieldRows {
public:
    // The recordset is opened by the first method that needs it, so a run without field changes
    // never touches the fields table.
    explicit FieldRows(HDBDATABASE database) : database_(database) {}
    ~FieldRows() {
        if (rs_) dbCloseRecordset(rs_);
    }

    int Delete(int id) {
        int result = Find(id);
        if (!result) result = dbDeleteRec(rs_);
        return result;
    }

    int Add(const ARC_FIELD& field) {
        int result = Open();
        if (!result)
            result = dbSetFields(rs_, 1, text(3541).c_str(), field.id, text(3542).c_str(), field.name,
                                 text(3543).c_str(), 2, text(3544).c_str(), field.type, text(3545).c_str(),
                                 field.defaultValue, text(3547).c_str(), static_cast<int>(field.attributes), nullptr);
        return result;
    }

    int WriteName(int id, const char* name) {
        int result = Find(id);
        if (!result) result = dbSetFields(rs_, 0, text(3542).c_str(), name, nullptr);
        return result;
    }

    int Write(const ARC_FIELD& field) {
        int result = Find(field.id);
        if (!result)
            result = dbSetFields(rs_, 0, text(3542).c_str(), field.name, text(3545).c_str(), field.defaultValue,
                                 text(3547).c_str(), static_cast<int>(field.attributes), nullptr);
        return result;
    }

private:
    int Open() { return rs_ ? 0 : dbOpenRecordset(&rs_, database_, text(3503).c_str(), 2, 640); }

    int Find(int id) {
        int result = Open();
        if (result) return result;
        const std::string criteria = "[" + text(3541) + "] = " + std::to_string(id);
        int found = 0;
        result = dbFindFirst(rs_, criteria.c_str(), &found);
        // A row that does not exist counts as an error too. The non-zero 3021 stops the run, and
        // the transaction is rolled back.
        return result ? result : found ? 0 : 3021;
    }

    HDBDATABASE database_;
    HDBRECORDSET rs_ = 0;
};

constexpr int kNameRefused = -1;

// A name that passed the dialog's checks may still have come in some other
// way: it is checked once more before it goes into the schema.
int nameRefused(const ARC_FIELD& field, const ArcWorkingFields& fields, size_t position) {
    // The position keeps the field from being taken for a duplicate of itself.
    return arcCheckFieldName(field.name, &fields, static_cast<int>(position)) ? kNameRefused : 0;
}

class Steps {
public:
    // The list is held by reference, so the flags cleared and set by the steps are seen by the
    // caller afterwards.
    Steps(CArcDoc* doc, HDBDATABASE recordDb, ArcWorkingFields& fields)
        : doc_(doc), recordDb_(recordDb), fields_(fields), rows_(doc->Database()), images_(text(3500)) {}

    int Run() {
        // Deleting comes first so that a freed name can be used again: a field "Town" can be
        // deleted and a new "Town" added in one run.
        int result = Delete();
        if (!result) result = Add();
        if (!result) result = Rename();
        if (!result) result = Update();
        return result;
    }

private:
    static bool Is(const ARC_FIELD& f, uint32_t flag) { return (f.state & flag) != 0; }

    int Delete() {
        for (ARC_FIELD& f : fields_) {
            // A field added and deleted in the same session never reached the databases, so there
            // is nothing to remove.
            if (!Is(f, kEditDeleted) || Is(f, kEditNew)) continue;
            int result = dbDeleteField(recordDb_, images_.c_str(), f.name);
            if (!result) result = rows_.Delete(f.id);
            if (result) return result;
            f.attributes |= kFieldColumnRemoved;
        }
        return 0;
    }

    int Add() {
        for (size_t i = 0; i < fields_.size(); ++i) {
            ARC_FIELD& f = fields_[i];
            if (!Is(f, kEditNew) || Is(f, kEditDeleted)) continue;
            int result = nameRefused(f, fields_, i);
            // The engine reads the field through DB_FIELDDESC, so the beginning of ARC_FIELD has
            // to keep that layout.
            if (!result) result = dbAppendField(recordDb_, images_.c_str(), reinterpret_cast<const DB_FIELDDESC*>(&f));
            if (!result) result = rows_.Add(f);
            if (result) return result;
            // Rename no longer skips the field after this, although a typed name has set
            // kEditRenamed. It is passed over there because its id is not yet in the document's
            // table.
            f.state &= ~kEditNew;
        }
        return 0;
    }

    int Rename() {
        for (size_t i = 0; i < fields_.size(); ++i) {
            ARC_FIELD& f = fields_[i];
            if (!Is(f, kEditRenamed) || Is(f, kEditNew) || Is(f, kEditDeleted)) continue;
            const int stored = doc_->FindFieldIndex(f.id);
            if (stored < 0) continue;
            // The column still has its stored name, which is taken from the document's table; the
            // working list holds just the new one.
            const std::string oldName = doc_->FieldTable()[static_cast<size_t>(stored)].name;
            // The user typed the old name again, so there is no column to rename.
            if (oldName == f.name) {
                f.state &= ~kEditRenamed;
                continue;
            }
            int result = nameRefused(f, fields_, i);
            if (!result) result = dbRenameField(recordDb_, images_.c_str(), oldName.c_str(), f.name);
            if (result) return result;
            f.state &= ~kEditRenamed;
            // The pick list table is named by field id and stays, but it has a column named after
            // the field, which must follow the new name.
            const std::string picklist = arcPicklistTableName(f.id);
            int exists = 0;
            if ((result = dbExistsTable(doc_->Database(), picklist.c_str(), &exists)) != 0) return result;
            if (exists && (result = dbRenameField(doc_->Database(), picklist.c_str(), oldName.c_str(), f.name)) != 0)
                return result;
            // The name is kept in up to three places: the images column, the pick list column and
            // this row. They change within the same transaction.
            if ((result = rows_.WriteName(f.id, f.name)) != 0) return result;
        }
        return 0;
    }

    int Update() {
        for (const ARC_FIELD& f : fields_) {
            if (!Is(f, kEditChanged) || Is(f, kEditNew) || Is(f, kEditDeleted)) continue;
            if (const int result = rows_.Write(f)) return result;
        }
        return 0;
    }

    CArcDoc* doc_;
    HDBDATABASE recordDb_;
    ArcWorkingFields& fields_;
    FieldRows rows_;
    std::string images_;
};

// The working orders as positions of the archive's new field table (found
// by field id), for the arrangement store.
ArcArrangement arrangementOfArchive(CArcDoc* doc, const ArcArrangement& working) {
    ArcArrangement result;
    result.fields = doc->FieldTable();
    for (const ARC_FIELD& f : working.fields) {
        // Positions shift when fields go. With ids 100, 101 and 102 and 101 deleted, working
        // position 2 becomes 1 if the new table holds 100 and 102.
        const int at = doc->FindFieldIndex(f.id);
        if (at >= 0 && !(f.state & kEditDeleted)) result.fields[static_cast<size_t>(at)].viewBits = f.viewBits;
    }
    for (int v = 0; v < kViewCount; ++v)
        for (int position : working.orders[v]) {
            if (position < 0 || static_cast<size_t>(position) >= working.fields.size()) continue;
            const ARC_FIELD& f = working.fields[static_cast<size_t>(position)];
            const int at = doc->FindFieldIndex(f.id);
            if (at >= 0 && !(f.state & kEditDeleted)) result.orders[v].push_back(at);
        }
    return result;
}

}  // namespace
}  // namespace arc_structure_apply

int arcApplyStructure(CArcDoc* doc, HDBDATABASE recordDb, ArcArrangement& working, bool storeOrders) {
    using namespace arc_structure_apply;
    // The dialog opens recordDb in this same workspace, so one transaction covers both databases.
    int result = dbBeginTrans(doc->Workspace());
    if (!result) {
        // Steps is a temporary: its destructor closes the fields recordset at the end of this
        // statement, before the commit or rollback below.
        result = Steps(doc, recordDb, working.fields).Run();
        if (result) {
            // A refused name is found here and not by the engine, so it gets its own message in
            // place of a database error.
            if (result == kNameRefused)
                arcMessageBox(4077, nullptr, MB_OK | MB_ICONEXCLAMATION, IDOK);
            else
                arcUtil().ReportDbError();
            dbRollback(doc->Workspace());
        } else if ((result = dbCommitTrans(doc->Workspace())) != 0) {
            arcUtil().ReportDbError();
        }
    } else {
        arcUtil().ReportDbError();
    }
    if (result) {
        // Nothing of this run was stored: the pick lists go back too.
        arcEndPicklistEdit(doc, working.fields, false);
        return result;
    }
    // The view orders are kept by field id while the field table is read
    // again from the database, so that the table in memory is the stored one.
    doc->SaveViewFieldSettings();
    doc->LoadFieldTable();
    // Has to follow LoadFieldTable, since the orders are converted into positions of the new
    // table.
    if (storeOrders) arcStoreFieldOrders(doc, arrangementOfArchive(doc, working));
    arcEndPicklistEdit(doc, working.fields, true);
    if (!doc->CacheAllocate()) {
        arcMessageBox(3899, nullptr, MB_ICONSTOP, IDOK);
        // Without a cache for the new fields the document cannot go on. After this the caller must
        // drop its pointer to it, which kArchiveClosed tells it.
        doc->OnCloseDocument();
        return kArchiveClosed;
    }
    return 0;
}

void arcStructureShown(CArcDoc* doc) {
    arcRecordBarRefresh(doc);
    doc->UpdateAllViews(nullptr, 2);
    doc->SaveViewFieldSettings();
}
