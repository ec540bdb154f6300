#pragma once
// The compiled resources and their standard binary .res layout.
#include <cstdint>
#include <string>
#include <vector>

namespace orvrc {

// A type or name: a 16-bit number or an upper-cased string.
struct ResId {
    bool named = false;
    uint16_t number = 0;
    std::u16string name;

    static ResId fromNumber(uint32_t n) { return ResId{false, static_cast<uint16_t>(n), {}}; }
    static ResId fromName(const std::u16string& s);  // upper-cases ASCII letters
};
// Named entries first (by UTF-16 units), then numbers ascending.
int compare(const ResId& a, const ResId& b);

// Memory flags of a resource header.
enum : uint16_t {
    kMoveable = 0x0010,
    kPure = 0x0020,
    kPreload = 0x0040,
    kDiscardable = 0x1000,
    kDefaultFlags = kMoveable | kPure | kDiscardable,
};

struct Resource {
    ResId type;
    ResId name;
    uint16_t language = 0;
    uint16_t memoryFlags = kDefaultFlags;
    uint32_t version = 0;
    uint32_t characteristics = 0;
    std::vector<uint8_t> data;
};

// Little-endian byte building.
class Bytes {
public:
    void u8(uint8_t v) { data.push_back(v); }
    void u16(uint32_t v);
    void u32(uint32_t v);
    void text(const std::u16string& s);  // UTF-16 units and a terminating 0
    void id(const ResId& id);            // 0xFFFF + number, or a string
    void raw(const std::vector<uint8_t>& bytes) { data.insert(data.end(), bytes.begin(), bytes.end()); }
    void align4() {
        while (data.size() % 4) data.push_back(0);
    }
    size_t size() const { return data.size(); }
    void patch16(size_t at, uint32_t v);

    std::vector<uint8_t> data;
};

// Sorts the resources by type, name and language and lays them out after
// the empty leading entry. Throws on a duplicate.
std::vector<uint8_t> writeRes(std::vector<Resource> resources);

}  // namespace orvrc
