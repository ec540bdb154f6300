// The text form of the stamped file: five lines of numbers and texts, then
// lines to skip, label pairs and one or more spectra.
#include <afx/file.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "blocks.h"
#include "file_io.h"
#include "files.h"
#include "helpers.h"
#include "import_options.h"
#include "info.h"
#include "slots.h"
#include "stamped.h"

namespace spectra_stamped_text {

constexpr size_t kLine = 4096;
// More spectra than this in one file is no spectrum file.
constexpr long kMostSpectra = 1000000;
constexpr long kMostChannels = 16 * 1024 * 1024;

// The numbers of a line, at most `most`.
std::vector<double> numbers(const char* line, size_t most) {
    // Reading stops at the first thing that is not a number, so the size of the result tells how
    // many the line holds, up to the limit. Callers judge the line by that size.
    std::vector<double> out;
    const char* at = line;
    double v = 0;
    while (out.size() < most && (at = vurReadNumber(at, "%lf", &v)) != nullptr) out.push_back(v);
    return out;
}

struct SpectrumHead {
    long first = 0, last = 0, step = 0;
};

// The line must hold five numbers, of which the first, second and fourth are used. channelsOf
// relies on a true result, since that rules out a step of 0.
bool readHead(const char* line, SpectrumHead& head) {
    const std::vector<double> n = numbers(line, 5);
    if (n.size() < 5) return false;
    // Converting a double that does not fit into a long is undefined, so NaN and values from 2e9
    // up become 0. A step lost this way is refused by the last test.
    auto whole = [](double v) { return std::isfinite(v) && std::fabs(v) < 2e9 ? static_cast<long>(v) : 0; };
    head.first = whole(n[0]);
    head.last = whole(n[1]);
    head.step = whole(n[3]);
    // A first channel of 65546 becomes 10, while 65001 to 65535 stay as they are.
    if (head.first > 65000) head.first %= 65536;
    // A step of 0 or a range that runs backwards holds no channels.
    return head.step > 0 && head.last >= head.first && (head.last - head.first) / head.step + 1 <= kMostChannels;
}

// Both ends count: 10 to 100 in steps of 10 makes 10 channels.
long channelsOf(const SpectrumHead& h) { return (h.last - h.first) / h.step + 1; }

// Skips `count` lines; false when the text ends first.
const char* skipLines(const char* at, long count) {
    char line[8];
    for (long i = 0; i < count && at; ++i) at = vurNextLine(at, line, sizeof line);
    return at;
}

const char* skipWhite(const char* at) {
    while (at && *at && std::isspace(static_cast<unsigned char>(*at))) ++at;
    return at;
}

// Skips one spectrum (its header line and its lines of values).
const char* skipSpectrum(const char* at) {
    char line[kLine];
    at = vurNextLine(at, line, sizeof line);
    SpectrumHead h;
    if (!at || !readHead(line, h)) return nullptr;
    // Counts on one line of values for each channel; if the text ends early, the result is null.
    return skipLines(at, channelsOf(h));
}

struct Label {
    long channel = 0, kind = 0;
    std::string text;
};

}  // namespace spectra_stamped_text

BOOL vurReadStampedText(CFile& file, WORD index) {
    namespace stt = spectra_stamped_text;
    tagSPCSLOT* slot = vurSlotForRead(index);
    if (!slot) return FALSE;
    tagSPCSLOT& s = *slot;
    SpcBlockBuffers& blocks = vurBlocks();
    // The buffers are shared between spectra, so what this form does not supply has to be cleared.
    std::memset(blocks.eftem, 0, sizeof blocks.eftem);
    std::memset(blocks.micro, 0, sizeof blocks.micro);
    std::memset(blocks.stage, 0, sizeof blocks.stage);
    SpcFileReader in(file);
    std::vector<char> text;
    if (!in.readAll(text)) return vurFileMessage(SPCMSG_SHORTREAD, file);
    auto fail = [&]() {
        vurClearSlot(s);
        return vurFileMessage(SPCMSG_BADFORMAT, file);
    };
    char line[stt::kLine];
    const char* at = vurNextLine(text.data(), line, sizeof line);
    // Line 1: four, nine or eleven numbers.
    const std::vector<double> first = stt::numbers(line, 11);
    double factor = 0;
    if (first.size() == 4 || first.size() == 9) factor = 0.5;
    else if (first.size() == 11) factor = 0.2;
    else return fail();
    vurCopyText(reinterpret_cast<char*>(blocks.eftem), 80, vurLoadString(first.size() == 11 ? 1252 : 1251));
    vurSetBlockDouble(blocks.eftem, 344, first[0]);
    vurSetBlockDouble(blocks.eftem, 336, std::fabs(first[1]));
    vurSetBlockDouble(blocks.micro, 208, first[2]);
    vurSetBlockDouble(blocks.micro, 224, first[3]);
    if (first.size() == 11) vurSetBlockDouble(blocks.micro, 256, first[10]);
    // Lines 2 to 4.
    if (!at) return fail();
    at = vurNextLine(at, line, sizeof line);
    vurCopyText(reinterpret_cast<char*>(blocks.eftem + 80), 128, winUtf8FromCodePage(1252, line).c_str());
    if (!at) return fail();
    at = vurNextLine(at, line, sizeof line);
    vurCopyText(s.comment, winUtf8FromCodePage(1252, line).c_str());
    if (!at) return fail();
    at = vurNextLine(at, line, sizeof line);
    vurCopyText(s.header.date, winUtf8FromCodePage(1252, line).c_str());
    // Line 5: offset, count of spectra, lines to skip, label pairs.
    if (!at) return fail();
    at = vurNextLine(at, line, sizeof line);
    const std::vector<double> five = stt::numbers(line, 4);
    if (five.size() < 4 || !at) return fail();
    for (double v : five)
        if (std::fabs(v) > 2e9) return fail();
    const long offset = static_cast<long>(five[0]), spectra = static_cast<long>(five[1]);
    const long skip = static_cast<long>(five[2]), pairs = static_cast<long>(five[3]);
    if (spectra <= 0 || spectra > stt::kMostSpectra || skip < 0 || pairs < 0) return fail();
    // A single spectrum is taken without asking. With several the user chooses, and an answer
    // outside 1 to spectra ends the import as a bad format.
    long chosen = 1;
    if (spectra > 1) chosen = vurAskImportOptions(static_cast<WORD>(std::min<long>(spectra, 0xFFFF)));
    if (chosen < 1 || chosen > spectra) return fail();
    at = stt::skipLines(at, skip);
    // The labels are passed over here and read later, since testing them needs the x range of the
    // chosen spectrum. Each pair takes two lines, one of numbers and one of text.
    const char* labels = at;
    at = stt::skipLines(at, 2 * pairs);
    for (long i = 1; i < chosen && at; ++i) at = stt::skipSpectrum(at);
    if (!at) return fail();
    // The chosen spectrum.
    at = vurNextLine(at, line, sizeof line);
    stt::SpectrumHead head;
    if (!at || !stt::readHead(line, head)) return fail();
    tagSPCHEADER& h = s.header;
    h.xStart = factor * head.first;
    h.xEnd = factor * head.last;
    h.xStep = factor * head.step;
    h.xSpan = h.xEnd - h.xStart;
    // First 0, last 100 and step 2 with factor 0.5 give a span of 50 and a step of 1, hence 51
    // channels.
    h.channels = static_cast<DWORD>(h.xSpan / h.xStep) + 1;
    // An offset of 10 with factor 0.5 moves the spectrum down by 5 in x; span and channel count
    // stay the same.
    if (offset != 0) {
        h.xStart -= offset * factor;
        h.xEnd = h.xStart + h.xSpan;
    }
    vurCopyText(h.readoutKey, vurLoadString(1240));
    // The values must be in the file: one number per channel.
    if (h.channels > in.size() / 2 + 1) return fail();
    if (!vurAllocValues(s, h.channels)) return fail();
    for (DWORD i = 0; i < h.channels; ++i) {
        at = vurReadNumber(at, "%lf", &s.values[i]);
        if (!at) return fail();
    }
    // The spectrum text after the last spectrum.
    at = stt::skipWhite(at);
    // The remaining spectra are passed over to reach the text. If one cannot be read, at becomes
    // null and the spectrum is kept without a text.
    for (long i = chosen; i < spectra && at && *at; ++i) at = stt::skipWhite(stt::skipSpectrum(at));
    if (at && *at) {
        vurNextLine(at, line, sizeof line);
        vurCopyText(h.text, winUtf8FromCodePage(1252, line).c_str());
    }
    // Label pairs of kind 3 inside the spectrum's x range.
    for (long i = 0; i < pairs && labels; ++i) {
        char numbersLine[stt::kLine], textLine[SPC_LABELTEXT];
        labels = vurNextLine(labels, numbersLine, sizeof numbersLine);
        if (!labels) break;
        const char* next = vurNextLine(labels, textLine, sizeof textLine);
        const std::vector<double> n = stt::numbers(numbersLine, 3);
        // A damaged pair ends the label list without failing the import, as the values are already
        // read.
        if (n.size() < 3) break;
        labels = next;
        if (std::trunc(n[2]) != 3) continue;
        // The label gets the same shift as xStart: position 100 at step 0.5, with offset 10 and
        // factor 0.5, lies at x = 45.
        const double x = n[0] * h.xStep - offset * factor;
        if (x < h.xStart || x > h.xEnd) continue;
        tagSPCLABEL l{};
        l.flags = SPCLABEL_CENTRED | SPCLABEL_LINE;
        vurCopyText(l.text, winUtf8FromCodePage(1252, textLine).c_str());
        l.yPosition = 1000;
        l.anchor = vurXToChannel(h, x);
        // The id is derived from the labels already there, so it is taken before this one is
        // added.
        l.id = vurNextLabelID(s.labels);
        s.labels.push_back(l);
        if (!next) break;
    }
    h.labelCount = static_cast<WORD>(s.labels.size());
    // The blocks, the title and the texts of a stamped spectrum.
    spectra_stamped::defaultMicroTexts(blocks.micro);
    // This form supplies no numbers for 360 and 384, so the cleared buffer gets both defaults
    // here. They must be in place before the blocks are stored in the slot.
    spectra_stamped::defaultEftemNumbers(blocks.eftem);
    if (!spectra_stamped::storeThreeBlocks(s)) {
        vurClearSlot(s);
        return FALSE;
    }
    vurCopyText(h.title, vurFileTitle(file).c_str());
    spectra_stamped::stampedTexts(s, file);
    h.creatorVersion = vurGetModuleVersion();
    vurResetAfterRead(s, index);
    vurLoadCompletion(s, index, file);
    return TRUE;
}
