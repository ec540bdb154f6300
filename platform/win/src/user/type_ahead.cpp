/*
 * Collects letters typed in quick succession into the prefix to search for.
 */
#include "user/type_ahead.h"

#include <algorithm>

namespace orv_user {

namespace {
constexpr DWORD kTypeAheadMs = 1000;
}

TypeAhead::Search TypeAhead::add(char letter) {
    DWORD now = static_cast<DWORD>(GetTickCount());
    if (now - typedAt_ > kTypeAheadMs) typed_.clear();
    typedAt_ = now;
    typed_ += letter;
    // A lone letter counts as repeated too: "aa" gives {"a", true}, "ab" gives {"ab", false}.
    bool repeated = std::all_of(typed_.begin(), typed_.end(), [&](char c) { return c == typed_[0]; });
    if (repeated) return {typed_.substr(0, 1), true};
    return {typed_, false};
}

}  // namespace orv_user
