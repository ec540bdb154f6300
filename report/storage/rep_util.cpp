/*
 * Gives the report module its small document-free helpers: it makes identifiers from the clock,
 * tests and builds paths and folders, rounds and converts numbers, and quotes SQL text. Most of
 * them keep no state; the printer margins alone are remembered between calls. The folder helpers
 * build on one another: splitting a path supports creating a folder chain and finding the disk of
 * a folder not yet made, and the space check guards the tree copy. Expected failures come back as
 * 0 or an error number, while the database file check raises an error instead.
 */
#include "rep_util.h"

#include "folder_tree.h"
#include "report_errors.h"
#include "report_module.h"
#include "report_strings.h"

#include <drawkit/measure.h>
#include <afx/winapp.h>
#include <zylbase/printing.h>
#include <zylutil/files.h>

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// 1994-12-26 00:00:00 UTC, where report identifiers start counting.
constexpr time_t kReportIdBase = 788400000;

bool isSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

std::string CRepUtil::MakeReportID() { return MakeReportID(std::time(nullptr)); }

// Counts seconds from the base in base 36 and sets a fixed 3 and 8 between the digit pairs: 37
// seconds after the base gives 000011 and so 00300811. Two calls within the same second return the
// same identifier.
std::string CRepUtil::MakeReportID(time_t now) {
    // A clock before the base time wraps to 32 bits, as the count always did.
    uint32_t count = static_cast<uint32_t>(static_cast<uint64_t>(now - kReportIdBase));
    std::string digits;
    do {
        const uint32_t d = count % 36;
        digits.insert(digits.begin(), char(d < 10 ? '0' + d : 'A' + d - 10));
        count /= 36;
    } while (count);
    while (digits.size() < 6) digits.insert(digits.begin(), '0');
    // Beyond six digits (after 2063, or a clock before the base) the highest
    // digit goes: the low ones change every second, so identifiers made
    // within a minute stay distinct.
    digits.erase(0, digits.size() - 6);
    return digits.substr(0, 2) + "3" + digits.substr(2, 2) + "8" + digits.substr(4, 2);
}

int CRepUtil::CheckJetDatabaseFile(LPCSTR path) {
    // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link, so a link
    // raises the file error even if it leads to a database.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) repThrowFileError(CFileException::OsErrorToException(errno), 5070101, path);
    char header[16] = {};
    const ssize_t got = ::pread(fd, header, sizeof header, 0);
    ::close(fd);
    // The engine's files begin with this 16-byte signature.
    static const char kSignature[16] = "SQLite format 3";
    // The comparison covers the literal's 15 characters and its closing zero byte. A file shorter
    // than 16 bytes fails on the count alone.
    if (got != ssize_t(sizeof header) || std::memcmp(header, kSignature, sizeof header) != 0)
        repThrowError(1072, 5070101, MAKEINTRESOURCE(kStrNotReportDatabase), path);
    return 1;
}

// Leaves exactly one separator at the joint when each side brings at most one: "a/" and "/b" give
// "a/b", as do "a" and "b". A null name returns the folder unchanged, and an empty folder with the
// name "b" gives "/b".
std::string CRepUtil::JoinPath(const std::string& folder, LPCSTR name) {
    std::string joined = folder;
    if (!name) return joined;
    const bool nameHas = isSeparator(name[0]);
    const bool folderHas = !joined.empty() && isSeparator(joined.back());
    if (nameHas && folderHas) ++name;
    else if (!nameHas && !folderHas) joined += '/';
    return joined + name;
}

// The separator itself is dropped, so "a/b" gives "a", while "b" and "/b" both give an empty
// string. Callers that climb a path take the empty result as the end.
std::string CRepUtil::GetFolderPart(LPCSTR path) {
    if (!path) return {};
    const std::string p = path;
    const size_t last = p.find_last_of("\\/");
    return last == std::string::npos ? std::string() : p.substr(0, last);
}

// Acts when the first colon is the last character: "C:" becomes "C:\" and "C:\x" stays. Empty text
// gets the backslash too, because the -1 for no colon equals its length minus one.
int CRepUtil::AppendBackslashToDrive(std::string& text) {
    const size_t colon = text.find(':');
    const long position = colon == std::string::npos ? -1 : long(colon);
    if (position != long(text.size()) - 1) return 0;
    text += '\\';
    return 1;
}

int CRepUtil::CreateFolderPath(const std::string& folder) {
    struct stat st {};
    // An existing file of that name answers 0, since no folder can be made in its place.
    if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 1 : 0;
    if (::mkdir(folder.c_str(), 0777) == 0) return 1;
    std::string trimmed = folder;
    while (!trimmed.empty() && isSeparator(trimmed.back())) trimmed.pop_back();
    // Trailing separators had to go first: the folder part of "a/b/" would be "a/b" again, not
    // "a".
    const std::string parent = GetFolderPart(trimmed.c_str());
    if (parent.empty() || parent == trimmed) return 0;
    // The first mkdir may have failed only because the parent was missing, so it is tried again
    // once the recursion has made the parent. For "a/b/c" the calls go down to "a" and the folders
    // are made on the way back.
    return CreateFolderPath(parent) && ::mkdir(trimmed.c_str(), 0777) == 0 ? 1 : 0;
}

double CRepUtil::RoundSignificant(double value, int digits) {
    digits = std::clamp(digits, 1, 10);
    // Zero has no logarithm, so its exponent is set to 0.
    const int e = value == 0 ? 0 : int(std::trunc(std::log10(std::fabs(value))));
    const double p = std::pow(10.0, digits - e);
    // Adding the half with the value's own sign rounds halves away from zero. For 123.456 and 3
    // digits, e is 2 and p is 10, so 1234.56 becomes 1235 and the result 123.5.
    const double scaled = value >= 0 ? value * p + 0.5 : value * p - 0.5;
    // Truncated as a floating-point number: ten digits do not fit 32 bits.
    return std::trunc(scaled) / p;
}

float CRepUtil::ConvertUnits(WORD from, WORD to, double value) {
    return CODMeasure(float(value), from).ConvertTo(to).GetValue();
}

// The size is the text plus a length prefix that grows from 1 to 3 to 7 bytes: 254 characters take
// 255 bytes, 255 take 258, and 65534 take 65541.
uint32_t CRepUtil::GetStoredStringSize(const std::string& text) {
    const uint32_t length = uint32_t(text.size());
    if (length < 255) return length + 1;
    if (length < 65534) return length + 3;
    return length + 7;
}

bool repIsFolderWritable(const std::string& folder) {
    // An empty folder means the current one here; JoinPath would otherwise put the probe at the
    // root.
    const std::string base = folder.empty() ? std::string(".") : folder;
    struct stat st {};
    if (::stat(base.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || (st.st_mode & 0222) == 0) return false;
    // mkstemp creates a name nobody holds yet (O_CREAT | O_EXCL), so no
    // file of the user's is ever opened or removed.
    std::string probe = CRepUtil::JoinPath(base, "A1234567-XXXXXX");
    // mkstemp writes the chosen name over the six X characters, so it needs a writable,
    // zero-terminated buffer, and unlink then reads the real name from it.
    std::vector<char> name(probe.begin(), probe.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(name.data());
    return true;
}

std::string repFileName(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string repFileStem(const std::string& path) {
    std::string name = repFileName(path);
    const size_t dot = name.rfind('.');
    // Only the last extension goes, so "a.b.zrd" gives "a.b". A dot in first place belongs to the
    // name, which keeps ".zrd" from becoming empty.
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

CRepWaitCursor::CRepWaitCursor() {
    if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(1);
}

CRepWaitCursor::~CRepWaitCursor() {
    // Takes back the constructor's step, so that nested guards balance.
    if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(-1);
}

bool repHasExtension(const std::string& path, LPCSTR extension) {
    const size_t length = std::strlen(extension);
    // The length test must come first, or the pointer would start before the path's text. The
    // extension must not be null.
    return path.size() >= length && strcasecmp(path.c_str() + path.size() - length, extension) == 0;
}

bool repIsContainerPath(const std::string& path) { return repHasExtension(path, ".zrc") || repHasExtension(path, ".ztc"); }

bool repIsReadOnlyFile(const std::string& path) {
    struct stat st {};
    // lstat judges a symbolic link by its own mode, not by that of its target.
    if (::lstat(path.c_str(), &st) != 0) return true;
    return (st.st_mode & 0222) == 0;
}

namespace {

int32_t g_lastPrinterBorders[4] = {0, 0, 0, 0};

}  // namespace

// A printer is asked afresh each time, so that a printer or paper chosen
// since counts.
int CRepUtil::GetPrinterMargins(CWinApp* app, int32_t borders[4], int units) {
    // Filled before anything can fail, so each early return leaves the last borders read, or zeros
    // before the first success. They stay in the units of the call that read them.
    std::copy(std::begin(g_lastPrinterBorders), std::end(g_lastPrinterBorders), borders);
    if (!app) return 0;
    const HDC dc = prnGetDC(PRN_DEFAULT_PRINTER);
    if (!dc) return 0;
    const int left = ::GetDeviceCaps(dc, PHYSICALOFFSETX), top = ::GetDeviceCaps(dc, PHYSICALOFFSETY);
    // What remains of the sheet after the printable width and the left offset: 5100 pixels with
    // 4900 printable and 100 on the left leave 100.
    const int right = ::GetDeviceCaps(dc, PHYSICALWIDTH) - ::GetDeviceCaps(dc, HORZRES) - left;
    const int bottom = ::GetDeviceCaps(dc, PHYSICALHEIGHT) - ::GetDeviceCaps(dc, VERTRES) - top;
    // Device pixels into thousandths of an inch or hundredths of a
    // millimetre; other units keep the pixels.
    const int perInch = units == 4 ? 1000 : units == 8 ? 2540 : 0;
    // At 600 dpi, 75 pixels give 125 for units 4 and 318 (from 317.5) for units 8. A resolution of
    // 0 also keeps the pixels, which avoids a division by zero.
    const auto logical = [perInch](int pixels, int dpi) {
        return perInch && dpi > 0 ? int32_t(std::lround(double(pixels) * perInch / dpi)) : int32_t(pixels);
    };
    const int dpiX = ::GetDeviceCaps(dc, LOGPIXELSX), dpiY = ::GetDeviceCaps(dc, LOGPIXELSY);
    ::DeleteDC(dc);
    const int32_t read[4] = {logical(left, dpiX), logical(top, dpiY), logical(right, dpiX), logical(bottom, dpiY)};
    std::copy(std::begin(read), std::end(read), g_lastPrinterBorders);
    std::copy(std::begin(read), std::end(read), borders);
    return 1;
}

int CRepUtil::EnsureFolder(const std::string& folder, bool ask) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return 1;
    if (ask) {
        char text[1024];
        // The loaded text serves as the format, so it may use no argument but the one folder
        // string. Longer results are cut to the buffer.
        std::snprintf(text, sizeof text, repLoadString(kStrCreateFolder), folder.c_str());
        // A refusal ends without a further message; only a failed creation is reported below.
        if (repMessageBox(0, text, MB_YESNO | MB_ICONQUESTION, IDYES) != IDYES) return 0;
    }
    if (CreateFolderPath(folder)) return 1;
    char text[1024];
    std::snprintf(text, sizeof text, repLoadString(kStrFolderNotCreated), folder.c_str());
    repMessageBox(0, text, MB_OK | MB_ICONEXCLAMATION, IDOK);
    return 0;
}

int CRepUtil::HasDiskSpaceFor(const std::string& target, const std::string& source) {
    if (target.empty() || source.empty()) return 0;
    CZylFolderSize size;
    const uint64_t needed = size.GetSize(source);
    // A partial total would be too small and could let a copy start that does not fit.
    if (!size.IsComplete()) return 0;
    // A target folder still to be made lies on the disk of its parent.
    std::string onDisk = target;
    struct stat st {};
    // Climbs until something exists: "/data/new/sub" falls back to "/data/new" and then "/data". A
    // path that runs out of folder parts answers 0.
    while (::stat(onDisk.c_str(), &st) != 0) {
        const std::string parent = GetFolderPart(onDisk.c_str());
        if (parent.empty() || parent == onDisk) return 0;
        onDisk = parent;
    }
    return sysGetDiskFreeSpace(onDisk.c_str()) >= needed ? 1 : 0;
}

int CRepUtil::CopyFolderTreeIfSpace(const std::string& source, const std::string& target, bool clearReadOnly) {
    constexpr int kErrorNoSpace = 1062;
    struct stat st {};
    // A missing source is told as such, not as a lack of room.
    if (::lstat(source.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return CopyFolderTree(source, target, clearReadOnly);
    // Error 1062 also covers a size or disk that could not be determined, since the check answers
    // 0 for those as well.
    if (!HasDiskSpaceFor(target, source)) return kErrorNoSpace;
    return CopyFolderTree(source, target, clearReadOnly);
}

std::string repQuoteSqlText(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        // The added quote keeps one inside the text from ending the literal: it's becomes 'it''s',
        // and empty text becomes ''.
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}
