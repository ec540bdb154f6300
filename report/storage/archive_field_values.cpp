// Field values of the archive record reader: from the records of the image
// database, or from the image buffer the reader knows.
#include "archive_record_reader.h"

#include "archive_tables.h"
#include "recordset_position.h"
#include "rep_util.h"
#include "report_errors.h"

#include <kpx/buffers.h>
#include <zylbase/image_properties.h>
#include <zylutil/profile.h>
#include <zylutil/texts.h>

#include <sys/stat.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace rep_field_values {

namespace tables = rep_archive_tables;

constexpr int kErrorInternal = 1001;
constexpr int kErrorNameCase = 1045;
constexpr int kErrorNotFound = 1047;
constexpr UINT kStrNameCase = 3010;
// Texts of the records are read up to this length, as the database keeps them.
constexpr int kTextLength = 260;

// Finds the first row matching the criteria: true when found; false for no
// row; a database error is raised.
bool findRow(HDBRECORDSET recordset, const std::string& criteria, LONG location) {
    int found = 0;
    const int result = dbFindFirst(recordset, criteria.c_str(), &found);
    // A recordset without a current record counts as "no row" and not as a failure; other nonzero
    // results are raised.
    if (result == tables::kDaoNoCurrentRecord) return false;
    if (result) repThrowDatabaseError(location);
    return found != 0;
}

// "[column] = number": the column's name comes from the database, so one
// that would end the brackets early is not taken.
std::string equalsNumber(const std::string& column, long number, LONG location) {
    if (column.empty() || column.find(']') != std::string::npos)
        repThrowError(kErrorNotFound, location, nullptr, column.c_str());
    // Column "Nr" and number 12 give "[Nr] = 12". An empty name is refused above as well, since
    // empty brackets name no column.
    return "[" + column + "] = " + std::to_string(number);
}

// The location goes into the raised error, so callers pass different numbers to tell their reads
// apart.
std::string readText(HDBRECORDSET recordset, LPCSTR column, LONG location) {
    char text[kTextLength] = "";
    if (dbGetField(recordset, column, text, kTextLength)) repThrowDatabaseError(location);
    return text;
}

// The attribute lets the compiler check the arguments against the format, as it does for printf.
std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatted(const char* format, ...) {
    char text[128];
    va_list values;
    va_start(values, format);
    // Longer results are cut to 127 characters; the callers print a single %g, which is far
    // shorter.
    std::vsnprintf(text, sizeof text, format, values);
    va_end(values);
    return text;
}

// A date and time of the database as the utility library writes it: date
// and time, the date alone or the time alone, by what the value holds; a
// part out of range counts as missing.
std::string dateTimeText(std::tm value) {
    const int year = value.tm_year + 1900, month = value.tm_mon + 1, day = value.tm_mday;
    // Midnight cannot be told from a missing time: 4 May 2020 00:00:00 counts as a date alone and
    // gets mode 3.
    bool hasDate = value.tm_mday != 0 || value.tm_mon != 0 || value.tm_year != 0;
    bool hasTime = value.tm_hour != 0 || value.tm_min != 0 || value.tm_sec != 0;
    if (year > 3000 || month > 12 || day > 31) hasDate = false;
    if (value.tm_hour > 23 || value.tm_min > 59 || value.tm_sec > 59) hasTime = false;
    // Mode 1 stays when both parts are there and also when neither is, as for an all-zero value.
    DWORD mode = 1;
    if (hasDate && !hasTime) mode = 3;
    if (!hasDate && hasTime) {
        mode = 4;
        // A time alone, such as 14:30 with all date fields zero, has day 0, which is no calendar
        // day; day 1 makes the value well formed for the formatter.
        value.tm_mday = 1;
    }
    char text[80] = "";
    utlFormatDateTime(&value, text, sizeof text, mode);
    return text;
}

LPCSTR imageTypeName(int type) {
    switch (type) {
        case 0: return "Void";
        case 0x100: return "Mono";
        case 0x200: return "RGB";
        case 0x400: return "HSI";
        case 0x500: return "Binary";
        case 0x600: return "Palette";
        case 0x800: return "FFT";
        default: return "";
    }
}

std::string imageFile(WORD buffer) {
    char path[PATH_MAX] = "";
    imgGetFileName(buffer, path, sizeof path);
    return path;
}

std::string imageText(WORD buffer, UINT property) {
    char text[kTextLength] = "";
    imgGetPropStr(buffer, property, text, sizeof text);
    return text;
}

}  // namespace rep_field_values

namespace fv = rep_field_values;

// Every source knows the types of its fields: the type asked for is not needed.
int CZylArchiveRecordReader::GetFieldValue(int number, int, LPCSTR name, std::string* text, int recordIndex,
                                           double* value, int32_t* integer) {
    // Failures leave as raised errors, so the return value is 0 on every normal way out.
    if (!m_open) repThrowError(fv::kErrorInternal, 5040021);
    if (m_fromDatabase) {
        DatabaseValue(number, name, text, recordIndex, value, integer);
        return 0;
    }
    if (!text) repThrowError(fv::kErrorInternal, 5040024);
    text->clear();
    // The result is ignored on purpose of the interface: a field the image buffer does not supply
    // leaves the text empty, and the call still returns 0.
    if (m_fromFrameBuffer) FrameBufferValue(number, text, value, integer);
    return 0;
}

// Returns false, with the text untouched, when the image buffer cannot supply this field;
// DatabaseValue then goes on to the record. `value` and `integer` may be null and are written for
// numeric fields only.
bool CZylArchiveRecordReader::FrameBufferValue(int number, std::string* text, double* value,
                                               int32_t* integer) const {
    // Checked before the narrowing to WORD, which would turn 0x10001 into buffer 1 and read
    // another image.
    if (m_frameBuffer == 0 || m_frameBuffer > 0xFFFF) return false;
    // A nonzero profile entry switches this source off for all fields.
    if (appGetProfileInt("Report", "NoFieldinfoFromFB", 0, 0) != 0) return false;
    const WORD buffer = WORD(m_frameBuffer);
    WORD width = 0, height = 0;
    const int bytesPerPixel = bmpGetDimension(buffer, &width, &height);
    const auto setInteger = [&](long long number) {
        *text = std::to_string(number);
        // The text keeps the full number while the integer stops at the largest 32-bit value: a
        // file of 3000000000 bytes gives 2147483647 here.
        if (integer) *integer = int32_t(number < INT32_MAX ? number : INT32_MAX);
    };
    const auto setDouble = [&](double number) {
        *text = fv::formatted("%g", number);
        // The text has six significant digits, the value all of them: 1234.5678 is written as
        // "1234.57".
        if (value) *value = number;
    };
    switch (number) {
        case 3: {
            const std::string path = fv::imageFile(buffer);
            *text = path.substr(path.find_last_of("\\/") + 1);
            break;
        }
        case 4: *text = fv::imageText(buffer, 1); break;
        case 5: setInteger(width); break;
        case 6: setInteger(height); break;
        // Bytes to bits: 3 bytes per pixel give 24.
        case 7: setInteger(bytesPerPixel * 8); break;
        case 9: setDouble(imgGetPropDouble(buffer, 5)); break;
        case 14: *text = fv::imageText(buffer, 18); break;
        case 15: {
            struct stat status {};
            const std::string path = fv::imageFile(buffer);
            // An image with no file name, or whose file cannot be found, sets no size.
            if (!path.empty() && ::stat(path.c_str(), &status) == 0) setInteger(status.st_size);
            break;
        }
        case 17: *text = fv::imageTypeName(bmpGetType(buffer)); break;
        // The size of one pixel times the pixel count: 0.5 and a width of 640 give 320.
        case 22: setDouble(imgGetPropDouble(buffer, 6) * width); break;
        // The height is measured in the size of a pixel in Y.
        case 23: setDouble(imgGetPropDouble(buffer, 7) * height); break;
        case 24: *text = imgGetUnitXString(buffer); break;
        case 25: *text = fv::imageFile(buffer); break;
        default: return false;
    }
    return true;
}

std::string CZylArchiveRecordReader::FindFieldColumn(int number, LPCSTR name, std::string* text, int* type) {
    CRepRecordsetPosition keep(m_fieldsRecordset);
    const std::string requested = name ? name : "";
    std::string criteria;
    // Numbers 1 to 99 are looked up by number and the name is ignored; 0, negative numbers and
    // those from 100 go by name.
    if (number > 0 && number < 100) {
        criteria = fv::equalsNumber(fv::tables::kFieldNumber, number, 5040029);
    } else {
        // The name is the caller's: quoted, each quote doubled.
        criteria = std::string("[") + fv::tables::kFieldName + "] = " + repQuoteSqlText(requested);
    }
    // The message shows the requested name, or the number when there is none. The temporary string
    // from to_string lives until the call ends, so its pointer stays valid that long.
    if (!fv::findRow(m_fieldsRecordset, criteria, 5040029))
        repThrowError(fv::kErrorNotFound, 5040031, nullptr, requested.empty() ? std::to_string(number).c_str()
                                                                          : requested.c_str());
    const std::string column = fv::readText(m_fieldsRecordset, fv::tables::kFieldName, 5040032);
    int32_t fieldType = 0;
    if (dbGetField(m_fieldsRecordset, fv::tables::kFieldType, &fieldType)) repThrowDatabaseError(5040032);
    *type = fieldType;
    // The search may match a name in other letter case. The stored spelling is put into the text
    // before the error is raised, so a caller asking for "name" can learn that the column is
    // "Name".
    if (number >= 100) {
        *text = column;
        if (column != requested)
            repThrowError(fv::kErrorNameCase, 5040033, MAKEINTRESOURCE(fv::kStrNameCase), requested.c_str(),
                          column.c_str());
    }
    return column;
}

// Works in three steps: the key column's name, then the wanted column and its type, both from the
// field definitions, then the record whose key equals the id. The definitions are read even when
// the image buffer supplies the value in the end, so an unknown field raises an error either way.
void CZylArchiveRecordReader::DatabaseValue(int number, LPCSTR name, std::string* text, int recordIndex,
                                            double* value, int32_t* integer) {
    const uint32_t recordId = RecordIdAt(recordIndex, 5040023);
    if (!text) repThrowError(fv::kErrorInternal, 5040024);
    if (!m_recordset) repThrowError(fv::kErrorInternal, 5040025);
    if (!m_fieldsRecordset) repThrowError(fv::kErrorInternal, 5040026);
    std::string keyColumn;
    {
        CRepRecordsetPosition keep(m_fieldsRecordset);
        const std::string key = fv::equalsNumber(fv::tables::kFieldNumber, fv::tables::kKeyField, 5040027);
        if (!fv::findRow(m_fieldsRecordset, key, 5040027))
            repThrowError(fv::kErrorNotFound, 5040028, nullptr, fv::tables::kFieldNumber);
        keyColumn = fv::readText(m_fieldsRecordset, fv::tables::kFieldName, 5040028);
    }
    int type = 0;
    const std::string column = FindFieldColumn(number, name, text, &type);
    // The image buffer goes first; the record is searched only when it has no answer.
    if (FrameBufferValue(number, text, value, integer)) return;

    CRepRecordsetPosition keep(m_recordset);
    if (!fv::findRow(m_recordset, fv::equalsNumber(keyColumn, long(recordId), 5040035), 5040035))
        repThrowError(fv::kErrorNotFound, 5040037, nullptr, std::to_string(recordId).c_str());
    const int isNull = dbIsNullValue(m_recordset, column.c_str());
    // 0 and 1 are the real answers; other results mean the query itself failed.
    if (isNull < 0 || isNull > 1) repThrowDatabaseError(5040038);
    // A null field gives an empty text and leaves `value` and `integer` as they were, so the
    // caller must give them a starting value.
    if (isNull) {
        text->clear();
        return;
    }
    // The text is filled for each type listed, `integer` for DB_LONG alone and `value` for
    // DB_DOUBLE alone.
    switch (type) {
        case DB_TEXT:
        case DB_MEMO: *text = fv::readText(m_recordset, column.c_str(), 5040039); break;
        case DB_LONG: {
            int32_t number = 0;
            if (dbGetField(m_recordset, column.c_str(), &number)) repThrowDatabaseError(5040039);
            *text = std::to_string(number);
            if (integer) *integer = number;
            break;
        }
        case DB_DOUBLE: {
            double number = 0;
            if (dbGetField(m_recordset, column.c_str(), &number)) repThrowDatabaseError(5040039);
            *text = fv::formatted("%g", number);
            if (value) *value = number;
            break;
        }
        case DB_DATE: {
            std::tm date{};
            if (dbGetField(m_recordset, column.c_str(), &date)) repThrowDatabaseError(5040039);
            *text = fv::dateTimeText(date);
            break;
        }
        default: break;
    }
}
