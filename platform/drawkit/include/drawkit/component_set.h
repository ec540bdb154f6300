#pragma once
// An ordered list of components that owns none of them.
#include <windows.h>

#include <vector>

class CODComponent;

class CODComponentSet {
public:
    int GetSize() const { return int(m_items.size()); }
    CODComponent* GetAt(int index) const;  // null outside the list
    int Add(CODComponent* component);  // its index
    int Find(const CODComponent* component) const;  // -1: not in the list
    BOOL Remove(const CODComponent* component);
    void RemoveAt(int index);
    void RemoveAll() { m_items.clear(); }

private:
    std::vector<CODComponent*> m_items;
};
