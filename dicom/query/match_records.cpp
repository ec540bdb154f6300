// Match records, person names and dates.
#include "query/match_records.h"

#include "data/DicomDataSet.h"

#include <zylutil/texts.h>
#include <win/profile.h>

#include <cstdlib>
#include <ctime>

namespace dicom_match_records {

// Turns the identifier of a C-FIND match into a fixed-size record, and raw names and dates into
// the texts that lists show. The record makers copy each element's bytes unchanged, so padding and
// odd values survive into the records and are dealt with only when a text is formatted.
// DateSortKey goes the other way from FormatDicomDate, taking a shown date apart by the system's
// settings. The functions share no state.
constexpr DicomTag kStudyDate = 0x00080020, kSopInstanceUid = 0x00080018, kModality = 0x00080060,
                   kPatientName = 0x00100010, kPatientId = 0x00100020, kBirthDate = 0x00100030,
                   kStudyUid = 0x0020000D, kSeriesUid = 0x0020000E, kStudyId = 0x00200010,
                   kSeriesNumber = 0x00200011, kInstanceNumber = 0x00200013;

// The element's value bytes as text; empty for a missing element.
std::string_view rawValue(const CDicomDataSet& set, DicomTag tag) {
    // The view returned points into the data set's own bytes, so it must be used or copied before
    // the set changes or goes.
    const std::vector<uint8_t>* bytes = set.GetValueBytes(tag);
    if (bytes == nullptr) return {};
    return std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

// A start past the end is clamped, because substr would throw; the empty part then gives 0. The
// copy supplies the terminator that atoi needs and a view lacks.
int number(std::string_view text, size_t from, size_t count) {
    std::string part(text.substr(from < text.size() ? from : text.size(), count));
    return std::atoi(part.c_str());
}

}  // namespace dicom_match_records

DicomStudyRecord DicomMakeStudyRecord(const CDicomDataSet& id) {
    using namespace dicom_match_records;
    DicomStudyRecord r;
    DicomCopyField(r.patientName, rawValue(id, kPatientName));
    DicomCopyField(r.studyUid, rawValue(id, kStudyUid));
    DicomCopyField(r.patientId, rawValue(id, kPatientId));
    DicomCopyField(r.birthDate, rawValue(id, kBirthDate));
    DicomCopyField(r.studyDate, rawValue(id, kStudyDate));
    DicomCopyField(r.studyId, rawValue(id, kStudyId));
    return r;
}

DicomSeriesRecord DicomMakeSeriesRecord(const CDicomDataSet& id) {
    using namespace dicom_match_records;
    DicomSeriesRecord r;
    DicomCopyField(r.studyUid, rawValue(id, kStudyUid));
    DicomCopyField(r.seriesUid, rawValue(id, kSeriesUid));
    DicomCopyField(r.modality, rawValue(id, kModality));
    DicomCopyField(r.seriesNumber, rawValue(id, kSeriesNumber));
    return r;
}

DicomImageRecord DicomMakeImageRecord(const CDicomDataSet& id) {
    using namespace dicom_match_records;
    DicomImageRecord r;
    DicomCopyField(r.studyUid, rawValue(id, kStudyUid));
    DicomCopyField(r.seriesUid, rawValue(id, kSeriesUid));
    DicomCopyField(r.instanceNumber, rawValue(id, kInstanceNumber));
    DicomCopyField(r.sopInstanceUid, rawValue(id, kSopInstanceUid));
    return r;
}

// "Doe^John^^Dr" gives "Doe", "John", "", "Dr" and returns 4. An empty name still counts as one
// empty component, and whatever follows the fifth is dropped.
int SplitPersonName(std::string (&parts)[5], std::string_view name) {
    for (auto& part : parts) part.clear();
    name = name.substr(0, 259);
    int count = 0;
    size_t start = 0;
    while (count < 5) {
        size_t end = name.find_first_of("^\n", start);
        parts[count++] = std::string(name.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return count;
}

std::string FormatPersonName(std::string_view name) {
    std::string parts[5];
    SplitPersonName(parts, name);
    // A value's padding to even length is no part of the name shown.
    for (auto& part : parts) part.erase(part.find_last_not_of(' ') + 1);
    // A component of blanks only is empty by now, since npos + 1 wraps to 0 and erases it whole,
    // so no stray blank follows the family name.
    return parts[1].empty() ? parts[0] : parts[0] + " " + parts[1];
}

std::string FormatDicomDate(std::string_view value) {
    using dicom_match_records::number;
    if (value.empty()) return {};
    value = value.substr(0, 8);
    struct tm time {};
    // struct tm counts years from 1900 and months from 0: "20240315" becomes 124, 2 and 15.
    time.tm_year = number(value, 0, 4) - 1900;
    time.tm_mon = number(value, 4, 2) - 1;
    time.tm_mday = number(value, 6, 2);
    char text[64];
    utlFormatDateTime(&time, text, sizeof text, 3);
    return text;
}

std::string DateSortKey(std::string_view text) {
    if (text.empty()) return "00000000";
    const UINT order = GetProfileInt("intl", "iDate", 0);
    char separator[8] = {};
    GetProfileString("intl", "sDate", ".", separator, sizeof separator);
    // Only the separator's first character cuts, with a dot standing in when the setting is empty.
    const char cut[3] = {separator[0] != '\0' ? separator[0] : '.', '\n', '\0'};
    std::string parts[3];
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        size_t end = text.find_first_of(cut, start);
        parts[i] = std::string(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // With order 1, "15.03.2024" gives "20240315"; with order 0, "03/15/2024" gives the same key.
    switch (order) {
    case 1: return parts[2] + parts[1] + parts[0];
    case 2: return parts[0] + parts[1] + parts[2];
    default: return parts[2] + parts[0] + parts[1];  // month, day, year
    }
}
