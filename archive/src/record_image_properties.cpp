#include "record_image_properties.h"

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "document.h"
#include "util.h"
#include "zylbase/image_properties.h"
#include "zylutil/units.h"

namespace {

// Image property numbers the record's fields go to.
constexpr UINT kTitle = 1, kMagnification = 5, kPixelWidth = 6, kPixelHeight = 7, kTime = 15, kDescription = 16,
               kMemo = 18, kUnitX = 22, kUnitY = 23;
constexpr size_t kShortText = 256, kTitleCompared = 150;

// A text cut to at most `limit` bytes, never inside a UTF-8 character.
std::string cutText(std::string text, size_t limit) {
    if (text.size() <= limit) return text;
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text;
}

// Reads the fields of the current record by field id. Each read answers
// false after a database error (the caller reports it) and says through
// `present` whether the record holds a value; a field the archive lacks
// holds none.
class RecordFields {
public:
    explicit RecordFields(CArcDoc& archive) : archive_(archive) {}

    bool Text(int id, size_t limit, std::string* out, bool* present) {
        const std::string column = archive_.GetFieldName(id, true);
        if (!Present(column, present) || !*present) return ok_;
        int size = -1;
        if ((error_ = dbGetCurrentFieldSize(archive_.Images(), column.c_str(), &size))) return ok_ = false;
        std::vector<char> text(static_cast<size_t>(size > 0 ? size : 0) + 1, '\0');
        error_ = dbGetField(archive_.Images(), column.c_str(), text.data(), static_cast<int>(text.size()));
        if (error_) return ok_ = false;
        *out = cutText(text.data(), limit);
        return true;
    }

    bool Double(int id, double* out, bool* present) {
        const std::string column = archive_.GetFieldName(id, true);
        if (!Present(column, present) || !*present) return ok_;
        if ((error_ = dbGetField(archive_.Images(), column.c_str(), out))) return ok_ = false;
        return true;
    }

    // A date and time; a value without date reads with day 0.
    bool Date(int id, std::tm* out, bool* present) {
        const std::string column = archive_.GetFieldName(id, true);
        if (!Present(column, present) || !*present) return ok_;
        if ((error_ = dbGetField(archive_.Images(), column.c_str(), out))) return ok_ = false;
        return true;
    }

private:
    bool Present(const std::string& column, bool* present) {
        *present = false;
        if (column.empty()) return true;
        const int null = dbIsNullValue(archive_.Images(), column.c_str());
        if (null != 0 && null != 1) {
            error_ = null;
            return ok_ = false;
        }
        *present = null == 0;
        return true;
    }

    CArcDoc& archive_;
    int error_ = 0;
    bool ok_ = true;
};

// The record's fields in the order they are copied; the first failed read
// stops the copying.
bool copyFields(RecordFields& fields, WORD buffer) {
    bool present = false;
    std::string text;
    double value = 0;
    if (!fields.Text(4, kShortText, &text, &present)) return false;
    if (present && !text.empty()) imgSetPropStr(buffer, kTitle, text.c_str());
    // The record holds the image's extent; the image keeps the size of one
    // pixel.
    const int width = imgGetWidth(buffer), height = imgGetHeight(buffer);
    if (!fields.Double(22, &value, &present)) return false;
    if (present) imgSetPropDouble(buffer, kPixelWidth, width ? value / width : value);
    if (!fields.Double(23, &value, &present)) return false;
    if (present) imgSetPropDouble(buffer, kPixelHeight, height ? value / height : value);
    if (!fields.Text(24, kShortText, &text, &present)) return false;
    KPXUNIT unit{};
    if (present && untCvtFromString(&unit, text.c_str())) {
        imgSetUnit(buffer, kUnitX, &unit);
        imgSetUnit(buffer, kUnitY, &unit);
    }
    if (!fields.Double(9, &value, &present)) return false;
    if (present) imgSetPropDouble(buffer, kMagnification, value);
    std::tm date{}, time{};
    bool timePresent = false;
    if (!fields.Date(18, &date, &present) || !fields.Date(19, &time, &timePresent)) return false;
    if (present && date.tm_mday != 0) {
        std::tm when{};
        when.tm_year = date.tm_year;
        when.tm_mon = date.tm_mon;
        when.tm_mday = date.tm_mday;
        if (timePresent) when.tm_hour = time.tm_hour, when.tm_min = time.tm_min, when.tm_sec = time.tm_sec;
        when.tm_isdst = -1;  // the record holds the local time of the acquisition
        const time_t seconds = std::mktime(&when);
        if (seconds != static_cast<time_t>(-1)) imgSetTime(buffer, static_cast<LONGLONG>(seconds));
    }
    if (!fields.Text(8, kShortText, &text, &present)) return false;
    if (present) imgSetPropStr(buffer, kDescription, text.c_str());
    if (!fields.Text(14, std::string::npos, &text, &present)) return false;
    if (present) imgSetPropStr(buffer, kMemo, text.c_str());
    return true;
}

}  // namespace

bool arcCopyRecordToImageProperties(CArcDoc* archive, WORD imageBuffer) {
    if (!archive || !archive->Images()) return false;
    RecordFields fields(*archive);
    if (copyFields(fields, imageBuffer)) return true;
    arcUtil().ReportDbError();
    return false;
}

bool arcCompleteImageTitle(CArcDoc* archive, WORD imageBuffer) {
    if (!archive || !archive->Images()) return false;
    RecordFields fields(*archive);
    std::string recordTitle;
    bool present = false;
    if (!fields.Text(4, kTitleCompared, &recordTitle, &present)) {
        arcUtil().ReportDbError();
        return false;
    }
    const int length = imgGetPropStr(imageBuffer, kTitle, nullptr, 0);
    std::vector<char> title(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    imgGetPropStr(imageBuffer, kTitle, title.data(), static_cast<int>(title.size()));
    if (!present || recordTitle.compare(0, std::strlen(title.data()), title.data()) != 0) return false;
    imgSetPropStr(imageBuffer, kTitle, recordTitle.c_str());
    return true;
}
