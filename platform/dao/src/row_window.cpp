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

const Value* RowWindow::row(long position) const {
    const size_t index = static_cast<size_t>(position - first_);
    return present_[index] ? values_.data() + index * fields_.size() : nullptr;
}

BlockReader::BlockReader(sqlite3* db, const std::string& selectFrom)
    : db_(db), selectFrom_(selectFrom) {}

void BlockReader::read(RowWindow& window, long first, const int64_t* keys, size_t count, const ContentStamp& stamp) {
    window.begin(first, count, stamp);
    if (count == 0) return;
    bool ascending = true;
    for (size_t i = 1; i < count && ascending; ++i) ascending = keys[i] > keys[i - 1];
    // A range may hold rows that are not in the set (added since, or left
    // out by the query's criteria); a few are cheaper than a list.
    if (ascending && static_cast<uint64_t>(keys[count - 1] - keys[0]) < 4 * count) {
        if (!range_) range_ = std::make_unique<Statement>(db_, selectFrom_ + " WHERE rowid BETWEEN ?1 AND ?2 ORDER BY rowid");
        Statement& range = *range_;
        range.reset();
        range.bindInt(1, keys[0]).bindInt(2, keys[count - 1]);
        size_t i = 0;
        while (i < count && range.step()) {
            const int64_t key = range.integer(0);
            while (i < count && keys[i] < key) ++i;
            if (i < count && keys[i] == key) window.store(i++, range.handle(), 1);
        }
        range.reset();
        return;
    }
    std::array<std::pair<int64_t, size_t>, kBlock> slots;
    for (size_t i = 0; i < count; ++i) slots[i] = {keys[i], i};
    std::sort(slots.begin(), slots.begin() + static_cast<long>(count));
    if (!list_) list_ = std::make_unique<Statement>(db_, listQuery(selectFrom_));
    Statement& list = *list_;
    list.reset();
    for (size_t i = 0; i < count; ++i) list.bindInt(static_cast<int>(i + 1), keys[i]);
    while (list.step()) {
        const int64_t key = list.integer(0);
        auto at = std::lower_bound(slots.begin(), slots.begin() + static_cast<long>(count), std::make_pair(key, size_t(0)));
        if (at != slots.begin() + static_cast<long>(count) && at->first == key) window.store(at->second, list.handle(), 1);
    }
    list.reset();
}

}  // namespace dao
