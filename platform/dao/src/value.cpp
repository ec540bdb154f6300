#include "dao/value.h"

#include <cmath>
#include <cstdio>

namespace dao {
namespace {

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// Days from 1970-01-01 to the civil date (proleptic Gregorian calendar).
int64_t daysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

const int64_t kEpochDays = daysFromCivil(1899, 12, 30);

}  // namespace

bool isValidDate(const DateParts& p) {
    return p.year >= 100 && p.year <= 9999 && p.month >= 1 && p.month <= 12 && p.day >= 1 &&
           p.day <= daysInMonth(p.year, p.month) && p.hour >= 0 && p.hour < 24 && p.minute >= 0 &&
           p.minute < 60 && p.second >= 0 && p.second < 60;
}

// Dates before the epoch count their day backwards but their time forwards,
// as the engine's date values do.
double oleDateFromParts(const DateParts& p) {
    const int64_t days = daysFromCivil(p.year, p.month, p.day) - kEpochDays;
    const double time = (p.hour * 3600 + p.minute * 60 + p.second) / 86400.0;
    return days >= 0 ? days + time : days - time;
}

DateParts partsFromOleDate(double oleDate) {
    double days = std::trunc(oleDate);
    double time = std::fabs(oleDate - days);
    int64_t seconds = std::llround(time * 86400.0);
    if (seconds >= 86400) {
        seconds -= 86400;
        days += oleDate < 0 ? -1 : 1;
    }
    DateParts p;
    civilFromDays(static_cast<int64_t>(days) + kEpochDays, p.year, p.month, p.day);
    p.hour = static_cast<int>(seconds / 3600);
    p.minute = static_cast<int>(seconds / 60 % 60);
    p.second = static_cast<int>(seconds % 60);
    return p;
}

std::string isoTextFromParts(const DateParts& p) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                  p.second);
    return text;
}

bool partsFromIsoText(const std::string& text, DateParts& p) {
    DateParts q;
    int used = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &q.year, &q.month, &q.day, &q.hour, &q.minute,
                    &q.second, &used) != 6 ||
        static_cast<size_t>(used) != text.size() || !isValidDate(q))
        return false;
    p = q;
    return true;
}

}  // namespace dao
