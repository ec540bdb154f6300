// The condition the rows of a search make.
#include "fields.h"
#include "query_clause.h"
#include "search_state.h"
#include "util.h"

namespace arc_search_condition {

// The connector words between two rows' conditions.
constexpr UINT kFirstConnectorWord = 3793, kSecondConnectorWord = 3794;

// Returns null for a row that takes no part in the search. The test for 0 or less comes first,
// because a negative position cast to size_t would become a huge index.
const ARC_FIELD* rowField(const ArcSearchRow& row, const std::vector<ARC_FIELD>& fields) {
    if (row.fieldPosition <= 0 || static_cast<size_t>(row.fieldPosition) >= fields.size()) return nullptr;
    const ARC_FIELD& field = fields[static_cast<size_t>(row.fieldPosition)];
    return field.attributes & kFieldHidden ? nullptr : &field;
}

}  // namespace arc_search_condition

// Builds text such as [Name] >= literal for operator 1; on a field with a pick list the same
// operator becomes "=". *out is written only on success.
bool arcSearchComparison(const ARC_FIELD& field, int op, const std::string& value, bool warn, std::string* out) {
    ArcQueryTextFault fault = ArcQueryTextFault::kNone;
    const std::string literal = arcQueryValueLiteral(field, value, warn, &fault);
    if (fault == ArcQueryTextFault::kDate && warn) arcMessageWithText(3939, field.name, MB_ICONSTOP, IDOK);
    if (fault != ArcQueryTextFault::kNone) return false;
    // A field with a pick list is compared only for equality or difference.
    if (field.attributes & kFieldHasPicklist) op = op == kSearchNotEqual ? kSearchNotEqual : 0;
    *out = "[" + std::string(field.name) + "] " + arcSearchOperatorText(op) + " " + literal;
    return true;
}

// Lets other code apply the same rule as arcSearchCondition for which rows count.
const ARC_FIELD* arcSearchRowField(const ArcSearchRow& row, const std::vector<ARC_FIELD>& fields) {
    return arc_search_condition::rowField(row, fields);
}

// On failure *badRow and *badSecond name the comparison at fault and *condition keeps its old
// value. If no row has a usable field, the result is true with an empty condition.
bool arcSearchCondition(const ArcSearchBlock& block, const std::vector<ARC_FIELD>& fields, bool warn,
                        std::string* condition, int* badRow, bool* badSecond) {
    using namespace arc_search_condition;
    std::string built;
    for (int n = 0; n < kSearchRows; ++n) {
        const ARC_FIELD* field = rowField(block.first[n], fields);
        if (!field) continue;
        std::string part;
        if (!arcSearchComparison(*field, block.first[n].op, block.first[n].value, warn, &part)) {
            *badRow = n;
            *badSecond = false;
            return false;
        }
        const ArcSearchRow& second = block.second[n];
        // An empty second value means the row has one comparison only, and a pick list field never
        // uses the second.
        if (!(field->attributes & kFieldHasPicklist) && second.value[0]) {
            std::string secondPart;
            if (!arcSearchComparison(*field, second.op, second.value, warn, &secondPart)) {
                *badRow = n;
                *badSecond = true;
                return false;
            }
            part += " and " + secondPart;
        }
        // Connector n - 1 stands directly before row n. With rows 0 and 2 in use, connector 1
        // joins them and connector 0 is ignored. The index cannot be negative, since text exists
        // only after an earlier row.
        if (!built.empty()) {
            const UINT word = block.connector[n - 1] ? kSecondConnectorWord : kFirstConnectorWord;
            built += " " + arcUtil().GetString(word) + " ";
        }
        built += part;
    }
    *condition = built;
    return true;
}
