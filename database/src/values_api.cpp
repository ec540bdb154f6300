// Field values of the current record, by the field's type.
#include <algorithm>
#include <cstdarg>

#include "calls.h"
#include "recordsets.h"
#include "value_forms.h"

using namespace zyldb;

namespace {

// One field from the caller's argument, in the form of the field's type.
void setOne(CdbRecordset& r, const char* field, va_list* args) {
    const size_t i = r.FieldIndex(field);
    r.SetFieldValue(i, readArgument(r.Fields()[i].Type, args));
}

// Reading fields runs under a lazy guard: a walk's usual read computes
// nothing with floating-point numbers, and the guard's floating-point part
// is armed before anything else.

// The index of a field by name other than the one expected next.
[[gnu::noinline]] size_t otherFieldIndex(CdbRecordset& r, const char* name, CUtlCrtLazySaver& guard) {
    guard.Arm();
    return r.FieldIndex(name);
}

// The index of a field by name: the name expected next is found in line,
// without running anything else.
[[gnu::always_inline]] inline size_t fieldIndex(CdbRecordset& r, const char* name, CUtlCrtLazySaver& guard) {
    const size_t index = r.ExpectedFieldIndex(name);
    return index != dao::RecentNames::kUnknown ? index : otherFieldIndex(r, name, guard);
}

// The current record's values as the recordset reads them, when they are
// not a walk's row as it lies.
[[gnu::noinline]] CdbRecordset::RecordValues readValues(CdbRecordset& r, CUtlCrtLazySaver& guard) {
    guard.Arm();
    return r.CurrentRecord();
}

// The current record's values: a walk's row as it lies, or else as the
// recordset reads them. A walk's row is made where the caller keeps it: a
// copy would read it back in larger pieces than it was written in, which
// waits until the writes are done.
[[gnu::always_inline]] inline std::optional<CdbRecordset::RecordValues> currentValues(CdbRecordset& r,
                                                                                      CUtlCrtLazySaver& guard) {
    std::optional<CdbRecordset::RecordValues> values = r.WalkingRecord();
    if (!values) values = readValues(r, guard);
    return values;
}

// One field into the caller's destination; a null value writes nothing. In
// line: a walk reads its fields row after row through here.
[[gnu::always_inline]] inline void getOne(const CdbRecordset::RecordValues& values, size_t index, void* destination,
                                          va_list* args, CUtlCrtLazySaver& guard) {
    const int type = values.field(index).Type;
    const int maxLength = takesLength(type) ? va_arg(*args, int) : 0;
    if (destination) values.take(index, ValueWriter{type, destination, maxLength, guard});
}

// The fields of the argument list into their destinations, from the first
// (already taken from the list) up to a null name. The current record's
// values are asked for once, after the first field's name was found.
void getFields(CdbRecordset& r, const char* field, void* destination, va_list* args, CUtlCrtLazySaver& guard) {
    size_t index = fieldIndex(r, field, guard);
    const std::optional<CdbRecordset::RecordValues> values = currentValues(r, guard);
    for (;;) {
        getOne(*values, index, destination, args, guard);
        field = va_arg(*args, const char*);
        if (!field) return;
        destination = va_arg(*args, void*);
        index = fieldIndex(r, field, guard);
    }
}

}  // namespace

int dbSetField(HDBRECORDSET recordset, LPCSTR field, ...) {
    CUtlCrtSaver guard(0, -1);
    if (!field) return DB_ERR_HANDLE;
    va_list args;
    va_start(args, field);
    const int result = onRecordset(recordset, [&](CdbRecordset& r) { setOne(r, field, &args); });
    va_end(args);
    return result;
}

// A failure leaves the addition or edit open; the caller cancels it.
int dbSetFields(HDBRECORDSET recordset, int addNew, ...) {
    CUtlCrtSaver guard(0, -1);
    va_list args;
    va_start(args, addNew);
    const int result = onRecordset(recordset, [&](CdbRecordset& r) {
        if (addNew) r.AddNew();
        else r.Edit();
        while (const char* field = va_arg(args, const char*)) setOne(r, field, &args);
        r.Update();
    });
    va_end(args);
    return result;
}

int dbSetFieldVariant(HDBRECORDSET recordset, LPCSTR field, const VARIANT* value) {
    CUtlCrtSaver guard(0, -1);
    if (!field || !value) return DB_ERR_HANDLE;
    return onRecordset(recordset, [&](CdbRecordset& r) { r.SetField(field, valueFromVariant(*value)); });
}

int dbGetField(HDBRECORDSET recordset, LPCSTR field, void* value, ...) {
    CUtlCrtLazySaver guard;
    if (!field) return DB_ERR_HANDLE;
    va_list args;
    va_start(args, value);
    const int result = onRecordset(recordset, [&](CdbRecordset& r) {
        const size_t index = fieldIndex(r, field, guard);
        getOne(*currentValues(r, guard), index, value, &args, guard);
    });
    va_end(args);
    return result;
}

int dbGetFields(HDBRECORDSET recordset, ...) {
    CUtlCrtLazySaver guard;
    va_list args;
    va_start(args, recordset);
    const int result = onRecordset(recordset, [&](CdbRecordset& r) {
        if (const char* field = va_arg(args, const char*)) {
            void* destination = va_arg(args, void*);
            getFields(r, field, destination, &args, guard);
        }
    });
    va_end(args);
    return result;
}

int dbGetFieldVariant(HDBRECORDSET recordset, LPCSTR field, VARIANT* value) {
    CUtlCrtSaver guard(0, -1);
    if (!field || !value) return DB_ERR_HANDLE;
    return onRecordset(recordset, [&](CdbRecordset& r) {
        // Read where the value lies: a text is copied once, into the variant.
        const dao::ValueView v = r.CurrentValue(field);
        VariantClear(value);
        valueToVariant(v, *value);
    });
}

// The current record is asked for once, and each value read where it lies.
int dbGetFieldVariants(HDBRECORDSET recordset, const LPCSTR* fields, int count, VARIANT* values) {
    CUtlCrtSaver guard(0, -1);
    if (count < 0) return DB_ERR_HANDLE;
    if (count > 0 && (!fields || !values || std::find(fields, fields + count, nullptr) != fields + count))
        return DB_ERR_HANDLE;
    return onRecordset(recordset, [&](CdbRecordset& r) {
        const CdbRecordset::RecordValues record = r.CurrentRecord();
        for (int i = 0; i < count; ++i) {
            const dao::ValueView v = record[r.FieldIndex(fields[i])];
            VariantClearInline(&values[i]);
            valueToVariant(v, values[i]);
        }
    });
}

int dbIsNullValue(HDBRECORDSET recordset, LPCSTR field) {
    CUtlCrtSaver guard(0, -1);
    if (!field) return DB_ERR_HANDLE;
    bool isNull = false;
    const int result = onRecordset(recordset, [&](CdbRecordset& r) { isNull = r.GetField(field).isNull(); });
    return result ? result : (isNull ? 1 : 0);
}

int dbGetFieldType(HDBRECORDSET recordset, LPCSTR field, int* type) {
    CUtlCrtSaver guard(0, -1);
    if (!field) return DB_ERR_HANDLE;
    return onRecordset(recordset, [&](CdbRecordset& r) {
        const int t = r.Field(field).Type;
        if (type) *type = t;
    });
}

int dbGetFieldSize(HDBRECORDSET recordset, LPCSTR field, int* size) {
    CUtlCrtSaver guard(0, -1);
    if (!field) return DB_ERR_HANDLE;
    return onRecordset(recordset, [&](CdbRecordset& r) {
        const int s = r.Field(field).Size;
        if (size) *size = s;
    });
}

// The size in bytes of the current value; -1 for an empty (null) value.
int dbGetCurrentFieldSize(HDBRECORDSET recordset, LPCSTR field, int* size) {
    CUtlCrtSaver guard(0, -1);
    if (!field) return DB_ERR_HANDLE;
    return onRecordset(recordset, [&](CdbRecordset& r) {
        const dao::Value v = r.GetField(field);
        const bool bytes = v.kind == dao::Value::Kind::Text || v.kind == dao::Value::Kind::Binary;
        const int s = v.isNull() ? -1 : bytes ? static_cast<int>(v.bytes.size()) : r.Field(field).Size;
        if (size) *size = s;
    });
}
