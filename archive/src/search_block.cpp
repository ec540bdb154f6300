// The search rows of an archive and their stored form.
#include <bit>
#include <cstring>
#include <new>
#include <utility>

#include "search_state.h"

namespace arc_search_block {

static_assert(std::endian::native == std::endian::little, "the stored form is written as the machine holds it");

// Offsets within a stored row; bytes 4 to 11 held window handles of the
// dialog that wrote it and are neither written nor read.
constexpr size_t kControlId = 0, kX = 12, kY = 16, kField = 20, kValue = 22, kListEntry = 73, kOperator = 75;
// A stored block is all the first rows, then all the second rows, then the connectors at two bytes
// each. The offsets make a row 77 bytes long (75 plus the two of the operator).
constexpr size_t kSecondRows = kSearchRows * kSearchRowBytes;
constexpr size_t kConnectors = 2 * kSecondRows;
// These two checks tie the offsets to the sizes in the header, so a changed row layout stops the
// build instead of shifting stored data.
static_assert(kConnectors + kSearchConnectors * 2 == kSearchBlockBytes);
static_assert(kOperator + 2 == kSearchRowBytes);

// The type of the value decides how many bytes are written, so widening a field of ArcSearchRow
// would overwrite its neighbour in the stored row. The copy goes through memcpy because offsets
// such as 73 are not aligned.
template <typename T>
void put(uint8_t* at, T value) {
    std::memcpy(at, &value, sizeof value);
}

template <typename T>
T get(const uint8_t* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

void writeRow(const ArcSearchRow& row, uint8_t* at) {
    put(at + kControlId, row.controlId);
    put(at + kX, row.x);
    put(at + kY, row.y);
    put(at + kField, row.fieldPosition);
    // The offsets leave 51 bytes for the text, 22 up to 73, and the whole array is copied,
    // including whatever follows the terminator.
    std::memcpy(at + kValue, row.value, sizeof row.value);
    put(at + kListEntry, row.listEntry);
    put(at + kOperator, row.op);
}

// False when a stored row cannot be used with a field table of fieldCount
// entries.
bool readRow(const uint8_t* at, int fieldCount, ArcSearchRow* row) {
    row->controlId = get<int32_t>(at + kControlId);
    row->x = get<int32_t>(at + kX);
    row->y = get<int32_t>(at + kY);
    row->fieldPosition = get<int16_t>(at + kField);
    row->listEntry = get<int16_t>(at + kListEntry);
    row->op = get<int16_t>(at + kOperator);
    // Position 0 passes here although arcSearchCondition skips such a row: a row without a field
    // is valid in storage.
    if (row->fieldPosition < 0 || row->fieldPosition >= fieldCount) return false;
    if (row->op < 0 || row->op >= kSearchOperatorCount) return false;
    if (row->listEntry < -1) return false;
    // The text must end within its array, since it is later read as a C string.
    if (!std::memchr(at + kValue, 0, sizeof row->value)) return false;
    std::memcpy(row->value, at + kValue, sizeof row->value);
    return true;
}

}  // namespace arc_search_block

// The index is the operator number kept in stored rows, so reordering these texts would change the
// meaning of saved searches. An index out of range gives an empty text.
const char* arcSearchOperatorText(int index) {
    static const char* const kTexts[kSearchOperatorCount] = {"=", ">=", "<=", ">", "<", "<>"};
    return index >= 0 && index < kSearchOperatorCount ? kTexts[index] : "";
}

// The starting search is one comparison, operator 1 (">=") with "*" on the field at position 4.
// The second row gets the same position because both comparisons of a row share a field.
void arcResetSearchBlock(ArcSearchBlock* block) {
    *block = ArcSearchBlock{};
    block->first[0].fieldPosition = 4;
    block->first[0].op = 1;
    std::strcpy(block->first[0].value, "*");
    block->second[0].fieldPosition = 4;
}

std::vector<uint8_t> arcSearchBlockToBytes(const ArcSearchBlock& block) {
    using namespace arc_search_block;
    // The zero fill gives the bytes that writeRow skips a fixed value, so equal blocks give equal
    // bytes.
    std::vector<uint8_t> bytes(kSearchBlockBytes, 0);
    for (int n = 0; n < kSearchRows; ++n) {
        writeRow(block.first[n], &bytes[n * kSearchRowBytes]);
        writeRow(block.second[n], &bytes[kSecondRows + n * kSearchRowBytes]);
    }
    for (int n = 0; n < kSearchConnectors; ++n) put(&bytes[kConnectors + 2 * n], block.connector[n]);
    return bytes;
}

// The rows are read into a local block and copied out at the end, so a refused form leaves *out
// untouched.
bool arcSearchBlockFromBytes(const uint8_t* bytes, size_t size, int fieldCount, ArcSearchBlock* out) {
    using namespace arc_search_block;
    if (!bytes || size != kSearchBlockBytes) return false;
    ArcSearchBlock block;
    for (int n = 0; n < kSearchRows; ++n) {
        if (!readRow(bytes + n * kSearchRowBytes, fieldCount, &block.first[n])) return false;
        if (!readRow(bytes + kSecondRows + n * kSearchRowBytes, fieldCount, &block.second[n])) return false;
        // Both comparisons of a row are on the row's one field.
        block.second[n].fieldPosition = block.first[n].fieldPosition;
    }
    for (int n = 0; n < kSearchConnectors; ++n) {
        block.connector[n] = get<int16_t>(bytes + kConnectors + 2 * n);
        if (block.connector[n] != 0 && block.connector[n] != 1) return false;
    }
    *out = block;
    return true;
}

// Creates the block with its starting search on first use. It returns null when memory runs out,
// and the next call tries again.
ArcSearchBlock* CArcSearchState::Block() {
    if (!block_) {
        block_.reset(new (std::nothrow) ArcSearchBlock);
        if (block_) arcResetSearchBlock(block_.get());
    }
    return block_.get();
}

// Decodes before touching the archive's own block, so refused bytes leave the current search as it
// was.
bool CArcSearchState::LoadBytes(const uint8_t* bytes, size_t size, int fieldCount) {
    ArcSearchBlock loaded;
    if (!arcSearchBlockFromBytes(bytes, size, fieldCount, &loaded)) return false;
    ArcSearchBlock* block = Block();
    if (!block) return false;
    // The layout measured for this archive's dialog stays.
    for (int n = 0; n < kSearchRows; ++n) {
        for (auto [to, from] : {std::pair{&block->first[n], &loaded.first[n]},
                                std::pair{&block->second[n], &loaded.second[n]}}) {
            to->fieldPosition = from->fieldPosition;
            std::memcpy(to->value, from->value, sizeof to->value);
            to->listEntry = from->listEntry;
            to->op = from->op;
        }
    }
    std::memcpy(block->connector, loaded.connector, sizeof block->connector);
    return true;
}

// Without an earlier search this stores the starting one; the result is empty only when no block
// could be created.
std::vector<uint8_t> CArcSearchState::Bytes() {
    const ArcSearchBlock* block = Block();
    return block ? arcSearchBlockToBytes(*block) : std::vector<uint8_t>();
}
