// Record names by the archive's name format; dates and times of fields.
#include "record_name.h"

#include <afx/oledatetime.h>

#include <ctime>

std::string arcFormatRecordName(const std::string& format, const std::string& title, int id) {
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        // A percent sign at the very end has no letter after it and is kept.
        if (format[i] != '%' || i + 1 == format.size()) {
            out += format[i];
            continue;
        }
        // An unknown letter loses its percent sign: "%i-%x" with id 7 gives "7-x". Inserted titles
        // are not scanned again.
        const char c = format[++i];
        if (c == 'n')
            out += title;
        else if (c == 'i')
            out += std::to_string(id);
        else
            out += c;
    }
    return out;
}

namespace {

std::tm localParts(time_t when) {
    std::tm parts{};
    localtime_r(&when, &parts);
    return parts;
}

} // namespace

DATE arcDayOf(time_t when) {
    const std::tm t = localParts(when);
    return COleDateTime(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, 0, 0, 0).m_dt;
}

DATE arcTimeOfDayOf(time_t when) {
    const std::tm t = localParts(when);
    // 30 December 1899 is day zero of a DATE, so only the fraction remains: 06:00 gives 0.25.
    return COleDateTime(1899, 12, 30, t.tm_hour, t.tm_min, t.tm_sec).m_dt;
}
