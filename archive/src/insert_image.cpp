// Inserting an image as a new record: directly, through the record-entry
// dialog, or offered first to the handlers of the host hook of insertions.
#include <optional>

#include "archive/insertion.h"
#include "document.h"
#include "hosa/hooks.h"
#include "insert.h"
#include "insert_source.h"
#include "insert_vault.h"
#include "record_ops.h"
#include "zylbase/image_properties.h"

namespace arc_insert_image {

LRESULT raiseHook(tagARCINSERTHOOK& record) {
    return menuCallFirstHook(ARC_HOOK_INSERTION, reinterpret_cast<LPARAM>(&record));
}

// Whether the pending items of the insert source are filed without asking.
bool batchWithoutDialog(const CArcDoc& doc) {
    const CArcDlgInsertSource& source = arcInsertSource();
    if (source.Mode() != CArcDlgInsertSource::kNoDialog) return false;
    return (source.ItemCount() > 1 && !doc.HasEmptyRequiredField()) || source.Kind() == CArcDlgInsertSource::kRecords;
}

// The image's title stands for the record name given for the insertion,
// for its duration.
class TitleScope {
public:
    TitleScope(WORD buffer, const std::string& name) : buffer_(buffer), active_(!name.empty()) {
        if (!active_) return;
        imgGetPropStr(buffer_, 1, kept_, sizeof kept_);
        imgSetPropStr(buffer_, 1, name.c_str());
    }
    ~TitleScope() {
        if (active_) imgSetPropStr(buffer_, 1, kept_);
    }
    TitleScope(const TitleScope&) = delete;
    TitleScope& operator=(const TitleScope&) = delete;

private:
    WORD buffer_;
    bool active_;
    char kept_[260] = {};
};

}  // namespace arc_insert_image

int CArcDoc::InsertImage(WORD imageBuffer, const std::string& name, bool direct, int* newRecordId) {
    using namespace arc_insert_image;
    ArcCurrentInsertBufferScope current(imageBuffer);
    // A given image is filed alone; without one, the pipeline takes the
    // pending items of the insert source.
    std::optional<ArcSingleImageScope> single;
    if (imageBuffer != CArcDlgInsertSource::kNoBuffer) single.emplace();
    TitleScope title(imageBuffer, name);
    int id = -1;
    if (direct || batchWithoutDialog(*this)) {
        if (arcInsertRecord(this, 0, nullptr, &id, false, false) != 0) return -1;
    } else {
        tagARCINSERTHOOK hook{};
        hook.phase = 1;
        if (!raiseHook(hook)) {
            const int result = arcInsertWithRecordDialog(this, true, &id, false);
            if (result != 0) return result;
        } else {
            if (arcInsertRecord(this, 0, nullptr, &id, false, false) != 0) return -1;
            hook = tagARCINSERTHOOK{};
            hook.recordId = id;
            raiseHook(hook);
            if (hook.answer != 1) {
                // The images recordset sees the new row once it is read again.
                dbRequery(images_);
                CArcFileOpQuestions questions;
                CArcRecordFileOp(id, this, &questions, 0, 0, false, -1).Delete();
                Requery(("[" + GetFieldName(1, true) + "] = " + std::to_string(id)).c_str(), false);
                return 2;
            }
        }
    }
    arcRegisterInsertedRecord(this, id);
    if (newRecordId) *newRecordId = id;
    return 0;
}
