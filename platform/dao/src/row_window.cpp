#include "row_window.h"

#include <algorithm>
#include <array>
#include <utility>

#include "field_types.h"

namespace dao {
namespace {

std::string listQuery(const std::string& selectFrom) {
    std::string sql = selectFrom + " WHERE rowid IN (";
    for (size_t i = 1; i <= BlockReader::kBlock; ++i) sql += (i > 1 ? ", ?" : "?") + std::to_string(i);
    return sql + ")";
}

}  // namespace

void RowWindow::begin(long first, size_t count, const ContentStamp& stamp) {
    first_ = first;
    count_ = count;
    stamp_ = stamp;
    values_.resize(count * fields_.size());
    present_.assign(count, 0);
    ++generation_;
}

void RowWindow::store(size_t index, sqlite3_stmt* stmt, int firstColumn) {
    Value* out = values_.data() + index * fields_.size();
    for (size_t c = 0; c < fields_.size(); ++c)
        readColumnInto(stmt, firstColumn + static_cast<int>(c), fields_[c].Type, out[c]);
    present_[index] = 1;
}

file_facts::Rows RowWindow::rows() const {
    return {present_, std::vector<Value>(values_.begin(), values_.begin() + static_cast<long>(count_ * fields_.size()))};
}

void RowWindow::fill(long first, const file_facts::Rows& rows, const ContentStamp& stamp) {
    begin(first, rows.present.size(), stamp);
    std::copy(rows.values.begin(), rows.values.end(), values_.begin());
    present_ = rows.present;
}

const Value* RowWindow::row(long position) const {
    const size_t index = static_cast<size_t>(position - first_);
    return present_[index] ? values_.data() + index * fields_.size() : nullptr;
}

BlockReader::BlockReader(sqlite3* db, const std::string& selectFrom)
    : db_(db), selectFrom_(selectFrom) {}

void BlockReader::read(RowWindow& window, long first, const int64_t* keys, size_t count, const ContentStamp& stamp) {
    window.begin(first, count, stamp);
    if (count == 0) return;
    // Each key with its place in the block, in key order.
    std::array<std::pair<int64_t, size_t>, kBlock> slots;
    for (size_t i = 0; i < count; ++i) slots[i] = {keys[i], i};
    const auto end = slots.begin() + static_cast<long>(count);
    std::sort(slots.begin(), end);
    const auto storeRow = [&](Statement& rows) {
        const int64_t key = rows.integer(0);
        auto at = std::lower_bound(slots.begin(), end, std::make_pair(key, size_t(0)));
        if (at != end && at->first == key) window.store(at->second, rows.handle(), 1);
    };
    // Keys close together, in whatever order the set has them, are read as
    // one range of the table: a range may hold rows that are not in the
    // block (added since, or left out by the query's criteria), and a few
    // cost less than preparing a list. Each row finds its slot by its key,
    // so the range needs no order of its own (which costs its preparation
    // more).
    if (static_cast<uint64_t>(slots[count - 1].first - slots[0].first) < 4 * count) {
        if (!range_) range_ = std::make_unique<Statement>(db_, selectFrom_ + " WHERE rowid BETWEEN ?1 AND ?2");
        Statement& range = *range_;
        range.reset();
        range.bindInt(1, slots[0].first).bindInt(2, slots[count - 1].first);
        while (range.step()) storeRow(range);
        range.reset();
        return;
    }
    if (!list_) list_ = std::make_unique<Statement>(db_, listQuery(selectFrom_));
    Statement& list = *list_;
    list.reset();
    for (size_t i = 0; i < count; ++i) list.bindInt(static_cast<int>(i + 1), keys[i]);
    while (list.step()) storeRow(list);
    list.reset();
}

}  // namespace dao
