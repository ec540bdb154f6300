// The dated text spectrum file (read only): keyword lines with a type
// letter and a length, each followed by its value; the acquisition time in
// seconds since 1 January 1904; the values after the data keyword.
#include <afx/file.h>

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "blocks.h"
#include "file_io.h"
#include "files.h"
#include "helpers.h"
#include "info.h"
#include "slots.h"

namespace spectra_dated {

// The ids serve twice: as keys into kFields and as numbers of the string resources that hold the
// keywords. vurDatedKeyword walks from kVersion to kLast without gaps, so a new keyword has to lie
// within that run.
constexpr UINT kVersion = 3200, kKind = 3201, kComment = 3202, kChannelOffset = 3207, kFirstX = 3208, kStep = 3209,
               kTime = 3230, kData = 3232, kLast = 3232;
// Longer lines are cut to this many characters, but reading still goes on behind the real end of
// the line.
constexpr size_t kLine = 4096;
// Type codes.
constexpr int kInteger = 1, kText = 2, kDouble = 3, kSeconds = 4, kHex = 5;

// Ties a keyword to its place in the acquisition block. For texts, one more byte than the length
// is taken up by the terminator: the comment at offset 4 with 511 characters ends right before
// offset 516, where the next text starts.
struct Field {
    UINT id;
    int type;
    size_t offset;  // in the acquisition block
    size_t length;  // texts: characters kept
};

// The offsets form the layout of the stored block, and vurParseDated also reads 2, 732, 736 and
// 744 directly, so a change here must be made there too. The last row is needed for its type only;
// parsing leaves the header at that keyword before anything is written.
constexpr Field kFields[] = {
    {3200, kInteger, 0, 0},   {3201, kInteger, 2, 0},   {3202, kText, 4, 511},   {3203, kText, 516, 99},
    {3204, kText, 616, 99},   {3205, kDouble, 716, 0},  {3206, kDouble, 724, 0}, {3207, kInteger, 732, 0},
    {3208, kDouble, 736, 0},  {3209, kDouble, 744, 0},  {3210, kInteger, 752, 0}, {3211, kDouble, 756, 0},
    {3212, kDouble, 764, 0},  {3213, kDouble, 772, 0},  {3214, kHex, 780, 0},    {3215, kInteger, 784, 0},
    {3216, kText, 788, 99},   {3217, kDouble, 888, 0},  {3218, kInteger, 896, 0}, {3219, kDouble, 900, 0},
    {3220, kDouble, 908, 0},  {3221, kDouble, 916, 0},  {3222, kDouble, 924, 0}, {3223, kDouble, 932, 0},
    {3224, kDouble, 940, 0},  {3225, kDouble, 948, 0},  {3226, kText, 956, 99},  {3227, kDouble, 1056, 0},
    {3228, kDouble, 1064, 0}, {3229, kText, 1072, 99},  {3230, kSeconds, 1172, 0}, {3231, kSeconds, 1176, 0},
    {3232, kDouble, 0, 0},
};

const Field* fieldOf(UINT id) {
    for (const Field& f : kFields)
        if (f.id == id) return &f;
    return nullptr;
}

// Returns where the next line starts, or null once the text is used up. A line ends at a carriage
// return, with or without a line feed; a line feed alone does not end it. A last line without an
// ending yields a pointer to the terminator, so only the call after it returns null.
const char* nextLine(const char* at, std::string& line) {
    line.clear();
    if (!at || !*at) return nullptr;
    const char* end = std::strchr(at, '\r');
    const char* stop = end ? end : at + std::strlen(at);
    line.assign(at, std::min<size_t>(static_cast<size_t>(stop - at), kLine));
    if (!end) return stop;
    return end[1] == '\n' ? end + 2 : end + 1;
}

}  // namespace spectra_dated

// Recognises a keyword line and splits it into id, type code and length; a keyword followed by "s
// 12" yields kText and 12. Keywords match in either case, type letters only as written. The two
// outputs are set only when an id is returned.
UINT vurDatedKeyword(const std::string& line, int* type, long* length) {
    for (UINT id = spectra_dated::kVersion; id <= spectra_dated::kLast; ++id) {
        const std::string key = vurString(id).substr(0, 39);
        if (key.empty() || strncasecmp(line.c_str(), key.c_str(), key.size()) != 0) continue;
        const char* at = line.c_str() + key.size();
        if (!std::isspace(static_cast<unsigned char>(*at))) continue;  // a longer keyword
        while (std::isspace(static_cast<unsigned char>(*at))) ++at;
        int code = 0;
        switch (*at) {
        case 'i': code = spectra_dated::kInteger; break;
        case 's': code = spectra_dated::kText; break;
        case 'f': code = spectra_dated::kDouble; break;
        case 'U': code = spectra_dated::kSeconds; break;
        case 'h': code = spectra_dated::kHex; break;
        // An unknown type letter makes this an ordinary line, which the parser skips.
        default: return 0;
        }
        ++at;
        while (std::isspace(static_cast<unsigned char>(*at))) ++at;
        char* end = nullptr;
        const long n = std::strtol(at, &end, 10);
        *type = code;
        *length = end == at ? 0 : n;
        return id;
    }
    return 0;
}

// Reads one number and returns the position behind it, or null at the end of the text, when no
// number is found or when it is not finite. Characters stuck to the number are skipped up to the
// next white space, so "12.5;" counts as 12.5.
const char* vurDatedDataValue(const char* at, double* out) {
    if (!at) return nullptr;
    for (int i = 0; i < 100 && *at && std::isspace(static_cast<unsigned char>(*at)); ++i) ++at;
    if (!*at) return nullptr;
    char* end = nullptr;
    const double v = std::strtod(at, &end);
    if (end == at || !std::isfinite(v)) return nullptr;
    while (*end && !std::isspace(static_cast<unsigned char>(*end))) ++end;
    *out = v;
    return end;
}

// Splits the count into whole days and the rest of a day: 90061 seconds are one day and 3661
// seconds, giving 02.01.1904 and 01:01:01. Both buffers must hold SPC_DATE characters.
void vurDatedTime(DWORD seconds, char* date, char* time) {
    using namespace std::chrono;
    const sys_days day = sys_days{year{1904} / January / 1} + days{seconds / 86400};
    const year_month_day ymd{day};
    const unsigned rest = seconds % 86400;
    std::snprintf(date, SPC_DATE, "%02u.%02u.%04d", static_cast<unsigned>(ymd.day()),
                  static_cast<unsigned>(ymd.month()), static_cast<int>(ymd.year()));
    std::snprintf(time, SPC_DATE, "%02u:%02u:%02u", rest / 3600, rest / 60 % 60, rest % 60);
}

// Works in two stages: header lines go into the shared acquisition block and the slot header until
// the data keyword, then the axis is derived from the block and the values are read. The block
// must be zeroed beforehand, because absent fields are taken as 0. On false the slot may be partly
// filled, and the caller clears it.
bool vurParseDated(tagSPCSLOT& s, const char* text, size_t length) {
    namespace sd = spectra_dated;
    BYTE* tad = vurBlocks().tad;
    const std::string first = vurString(sd::kVersion);
    if (length < first.size() || strncasecmp(text, first.c_str(), first.size()) != 0) return false;
    tagSPCHEADER& h = s.header;
    const char* end = text + length;
    const char* at = text;
    std::string line;
    bool data = false;
    while (!data) {
        at = sd::nextLine(at, line);
        if (!at && line.empty()) return false;
        int type = 0;
        long n = 0;
        const UINT id = vurDatedKeyword(line, &type, &n);
        const sd::Field* f = id ? sd::fieldOf(id) : nullptr;
        if (!f) continue;
        if (type != f->type) {
            // A version line of the wrong type rejects the text; other keywords with a wrong type
            // are merely passed over.
            if (id == sd::kVersion) return false;
            continue;  // its value line is then an ordinary line
        }
        if (id == sd::kData) {
            double channels = 0;
            if (n > 0) channels = static_cast<double>(n);
            // An absent, negative or too large count becomes 0, which the check after the loop
            // rejects.
            h.channels = channels > 0 && channels <= 16777216.0 ? static_cast<DWORD>(channels) : 0;
            data = true;
            break;
        }
        std::string value;
        if (id == sd::kComment) {
            // The value is the `length` characters after the keyword line,
            // within the text.
            const size_t want = n > 0 ? static_cast<size_t>(n) : 0;
            const size_t have = at ? static_cast<size_t>(end - at) : 0;
            value.assign(at ? at : "", std::min(want, have));
            // The comment may contain line ends, so it is measured by its length instead of read
            // as a line. With a length of 20 and 500 characters left, 20 are taken and reading
            // resumes 21 further on, past one separator.
            at = at ? at + std::min(want + 1, have) : at;
        } else {
            at = sd::nextLine(at, value);
            if (!at && value.empty()) return false;
            // Only the declared number of characters counts: "3xyz" with length 1 is read as 3.
            if (id == sd::kVersion || id == sd::kKind) value = value.substr(0, n > 0 ? static_cast<size_t>(n) : 0);
        }
        switch (f->type) {
        case sd::kInteger: {
            const long v = std::strtol(value.c_str(), nullptr, 10);
            // These two share the first four bytes of the block as 16-bit words; the other
            // integers take 32 bits each.
            if (id == sd::kVersion || id == sd::kKind) {
                const WORD w = static_cast<WORD>(v);
                std::memcpy(tad + f->offset, &w, 2);
                // Tested on the full number, not on the stored word: 65537 would be cut to 1 and
                // pass.
                if (id == sd::kVersion && (v < 1 || v > 3)) return false;
            } else {
                const int32_t i = static_cast<int32_t>(v);
                std::memcpy(tad + f->offset, &i, 4);
            }
            break;
        }
        case sd::kHex: {
            const uint32_t v = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 16));
            std::memcpy(tad + f->offset, &v, 4);
            break;
        }
        case sd::kSeconds: {
            const uint32_t v = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
            std::memcpy(tad + f->offset, &v, 4);
            // Only the kTime field sets the header's date and time; the other seconds field stays
            // in the block alone.
            if (id == sd::kTime) vurDatedTime(v, h.date, h.time);
            break;
        }
        case sd::kDouble: {
            double v = 0;
            if (vurReadNumber(value.c_str(), "%lf", &v)) vurSetBlockDouble(tad, f->offset, v);
            break;
        }
        default: {
            // The text is converted from code page 1252 before it is stored, so the room in the
            // block is counted in UTF-8 bytes and not in characters.
            const std::string utf8 = winUtf8FromCodePage(1252, value);
            vurCopyText(reinterpret_cast<char*>(tad + f->offset), f->length + 1, utf8.c_str());
            if (id == sd::kComment) {
                std::string comment = utf8;
                // The block keeps the line ends of the comment, while the slot's copy has blanks
                // in their place.
                for (char& c : comment)
                    if (c == '\r') c = ' ';
                vurCopyText(s.comment, comment.c_str());
            } else if (id == 3203) {
                vurCopyText(h.further1, utf8.c_str());
            } else if (id == 3204) {
                vurCopyText(h.further2, utf8.c_str());
            } else if (id == 3229) {
                vurCopyText(h.text, utf8.c_str());
            }
            break;
        }
        }
        // The text ended before the data keyword was met.
        if (!at) return false;
    }
    // Kind 0, which also results when the keyword is absent, takes its read-out key and units from
    // the string resources. For other kinds they are left as they were.
    WORD kind = 0;
    std::memcpy(&kind, tad + 2, 2);
    if (kind == 0) {
        vurCopyText(h.readoutKey, vurLoadString(1240));
        vurCopyText(h.xUnit, vurLoadString(1200));
        vurCopyText(h.yUnit, vurLoadString(1201));
    }
    const double step = vurBlockDouble(tad, 744), firstX = vurBlockDouble(tad, 736);
    int32_t channelOffset = 0;
    std::memcpy(&channelOffset, tad + 732, 4);
    if (h.channels == 0 || step == 0 || !std::isfinite(step) || !std::isfinite(firstX)) return false;
    // This bounds the allocation by the size of the text: 100 characters can declare 51 channels
    // at most.
    if (h.channels > length / 2 + 1) return false;  // one number and a separator a channel
    h.xStep = step;
    // Counted between the first and last channel, so 1024 channels with a step of 0.5 span 511.5.
    h.xSpan = (h.channels - 1) * step;
    // A first x other than 0 takes precedence. Otherwise the channel offset places the origin:
    // offset 10 and step 0.5 start the axis at -5. Without either it starts at 0.
    h.xStart = firstX != 0 ? firstX : channelOffset != 0 ? -channelOffset * step : 0;
    h.xEnd = h.xStart + h.xSpan;
    if (!vurAllocValues(s, h.channels)) return false;
    for (DWORD i = 0; i < h.channels; ++i) {
        at = vurDatedDataValue(at, &s.values[i]);
        // Fewer numbers than declared channels make the whole read fail.
        if (!at) return false;
    }
    return true;
}

// Reads the file into the slot at a zero-based index. Each failure after the slot has been filled
// clears it again, so no half-read spectrum remains.
BOOL vurReadDatedFile(CFile& file, WORD index) {
    tagSPCSLOT* slot = vurSlotForRead(index);
    if (!slot) return FALSE;
    tagSPCSLOT& s = *slot;
    // The block is shared between reads; values of an earlier file would otherwise pass for fields
    // this one lacks.
    std::memset(vurBlocks().tad, 0, sizeof vurBlocks().tad);
    SpcFileReader in(file);
    std::vector<char> text;
    if (!in.readAll(text)) return vurFileMessage(SPCMSG_SHORTREAD, file);
    // The length runs to the first zero byte, so anything behind one is ignored.
    if (!vurParseDated(s, text.data(), std::strlen(text.data()))) {
        vurClearSlot(s);
        return vurFileMessage(SPCMSG_BADFORMAT, file);
    }
    // Stored only after parsing succeeded, so that the spectrum carries the complete acquisition
    // block with it.
    if (!vurStoreBlock(s, vurInfoName(SPCINFO_TAD).c_str(), vurBlocks().tad, sizeof vurBlocks().tad)) {
        vurClearSlot(s);
        return FALSE;
    }
    vurCopyText(s.header.title, vurFileTitle(file).c_str());
    vurResetAfterRead(s, index);
    s.header.creatorVersion = vurGetModuleVersion();
    vurLoadCompletion(s, index, file);
    return TRUE;
}
