#pragma once
// The rows of the search dialog (dialog 115) that an archive keeps while it
// is open, their stored form (the 1558-byte block the stored-query table
// holds for kind 2), the condition they make, and the commands 3468
// (search) and 3512 (show all records).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hosa/records.h"

class CArcDoc;
struct ARC_FIELD;

constexpr int kSearchRows = 10;
constexpr int kSearchConnectors = kSearchRows - 1;
constexpr size_t kSearchRowBytes = 77;
constexpr size_t kSearchBlockBytes = 1558;
// The length of a row's value text, without its terminating zero.
constexpr int kSearchValueLength = 50;

// Operator indexes of a comparison: "=", ">=", "<=", ">", "<", "<>".
constexpr int kSearchOperatorCount = 6;
constexpr int kSearchNotEqual = 5;
// The operator text of an index ("" for none).
const char* arcSearchOperatorText(int index);

// One comparison of a row. Positions of the run-time controls are kept with
// it because the stored form carries them; window handles are not kept.
struct ArcSearchRow {
    int32_t controlId = 0;      // id of the value control
    int32_t x = 0, y = 0;       // the value control's place in the dialog
    int16_t fieldPosition = 0;  // position in the field table, 0 none
    char value[kSearchValueLength + 1] = {};
    int16_t listEntry = -1;  // chosen list entry, -1 none
    int16_t op = 0;          // operator index
};

struct ArcSearchBlock {
    ArcSearchRow first[kSearchRows];
    ArcSearchRow second[kSearchRows];
    // Between row n and row n + 1: 0 the first connector ("and"), 1 the
    // second ("or").
    int16_t connector[kSearchConnectors] = {};
};

// The default rows of a new search: all empty, but row 1 on field position
// 4 with ">=" and "*".
void arcResetSearchBlock(ArcSearchBlock* block);

// The stored form (little-endian, packed; window handles written as 0).
std::vector<uint8_t> arcSearchBlockToBytes(const ArcSearchBlock& block);
// Reads a stored form, checking it before anything is taken: exactly 1558
// bytes, field positions below fieldCount (0 none), operators 0 to 5,
// connectors 0 or 1, list entries from -1, value texts ended within their
// 51 bytes. False (out unchanged) when any check fails.
bool arcSearchBlockFromBytes(const uint8_t* bytes, size_t size, int fieldCount, ArcSearchBlock* out);

// The sizes of the value controls, measured when an archive's first search
// opens: the columns' width, and the heights of an edit control and of a
// dropped combo box.
struct ArcSearchLayout {
    int width = 0;
    int editHeight = 0;
    int comboHeight = 0;
};

// The search state of an archive: the rows, allocated on the first search
// and kept until the archive closes, and whether the dialog's layout has
// been measured for this archive.
class CArcSearchState {
public:
    // The rows; allocated with the default rows on first use (null only
    // when memory is short).
    ArcSearchBlock* Block();
    bool HasBlock() const { return block_ != nullptr; }
    void FreeBuffer() { block_.reset(); }
    bool LayoutPending() const { return layoutPending_; }
    void SetLayoutMeasured() { layoutPending_ = false; }
    ArcSearchLayout& Layout() { return layout_; }
    // Replaces the rows with a stored form checked against the archive's
    // field table; false (rows unchanged) when it is refused.
    bool LoadBytes(const uint8_t* bytes, size_t size, int fieldCount);
    std::vector<uint8_t> Bytes();

private:
    std::unique_ptr<ArcSearchBlock> block_;
    bool layoutPending_ = true;
    ArcSearchLayout layout_;
};

// The condition of one comparison: "[name] op literal", the value written
// by the field's type (texts quoted with their quotes doubled, dates as the
// engine's date literal, numbers as typed after they were checked). False
// when the value does not fit the field's type (the user was warned when
// warn is set).
bool arcSearchComparison(const ARC_FIELD& field, int op, const std::string& value, bool warn, std::string* out);

// The field of a row when it names a field that the field box offers (not
// hidden); none otherwise.
const ARC_FIELD* arcSearchRowField(const ArcSearchRow& row, const std::vector<ARC_FIELD>& fields);

// The condition of a whole block against a field table: rows whose field
// position names a shown field, joined by their connectors (" and ", " or
// "), each with its second comparison (" and ") when that has a value.
// badRow / badSecond tell where a value did not fit (false returned).
bool arcSearchCondition(const ArcSearchBlock& block, const std::vector<ARC_FIELD>& fields, bool warn,
                        std::string* condition, int* badRow, bool* badSecond);

// Command 3468: the search dialog for the active archive; its last end
// code (235 after a successful search).
LRESULT CALLBACK arcCmdSearch(tagHOSACMD* command);
// Command 3512: removes the active archive's filter; 1 when it was removed.
LRESULT CALLBACK arcCmdShowAllRecords(tagHOSACMD* command);
