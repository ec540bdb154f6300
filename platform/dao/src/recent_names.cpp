/*
 * Remembers an index by the address of a name's text, along with a copy of that text.
 */
#include "dao/recent_names.h"

#include <cstring>

namespace dao {

size_t RecentNames::find(const char* name) {
    for (size_t at = 0; at < count_; ++at) {
        const Entry& e = entries_[at];
        if (e.text == name && sameText(e, name)) {
            expected_ = at + 1 == count_ ? 0 : at + 1;
            return e.index;
        }
    }
    return kUnknown;
}

void RecentNames::remember(const char* name, size_t index) {
    const size_t length = std::strlen(name);
    // Nothing is evicted once full, and a name must leave room for its terminator.
    if (count_ == entries_.size() || length >= sizeof Entry::copy) return;
    Entry& e = entries_[count_++];
    e.text = name;
    std::memcpy(e.copy, name, length + 1);
    e.index = index;
}

}  // namespace dao
