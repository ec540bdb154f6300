// The module's small services.
#include "helpers.h"

#include <sys/stat.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "module.h"
#include "slots.h"
#include "zylgal/requests.h"
#include "zylutil/messages.h"
#include "zylutil/property_sheets.h"
#include "zylutil/windows.h"
#include "zylutil/texts.h"

namespace spectra_helpers {

// Turns resource strings, numbers, dates and the module's version data into texts for message
// boxes, dialogs and slots. Strings come through vurLoadString's rotating buffers, and the
// warnings take copies of them before building their message. Number texts are made with a point
// and get the user's decimal separator as the last step, since the trimming and completing steps
// look for '.'. Many functions write into a caller's buffer without being told its size, so the
// caller has to provide the room each one needs.
constexpr const char* kCaption = "Spectrum";

// vurLoadString's buffers, used in turn: a text stays valid for the next
// 15 loads, so several strings can be used together.
char g_strings[16][256];
unsigned g_nextString = 0;
char g_copyright[200];
POINT g_parked{0, 0};

// Without an owner the box goes through dlgOutput, which chooses the window itself.
int box(HWND owner, const std::string& text, UINT flags) {
    return owner ? dlgMessageBox(owner, text.c_str(), kCaption, flags) : dlgOutput(text.c_str(), kCaption, flags);
}

// The version block of the module's file; empty on any failure.
std::vector<BYTE> versionBlock() {
    // The callers take an empty result as "no version data", so a failed call, a size of 0 and a
    // block above 61440 bytes all end the same way.
    char file[MAX_PATH] = "";
    if (!GetModuleFileName(vurGetModuleInstance(), file, sizeof file)) return {};
    DWORD unused = 0;
    const DWORD size = GetFileVersionInfoSize(file, &unused);
    if (size == 0 || size > 61440) return {};
    std::vector<BYTE> block(size);
    if (!GetFileVersionInfo(file, 0, size, block.data())) return {};
    return block;
}

void stamp(tagSPCSLOT& slot, const struct tm& now) {
    // The nine fields of struct tm in a fixed order, so the month counts from 0 and the year from
    // 1900. slot.stamp must have room for nine ints.
    const int fields[9] = {now.tm_sec, now.tm_min, now.tm_hour, now.tm_mday, now.tm_mon,
                           now.tm_year, now.tm_wday, now.tm_yday, now.tm_isdst};
    std::memcpy(slot.stamp, fields, sizeof fields);
}

struct tm localNow() {
    const std::time_t t = std::time(nullptr);
    struct tm now {};
    localtime_r(&t, &now);
    return now;
}

}  // namespace spectra_helpers

int vurWarning(HWND owner, UINT stringId, UINT flags) {
    std::string text = vurString(stringId);
    if (text.size() > 259) text.resize(259);
    return spectra_helpers::box(owner, text, flags);
}

// The text is inserted by plain string operations, not as a printf format, so percent signs in it
// stay as they are. Only the first "%s" is replaced: "No file %s" with "a.dat" gives "No file
// a.dat", while "No file" gives "No file 'a.dat'". The result is cut to 255 bytes.
int vurWarningText(HWND owner, UINT stringId, const char* text, UINT flags) {
    const std::string message = vurString(stringId);
    const std::string inserted = text ? text : "";
    std::string out;
    const size_t at = message.find("%s");
    if (at != std::string::npos)
        out = message.substr(0, at) + inserted + message.substr(at + 2);
    else
        out = message + " '" + inserted + "'";
    if (out.size() > 255) out.resize(255);
    return spectra_helpers::box(owner, out, flags);
}

// The error's own text is string 3500 + code, so code 12 takes string 3512, and it is inserted
// into string 3009. A code without a string shows as "NIL".
int vurMathErrorWarning(HWND owner, WORD code) {
    return vurWarningText(owner, 3009, vurString(3500u + code).c_str(), MB_OK | MB_ICONSTOP);
}

int vurProtectedWarning(HWND owner, WORD number) {
    tbIsProtectedWarning(owner, TBTYPE_GRAPH, number);
    return 1;
}

const char* vurLoadString(UINT id) {
    namespace sh = spectra_helpers;
    // The index moves on before the load, so a failed load uses up a buffer too. The 16th load
    // after this one overwrites the text; keep it longer only through vurString, which copies it
    // but also takes a turn.
    char* text = sh::g_strings[sh::g_nextString];
    sh::g_nextString = (sh::g_nextString + 1) % 16;
    if (LoadString(vurGetResourceInstance(), id, text, sizeof sh::g_strings[0]) <= 0) std::strcpy(text, "NIL");
    return text;
}

std::string vurString(UINT id) { return vurLoadString(id); }

// Puts the module's folder, with its closing separator, before the file name. `out` needs MAX_PATH
// bytes. A null name gives the folder alone, and a folder of 247 or more characters gets "?" in
// place of the name.
char* vurModulePath(char* out, const char* fileName) {
    char path[MAX_PATH] = "";
    GetModuleFileName(vurGetModuleInstance(), path, MAX_PATH - 1);
    char* cut = nullptr;
    for (char* c = path; *c; ++c)
        if (*c == '/' || *c == '\\') cut = c;
    // Cutting behind the last separator keeps it, so the name can follow directly. A path without
    // one leaves an empty folder.
    if (cut) cut[1] = 0;
    else path[0] = 0;
    const std::string folder = path;
    vurCopyText(out, MAX_PATH, (folder + (folder.size() < 247 ? (fileName ? fileName : "") : "?")).c_str());
    return out;
}

DWORD vurGetModuleVersion() {
    const std::vector<BYTE> block = spectra_helpers::versionBlock();
    if (block.empty()) return 0;
    // `info` will point into `block`, which must therefore live until the numbers are read.
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (!VerQueryValue(block.data(), "\\", reinterpret_cast<LPVOID*>(&info), &length) || !info) return 0;
    const DWORD major = HIWORD(info->dwFileVersionMS) & 0xFF, minor = LOWORD(info->dwFileVersionMS) & 0xFF;
    return (major << 24) | (minor << 16) | LOWORD(info->dwFileVersionLS);
}

const char* vurGetCopyright() {
    // Emptied first, so that each early return gives an empty text and not that of an earlier
    // call. The caller gets this one static buffer, which the next call rewrites.
    spectra_helpers::g_copyright[0] = 0;
    const std::vector<BYTE> block = spectra_helpers::versionBlock();
    if (block.empty()) return spectra_helpers::g_copyright;
    WORD* translation = nullptr;
    UINT length = 0;
    if (!VerQueryValue(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<LPVOID*>(&translation), &length) ||
        length < 4)
        return spectra_helpers::g_copyright;
    char query[80];
    // The string table is named after the first language and code page pair, as four hex digits
    // each: 0x0409 and 0x04B0 give "040904b0". The length test above makes sure that both words
    // are there.
    std::snprintf(query, sizeof query, "\\StringFileInfo\\%04x%04x\\LegalCopyright", translation[0], translation[1]);
    char* text = nullptr;
    if (VerQueryValue(block.data(), query, reinterpret_cast<LPVOID*>(&text), &length) && text)
        vurCopyText(spectra_helpers::g_copyright, text);
    return spectra_helpers::g_copyright;
}

void vurStampDate(WORD number) {
    const WORD index = vurIndexOfNumber(number, vurSlotCount() + 1);
    tagSPCSLOT* slot = vurSlot(index);
    if (!slot) return;
    const struct tm now = spectra_helpers::localNow();
    utlFormatDateTime(&now, slot->header.date, SPC_DATE, UTL_DATE);
    // The stamp takes the whole moment, not just the date. After vurStampDate and vurStampTime in
    // a row it holds the time of the second call, so the two texts and the stamp can differ
    // slightly.
    spectra_helpers::stamp(*slot, now);
}

void vurStampTime(WORD number) {
    const WORD index = vurIndexOfNumber(number, vurSlotCount() + 1);
    tagSPCSLOT* slot = vurSlot(index);
    if (!slot) return;
    const struct tm now = spectra_helpers::localNow();
    utlFormatDateTime(&now, slot->header.time, SPC_DATE, UTL_TIME);
    spectra_helpers::stamp(*slot, now);
}

void vurCopyDateTime(tagSPCSLOT& target, const tagSPCSLOT& source) {
    vurCopyText(target.header.time, source.header.time);
    vurCopyText(target.header.date, source.header.date);
    std::memcpy(target.stamp, source.stamp, sizeof target.stamp);
}

// `out` needs SPC_DATE bytes and stays empty when the path is null or the file cannot be read by
// stat. The text is the modification time in local time, without the date.
void vurFileTimeText(const char* path, char* out) {
    out[0] = 0;
    struct stat info {};
    if (!path || stat(path, &info) != 0) return;
    struct tm t {};
    localtime_r(&info.st_mtime, &t);
    std::snprintf(out, SPC_DATE, "%02u:%02u:%02u", unsigned(t.tm_hour), unsigned(t.tm_min), unsigned(t.tm_sec));
}

// Keeps one digit behind the point: "2.500" becomes "2.5" and "3.000" becomes "3.0". Without a
// point nothing is cut, so "100" keeps its zeros. The text must not have an exponent, as the zeros
// are taken from its very end.
void vurTrimZeros(char* text) {
    if (!std::strchr(text, '.')) return;
    size_t n = std::strlen(text);
    while (n >= 2 && text[n - 1] == '0' && text[n - 2] != '.') text[--n] = 0;
}

char* vurFormatNumber(char* out, double value, DWORD decimals) {
    char format[16], text[40];
    // Builds the format first: 3 decimals give "%.3f". More than 20 decimals count as 20.
    std::snprintf(format, sizeof format, "%%.%uf", static_cast<unsigned>(decimals > 20 ? 20 : decimals));
    std::snprintf(text, sizeof text, format, value);
    // Trimming must come before the separator is replaced, because vurTrimZeros finds the decimals
    // by '.'. With a comma as separator, 2.5 at 3 decimals goes "2.500", "2.5", "2,5". `out` needs
    // 40 bytes.
    vurTrimZeros(text);
    if (char* point = std::strchr(text, '.')) *point = utlGetDecimalSeparator();
    std::strcpy(out, text);
    return out;
}

// Makes sure that a digit follows the point, adding what the format left out: "5" becomes "5.0",
// "5." becomes "5.0", "1e+06" becomes "1.0E+06" and "1.e+06" becomes "1.0E+06". Other texts pass
// unchanged, so "1.5e+06" keeps its small e. The format must take exactly one double.
std::string vurWithDecimalPart(const char* format, double value) {
    char text[40], result[48];
    std::snprintf(text, sizeof text, format, value);
    char* point = std::strchr(text, '.');
    char* mark = std::strchr(text, 'E');
    if (!mark) mark = std::strchr(text, 'e');
    if (!point && mark) {
        *mark = 0;
        std::snprintf(result, sizeof result, "%s.0E%s", text, mark + 1);
    } else if (!point) {
        std::snprintf(result, sizeof result, "%s.0", text);
    } else if (!mark && point[1] == 0) {
        std::snprintf(result, sizeof result, "%s0", text);
    } else if (mark && mark == point + 1) {
        *mark = 0;
        std::snprintf(result, sizeof result, "%s0E%s", text, mark + 1);
    } else {
        std::snprintf(result, sizeof result, "%s", text);
    }
    return result;
}

char* vurFormatNumberEx(char* out, const char* format, double value) {
    std::string text = vurWithDecimalPart(format, value);
    const size_t point = text.find('.');
    if (point != std::string::npos) text[point] = utlGetDecimalSeparator();
    // 40 is the size that callers' buffers must have; longer texts are cut.
    std::snprintf(out, 40, "%s", text.c_str());
    return out;
}

void vurSetDlgItemNumber(HWND dialog, int control, double value, DWORD decimals) {
    char text[40];
    SetDlgItemText(dialog, control, vurFormatNumber(text, value, decimals));
}

void vurTrimRight(char* text) {
    size_t n = std::strlen(text);
    while (n > 0 && std::isspace(static_cast<unsigned char>(text[n - 1]))) text[--n] = 0;
}

BOOL vurIsBlank(const char* text) {
    if (!text) return TRUE;
    // Control characters count as blank too. The casts are needed because the character tests are
    // undefined for negative char values.
    for (const char* c = text; *c; ++c)
        if (!std::isspace(static_cast<unsigned char>(*c)) && !std::iscntrl(static_cast<unsigned char>(*c))) return FALSE;
    return TRUE;
}

// The extension includes its dot, and only the last one counts: "a.b.dat" gives ".dat". Without a
// dot the result is null and `out` is empty. `out` must have room for the whole extension.
char* vurGetExtension(const char* path, char* out) {
    out[0] = 0;
    const char* dot = path ? std::strrchr(path, '.') : nullptr;
    if (!dot) return nullptr;
    std::strcpy(out, dot);
    return out;
}

DWORD vurNextPowerOfTwo(DWORD v) {
    int e = 0;
    // frexp writes v as m * 2^e with m from 0.5 to below 1, so 2^(e-1) is the largest power of two
    // not above v. For 1000, e is 10 and 512 is doubled to 1024; 1024 itself is returned as it is.
    // For 0, 0.5 is rounded to 1. v must not be above 2^31.
    std::frexp(static_cast<double>(v), &e);
    const double p = std::round(std::ldexp(1.0, e - 1));
    return p < v ? static_cast<DWORD>(2 * p) : static_cast<DWORD>(p);
}

// Moves the window off the screen instead of hiding it; SW_SHOW brings it back. All windows share
// one saved position, so each parking needs its own show before the next one: parking twice would
// save the off-screen place.
void vurParkWindow(HWND window, int showCode) {
    if (!IsWindow(window)) return;
    if (showCode == SW_SHOW) {
        SetWindowPos(window, nullptr, spectra_helpers::g_parked.x, spectra_helpers::g_parked.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    RECT r{};
    GetWindowRect(window, &r);
    spectra_helpers::g_parked = {r.left, r.top};
    SetWindowPos(window, nullptr, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool vurFormatExponent(char* text, size_t textSize, char* exponent, size_t exponentSize) {
    if (exponentSize) exponent[0] = 0;
    char* mark = std::strchr(text, 'e');
    if (!mark) return false;
    // The exponent is read before "*10" is written, because that overwrites its first characters.
    const char* at = mark + 1;
    bool negative = false;
    if (*at == '-' || *at == '+' || *at == ' ') negative = *at++ == '-';
    long value = 0;
    while (std::isdigit(static_cast<unsigned char>(*at)) && value < 100000) value = value * 10 + (*at++ - '0');
    const size_t mantissa = static_cast<size_t>(mark - text);
    // The mantissa needs 4 more bytes for "*10" and its NUL: "1.50e+003" needs 8 and becomes
    // "1.50*10" with exponent "3". When they do not fit, the text stays whole and the exponent
    // empty.
    if (mantissa + 4 > textSize) return false;
    std::memcpy(mark, "*10", 4);
    std::snprintf(exponent, exponentSize, "%1ld", negative ? -value : value);
    return true;
}

void vurCopyText(char* field, size_t size, const char* text) {
    if (!field || size == 0) return;
    if (!text) text = "";
    // When the text goes on behind the last byte that fits, n moves back while text[n] is a
    // continuation byte (10xxxxxx). With size 4, "ab" and a two-byte character start at n = 3, on
    // that character's second byte, and end at 2, so only "ab" is copied.
    size_t n = strnlen(text, size - 1);
    // Never a UTF-8 character cut in half.
    if (n == size - 1 && text[n] != 0)
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    // memmove, so the text may overlap the field.
    std::memmove(field, text, n);
    field[n] = 0;
}
