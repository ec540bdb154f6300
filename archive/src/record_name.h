#pragma once
// Record names by the archive's name format, and the date and time values
// of record fields.
#include <string>

#include "dao/variant.h"

// The name format with "%n" replaced by the image's title, "%i" by the
// record id and "%%" by a percent sign; other characters as they are.
std::string arcFormatRecordName(const std::string& format, const std::string& title, int id);

// Date fields hold either a day (at 00:00) or a time of day (on 30 December
// 1899): the day and the time of a local C time.
DATE arcDayOf(time_t when);
DATE arcTimeOfDayOf(time_t when);
