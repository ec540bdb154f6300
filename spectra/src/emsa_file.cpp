// EMSA/MAS spectral data files (version 1.0 of the standard): keyword lines
// "#KEYWORD: value", user keyword lines "##...", the data after #SPECTRUM,
// one value per channel (DATATYPE Y) or an x, y pair per channel (XY).
// The reader takes any file that follows the standard and what other
// programs commonly write (CR, LF or CR LF line ends, unit suffixes after
// keywords, keywords and values in any case, blank lines, data separated by
// commas, blanks or both, no #ENDOFDATA, checksum lines).
#include <afx/file.h>

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "blocks.h"
#include "file_io.h"
#include "files.h"
#include "helpers.h"
#include "info.h"
#include "slots.h"

namespace spectra_emsa {

// Resource string ids that double as keyword ids. Most of them lie in 2500 to 2552, the range
// vurEmsaKeyword searches; kFormatName and kEndOfData lie outside it, so a line with the end
// keyword is never reported as a keyword.
constexpr UINT kFormat = 2500, kVersion = 2501, kTitle = 2502, kDate = 2503, kTime = 2504, kOwner = 2505,
               kNPoints = 2506, kNColumns = 2507, kXUnits = 2508, kYUnits = 2509, kDataType = 2510,
               kXPerChan = 2511, kOffset = 2512, kSpectrum = 2513, kSignalType = 2514, kXLabel = 2515,
               kYLabel = 2516, kChOffset = 2517, kComment = 2518, kOperMode = 2525, kElsDet = 2535,
               kEdsDet = 2550, kUser = 2551, kSolidAngle2 = 2552, kEndOfData = 2601, kFormatName = 2600;
// The largest channel count the writer accepts. The reader does not use it and has its own, higher
// limit.
constexpr DWORD kMostChannels = 4096;
constexpr size_t kLine = 4096;

// Where each number keyword goes in the EMSA/MAS block.
struct NumberField {
    // The offset counts bytes from the start of the MAS block, where a double is stored. The table
    // has to agree with the offsets vurWriteEmsaFile computes from the ids, or values land in
    // other fields on a round trip.
    UINT id;
    size_t offset;
};
// The offsets rise by 8 within a run and jump where a ten-byte text sits between the numbers: at
// 48, 130 and 252. kSolidAngle2 shares offset 156 with 2538, so both keywords fill the same field
// and the later line wins.
constexpr NumberField kNumbers[] = {
    {2519, 0},   {2520, 8},   {2521, 16},  {2522, 24},  {2523, 32},  {2524, 40},  {2526, 58},  {2527, 66},
    {2528, 74},  {2529, 82},  {2530, 90},  {2531, 98},  {2532, 106}, {2533, 114}, {2534, 122}, {2536, 140},
    {2537, 148}, {2538, 156}, {2539, 164}, {2540, 172}, {2541, 180}, {2542, 188}, {2543, 196}, {2544, 204},
    {2545, 212}, {2546, 220}, {2547, 228}, {2548, 236}, {2549, 244}, {kSolidAngle2, 156}};

// A line up to CR, LF or CR LF; the next line's start, or null at the end.
const char* nextLine(const char* at, std::string& line) {
    // A blank line gives an empty string and a non-null result; only the end of the text gives
    // null. Callers therefore have to test the pointer, not the string.
    line.clear();
    if (!at || !*at) return nullptr;
    const char* end = at;
    while (*end && *end != '\r' && *end != '\n') ++end;
    // A line over kLine characters is cut, but end already stands at its real end, so the surplus
    // is dropped and not taken for a new line.
    line.assign(at, std::min<size_t>(static_cast<size_t>(end - at), kLine));
    // CR and LF are each optional here, in this order, so CR LF counts as one line end and a lone
    // CR or LF does too.
    if (*end == '\r') ++end;
    if (*end == '\n') ++end;
    return end;
}

std::string trimmed(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    size_t start = 0;
    while (start < s.size() && std::isspace(static_cast<unsigned char>(s[start]))) ++start;
    return s.substr(start);
}

// Accepts up to 100 blanks before the "##". A line too short to hold both characters simply
// compares unequal, since start never exceeds its size.
bool lineIsUser(const std::string& line) {
    size_t start = 0;
    while (start < line.size() && start < 100 && std::isspace(static_cast<unsigned char>(line[start]))) ++start;
    return line.compare(start, 2, "##") == 0;
}

}  // namespace spectra_emsa

// Returns the keyword's string id, kUser for "##" lines, or 0 for data, blank lines and unknown
// keywords. The "#" stays in the key because the resource strings are compared with it.
UINT vurEmsaKeyword(const std::string& line) {
    namespace se = spectra_emsa;
    size_t start = 0;
    while (start < line.size() && start < 100 && std::isspace(static_cast<unsigned char>(line[start]))) ++start;
    if (start >= line.size() || line[start] != '#') return 0;
    if (se::lineIsUser(line)) return se::kUser;
    std::string key = line.substr(start);
    // For "#XPERCHAN   -eV: 10" this leaves "#XPERCHAN   -eV", and the cut at the first blank or
    // "-" below leaves "#XPERCHAN". Without a colon the whole line is kept, so "#SPECTRUM" alone
    // is still found.
    key = key.substr(0, key.find(':'));
    // A unit suffix may follow with or without blanks before its "-".
    key = key.substr(0, key.find_first_of(" \t-"));
    if (key.size() > 39) key.resize(39);
    for (UINT id = 2500; id <= 2552; ++id) {
        // User lines were settled above by their prefix, so the string with this id must not match
        // as an ordinary keyword.
        if (id == se::kUser) continue;
        if (strcasecmp(key.c_str(), vurLoadString(id)) == 0) return id;
    }
    return 0;
}

// Returns false only when a line that is not a user line has no colon; value is then left as it
// was. Trailing blanks stay, and the caller trims them.
bool vurEmsaValue(const std::string& line, std::string& value) {
    if (spectra_emsa::lineIsUser(line)) {
        // Everything after the leading "##": a user's value may hold "#" itself.
        value = line.substr(line.find("##") + 2);
        return true;
    }
    // The first colon ends the keyword, so a value may hold colons itself: "#TIME : 12:30" gives
    // "12:30".
    const size_t colon = line.find(':');
    if (colon == std::string::npos) return false;
    size_t start = colon + 1;
    while (start < line.size() && std::isspace(static_cast<unsigned char>(line[start]))) ++start;
    value = line.substr(start);
    return true;
}

// Reads one number and returns the place just after it, to be passed in again for the next one.
// Null means no usable number, and a null argument gives null again, so calls can be chained and
// checked once at the end. *out is written only on success.
const char* vurEmsaDataValue(const char* at, double* out) {
    if (!at) return nullptr;
    // Commas and blanks are skipped alike, including line ends, so the data may be spread over
    // lines in any way.
    for (int i = 0; i < 100 && *at && (std::isspace(static_cast<unsigned char>(*at)) || *at == ','); ++i) ++at;
    if (!*at) return nullptr;
    char* end = nullptr;
    const double v = std::strtod(at, &end);
    // Text such as "nan", or a number too large for a double, is refused here, because strtod
    // would return a value that is not finite.
    if (end == at || !std::isfinite(v)) return nullptr;
    // A number runs up to a separator: anything else is text among the data.
    if (*end && !std::isspace(static_cast<unsigned char>(*end)) && *end != ',') return nullptr;
    *out = v;
    return end;
}

// Keyword 0 gives the bare number, as the data section needs; another id puts the padded keyword
// and a colon before it. No size is passed, so the caller's buffer must have room for the whole
// text.
char* vurEmsaNumber(char* out, const char* format, UINT keyword, double value) {
    const std::string number = vurWithDecimalPart(format, value);
    if (keyword == 0)
        std::strcpy(out, number.c_str());
    else
        std::sprintf(out, "%-13s: %s", vurLoadString(keyword), number.c_str());
    return out;
}

// Turns a date with a numeric or named month into two-digit day, month name and year: "5-MAR-98"
// is read as day 5, month 3, year 1998. If some part cannot be read, the whole date is replaced by
// today's local date, never just that part.
std::string vurEmsaDate(const char* date) {
    int day = 0, year = -1, month = 0;
    char monthText[16] = "";
    const char* at = date;
    // Reads at most five digits and moves at past them; v keeps its old value when there is no
    // digit. A five-digit year above 9999 is thus read and then refused by the range check.
    auto number = [&](int& v) {
        if (!std::isdigit(static_cast<unsigned char>(*at))) return false;
        v = 0;
        for (int n = 0; std::isdigit(static_cast<unsigned char>(*at)) && n < 5; ++n) v = v * 10 + (*at++ - '0');
        return true;
    };
    // One character that is neither letter nor digit separates the parts, so "5.3.1998" and
    // "5/3/1998" work like "5-3-1998". The test of *at keeps the ++at below from stepping over the
    // terminating zero.
    bool ok = number(day) && day >= 1 && day <= 31 && *at && !std::isalnum(static_cast<unsigned char>(*at));
    if (ok) {
        ++at;
        if (std::isdigit(static_cast<unsigned char>(*at))) {
            ok = number(month) && month >= 1 && month <= 12;
        } else {
            // Only the first three letters are compared and the rest are skipped, so a month
            // written in full matches too. Fewer than three letters match nothing.
            size_t n = 0;
            while (n < 3 && std::isalpha(static_cast<unsigned char>(*at))) monthText[n++] = *at++;
            while (std::isalpha(static_cast<unsigned char>(*at))) ++at;
            for (int m = 0; m < 12 && !month; ++m)
                if (n == 3 && strncasecmp(monthText, vurLoadString(2800 + m), 3) == 0) month = m + 1;
            ok = month != 0;
        }
        ok = ok && *at && !std::isalnum(static_cast<unsigned char>(*at));
        if (ok) {
            ++at;
            ok = number(year);
            if (ok && year < 100) year += 1900;
            ok = ok && year >= 0 && year <= 9999;
        }
    }
    if (!ok) {
        const std::time_t t = std::time(nullptr);
        struct tm now {};
        localtime_r(&t, &now);
        day = now.tm_mday;
        month = now.tm_mon + 1;
        year = now.tm_year + 1900;
    }
    char text[40];
    std::snprintf(text, sizeof text, "%02u-%s-%u", unsigned(day), vurLoadString(2800 + month - 1), unsigned(year));
    return text;
}

// Takes the first two numbers with a single character between them, so "9:05:33" becomes "09:05"
// and the seconds are dropped. Text that does not pass the test gives the current local time.
std::string vurEmsaTime(const char* time) {
    int hours = -1, minutes = -1;
    char separator = 0;
    if (!(std::sscanf(time, "%d%c%d", &hours, &separator, &minutes) == 3 && hours >= 0 && hours <= 23 && minutes >= 0 &&
          minutes <= 60 && !std::isdigit(static_cast<unsigned char>(separator)))) {
        const std::time_t t = std::time(nullptr);
        struct tm now {};
        localtime_r(&t, &now);
        hours = now.tm_hour;
        minutes = now.tm_min;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u", unsigned(hours), unsigned(minutes));
    return text;
}

namespace spectra_emsa {

// Gathers the whole file as UTF-8 text, so that vurWriteEmsaFile can convert it to the file's code
// page in one step.
class Lines {
public:
    // The keyword is padded to 13 characters so that the colons line up. Only this head goes
    // through the fixed buffer; the value is appended directly and may have any length.
    void line(UINT keyword, const std::string& value) {
        char head[64];
        std::snprintf(head, sizeof head, "%-13s: ", vurLoadString(keyword));
        text += head;
        text += value;
        text += "\r\n";
    }
    void number(UINT keyword, double value) {
        char out[96];
        vurEmsaNumber(out, "%.8lG", keyword, value);
        text += out;
        text += "\r\n";
    }
    std::string text;
};

// Both ends of the id range are included and case matters. The writer uses it to leave out a
// keyword whose stored text is not among the listed values.
bool oneOf(const char* value, UINT first, UINT last) {
    for (UINT id = first; id <= last; ++id)
        if (std::strcmp(value, vurLoadString(id)) == 0) return true;
    return false;
}

}  // namespace spectra_emsa

BOOL vurWriteEmsaFile(CFile& file, WORD index) {
    namespace se = spectra_emsa;
    tagSPCSLOT* slot = vurSlotForWrite(index);
    if (!slot) return FALSE;
    tagSPCSLOT& s = *slot;
    const tagSPCHEADER& h = s.header;
    if (h.channels > se::kMostChannels) return vurFileMessage(SPCMSG_EMSASIZE, file);
    // The data loop reads one value for each channel in the header, so a shorter array has to be
    // refused before anything is built.
    if (s.values.size() < h.channels) return vurFileMessage(SPCMSG_NOVALUES, file);
    BYTE* mas = vurGetMasInfo(s);
    BYTE* opt = vurGetMasOptInfo(s);
    // The MAS block takes precedence: when it exists these three stay null, and they serve only as
    // substitute sources when it does not.
    BYTE* eftem = mas ? nullptr : vurGetEftemInfo(s);
    BYTE* micro = mas ? nullptr : vurGetMicroInfo(s);
    BYTE* stage = mas ? nullptr : vurGetStageInfo(s);
    se::Lines out;
    char text[128];
    out.line(se::kFormat, vurString(se::kFormatName));
    if (mas) {
        // The major number is in the top byte and the minor in the next, as the reader packs them:
        // 0x01000000 gives "1.0".
        std::snprintf(text, sizeof text, "%u.%u", h.creatorVersion >> 24, (h.creatorVersion >> 16) & 0xFF);
        out.line(se::kVersion, text);
    } else {
        out.line(se::kVersion, "1.0");
    }
    out.line(se::kTitle, h.title);
    out.line(se::kDate, vurEmsaDate(h.date));
    out.line(se::kTime, vurEmsaTime(h.time));
    out.line(se::kOwner, std::string(h.text).substr(0, 64));
    std::snprintf(text, sizeof text, "%u.0", static_cast<unsigned>(h.channels));
    out.line(se::kNPoints, text);
    // Has to match the data loop below, which breaks the line after every fifth value.
    out.line(se::kNColumns, "5.0");
    out.line(se::kXUnits, h.xUnit);
    out.line(se::kYUnits, h.yUnit);
    out.line(se::kDataType, "Y");
    out.number(se::kXPerChan, h.xStep);
    out.number(se::kOffset, h.xStart);
    // The channel at which x is zero. With xStart -20 and xStep 0.5 it is 40, written "40.0"; the
    // cast drops any fraction.
    std::snprintf(text, sizeof text, "%d.0", static_cast<int>(-h.xStart / h.xStep));
    out.line(se::kChOffset, text);
    if (std::strcmp(h.readoutKey, vurLoadString(1240)) == 0)
        out.line(se::kSignalType, vurString(2822).substr(0, 3));
    else if (h.readoutKey[0] && se::oneOf(h.readoutKey, 2820, 2827))
        out.line(se::kSignalType, h.readoutKey);
    if (h.further1[0]) out.line(se::kXLabel, h.further1);
    if (h.further2[0]) out.line(se::kYLabel, h.further2);
    if (mas) {
        // The ids in each run are consecutive and their doubles lie side by side, so the offset
        // follows from the id: 2524 is at (2524 - 2519) * 8 = 40. The texts between the runs are
        // written only if their value is a listed one.
        for (UINT id = 2519; id <= 2524; ++id) out.number(id, vurBlockDouble(mas, (id - 2519) * 8));
        if (se::oneOf(vurBlockText(mas, 48), 2850, 2854)) out.line(se::kOperMode, vurBlockText(mas, 48));
        for (UINT id = 2526; id <= 2534; ++id) out.number(id, vurBlockDouble(mas, 58 + (id - 2526) * 8));
        if (se::oneOf(vurBlockText(mas, 130), 2860, 2861)) out.line(se::kElsDet, vurBlockText(mas, 130));
        for (UINT id = 2536; id <= 2549; ++id) out.number(id, vurBlockDouble(mas, 140 + (id - 2536) * 8));
        if (se::oneOf(vurBlockText(mas, 252), 2870, 2875)) out.line(se::kEdsDet, vurBlockText(mas, 252));
    } else {
        // The separate blocks are tested in turn and not one after the other, which keeps the
        // keywords in the same ascending order as in the MAS branch.
        if (eftem) out.number(2519, vurBlockDouble(eftem, 336));
        if (micro) out.number(2520, vurBlockDouble(micro, 240));
        if (eftem) out.number(2523, vurBlockDouble(eftem, 344));
        if (micro) {
            // Modes 0 and 1 select strings 2850 and 2851; a higher mode writes no keyword. The
            // bytes are copied because the block is a plain byte array.
            WORD mode = 0;
            std::memcpy(&mode, micro + 300, 2);
            if (mode <= 1) out.line(se::kOperMode, vurString(2850 + mode));
        }
        if (stage) {
            out.number(2527, vurBlockDouble(stage, 24));
            out.number(2529, vurBlockDouble(stage, 0));
            out.number(2530, vurBlockDouble(stage, 8));
            out.number(2531, vurBlockDouble(stage, 16));
        }
        // The stored value is scaled by 1000 for the file: 0.02 is written as 20.
        if (eftem) out.number(2533, 1000 * vurBlockDouble(eftem, 384));
        if (micro) {
            const char* detector = vurBlockText(micro, 306);
            if (strcasecmp(detector, vurLoadString(1265)) == 0) out.line(se::kElsDet, vurString(2860));
            else if (strcasecmp(detector, vurLoadString(1264)) == 0) out.line(se::kElsDet, vurString(2861));
        }
    }
    // The comment in pieces of at most 64 characters, broken at blanks.
    std::string rest = s.comment;
    while (rest.size() > 64) {
        size_t blank = std::string::npos;
        // Finds the last blank within positions 1 to 63. Starting at 1 means a piece is never
        // empty, so the loop always shortens the rest; the blank itself is dropped at the break.
        for (size_t i = 1; i < 64; ++i)
            if (rest[i] == ' ') blank = i;
        if (blank != std::string::npos) {
            out.line(se::kComment, rest.substr(0, blank));
            rest = rest.substr(blank + 1);
        } else {
            out.line(se::kComment, rest.substr(0, 64));
            rest = rest.substr(64);
        }
    }
    if (!rest.empty()) out.line(se::kComment, rest);
    // User keywords: each line of the optional block that ends with CR.
    if (opt && opt[0]) {
        // The length stops at 200 bytes even if no terminating zero is found there.
        std::string block(reinterpret_cast<const char*>(opt), strnlen(reinterpret_cast<const char*>(opt), 200));
        size_t at = 0;
        while (at < block.size()) {
            const size_t cr = block.find('\r', at);
            if (cr == std::string::npos) break;
            // At most 77 characters of a line are kept, 79 with the "##". Text after the last CR
            // never reaches this point.
            out.text += "##" + block.substr(at, std::min<size_t>(cr - at, 77)) + "\r\n";
            at = cr + 1;
            if (at < block.size() && block[at] == '\n') ++at;
        }
    }
    out.line(se::kSpectrum, "");
    for (DWORD i = 0; i < h.channels; ++i) {
        char number[48], cell[64];
        vurEmsaNumber(number, "%.8lG", 0, s.values[i]);
        std::strcat(number, ",");
        std::snprintf(cell, sizeof cell, "%15s", number);
        out.text += cell;
        // The last row is closed even when it is not full: seven channels give rows of five and
        // two.
        if (i % 5 == 4 || i + 1 == h.channels) out.text += "\r\n";
    }
    out.line(se::kEndOfData, "");
    const std::string bytes = winCodePageFromUtf8(1252, out.text);
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    vurSaveCompletion(s, index, file, 1);
    return TRUE;
}

BOOL vurReadEmsaFile(CFile& file, WORD index) {
    namespace se = spectra_emsa;
    tagSPCSLOT* slot = vurSlotForRead(index);
    if (!slot) return FALSE;
    tagSPCSLOT& s = *slot;
    SpcBlockBuffers& blocks = vurBlocks();
    // The buffers are shared, so they are cleared first. Otherwise fields absent from this file
    // would keep earlier contents, and user lines, which are appended at the end of the existing
    // text, would follow old ones.
    std::memset(blocks.mas, 0, sizeof blocks.mas);
    std::memset(blocks.masOpt, 0, sizeof blocks.masOpt);
    SpcFileReader in(file);
    std::vector<char> raw;
    if (!in.readAll(raw)) return vurFileMessage(SPCMSG_SHORTREAD, file);
    // Only the bytes before the first zero byte are taken as text.
    std::string_view bytes(raw.data(), std::strlen(raw.data()));
    // Editors on other systems may start the file with a UTF-8 byte-order mark.
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    const std::string text = winUtf8FromCodePage(1252, bytes);
    // Clears the slot before the message, so that a header filled halfway does not remain after a
    // failed read.
    auto fail = [&]() {
        vurClearSlot(s);
        return vurFileMessage(SPCMSG_BADFORMAT, file);
    };
    tagSPCHEADER& h = s.header;
    double offset = 0, chOffset = 0, points = 0;
    bool format = false, spectrum = false, pairs = false;
    std::string line, value;
    const char* at = text.c_str();
    // spectrum is tested first, so after the #SPECTRUM line no further line is taken and at stays
    // on the first data line. Running out of text leaves at null, which the check after the loop
    // refuses.
    while (!spectrum && (at = se::nextLine(at, line)) != nullptr) {
        const UINT id = vurEmsaKeyword(line);
        // Lines without a known keyword or a colon are skipped, but #SPECTRUM needs no value and
        // counts even without its colon.
        if (!id || !vurEmsaValue(line, value)) {
            if (id == se::kSpectrum) spectrum = true;
            continue;
        }
        const std::string v = se::trimmed(value);
        double number = 0;
        const bool isNumber = vurReadNumber(v.c_str(), "%lf", &number) != nullptr;
        switch (id) {
        case se::kFormat:
            if (strcasecmp(v.c_str(), vurLoadString(se::kFormatName)) != 0) return fail();
            format = true;
            break;
        case se::kVersion: {
            unsigned a = 0, b = 0, c = 0;
            // Parts that are missing stay 0, so "1.0" becomes 0x01000000. Each part keeps only its
            // low eight bits.
            std::sscanf(v.c_str(), "%u.%u.%u", &a, &b, &c);
            h.creatorVersion = ((a & 0xFF) << 24) | ((b & 0xFF) << 16) | ((c & 0xFF) << 8);
            break;
        }
        case se::kTitle: vurCopyText(h.title, v.c_str()); break;
        case se::kDate: vurCopyText(h.date, v.c_str()); break;
        case se::kTime: vurCopyText(h.time, v.c_str()); break;
        case se::kOwner: vurCopyText(h.text, v.c_str()); break;
        // A text that is not a number gives -1, which the range check after the loop refuses, as
        // it does the 0 left by a missing line.
        case se::kNPoints: points = isNumber ? number : -1; break;
        case se::kXUnits: vurCopyText(h.xUnit, v.c_str()); break;
        case se::kYUnits: vurCopyText(h.yUnit, v.c_str()); break;
        case se::kDataType:
            if (strcasecmp(v.c_str(), "XY") == 0)
                pairs = true;
            else if (strcasecmp(v.c_str(), "Y") != 0)
                return fail();
            break;
        case se::kXPerChan: h.xStep = isNumber ? number : 0; break;
        case se::kOffset: offset = isNumber ? number : 0; break;
        case se::kChOffset: chOffset = isNumber ? number : 0; break;
        case se::kSignalType: vurCopyText(h.readoutKey, v.c_str()); break;
        case se::kXLabel: vurCopyText(h.further1, v.c_str()); break;
        case se::kYLabel: vurCopyText(h.further2, v.c_str()); break;
        case se::kComment: {
            // Repeated comment lines are joined in file order; the size passed is the room left
            // behind the text already there.
            const size_t have = std::strlen(s.comment);
            if (have < SPC_COMMENT - 1) vurCopyText(s.comment + have, SPC_COMMENT - have, v.c_str());
            break;
        }
        case se::kOperMode: vurCopyText(reinterpret_cast<char*>(blocks.mas + 48), 10, v.c_str()); break;
        case se::kElsDet: vurCopyText(reinterpret_cast<char*>(blocks.mas + 130), 10, v.c_str()); break;
        case se::kEdsDet: vurCopyText(reinterpret_cast<char*>(blocks.mas + 252), 10, v.c_str()); break;
        case se::kUser: {
            // Works on the untrimmed value, so blanks after the "##" are kept and only trailing
            // ones go.
            std::string& user = value;
            while (!user.empty() && std::isspace(static_cast<unsigned char>(user.back()))) user.pop_back();
            char* opt = reinterpret_cast<char*>(blocks.masOpt);
            const size_t have = std::strlen(opt);
            if (have < 198) {
                // The CR LF is needed for writing, since vurWriteEmsaFile takes only lines that
                // end with CR. With 197 characters kept, one addition is at most 199 long.
                std::string add = user.substr(0, 197) + "\r\n";
                vurCopyText(opt + have, sizeof blocks.masOpt - have, add.c_str());
            }
            break;
        }
        case se::kSpectrum: spectrum = true; break;
        default:
            // A keyword that is not in the table, such as the column count, has no effect. A value
            // that is not a number leaves the field at zero.
            for (const se::NumberField& f : se::kNumbers)
                if (f.id == id && isNumber) vurSetBlockDouble(blocks.mas, f.offset, number);
            break;
        }
    }
    // NPOINTS must be a whole count that the data can hold.
    if (!format || !spectrum || !at || !(points >= 1) || !(points <= 16777216.0) || h.xStep == 0 ||
        !std::isfinite(h.xStep))
        return fail();
    h.channels = static_cast<DWORD>(points);
    // Each value needs at least one character and a separator, except that the last needs none:
    // 2000 characters hold at most 1001 values. Testing this first avoids a large allocation for a
    // count the text cannot fill.
    if (h.channels > text.size() / 2 + 1) return fail();
    h.xSpan = (h.channels - 1) * h.xStep;
    // Reverses the writer's formula: 40 with a step of 0.5 gives -20. A nonzero OFFSET is assigned
    // afterwards and therefore wins, and xEnd must wait until both have been applied.
    if (chOffset != 0) h.xStart = -chOffset * h.xStep;
    if (offset != 0) h.xStart = offset;
    h.xEnd = h.xStart + h.xSpan;
    if (!vurAllocValues(s, h.channels)) return fail();
    for (DWORD i = 0; i < h.channels; ++i) {
        // The x of a pair is not kept: XPERCHAN and OFFSET give the channels' x.
        double x = 0;
        if (pairs) at = vurEmsaDataValue(at, &x);
        // If the x of a pair could not be read, at is null and this call passes the null on, so
        // the one test below covers both numbers.
        at = vurEmsaDataValue(at, &s.values[i]);
        // Too few values fail the read. Reading stops after the last channel, so whatever follows,
        // such as an end keyword or a checksum, is never looked at.
        if (!at) return fail();
    }
    // The MAS block is stored even if no keyword filled it, the optional block only if user lines
    // were found.
    if (!vurStoreBlock(s, vurInfoName(SPCINFO_MAS).c_str(), blocks.mas, sizeof blocks.mas) ||
        (blocks.masOpt[0] &&
         !vurStoreBlock(s, vurInfoName(SPCINFO_MASOPT).c_str(), blocks.masOpt, sizeof blocks.masOpt))) {
        vurClearSlot(s);
        return FALSE;
    }
    vurResetAfterRead(s, index);
    vurLoadCompletion(s, index, file);
    return TRUE;
}
