// The numbered files of a traced series.
#include "object_tracer_series.h"

#include <strings.h>
#include <wem_paths.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace pixutil {
namespace tracer_series_local {

// More digits than an int holds are no series number.
constexpr size_t kMostDigits = 9;

bool sameText(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

}  // namespace tracer_series_local

using namespace tracer_series_local;

// Only the digits at the end of the name count: "run2_015" gives prefix "run2_", number 15 and 3
// digits. `parts` is not changed on failure.
bool CTracerSeries::Split(const char* path, Parts& parts) {
    char folder[MAX_PATH] = "", name[MAX_PATH] = "", extension[MAX_PATH] = "";
    if (path == nullptr || !WEM_SplitPath(path, folder, name, extension)) return false;
    const size_t length = std::strlen(name);
    size_t start = length;
    while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9') --start;
    const size_t digits = length - start;
    if (digits == 0 || digits > kMostDigits) return false;
    parts.folder = folder;
    parts.prefix.assign(name, start);
    parts.extension = extension;
    parts.number = std::atoi(name + start);
    parts.digits = int(digits);
    return true;
}

// Until SetLast succeeds the series is this single file.
bool CTracerSeries::SetFirst(const char* path) {
    Parts parts;
    if (!Split(path, parts)) return false;
    m_folder = parts.folder;
    m_prefix = parts.prefix;
    m_extension = parts.extension;
    m_first = m_last = parts.number;
    m_digits = parts.digits;
    return true;
}

// Needs SetFirst before it, as the other parts must match the first file's, ignoring case.
bool CTracerSeries::SetLast(const char* path) {
    Parts parts;
    if (!Split(path, parts) || !sameText(parts.folder, m_folder) || !sameText(parts.prefix, m_prefix) ||
        !sameText(parts.extension, m_extension))
        return false;
    m_last = parts.number;
    // Names such as img8 and img12 differ in digit count, so their numbers are written without
    // padding; img008 and img012 keep the width 3.
    if (parts.digits != m_digits) m_digits = -1;
    return true;
}

std::string CTracerSeries::FileName(int n) const {
    char number[32];
    if (m_digits < 0)
        std::snprintf(number, sizeof number, "%d", n);
    else
        std::snprintf(number, sizeof number, "%0*d", m_digits, n);
    // Nothing is put between the parts, so folder and extension must bring their own separators.
    // With 3 digits, 9 becomes "009".
    return m_folder + m_prefix + number + m_extension;
}

}  // namespace pixutil
