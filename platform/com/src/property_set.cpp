// Property set streams in the published format: a stream header naming one
// set, then the set (its size, the property count, id and offset pairs, the
// typed values, each padded to 4 bytes).
#include "com/property_set.h"

#include "compound_format.h"

const FMTID FMTID_SummaryInformation = {0xF29F85E0, 0x4FF9, 0x1068, {0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9}};
const FMTID FMTID_DocSummaryInformation = {
    0xD5CDD502, 0x2E9C, 0x101B, {0x93, 0x97, 0x08, 0x00, 0x2B, 0x2C, 0xF9, 0xAE}};

namespace propset {

using compound::format::Put16;
using compound::format::Put32;

namespace {

constexpr PROPID kCodePage = 1;
constexpr uint16_t kUtf8CodePage = 65001;
constexpr VARTYPE kI2 = 2;
constexpr uint32_t kSystemIdentifier = 0x00020006;  // the writing system's kind and version
// 2 + 2 + 4 bytes of mark, version and system, 16 of class id, 4 of set count, 16 of format id and
// 4 of offset make 48.
constexpr uint32_t kSetOffset = 48;                  // the stream header's size

void Append16(std::vector<uint8_t>& out, uint16_t v) {
    out.resize(out.size() + 2);
    Put16(&out[out.size() - 2], v);
}
void Append32(std::vector<uint8_t>& out, uint32_t v) {
    out.resize(out.size() + 4);
    Put32(&out[out.size() - 4], v);
}
void AppendGuid(std::vector<uint8_t>& out, const GUID& id) {
    Append32(out, id.Data1), Append16(out, id.Data2), Append16(out, id.Data3);
    out.insert(out.end(), id.Data4, id.Data4 + 8);
}

}  // namespace

// The octal escape ends after three digits, so the letter behind it cannot become part of it. Null
// means a set without a known stream name.
const char* StreamName(const FMTID& format) {
    if (format == FMTID_SummaryInformation) return "\005SummaryInformation";
    if (format == FMTID_DocSummaryInformation) return "\005DocumentSummaryInformation";
    return nullptr;
}

// Ids 0 and 1 are refused: the format reserves 0 for the dictionary, and StreamBytes writes 1
// itself. Text is copied and should be UTF-8, as the stream declares that code page. Setting an id
// again replaces its value.
bool PropertySet::Set(PROPID id, const PROPVARIANT& value) {
    if (id <= kCodePage) return false;
    Value v;
    v.vt = value.vt;
    switch (value.vt) {
    case VT_I4: v.number = value.lVal; break;
    case VT_FILETIME: v.time = value.filetime; break;
    case VT_LPSTR:
        if (!value.pszVal) return false;
        v.text = value.pszVal;
        break;
    default: return false;
    }
    m_values[id] = v;
    return true;
}

std::vector<uint8_t> PropertySet::StreamBytes(const FMTID& format) const {
    std::vector<uint8_t> out;
    Append16(out, 0xFFFE), Append16(out, 0), Append32(out, kSystemIdentifier);
    out.resize(out.size() + 16, 0);  // class id
    Append32(out, 1);
    AppendGuid(out, format);
    Append32(out, kSetOffset);

    // The values first, then the set's head in front of them.
    std::vector<std::pair<PROPID, std::vector<uint8_t>>> values;
    std::vector<uint8_t> codePage;
    // Type, padding, value, padding: 8 bytes, so the next value starts on a multiple of 4.
    Append16(codePage, kI2), Append16(codePage, 0), Append16(codePage, kUtf8CodePage), Append16(codePage, 0);
    values.emplace_back(kCodePage, codePage);
    for (const auto& [id, value] : m_values) {
        std::vector<uint8_t> bytes;
        Append16(bytes, value.vt), Append16(bytes, 0);
        if (value.vt == VT_I4) {
            Append32(bytes, uint32_t(value.number));
        } else if (value.vt == VT_FILETIME) {
            Append32(bytes, value.time.dwLowDateTime), Append32(bytes, value.time.dwHighDateTime);
        } else {
            // The length counts the terminating zero but not the padding.
            Append32(bytes, uint32_t(value.text.size() + 1));
            bytes.insert(bytes.end(), value.text.begin(), value.text.end());
            // Adds the terminator and fills up to a multiple of 4: "Title" needs 6 bytes with its
            // zero, so 1 + 2 zeros are added, while "abc" fills 4 and gets just the terminator.
            bytes.resize(bytes.size() + 1 + (4 - (value.text.size() + 1) % 4) % 4, 0);
        }
        values.emplace_back(id, std::move(bytes));
    }
    // Offsets count from the start of the set, not of the stream. With the code page and one VT_I4
    // the head is 8 + 8 * 2 = 24, the values lie at 24 and 32, and the set's size is 40.
    const uint32_t head = 8 + 8 * uint32_t(values.size());
    uint32_t size = head;
    for (const auto& value : values) size += uint32_t(value.second.size());
    Append32(out, size), Append32(out, uint32_t(values.size()));
    uint32_t offset = head;
    for (const auto& [id, bytes] : values) {
        Append32(out, id), Append32(out, offset);
        offset += uint32_t(bytes.size());
    }
    for (const auto& value : values) out.insert(out.end(), value.second.begin(), value.second.end());
    return out;
}

}  // namespace propset
