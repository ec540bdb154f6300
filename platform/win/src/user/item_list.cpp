/*
 * Keeps the entries of a list in order, with insertion at a sorted place and a wrapping search,
 * for lists of strings or of bare values.
 */
#include "user/item_list.h"

#include <strings.h>

#include <cstring>

namespace orv_user {

int ItemList::insert(int index, LPCSTR text, ULONG_PTR data) {
    ListItem item;
    // Without strings the `text` argument is the item's value itself, not a pointer to read, and
    // it replaces `data`.
    if (hasStrings) {
        item.text = text ? text : "";
    } else {
        item.data = reinterpret_cast<ULONG_PTR>(text);
    }
    if (!hasStrings) data = item.data;
    item.data = data;
    // Equal texts are passed over, so a new "b" in a, B, c lands at 2, behind the B.
    if (index == -1 && sorted && hasStrings) {
        index = 0;
        while (static_cast<size_t>(index) < items.size() &&
               strcasecmp(items[static_cast<size_t>(index)].text.c_str(), item.text.c_str()) <= 0)
            ++index;
    } else if (index == -1) {
        index = count();
    } else if (index < 0 || index > count()) {
        return -1;
    }
    items.insert(items.begin() + index, item);
    return index;
}

bool ItemList::remove(int index) {
    if (!valid(index)) return false;
    items.erase(items.begin() + index);
    return true;
}

int ItemList::find(int after, LPCSTR text, bool exact) const {
    int n = count();
    if (n == 0 || !text) return -1;
    size_t len = std::strlen(text);
    // With 5 items and `after` 3 the order is 4, 0, 1, 2, 3: `after` itself is tried last.
    int start = (after < -1 || after >= n) ? -1 : after;
    for (int k = 1; k <= n; ++k) {
        int i = (start + k) % n;
        const ListItem& it = items[static_cast<size_t>(i)];
        if (!hasStrings) {
            if (it.data == reinterpret_cast<ULONG_PTR>(text)) return i;
            continue;
        }
        bool match = exact ? strcasecmp(it.text.c_str(), text) == 0 : strncasecmp(it.text.c_str(), text, len) == 0;
        if (match) return i;
    }
    return -1;
}

}  // namespace orv_user
