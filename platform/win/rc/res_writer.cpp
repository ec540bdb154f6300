/*
 * Lays out resources as the bytes of a .res file. writeRes sorts its own copy of the list, rejects
 * duplicates, puts an empty entry in front and writes each entry as two sizes, a header and the
 * data. Bytes does the little-endian appending and the padding, while compare gives the order used
 * by both the sort and the duplicate check.
 */
#include "res_writer.h"

#include <algorithm>
#include <stdexcept>

namespace orvrc {

ResId ResId::fromName(const std::u16string& s) {
    ResId id;
    id.named = true;
    id.name = s;
    for (auto& c : id.name)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    return id;
}

// A name and a number never tie, so the string "1" and the number 1 are different ids.
int compare(const ResId& a, const ResId& b) {
    if (a.named != b.named) return a.named ? -1 : 1;
    if (!a.named) return a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
    return a.name.compare(b.name) < 0 ? -1 : a.name == b.name ? 0 : 1;
}

void Bytes::u16(uint32_t v) {
    data.push_back(static_cast<uint8_t>(v));
    data.push_back(static_cast<uint8_t>(v >> 8));
}

void Bytes::u32(uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
}

void Bytes::text(const std::u16string& s) {
    for (char16_t c : s) u16(c);
    u16(0);
}

void Bytes::id(const ResId& id) {
    if (id.named) {
        text(id.name);
    } else {
        // The marker tells a number from a string: number 5 becomes FF FF 05 00.
        u16(0xFFFF);
        u16(id.number);
    }
}

// Overwrites two bytes already written and does not grow the buffer, so at + 1 must be below
// size().
void Bytes::patch16(size_t at, uint32_t v) {
    data[at] = static_cast<uint8_t>(v);
    data[at + 1] = static_cast<uint8_t>(v >> 8);
}

namespace {

std::string describe(const ResId& id) {
    if (!id.named) return std::to_string(id.number);
    std::string text;
    for (char16_t c : id.name) text += c < 0x80 ? static_cast<char>(c) : '?';
    return text;
}

}  // namespace

std::vector<uint8_t> writeRes(std::vector<Resource> resources) {
    std::stable_sort(resources.begin(), resources.end(), [](const Resource& a, const Resource& b) {
        if (int c = compare(a.type, b.type)) return c < 0;
        if (int c = compare(a.name, b.name)) return c < 0;
        return a.language < b.language;
    });
    // Sorting has made equal keys neighbours, so comparing adjacent pairs finds every duplicate.
    for (size_t i = 1; i < resources.size(); ++i) {
        const Resource& a = resources[i - 1];
        const Resource& b = resources[i];
        if (compare(a.type, b.type) == 0 && compare(a.name, b.name) == 0 && a.language == b.language)
            throw std::runtime_error("duplicate resource: type " + describe(a.type) + ", name " + describe(a.name) +
                                     ", language " + std::to_string(a.language));
    }
    Bytes out;
    Resource empty;
    empty.type = ResId::fromNumber(0);
    empty.name = ResId::fromNumber(0);
    empty.memoryFlags = 0;
    // Inserted after the sort, because number 0 would otherwise land behind the named types.
    resources.insert(resources.begin(), empty);
    for (const Resource& r : resources) {
        Bytes header;
        header.id(r.type);
        header.id(r.name);
        header.align4();
        header.u32(0);  // data version
        header.u16(r.memoryFlags);
        header.u16(r.language);
        header.u32(r.version);
        header.u32(r.characteristics);
        out.u32(static_cast<uint32_t>(r.data.size()));
        // The 8 counts the two size fields themselves. With numeric type and name the header is 24
        // bytes, so 32 is written.
        out.u32(static_cast<uint32_t>(header.size() + 8));
        out.raw(header.data);
        out.raw(r.data);
        // The data size above leaves this padding out; it only brings the next entry to a multiple
        // of 4.
        out.align4();
    }
    return std::move(out.data);
}

}  // namespace orvrc
