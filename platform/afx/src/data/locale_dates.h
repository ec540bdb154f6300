#pragma once
// The numeric date form of the user's locale, for reading dates as the user
// writes them.

namespace afx_dates {

struct LocaleDateForm {
    // The positions of day, month and year in a date: "DMY", "MDY" or
    // "YMD"; empty when the locale has no known form (C, POSIX).
    char order[4] = "";
    char separator = 0;
};

// The form of the locale that LC_ALL, LC_TIME or LANG names (the first set):
// from the system's locale data when it has them, else from a table of
// common territories.
LocaleDateForm userDateForm();

} // namespace afx_dates
