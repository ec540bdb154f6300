// pfwGetData: the profile of a line-width data file.

#include "memory.h"
#include "status.h"
#include "text_file.h"

#include "pfw/pfw.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace pfw {

namespace {

// A line of exactly this length is still accepted.
constexpr size_t kLongestDataLine = 8192;
// Stays in the caller's unit when no unit line could be read.
constexpr int32_t kNoUnit = -6;

struct Sample {
    double x;
    double y;
    // Kept with the pair because sorting loses the file order, and errors are reported by line.
    int32_t line;  // counted from 1
};

// A unit line of the calibration section: "UNIT", blanks, "=", an integer.
bool readUnit(std::string_view line, int32_t& unit)
{
    line = skipBlanks(line);
    if (line.size() < 4 || !equalsIgnoringCase(line.substr(0, 4), "UNIT"))
        return false;
    line = skipBlanks(line.substr(4));
    // Also turns away longer words: in "UNITS = 3" the character after the keyword is S, not the
    // equals sign.
    if (line.empty() || line[0] != '=')
        return false;
    return scanInt(line.substr(1), unit);
}

// The value pairs of the data section from line `first` on; status 9 (and
// the line) for a line that is too long.
uint16_t readPairs(const std::vector<TextLine>& lines, size_t first, std::vector<Sample>& samples,
                   int32_t& faultyLine)
{
    for (size_t i = first; i < lines.size(); ++i) {
        std::string_view line = lines[i].text;
        // Tested before the length, so a comment may be longer than the limit.
        if (isBlank(line) || isComment(line))
            continue;
        if (line.size() > kLongestDataLine) {
            faultyLine = int32_t(i + 1);
            return PFW_STATUS_LINE_TOO_LONG;
        }
        Sample s{0.0, 0.0, int32_t(i + 1)};
        // The first line that is not a pair, such as the next section's header, ends the data
        // without an error; the pairs read so far count.
        if (!scanPair(skipBlanks(line), s.x, s.y))
            break;
        samples.push_back(s);
    }
    return samples.empty() ? PFW_STATUS_NO_DATA : PFW_STATUS_OK;
}

// Positions ascending, equal positions in file order; pairs at one position
// merge when their values agree, else status 8 with the first one's line.
uint16_t sortAndMerge(std::vector<Sample>& samples, int32_t& faultyLine)
{
    // The sort has to be stable: among equal positions the earlier line must come first, since its
    // number is the one reported.
    std::stable_sort(samples.begin(), samples.end(),
                     [](const Sample& a, const Sample& b) { return a.x < b.x; });
    size_t k = 0;
    while (k + 1 < samples.size()) {
        Sample& a = samples[k];
        const Sample& b = samples[k + 1];
        if (std::fabs(b.x - a.x) >= 1e-30) {
            ++k;
            continue;
        }
        if (std::fabs(b.y - a.y) > 1e-30) {
            faultyLine = a.line;
            return PFW_STATUS_DUPLICATE_POSITION;
        }
        samples.erase(samples.begin() + std::ptrdiff_t(k));  // the later line stays
    }
    return PFW_STATUS_OK;
}

// Reading ends with the first data section, so a unit counts only if its calibration section comes
// before it. Of several readable unit lines the last one wins.
uint16_t readData(const char* fileName, std::vector<Sample>& samples, int32_t* unitOut,
                  int32_t& faultyLine)
{
    std::string text;
    if (uint16_t status = readWholeFile(fileName, text))
        return status;
    std::vector<TextLine> lines = splitLines(text);
    bool calibration = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = skipBlanks(lines[i].text);
        if (line.empty())
            continue;
        if (line[0] == '[') {
            if (equalsIgnoringCase(line, "[DATA]")) {
                if (uint16_t status = readPairs(lines, i + 1, samples, faultyLine))
                    return status;
                return sortAndMerge(samples, faultyLine);
            }
            // Any other section header switches this off again, so UNIT lines elsewhere are
            // ignored.
            calibration = equalsIgnoringCase(line, "[CALIBRATION]");
        } else if (calibration && unitOut != nullptr) {
            readUnit(line, *unitOut);
        }
    }
    return PFW_STATUS_NO_DATA;
}

}  // namespace

}  // namespace pfw

using namespace pfw;

// The arrays and the count are written only on success, but the unit may already be set when a
// later step fails.
extern "C" uint16_t pfwGetData(const char* fileName, double** xOut, double** yOut,
                               uint32_t* countOut, int32_t* unitOut, int32_t* lineOut)
{
    finish(PFW_STATUS_OK);
    int32_t faultyLine = -1;
    if (unitOut != nullptr)
        *unitOut = kNoUnit;
    if (lineOut != nullptr)
        *lineOut = -1;
    if (xOut == nullptr || yOut == nullptr || countOut == nullptr)
        return finish(PFW_STATUS_BAD_INPUT);
    uint16_t status = PFW_STATUS_OK;
    try {
        std::vector<Sample> samples;
        status = readData(fileName, samples, unitOut, faultyLine);
        if (status == PFW_STATUS_OK) {
            std::vector<double> x;
            std::vector<double> y;
            for (const Sample& s : samples) {
                x.push_back(s.x);
                y.push_back(s.y);
            }
            double* xBlock = handOut(x);
            double* yBlock = handOut(y);
            // The caller gets both arrays or neither: if one block could not be had, the other is
            // released here.
            if (xBlock == nullptr || yBlock == nullptr) {
                freeOut(xBlock);
                freeOut(yBlock);
                status = PFW_STATUS_NO_MEMORY;
            } else {
                *xOut = xBlock;
                *yOut = yBlock;
                *countOut = uint32_t(samples.size());
            }
        }
    } catch (const std::bad_alloc&) {
        status = PFW_STATUS_NO_MEMORY;
    }
    // Holds a line number only after status 8 or 9, otherwise -1.
    if (lineOut != nullptr)
        *lineOut = faultyLine;
    return finish(status);
}
