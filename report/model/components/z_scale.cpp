// The Z data of a frame's image and the values and texts of its labels.
#include "z_scale.h"

#include <kpx/buffers.h>
#include <kpx/lut.h>
#include <zylbase/image_files.h>
#include <zylbase/image_properties.h>
#include <zylutil/numbers.h>
#include <zylutil/text.h>

#include <algorithm>
#include <filesystem>

namespace {

constexpr UINT kPropZOffset = 4, kPropZFactor = 8, kPropZTitle = 13;
constexpr int kLabelTextLength = 9999;

// Images of these types yield no Z data; TakeZScaleFromBuffer turns them away before it writes
// anything.
bool hasNoZScale(int type)
{
    return type == KPX_TYPE_EMPTY || type == KPX_TYPE_RGB || type == KPX_TYPE_HSI || type == KPX_TYPE_BINARY ||
           type == KPX_TYPE_FFT;
}

// The range the engine shows of a two-byte image; a map whose high does not
// lie above its low is shown as the full range, and so is labelled.
void readDisplayRange(WORD buffer, ZScaleData* data)
{
    WORD low = 0, high = 0;
    if (!bmpGetDisplayMap(buffer, &low, &high) || high <= low) {
        low = 0;
        high = 0xFFFF;
    }
    data->displayLow = low;
    data->displayHigh = high;
}

// An empty result, from a missing table or a failed read, makes MakeZLabelValues compute with
// offset and factor instead.
std::vector<double> readGreyTable(WORD buffer)
{
    const int count = imgGrayScaleTableCounts(buffer);
    if (count <= 0)
        return {};
    std::vector<double> table(size_t(count), 0.0);
    if (!imgGetGrayScaleTable(buffer, table.data(), count))
        return {};
    return table;
}

// Keeps the table's entries of the displayed range, which then starts at 0.
// Entries past the table's end are not invented: the labels repeat its last
// one. A range that starts past the end leaves no table.
void cutGreyTableToDisplayRange(ZScaleData* data)
{
    std::vector<double>& table = data->greyTable;
    const size_t low = data->displayLow, high = data->displayHigh;
    // The display range is left as it was here, so the labels are then computed from it with
    // offset and factor.
    if (low >= table.size()) {
        table.clear();
        return;
    }
    // With 1000 entries and a range of 200 to 1200, entries 200 to 999 stay, 800 in all, and the
    // range becomes 0 to 1000. The tail is erased before the front, while the indices still count
    // from the old start.
    const size_t last = std::min(high, table.size() - 1);
    table.erase(table.begin() + std::ptrdiff_t(last + 1), table.end());
    table.erase(table.begin(), table.begin() + std::ptrdiff_t(low));
    data->displayHigh = WORD(high - low);
    data->displayLow = 0;
}

}  // namespace

ZScaleSource TakeZScaleFromBuffer(WORD buffer, ZScaleData* data)
{
    if (buffer == KPX_NO_BUFFER || hasNoZScale(bmpGetType(buffer)))
        return ZScaleSource::None;
    SIZE size{};
    const bool twoBytes = bmpGetSize(buffer, &size, 0) == 2;
    if (twoBytes) {
        readDisplayRange(buffer, data);
    } else {
        data->displayLow = 0;
        data->displayHigh = 255;
    }
    data->greyTable = readGreyTable(buffer);
    data->zOffset = imgGetPropDouble(buffer, kPropZOffset);
    data->zFactor = imgGetPropDouble(buffer, kPropZFactor);
    // Needs both the range and the table read above. One-byte images skip it, as their range
    // already starts at 0.
    if (twoBytes && !data->greyTable.empty())
        cutGreyTableToDisplayRange(data);
    char title[kZTitleBytes] = {};
    imgGetPropStr(buffer, kPropZTitle, title, sizeof title);
    data->title = title;
    const char* unit = imgGetUnitZString(buffer);
    data->unit = unit != nullptr ? unit : "";
    // Anything but a full read of 256 colours empties the table, so that the zeros filled in here
    // are not taken for black.
    data->colourTable.assign(kZColourTableBytes, 0);
    if (bmpReadLUT(buffer, 0, 256, data->colourTable.data()) != 256)
        data->colourTable.clear();
    return ZScaleSource::Taken;
}

ZScaleSource ReadZScaleFromFile(LPCSTR path, int page, ZScaleData* data)
{
    std::error_code error;
    if (path == nullptr || !std::filesystem::is_regular_file(path, error))
        return ZScaleSource::None;
    // From here on every path reaches imgFree. The data outlive the buffer because strings and
    // tables are copied into ZScaleData.
    const WORD work = imgAlloc(1, 1, 1);
    if (work == KPX_NO_BUFFER)
        return ZScaleSource::None;
    const bool loaded = mtifGetIFDCount(path) < 2 ? imgLoad(work, path) : mtifLoadImage(work, path, page);
    const ZScaleSource result = loaded ? TakeZScaleFromBuffer(work, data) : ZScaleSource::None;
    imgFree(work);
    return result;
}

std::vector<double> MakeZLabelValues(const ZScaleData& data, int count)
{
    // At least two labels, which also keeps the divisions by count - 1 below from dividing by
    // zero.
    count = std::max(count, 2);
    const int low = data.displayLow, high = data.displayHigh;
    std::vector<double> values(size_t(count), 0.0);
    if (data.greyTable.empty()) {
        // For a range of 0 to 255, offset 0, factor 0.5 and three labels, the values are 0, 63.75
        // and 127.5.
        for (int k = 0; k < count; ++k)
            values[size_t(k)] = (low + double(k) * (high - low) / (count - 1) + data.zOffset) * data.zFactor;
        return values;
    }
    const int step = (high - low) / (count - 1);
    const size_t last = data.greyTable.size() - 1;
    // The index stops at the last entry, since the range may reach past the table. With 800
    // entries, a range of 0 to 1000 and three labels, the indices are 0, 500 and 799.
    for (int k = 0; k < count; ++k)
        values[size_t(k)] = data.greyTable[std::min(size_t(low + k * step), last)];
    return values;
}

std::string ZLabelText(double value, int decimals, const std::string& unit)
{
    // Fixed decimals with at least one significant digit, or automatically
    // three decimals and at least five significant digits.
    const bool automatic = decimals < 0;
    // One byte more than the length limit passed to cvtDouble, leaving room for a terminator.
    std::string text(kLabelTextLength + 1, '\0');
    const int length = cvtDouble(value, text.data(), utlGetDecimalSeparator(), 1, automatic ? 3 : decimals,
                                 automatic ? 5 : 1, kLabelTextLength, 0);
    // A negative length counts as 0, which leaves the unit alone as the label.
    text.resize(size_t(std::max(length, 0)));
    return text + unit;
}

std::vector<std::string> MakeZLabelTexts(const ZScaleData& data, int count, int decimals)
{
    std::vector<std::string> texts;
    for (double value : MakeZLabelValues(data, count))
        texts.push_back(ZLabelText(value, decimals, data.unit));
    return texts;
}

int ZShownDecimals(const std::string& text, char separator, const std::string& unit)
{
    // The unit goes first, or its characters would count as decimals: "3.25mm" with unit "mm"
    // becomes "3.25" and gives 2. A text that does not end in the unit is counted as it stands.
    std::string number = text;
    if (!unit.empty() && number.size() >= unit.size() &&
        number.compare(number.size() - unit.size(), unit.size(), unit) == 0)
        number.erase(number.size() - unit.size());
    const size_t at = number.rfind(separator);
    return at == std::string::npos ? 0 : int(number.size() - at - 1);
}

bool ZLabelsNeedRefresh(const std::vector<std::string>& labels, int decimals, char separator,
                        const std::string& unit)
{
    // One differing label is enough. An empty list gives false, whatever the decimals.
    return std::any_of(labels.begin(), labels.end(), [&](const std::string& label) {
        return ZShownDecimals(label, separator, unit) != decimals;
    });
}
