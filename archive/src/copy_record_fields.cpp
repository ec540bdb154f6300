// The field values of a copied record, and whether two archives have the
// same user fields.
#include <cstring>
#include <string>

#include "copy_records.h"
#include "document.h"
#include "util.h"
#include "volumes.h"

namespace arc_copy_record_fields {

// Sets a field of the new row when the target has it: 0 or the database's
// error (a field the target lacks is none).
template <typename Value>
int setIfPresent(CArcDoc* target, HDBRECORDSET rows, int field, Value value) {
    if (target->FindFieldIndex(field) < 0) return 0;
    return dbSetField(rows, target->GetFieldName(field, true).c_str(), value);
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

// Fields never copied: the record's own id and volume, its references to
// another archive and the fields that the records-only references set.
bool neverCopied(int id) { return id == 0 || id == 1 || id == 2 || id == 12 || id == 13 || id == 26 || id == 29; }

// The image file's name and path belong to the source's volume: only a
// record that keeps its files there takes them.
bool onlyWithRecordsOnly(int id) { return id == 3 || id == 25; }

constexpr int kFlagWordField = 28;
constexpr int kFlagWordKeptBit = 0x1;  // dropped unless the record keeps the source's files

int copyValue(CArcDoc* source, CArcDoc* target, HDBRECORDSET rows, const ARC_FIELD& field, bool recordsOnly) {
    const int index = target->FindFieldIndex(field.id);
    if (index < 0) return -1;
    const char* column = target->FieldTable()[static_cast<size_t>(index)].name;
    VARIANT value;
    VariantInit(&value);
    int result = dbGetFieldVariant(source->Images(), field.name, &value);
    if (!result && field.id == kFlagWordField && !recordsOnly && value.vt == VT_I4) value.lVal &= ~kFlagWordKeptBit;
    if (!result) result = dbSetFieldVariant(rows, column, &value);
    VariantClear(&value);
    return result;
}

bool sameField(const ARC_FIELD& a, const ARC_FIELD& b) {
    return a.type == b.type && a.size == b.size && a.autoIncrement == b.autoIncrement &&
           std::strcmp(a.name, b.name) == 0;
}

int userFieldCount(const CArcDoc* doc) {
    int count = 0;
    for (const ARC_FIELD& field : doc->FieldTable()) count += field.group == 2 ? 1 : 0;
    return count;
}

}  // namespace arc_copy_record_fields

int arcCopyRecordFields(CArcDoc* source, CArcDoc* target, HDBRECORDSET rows, int sourceRecordId, bool recordsOnly) {
    using namespace arc_copy_record_fields;
    if (!source || !target) return -1;
    int found = 0;
    const std::string criterion = "[" + source->GetFieldName(1, true) + "] = " + std::to_string(sourceRecordId);
    int result = dbFindFirst(source->Images(), criterion.c_str(), &found);
    if (!result && !found) return -1;
    if (!result && recordsOnly) {
        result = setIfPresent(target, rows, 12, source->ArchiveId().c_str());
        if (!result) result = setIfPresent(target, rows, 13, sourceRecordId);
        if (!result) result = mapVolume(source, target, rows);
    }
    for (const ARC_FIELD& field : source->FieldTable()) {
        if (result) break;
        if (neverCopied(field.id) || (onlyWithRecordsOnly(field.id) && !recordsOnly)) continue;
        result = copyValue(source, target, rows, field, recordsOnly);
    }
    if (result > 0 || result == DB_ERR_HANDLE) arcUtil().ReportDbError();
    return result ? -1 : 0;
}

int arcCompareStructures(CArcDoc* source, CArcDoc* target) {
    using namespace arc_copy_record_fields;
    if (!source || !target || userFieldCount(source) != userFieldCount(target)) return 1;
    for (const ARC_FIELD& field : source->FieldTable()) {
        if (field.group != 2) continue;
        const int index = target->FindFieldIndex(field.id);
        if (index < 0 || !sameField(field, target->FieldTable()[static_cast<size_t>(index)])) return 1;
    }
    return 0;
}
