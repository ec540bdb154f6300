// The field values of a new record: filled from the image, completed by
// defaults and remembered input, and written into the reserved row.
#include <afx/oledatetime.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "archive/insertion.h"
#include "copy_records.h"
#include "document.h"
#include "field_defaults.h"
#include "insert.h"
#include "insert_job.h"
#include "insert_source.h"
#include "kpx/buffers.h"
#include "kpx/types.h"
#include "recent_input.h"
#include "record_lock.h"
#include "record_name.h"
#include "spectrum_record.h"
#include "texts.h"
#include "thumbnails.h"
#include "util.h"
#include "zylbase/image_properties.h"
#include "zylutil/profile.h"

namespace arc_job_values {

// The version of the record layout written into field 27.
constexpr const char* kRecordFormatVersion = "1.01.102";
// Record flags of field 28.
constexpr LONG kFlagSpectrumRecord = 2;
constexpr LONG kFlagNamedByTemplate = 4;
// Attribute bit: the field proposes the value entered last.
constexpr uint32_t kFieldProposesLastValue = 0x800;
// The engine's error for a text longer than its column.
constexpr int kFieldTooSmall = 3163;

VARIANT* valueOf(CArcInsertJob& job, int fieldId) {
    const int index = job.archive->FindFieldIndex(fieldId);
    if (index < 0 || index >= static_cast<int>(job.fieldValues.size()))
        return nullptr;
    return &job.fieldValues[static_cast<size_t>(index)];
}

void setLong(VARIANT& v, LONG value) {
    VariantClear(&v);
    v.vt = VT_I4;
    v.lVal = value;
}

void setDouble(VARIANT& v, double value) {
    VariantClear(&v);
    v.vt = VT_R8;
    v.dblVal = value;
}

void setDate(VARIANT& v, DATE value) {
    VariantClear(&v);
    v.vt = VT_DATE;
    v.date = value;
}

void setText(VARIANT& v, const std::string& text) {
    VariantClear(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

std::string textOf(const VARIANT& v) { return v.vt == VT_BSTR && v.bstrVal ? v.bstrVal : ""; }

std::string imageText(WORD buffer, UINT property) {
    char text[1024] = {};
    imgGetPropStr(buffer, property, text, sizeof text);
    return text;
}

const char* typeName(int type) {
    switch (type) {
    case KPX_TYPE_EMPTY:
        return "Void";
    case KPX_TYPE_MONO:
        return "Mono";
    case KPX_TYPE_RGB:
        return "RGB";
    case KPX_TYPE_HSI:
        return "HSI";
    case KPX_TYPE_BINARY:
        return "Binary";
    case KPX_TYPE_PALETTE:
        return "Palette";
    case KPX_TYPE_FFT:
        return "FFT";
    default:
        return "";
    }
}

// The archive's name-becomes-title switch.
bool nameBecomesTitle(CArcDoc* archive) { return archive->Settings().GetNameBecomesTitle(); }
bool namedByTemplate(CArcDoc* archive) { return archive->Settings().GetColumn3687() != 0; }

// The record id of the row of the insertion record number; -1 when it
// cannot be found or read (readFailed tells a database error).
int insertionRecordId(CArcDoc* archive, bool* readFailed) {
    const std::string column = archive->GetFieldName(1, true);
    const std::string clause = "[" + column + "] = " + std::to_string(dbInsertionRecord(-2));
    int found = 0, id = -1;
    if (dbFindFirst(archive->Images(), clause.c_str(), &found) != 0 ||
        (found && dbGetField(archive->Images(), column.c_str(), &id) != 0)) {
        *readFailed = true;
        return -1;
    }
    return found ? id : -1;
}

// The name of a record without image: a spectrum's title while one is
// being inserted, else string 3820.
std::string nameWithoutImage() {
    const std::string title = dbGetInsertionSpectrum() != 0 ? arcInsertionSpectrumTitle() : std::string();
    return title.empty() ? arcUtil().GetString(3820) : title;
}

// The system field's value from the image; false for ids not filled here.
bool fillSystemField(CArcInsertJob& job, const ARC_FIELD& field, VARIANT& v) {
    const WORD buffer = job.imageBuffer;
    WORD width = 0, height = 0;
    const int bytes = bmpGetDimension(buffer, &width, &height);
    const int type = bmpGetType(buffer);
    switch (field.id) {
    case 3:
        setText(v, job.targetFileName);
        return true;
    case 4:
        setText(v, imageText(buffer, 1));
        return true;
    case 5:
        setLong(v, width);
        return true;
    case 6:
        setLong(v, height);
        return true;
    case 7:
        setLong(v, type == KPX_TYPE_BINARY ? 1 : bytes * 8);
        return true;
    case 8:
        setText(v, imageText(buffer, 16));
        return true;
    case 9:
        setDouble(v, imgGetPropDouble(buffer, 5));
        return true;
    case 14:
        setText(v, imageText(buffer, 18));
        return true;
    case 17:
        setText(v, typeName(type));
        return true;
    case 18:
    case 19: {
        // An image without acquisition time (property 15 unset) gets none
        // rather than 1 January 1970.
        const time_t acquired = imgGetPropLong(buffer, 15);
        if (acquired == 0)
            VariantClear(&v);
        else
            setDate(v, field.id == 18 ? arcDayOf(acquired) : arcTimeOfDayOf(acquired));
        return true;
    }
    case 22:
        setDouble(v, width * imgGetPropDouble(buffer, 6));
        return true;
    case 23:
        setDouble(v, height * imgGetPropDouble(buffer, 7));
        return true;
    case 24:
        setText(v, imgGetUnitXString(buffer));
        return true;
    case 30:
    case 31:
    case 32:
    case 33:
        setDate(v, 0);
        return true; // no date for a new record
    default:
        return false;
    }
}

// The remembered input of a field: found tells whether there was any.
std::string rememberedInput(CArcDoc* archive, const ARC_FIELD& field, const std::string& section, bool* found) {
    std::string text;
    if (field.type == DB_MEMO) {
        *found = arcLoadRecentMemo(archive, field.id, &text);
        return text;
    }
    // The section's own name as the default tells a missing key.
    std::vector<char> buffer(4096);
    appGetProfileString(section.c_str(), arcRecentInputKey(field.id).c_str(), section.c_str(), buffer.data(),
                        static_cast<DWORD>(buffer.size()), 0, nullptr);
    text = buffer.data();
    *found = text != section;
    return *found ? text : std::string();
}

// The first `count` characters of a UTF-8 text.
std::string firstCharacters(const std::string& text, int count) {
    size_t at = 0;
    for (int n = 0; n < count && at < text.size(); ++n) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            ++at;
    }
    return text.substr(0, at);
}

int characterCount(const std::string& text) {
    int n = 0;
    for (unsigned char c : text)
        n += (c & 0xC0) != 0x80;
    return n;
}

// The name of a record without image that still has the placeholder name:
// "Record <n>" with its new number, or the source record's name; false
// when the source record cannot be found or read.
bool nameOfRecordWithoutImage(CArcInsertJob& job, std::string* name) {
    CArcDoc* source = arcInsertSource().SourceArchive();
    *name = arcUtil().Format(3730, job.recordNumber);
    if (source == nullptr)
        return true;
    const std::string clause =
        "[" + source->GetFieldName(1, true) + "] = " + std::to_string(static_cast<long>(job.sourceRecord));
    int found = 0;
    char text[256] = {};
    if (dbFindFirst(source->Images(), clause.c_str(), &found) != 0 || !found ||
        dbGetField(source->Images(), source->GetFieldName(10, true).c_str(), text, 256) != 0) {
        arcUtil().ReportDbError();
        return false;
    }
    if (text != arcUtil().Format(3730, job.sourceRecord))
        *name = text;
    return true;
}

// Removes the thumbnail row the job wrote for its record.
void deleteThumbnailRow(CArcInsertJob& job) {
    bool found = false;
    if (job.thumbnailRecordset && arcFindThumbnailRow(job.thumbnailRecordset, job.recordNumber, &found) && found &&
        dbDeleteRec(job.thumbnailRecordset))
        arcUtil().ReportDbError();
    job.thumbnailRecordset = 0;
}

// A column that took its text cut to its size.
struct CutField {
    std::string column;
    bool withHint;
};

} // namespace arc_job_values

void CArcInsertJob::FillFromImage() {
    using namespace arc_job_values;
    if (imageBuffer == kArcNoImageBuffer && !noImage)
        return;
    const std::vector<ARC_FIELD>& fields = archive->FieldTable();
    const std::string title = noImage ? std::string() : imageText(imageBuffer, 1);
    bool readFailed = false;
    for (size_t i = 0; i < fields.size() && i < fieldValues.size(); ++i) {
        const ARC_FIELD& field = fields[i];
        VARIANT& v = fieldValues[i];
        if (noImage) {
            if (field.id == 10)
                setText(v, nameWithoutImage());
            continue;
        }
        if (field.id == 10 || (field.id == 4 && nameBecomesTitle(archive))) {
            std::string name = title;
            if (namedByTemplate(archive))
                name = arcFormatRecordName(archive->Settings().GetNameFormat(), title,
                                           insertionRecordId(archive, &readFailed));
            setText(v, name);
        } else if (field.group == 1) {
            fillSystemField(*this, field, v);
        }
    }
    if (readFailed)
        arcUtil().ReportDbError();
}

void CArcInsertJob::ApplyDefaults(bool enteredValues) {
    using namespace arc_job_values;
    const std::vector<ARC_FIELD>& fields = archive->FieldTable();
    const std::string section = arcRecentInputSection(archive);
    const bool ignoreRecent = archive->IgnoresRecentInput();
    for (size_t i = 0; i < fields.size() && i < fieldValues.size(); ++i) {
        const ARC_FIELD& field = fields[i];
        if (field.group == 1 || field.id == 10 || (field.attributes & kFieldHidden))
            continue;
        VARIANT& v = fieldValues[i];
        const std::string defaultText = field.defaultValue;
        const bool proposesLast = (field.attributes & kFieldProposesLastValue) != 0;
        const bool empty = (defaultText.empty() && !proposesLast) || ignoreRecent;
        bool found = false;
        const std::string remembered = rememberedInput(archive, field, section, &found);
        const bool macro = arcLooksLikeMacroCall(defaultText) && arcMacroProgramExists(defaultText);
        const bool failedMacro = macro && !arcMacroDefaultEvaluates(defaultText);
        if (runningNumber >= 1 && (!macro || failedMacro)) {
            // A follow-up image of a run: the value entered last stays when
            // the field proposes it; otherwise the default as for the first.
            if (empty)
                VariantClear(&v);
            else if (!proposesLast)
                arcApplyDefaultText(defaultText, field.type, &v);
            continue;
        }
        if (empty || failedMacro) {
            VariantClear(&v);
            continue;
        }
        if (!macro && found && (defaultText.empty() || proposesLast || enteredValues)) {
            // What the user typed is a value, never an expression.
            VariantClear(&v);
            if (!remembered.empty())
                arcUtil().TextToVariant(remembered, field.type, field.name, &v, false, false);
            continue;
        }
        arcApplyDefaultText(defaultText, field.type, &v);
    }
}

int CArcInsertJob::WriteFields() {
    using namespace arc_job_values;
    arc::ResourceScope resources;
    const HDBRECORDSET images = archive->Images();
    const std::vector<ARC_FIELD>& fields = archive->FieldTable();
    CArcDlgInsertSource& source = arcInsertSource();
    const bool replacing = arcImageReplacementRunning();
    const bool copyValues = source.CopyFieldValues() && source.SourceArchive() != nullptr;
    const time_t now = std::time(nullptr);
    std::vector<CutField> cut;
    int result = 0;
    for (size_t i = 0; i < fields.size() && i < fieldValues.size() && result == 0; ++i) {
        const ARC_FIELD& field = fields[i];
        VARIANT& v = fieldValues[i];
        // The record's version and flags are written though hidden.
        if (((field.attributes & kFieldHidden) && field.id != 27 && field.id != 28) || field.id == 1 ||
            field.id == 26 || (field.group == 2 && copyValues))
            continue;
        switch (field.id) {
        case 20:
        case 21:
            if (!source.RecordsOnly()) {
                if (replacing)
                    continue;
                setDate(v, field.id == 20 ? arcDayOf(now) : arcTimeOfDayOf(now));
            }
            break;
        case 30:
        case 31:
        case 32:
        case 33:
            if (!replacing)
                continue;
            setDate(v, field.id % 2 == 0 ? arcDayOf(now) : arcTimeOfDayOf(now));
            break;
        case 3:
            setText(v, noImage ? "" : targetFileName);
            break;
        case 4:
            if (!noImage && nameBecomesTitle(archive)) {
                std::string name;
                if (const VARIANT* recordName = valueOf(*this, 10))
                    arcUtil().FormatFieldValue(DB_TEXT, *recordName, &name, 0);
                if (!name.empty())
                    setText(v, name);
            }
            break;
        case 27:
            setText(v, kRecordFormatVersion);
            break;
        case 28:
            setLong(v, (dbGetInsertionSpectrum() != 0 ? kFlagSpectrumRecord : 0) |
                           (!noImage && namedByTemplate(archive) ? kFlagNamedByTemplate : 0));
            break;
        case 10:
            if (noImage && textOf(v) == arcUtil().GetString(3820)) {
                std::string name;
                if (!nameOfRecordWithoutImage(*this, &name)) {
                    result = -1;
                    continue;
                }
                setText(v, name);
            }
            break;
        case 25:
            setText(v, noImage ? "" : targetFilePath);
            if (!noImage && sourceKind == CArcDlgInsertSource::kBuffers)
                imgSetFileName(imageBuffer, targetFilePath.c_str());
            break;
        default:
            break;
        }
        // An empty value leaves the column as it is (empty in a new row,
        // the record's own value when an image is replaced).
        if (v.vt == VT_EMPTY)
            continue;
        result = dbSetFieldVariant(images, field.name, &v);
        if (result == kFieldTooSmall && field.type == DB_TEXT) {
            int size = 0;
            std::string text;
            arcUtil().FormatFieldValue(field.type, v, &text, 0);
            if (dbGetFieldSize(images, field.name, &size) == 0 && size >= 1 && characterCount(text) > size) {
                result = dbSetField(images, field.name, firstCharacters(text, size).c_str());
                cut.push_back({field.name, field.id == 4 || (field.id == 10 && size < 255)});
            }
        }
        if (result != 0)
            arcUtil().ReportDbError();
    }
    for (const CutField& field : cut) {
        std::string message = arcUtil().Format(4141, field.column.c_str());
        if (field.withHint)
            message += " \n" + arcUtil().GetString(4142);
        arcMessageBox(0, message.c_str(), MB_ICONINFORMATION, IDOK);
    }
    if (result == 0 && copyValues)
        result = arcCopyRecordFields(source.SourceArchive(), archive, images, sourceRecord, source.RecordsOnly());
    if (result == 0 && (result = dbUpdateRec(images)) != 0)
        arcUtil().ReportDbError();
    if (result != 0) {
        dbCancelUpdate(images);
        editing = false;
        deleteThumbnailRow(*this);
        arcMessageBox(3928, nullptr, MB_ICONSTOP, IDOK);
        return -1;
    }
    const std::string clause = "[" + archive->GetFieldName(1, true) + "] = " + std::to_string(recordNumber);
    int found = 0;
    dbFindFirst(images, clause.c_str(), &found);
    editing = false;
    if (!lockFailed)
        arcReleaseInsertLock(archive->Sys());
    resultRecord = recordNumber;
    return 0;
}
