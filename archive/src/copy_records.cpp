#include "copy_records.h"

#include <string>
#include <vector>

#include "archive/insertion.h"
#include "document.h"
#include "insert.h"
#include "kpx/buffers.h"
#include "record_files.h"
#include "record_lock.h"
#include "util.h"
#include "volumes.h"
#include "zylbase/image_files.h"

namespace arc_copy_records {

// Sets a field of the new row when the target has it: 0 or the database's
// error (a field the target lacks is none).
template <typename Value>
int setIfPresent(CArcDoc* target, HDBRECORDSET rows, int field, Value value) {
    const std::string column = target->GetFieldName(field, true);
    return column.empty() ? 0 : dbSetField(rows, column.c_str(), value);
}

// The new record's volume: the target's volume of the same label as the
// source record's, added to the target's volume table when it has none.
// 0, -1 for a volume the source does not know, or the database's error.
int mapVolume(CArcDoc* source, CArcDoc* target, HDBRECORDSET rows) {
    const std::string column = source->GetFieldName(2, true);
    // A record without a volume (one without files) has nothing to map.
    if (dbIsNullValue(source->Images(), column.c_str()) == 1) return 0;
    int volume = -1;
    if (const int result = dbGetField(source->Images(), column.c_str(), &volume)) return result;
    const ArcVolumeRecord* row = source->Volumes().Find(volume);
    if (!row) return -1;
    int32_t id = target->Volumes().FindVolumeIdByLabel(row->label);
    if (id < 0 && !target->Volumes().AddVolumeRow(row->name, row->label, &id)) return -1;
    if (const int result = setIfPresent(target, rows, 2, static_cast<int>(id))) return result;
    return setIfPresent(target, rows, 26, static_cast<const char*>(row->name));
}

// The image file of the source record on which the source's images
// recordset stands: true with its path, or with "" for a record without
// image; false when it cannot be located (reported).
bool locateImage(CArcDoc* source, int sourceRecordId, std::string* path) {
    char file[261] = {};
    dbGetField(source->Images(), source->GetFieldName(3, true).c_str(), file, 261);
    path->clear();
    return !file[0] || CArcImgFiles::GetImageFile(path, source, sourceRecordId, 1, true) == 0;
}

bool storeThumbnail(CArcDoc* target, const std::string& image, int newRecordId) {
    const WORD buffer = imgAlloc(1, 1, 1);
    if (buffer == 0xFFFF) return false;
    const bool made = imgLoad(buffer, image.c_str()) && arcStoreThumbnail(target, buffer, newRecordId);
    imgFree(buffer);
    return made;
}

// Adds one record to target from the source record at position: 0, or -1.
int copyRecord(CArcDoc* source, CArcDoc* target, HDBRECORDSET rows, int position, int flags) {
    int sourceId = -1, newId = -1;
    if (dbMoveTo(source->Images(), position) ||
        dbGetField(source->Images(), source->GetFieldName(1, true).c_str(), &sourceId)) {
        arcUtil().ReportDbError();
        return -1;
    }
    std::string image;
    if (!(flags & kCopyNoImages) && !locateImage(source, sourceId, &image)) return -1;
    if (arcLockedRecordOp(rows, kRecordAdd, 3000) || dbGetField(rows, target->GetFieldName(1, true).c_str(), &newId)) {
        arcUtil().ReportDbError();
        dbCancelUpdate(rows);
        return -1;
    }
    dbInsertionRecord(newId);
    int result = arcCopyRecordFields(source, target, rows, sourceId, true);
    if (result == 0 && arcLockedRecordOp(rows, kRecordUpdate, 3000)) {
        arcUtil().ReportDbError();
        result = -1;
    }
    dbInsertionRecord(-1);
    if (result) {
        dbCancelUpdate(rows);
        return -1;
    }
    return image.empty() || storeThumbnail(target, image, newId) ? 0 : -1;
}

}  // namespace arc_copy_records

int arcCopyRecordFields(CArcDoc* source, CArcDoc* target, HDBRECORDSET rows, int sourceRecordId, bool recordsOnly) {
    (void)recordsOnly;
    using arc_copy_records::setIfPresent;
    const HDBRECORDSET images = source->Images();
    int found = 0;
    const std::string criterion = "[" + source->GetFieldName(1, true) + "] = " + std::to_string(sourceRecordId);
    int result = dbFindFirst(images, criterion.c_str(), &found);
    if (!result && !found) return -1;
    if (!result) result = setIfPresent(target, rows, 12, source->ArchiveId().c_str());
    if (!result) result = setIfPresent(target, rows, 13, sourceRecordId);
    if (!result) result = arc_copy_records::mapVolume(source, target, rows);
    for (const ARC_FIELD& field : source->FieldTable()) {
        if (result) break;
        // The record's own id and its references were set above.
        if (field.id == 0 || field.id == 1 || field.id == 2 || field.id == 12 || field.id == 13 || field.id == 26 ||
            field.id == 29)
            continue;
        const std::string column = target->GetFieldName(field.id, true);
        if (column.empty()) return -1;
        VARIANT value;
        VariantInit(&value);
        result = dbGetFieldVariant(images, field.name, &value);
        if (!result) result = dbSetFieldVariant(rows, column.c_str(), &value);
        VariantClear(&value);
    }
    if (result > 0 || result == DB_ERR_HANDLE) arcUtil().ReportDbError();
    return result ? -1 : 0;
}

int arcCopyRecords(CArcDoc* source, CArcDoc* target, int flags) {
    if (!source || !target || !source->Images() || !target->Database()) return -1;
    const std::vector<int> selected = source->Selection().Selected();
    if (selected.empty()) return 0;
    if (!(flags & kCopyRecordsOnly)) return -1;
    HDBRECORDSET rows = 0;
    if (dbOpenRecordset(&rows, target->Database(), arcUtil().GetString(3500).c_str(), 2, 640)) {
        arcUtil().ReportDbError();
        return -1;
    }
    int result = 0;
    arcSetCopyingRecords(true);
    for (const int position : selected)
        if ((result = arc_copy_records::copyRecord(source, target, rows, position, flags)) != 0) break;
    arcSetCopyingRecords(false);
    dbCloseRecordset(rows);
    target->Requery(nullptr, false);
    return result;
}

int arcCompareStructures(CArcDoc*, CArcDoc*) { return 1; }
