// Inserting an image as a new record, offered first to the handlers of the
// host hook of insertions.
#include "archive/insertion.h"
#include "document.h"
#include "hosa/hooks.h"
#include "insert.h"
#include "insert_vault.h"
#include "record_ops.h"

namespace arc_insert_image {

LRESULT raiseHook(tagARCINSERTHOOK& record) {
    return menuCallFirstHook(ARC_HOOK_INSERTION, reinterpret_cast<LPARAM>(&record));
}

}  // namespace arc_insert_image

int CArcDoc::InsertImage(WORD imageBuffer, const std::string& name, bool direct, int* newRecordId) {
    using arc_insert_image::raiseHook;
    tagARCINSERTHOOK hook{};
    hook.phase = 1;
    // An insertion no handler takes belongs to the record-entry dialog; the
    // module has none yet, so it inserts the record with its default values.
    const bool taken = !direct && raiseHook(hook);
    int id = -1;
    if (arcInsertRecord(this, imageBuffer, name, &id) != 0) return -1;
    bool kept = true;
    if (taken) {
        hook = tagARCINSERTHOOK{};
        hook.recordId = id;
        raiseHook(hook);
        kept = hook.answer == 1;
    }
    if (!kept) {
        // The images recordset sees the new row once it is read again.
        dbRequery(images_);
        CArcFileOpQuestions questions;
        CArcRecordFileOp(id, this, &questions, 0, 0, false, -1).Delete();
    }
    Requery(("[" + GetFieldName(1, true) + "] = " + std::to_string(id)).c_str(), false);
    if (!kept) return 2;
    arcRegisterInsertedRecord(this, id);
    if (newRecordId) *newRecordId = id;
    return 0;
}
