#pragma once
// The records that C-FIND matches become, and the texts shown for person
// names and dates.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

class CDicomDataSet;

// Each record begins with its own size in bytes; text fields hold the
// value as received (with its padding), cut to the field. A value may fill
// its field (a UI, LO or PN value may have 64 characters), and then has no
// terminator: read the fields through DicomFieldText only.
struct DicomStudyRecord {
    uint32_t size = 340;
    char patientName[64] = {};
    char studyUid[64] = {};
    char patientId[64] = {};
    char birthDate[64] = {};
    char studyDate[16] = {};
    char studyId[64] = {};
};

struct DicomSeriesRecord {
    uint32_t size = 260;
    char studyUid[64] = {};
    char seriesUid[64] = {};
    char modality[64] = {};
    char seriesNumber[64] = {};
};

struct DicomImageRecord {
    uint32_t size = 260;
    char studyUid[64] = {};
    char seriesUid[64] = {};
    char instanceNumber[64] = {};
    char sopInstanceUid[64] = {};
};

static_assert(sizeof(DicomStudyRecord) == 340);
static_assert(sizeof(DicomSeriesRecord) == 260);
static_assert(sizeof(DicomImageRecord) == 260);

// Copies a value into a record field: the whole value when it fits, else
// as much as fills the field; the bytes after it are zeroed.
template <size_t N>
void DicomCopyField(char (&field)[N], std::string_view value) {
    const size_t n = std::min(value.size(), N);
    value.copy(field, n);
    std::fill(field + n, field + N, '\0');
}

// The text of a record field: up to its first zero byte, or the whole field
// when the value fills it.
template <size_t N>
std::string_view DicomFieldText(const char (&field)[N]) {
    return std::string_view(field, size_t(std::find(field, field + N, '\0') - field));
}

// Records filled from a match's identifier: the elements of the record's
// tags, others ignored.
DicomStudyRecord DicomMakeStudyRecord(const CDicomDataSet& identifier);
DicomSeriesRecord DicomMakeSeriesRecord(const CDicomDataSet& identifier);
DicomImageRecord DicomMakeImageRecord(const CDicomDataSet& identifier);

// Splits a person name at "^" and line feeds into at most five components
// (of the first 259 bytes); the number of components found.
int SplitPersonName(std::string (&parts)[5], std::string_view name);
// Family name, and a blank and the given name when there is one.
std::string FormatPersonName(std::string_view name);
// A DICOM date (YYYYMMDD, only the first eight characters count) in the
// system's short date form; empty for an empty value.
std::string FormatDicomDate(std::string_view value);
// A shown date read back as YYYYMMDD through the system's date order and
// separator, "00000000" for an empty text: the key date columns sort by.
std::string DateSortKey(std::string_view text);
