#include "key_set.h"

#include <algorithm>
#include <limits>

#include "database_core.h"

namespace dao {

KeySet::~KeySet() {
    stop();
    if (keys_.capacity() > core_.spareKeys.capacity()) {
        keys_.clear();
        core_.spareKeys.swap(keys_);
    }
}

void KeySet::stop() {
    query_.reset();
    if (reader_) core_.giveBackReader(reader_, readerGeneration_);
    reader_ = nullptr;
    std::erase(core_.keySetsReading, this);
}

void KeySet::abandon() { stop(); }

bool KeySet::fileChanged() { return query_ && !(core_.stamp(schema_, file_) == snapshot_); }

void KeySet::start(const std::string& sql, const std::string& schema) {
    stop();
    if (keys_.capacity() < core_.spareKeys.capacity()) keys_.swap(core_.spareKeys);
    keys_.clear();
    ascending_ = true;
    schema_ = schema;
    file_ = {};
    const ContentStamp now = core_.stamp(schema, file_);
    // Inside a transaction only the database's own connection sees the
    // transaction's changes.
    if (now.valid() && sqlite3_get_autocommit(core_.db)) {
        readerGeneration_ = core_.linksGeneration;
        reader_ = core_.takeReader();
    }
    if (!reader_) {
        Statement all(core_.db, sql);
        while (all.step()) {
            const int64_t key = all.integer(0);
            ascending_ = ascending_ && (keys_.empty() || key > keys_.back());
            keys_.push_back(key);
        }
        return;
    }
    try {
        query_ = std::make_unique<Statement>(reader_, sql);
    } catch (...) {
        stop();
        throw;
    }
    snapshot_ = now;
    core_.keySetsReading.push_back(this);
    readUpTo(0);
}

// Reads no further than the position, so that the query stands on it.
void KeySet::readUpTo(long position) {
    try {
        while (query_ && loaded() <= position) {
            if (!query_->step()) {
                stop();
                break;
            }
            const int64_t key = query_->integer(0);
            ascending_ = ascending_ && (keys_.empty() || key > keys_.back());
            keys_.push_back(key);
        }
    } catch (...) {
        stop();
        throw;
    }
}

bool KeySet::readFurther(long position) {
    readUpTo(position);
    return position < loaded();
}

long KeySet::count() {
    readUpTo(std::numeric_limits<long>::max() - 1);
    return loaded();
}

std::optional<long> KeySet::findAscending(int64_t key) {
    while (ascending_ && query_ && (keys_.empty() || keys_.back() < key)) readUpTo(loaded());
    if (!ascending_) return std::nullopt;
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key);
    return at != keys_.end() && *at == key ? static_cast<long>(at - keys_.begin()) : -1;
}

void KeySet::erase(long position) {
    keys_.erase(keys_.begin() + position);
}

void KeySet::append(int64_t key) {
    count();
    ascending_ = ascending_ && (keys_.empty() || key > keys_.back());
    keys_.push_back(key);
}

}  // namespace dao
