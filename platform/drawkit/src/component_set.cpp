/*
 * Keeps an ordered list of component pointers, searched by address. Add accepts null and
 * duplicates, so callers that want each component once call Find first. An index out of range
 * gives null or does nothing, and removing never deletes the component.
 */
#include "drawkit/component_set.h"

#include <algorithm>

CODComponent* CODComponentSet::GetAt(int index) const {
    return index >= 0 && index < GetSize() ? m_items[size_t(index)] : nullptr;
}

int CODComponentSet::Add(CODComponent* component) {
    m_items.push_back(component);
    return GetSize() - 1;
}

int CODComponentSet::Find(const CODComponent* component) const {
    auto it = std::find(m_items.begin(), m_items.end(), component);
    return it == m_items.end() ? -1 : int(it - m_items.begin());
}

// Takes out the first match only.
BOOL CODComponentSet::Remove(const CODComponent* component) {
    const int index = Find(component);
    if (index < 0) return FALSE;
    RemoveAt(index);
    return TRUE;
}

void CODComponentSet::RemoveAt(int index) {
    if (index >= 0 && index < GetSize()) m_items.erase(m_items.begin() + index);
}
