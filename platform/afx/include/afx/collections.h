/*
 * Arrays keep their elements in a std::vector, while lists and maps allocate one node per element
 * and own it until it is removed. A POSITION is a bare pointer to such a node, so it survives
 * changes to other elements but dangles once its own node is deleted. Iteration hands the caller's
 * POSITION back already advanced and ends at null. Removing an element of a pointer collection
 * frees the slot or node, not the object pointed to. A map's hash table is sized no later than the
 * first insertion and does not grow with the entries.
 */
#pragma once
// Collections: arrays, doubly linked lists with positions, and hash maps,
// with the framework's interfaces and iteration rules.
#include "afx/archive.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

struct __POSITION {};
using POSITION = __POSITION*;
#define BEFORE_START_POSITION (reinterpret_cast<POSITION>(-1L))

// ---- arrays --------------------------------------------------------------
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
public:
    INT_PTR GetSize() const { return INT_PTR(m_data.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return m_data.empty(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    // growBy -1 keeps the current rule: max(4, min(1024, size / 8)) elements at a time.
    void SetSize(INT_PTR newSize, INT_PTR growBy = -1) {
        if (growBy >= 0) m_growBy = growBy;
        reserveFor(size_t(newSize));
        m_data.resize(size_t(newSize));
    }
    void FreeExtra() { m_data.shrink_to_fit(); }
    void RemoveAll() { m_data.clear(); }
    // at() throws std::out_of_range for a bad index; a negative one becomes a huge size_t and
    // fails the same check. operator[] is checked too, as it goes through GetAt or ElementAt.
    const TYPE& GetAt(INT_PTR i) const { return m_data.at(size_t(i)); }
    TYPE& GetAt(INT_PTR i) { return m_data.at(size_t(i)); }
    void SetAt(INT_PTR i, ARG_TYPE v) { m_data.at(size_t(i)) = v; }
    TYPE& ElementAt(INT_PTR i) { return m_data.at(size_t(i)); }
    const TYPE* GetData() const { return m_data.data(); }
    TYPE* GetData() { return m_data.data(); }
    TYPE& operator[](INT_PTR i) { return ElementAt(i); }
    const TYPE& operator[](INT_PTR i) const { return GetAt(i); }
    void SetAtGrow(INT_PTR i, ARG_TYPE v) {
        if (i >= GetSize()) SetSize(i + 1);
        m_data[size_t(i)] = v;
    }
    INT_PTR Add(ARG_TYPE v) {
        TYPE copy = v;  // v may name an element that growing moves
        reserveFor(m_data.size() + 1);
        m_data.push_back(std::move(copy));
        return GetSize() - 1;
    }
    INT_PTR Append(const CArray& other) {
        const INT_PTR old = GetSize();
        reserveFor(m_data.size() + other.m_data.size());
        m_data.insert(m_data.end(), other.m_data.begin(), other.m_data.end());
        return old;
    }
    void Copy(const CArray& other) {
        if (this != &other) m_data = other.m_data;
    }
    void InsertAt(INT_PTR i, ARG_TYPE v, INT_PTR count = 1) {
        // Taken before the array changes, because v may refer to one of its own elements, which
        // growth and insertion can move.
        TYPE copy = v;
        // Inserting past the end fills the gap first: with 2 elements, InsertAt(5, v) grows to 5,
        // leaving default values at 2 to 4, and then puts v at index 5.
        if (i > GetSize()) SetSize(i);
        reserveFor(m_data.size() + size_t(count));
        m_data.insert(m_data.begin() + i, size_t(count), copy);
    }
    void InsertAt(INT_PTR start, const CArray* other) {
        if (start > GetSize()) SetSize(start);
        reserveFor(m_data.size() + other->m_data.size());
        std::vector<TYPE> copy = other->m_data;
        m_data.insert(m_data.begin() + start, copy.begin(), copy.end());
    }
    void RemoveAt(INT_PTR i, INT_PTR count = 1) {
        // Both clamps keep the erase inside the vector: with 10 elements, RemoveAt(8, 5) removes
        // two, and an index past the end removes nothing.
        const auto first = m_data.begin() + std::min<INT_PTR>(i, GetSize());
        m_data.erase(first, first + std::min<INT_PTR>(count, m_data.end() - first));
    }

protected:
    // When the capacity is too small, raises it by a growth step, or by more if wanted asks for
    // more. By default a full array of 800 elements gets 800 / 8 = 100 more, one of 10 gets the
    // minimum of 4 and one of 20000 the maximum of 1024.
    void reserveFor(size_t wanted) {
        if (wanted <= m_data.capacity()) return;
        size_t step = m_growBy >= 0 ? size_t(m_growBy) : std::max<size_t>(4, std::min<size_t>(1024, m_data.size() / 8));
        m_data.reserve(std::max(wanted, m_data.size() + std::max<size_t>(step, 1)));
    }

    std::vector<TYPE> m_data;
    INT_PTR m_growBy = -1;
};

#define ORV_NAMED_ARRAY(name, TYPE, ARG)      \
    class name : public CArray<TYPE, ARG> {   \
        DECLARE_SERIAL(name)                  \
    public:                                   \
        void Serialize(CArchive& ar) override; \
    };

ORV_NAMED_ARRAY(CByteArray, BYTE, BYTE)
ORV_NAMED_ARRAY(CWordArray, WORD, WORD)
ORV_NAMED_ARRAY(CDWordArray, DWORD, DWORD)
ORV_NAMED_ARRAY(CUIntArray, UINT, UINT)
ORV_NAMED_ARRAY(CPtrArray, void*, void*)
ORV_NAMED_ARRAY(CObArray, CObject*, CObject*)
ORV_NAMED_ARRAY(CStringArray, CString, const char*)
#undef ORV_NAMED_ARRAY

// ---- lists ---------------------------------------------------------------
template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
    struct Node : __POSITION {
        Node* next;
        Node* prev;
        TYPE data;
    };

public:
    explicit CList(INT_PTR = 10) {}
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;
    ~CList() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_count; }
    INT_PTR GetSize() const { return m_count; }
    BOOL IsEmpty() const { return m_count == 0; }
    // The list must not be empty: the head and tail accessors, RemoveHead and RemoveTail
    // dereference the end node without a check.
    TYPE& GetHead() { return m_head->data; }
    const TYPE& GetHead() const { return m_head->data; }
    TYPE& GetTail() { return m_tail->data; }
    const TYPE& GetTail() const { return m_tail->data; }
    POSITION GetHeadPosition() const { return m_head; }
    POSITION GetTailPosition() const { return m_tail; }
    // Moves pos on before returning, so a caller that saved the old position may remove that
    // element and continue the loop. pos must not be null on entry; it is null after the last
    // element.
    TYPE& GetNext(POSITION& pos) {
        Node* n = node(pos);
        pos = n->next;
        return n->data;
    }
    const TYPE& GetNext(POSITION& pos) const { return const_cast<CList*>(this)->GetNext(pos); }
    TYPE& GetPrev(POSITION& pos) {
        Node* n = node(pos);
        pos = n->prev;
        return n->data;
    }
    TYPE& GetAt(POSITION pos) { return node(pos)->data; }
    const TYPE& GetAt(POSITION pos) const { return node(pos)->data; }
    void SetAt(POSITION pos, ARG_TYPE v) { node(pos)->data = v; }

    POSITION AddHead(ARG_TYPE v) { return InsertBefore(m_head, v); }
    POSITION AddTail(ARG_TYPE v) { return InsertAfter(m_tail, v); }
    void AddTail(const CList* other) {
        for (Node* n = other->m_head; n; n = n->next) AddTail(n->data);
    }
    // Walks other from its tail so that its order survives: 1, 2, 3 put before 9 go in as 3, 2, 1
    // and give 1, 2, 3, 9.
    void AddHead(const CList* other) {
        for (Node* n = other->m_tail; n; n = n->prev) AddHead(n->data);
    }
    TYPE RemoveHead() {
        TYPE v = m_head->data;
        RemoveAt(m_head);
        return v;
    }
    TYPE RemoveTail() {
        TYPE v = m_tail->data;
        RemoveAt(m_tail);
        return v;
    }
    // A NULL position inserts at the head (before) or tail (after).
    POSITION InsertBefore(POSITION pos, ARG_TYPE v) {
        if (!pos) return link(new Node{{}, m_head, nullptr, v});
        Node* at = node(pos);
        return link(new Node{{}, at, at->prev, v});
    }
    POSITION InsertAfter(POSITION pos, ARG_TYPE v) {
        if (!pos) return link(new Node{{}, nullptr, m_tail, v});
        Node* at = node(pos);
        return link(new Node{{}, at->next, at, v});
    }
    // Joins the neighbours to each other, or moves m_head or m_tail where there is no neighbour,
    // before deleting the node. pos must be a live node of this list.
    void RemoveAt(POSITION pos) {
        Node* n = node(pos);
        (n->prev ? n->prev->next : m_head) = n->next;
        (n->next ? n->next->prev : m_tail) = n->prev;
        delete n;
        --m_count;
    }
    void RemoveAll() {
        while (m_head) RemoveAt(m_head);
    }
    POSITION Find(ARG_TYPE v, POSITION startAfter = nullptr) const {
        for (Node* n = startAfter ? node(startAfter)->next : m_head; n; n = n->next)
            if (n->data == v) return n;
        return nullptr;
    }
    POSITION FindIndex(INT_PTR index) const {
        if (index < 0 || index >= m_count) return nullptr;
        Node* n = m_head;
        while (index--) n = n->next;
        return n;
    }

private:
    static Node* node(POSITION pos) { return static_cast<Node*>(pos); }
    // Expects n->next and n->prev to be set and makes the neighbours, or the list ends, point back
    // at n. Insertions all come through here, which keeps m_count right.
    Node* link(Node* n) {
        (n->prev ? n->prev->next : m_head) = n;
        (n->next ? n->next->prev : m_tail) = n;
        ++m_count;
        return n;
    }

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    INT_PTR m_count = 0;
};

class CPtrList : public CList<void*, void*> {
    DECLARE_DYNAMIC(CPtrList)
public:
    explicit CPtrList(INT_PTR blockSize = 10) : CList(blockSize) {}
};

class CObList : public CList<CObject*, CObject*> {
    DECLARE_SERIAL(CObList)
public:
    explicit CObList(INT_PTR blockSize = 10) : CList(blockSize) {}
    void Serialize(CArchive& ar) override;
};

class CStringList : public CList<CString, const char*> {
    DECLARE_SERIAL(CStringList)
public:
    explicit CStringList(INT_PTR blockSize = 10) : CList(blockSize) {}
    void Serialize(CArchive& ar) override;
};

// ---- maps ----------------------------------------------------------------
template <class KEY>
inline UINT HashKey(KEY key) {
    // Drops the low four bits, which are often equal in aligned addresses. Integer keys are
    // grouped by this: 32 to 47 all hash to 2.
    return UINT(ULONG_PTR(key) >> 4);
}
template <>
inline UINT HashKey<const char*>(const char* key) {
    // Each step is hash * 33 + byte, wrapping on overflow: "AB" gives 65, then 65 * 33 + 66 =
    // 2211, which is bucket 1 of 17. The unsigned char cast keeps bytes above 127 from being
    // sign-extended.
    UINT hash = 0;
    while (*key) hash = (hash << 5) + hash + UINT(static_cast<unsigned char>(*key++));
    return hash;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
    struct Assoc : __POSITION {
        Assoc* next;
        UINT bucket;
        KEY key;
        VALUE value;
    };

public:
    explicit CMap(INT_PTR = 10) {}
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;
    ~CMap() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_count; }
    INT_PTR GetSize() const { return m_count; }
    BOOL IsEmpty() const { return m_count == 0; }
    UINT GetHashTableSize() const { return UINT(m_table.size()); }
    // Only takes effect while the map is empty.
    void InitHashTable(UINT size, BOOL = TRUE) {
        // Replacing a filled table would lose its nodes, hence the check; a size of 0 becomes 1
        // because hashOf divides by it.
        if (m_count == 0) m_table.assign(size ? size : 1, nullptr);
    }

    BOOL Lookup(ARG_KEY key, VALUE& value) const {
        const Assoc* a = find(key);
        if (!a) return FALSE;
        value = a->value;
        return TRUE;
    }
    // Adds a default value when the key is absent, so even reading through it can insert; Lookup
    // does not. The reference stays valid until the key is removed, since entries are not moved.
    VALUE& operator[](ARG_KEY key) {
        if (Assoc* a = find(key)) return a->value;
        // The table keeps this size however many entries follow, so a large map gains from calling
        // InitHashTable before its first insertion.
        if (m_table.empty()) InitHashTable(17);
        const UINT bucket = hashOf(key);
        m_table[bucket] = new Assoc{{}, m_table[bucket], bucket, KEY(key), VALUE()};
        ++m_count;
        return m_table[bucket]->value;
    }
    void SetAt(ARG_KEY key, ARG_VALUE value) { (*this)[key] = value; }
    BOOL RemoveKey(ARG_KEY key) {
        if (m_table.empty()) return FALSE;
        // link addresses the pointer that leads to the entry, be it the table slot or the previous
        // next, so the first entry needs no special case.
        for (Assoc** link = &m_table[hashOf(key)]; *link; link = &(*link)->next) {
            if (equal((*link)->key, key)) {
                Assoc* gone = *link;
                *link = gone->next;
                delete gone;
                --m_count;
                return TRUE;
            }
        }
        return FALSE;
    }
    void RemoveAll() {
        for (Assoc*& head : m_table)
            while (head) {
                Assoc* next = head->next;
                delete head;
                head = next;
            }
        m_count = 0;
    }
    POSITION GetStartPosition() const { return m_count ? BEFORE_START_POSITION : nullptr; }
    // pos must not be null. The successor is found before returning, so the entry just fetched may
    // be removed during the loop, but removing the one pos now names would leave it dangling.
    // Entries come in bucket order, not insertion order.
    void GetNextAssoc(POSITION& pos, KEY& key, VALUE& value) const {
        const Assoc* a = pos == BEFORE_START_POSITION ? firstFrom(0) : static_cast<const Assoc*>(pos);
        key = a->key;
        value = a->value;
        pos = const_cast<Assoc*>(a->next ? a->next : firstFrom(a->bucket + 1));
    }

private:
    // Needs a non-empty table, which its callers ensure first. Hashing by ARG_KEY rather than KEY
    // sends string keys to the const char* version.
    UINT hashOf(ARG_KEY key) const { return HashKey<ARG_KEY>(key) % UINT(m_table.size()); }
    static bool equal(const KEY& a, ARG_KEY b) {
        if constexpr (std::is_same_v<KEY, CString>) return a == CString(b);
        else return a == b;
    }
    Assoc* find(ARG_KEY key) const {
        if (m_table.empty()) return nullptr;
        for (Assoc* a = m_table[hashOf(key)]; a; a = a->next)
            if (equal(a->key, key)) return a;
        return nullptr;
    }
    const Assoc* firstFrom(size_t bucket) const {
        for (; bucket < m_table.size(); ++bucket)
            if (m_table[bucket]) return m_table[bucket];
        return nullptr;
    }

    std::vector<Assoc*> m_table;
    INT_PTR m_count = 0;
};

#define ORV_NAMED_MAP(name, KEY, ARG_KEY, VALUE, ARG_VALUE) \
    class name : public CMap<KEY, ARG_KEY, VALUE, ARG_VALUE> { \
        DECLARE_DYNAMIC(name)                               \
    public:                                                 \
        explicit name(INT_PTR blockSize = 10) : CMap(blockSize) {} \
    };

ORV_NAMED_MAP(CMapWordToPtr, WORD, WORD, void*, void*)
ORV_NAMED_MAP(CMapPtrToPtr, void*, void*, void*, void*)
ORV_NAMED_MAP(CMapStringToPtr, CString, const char*, void*, void*)
ORV_NAMED_MAP(CMapStringToString, CString, const char*, CString, const char*)
ORV_NAMED_MAP(CMapStringToOb, CString, const char*, CObject*, CObject*)
#undef ORV_NAMED_MAP
