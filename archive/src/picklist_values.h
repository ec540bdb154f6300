#pragma once
// The values of a pick list in list order, as the editor changes them: each
// value with its display text. A value's place in the list is its key.
#include <cstddef>
#include <string>
#include <vector>

#include "dao/variant.h"

// Whether value a belongs before value b in a list sorted by a field's data
// type: Long and Double numerically, Date as date and time, Text and Memo
// byte by byte (letter case counts). Equal numbers and dates count a as the
// greater; for other types a always counts as the greater.
bool arcPicklistBelongsBefore(int type, const VARIANT& a, const VARIANT& b, bool ascending);

class ArcPicklistValues {
public:
    struct Entry {
        Entry() { VariantInit(&value); }
        Entry(const Entry& other);
        Entry& operator=(const Entry& other);
        ~Entry() { VariantClear(&value); }
        VARIANT value;
        std::string text;
    };

    explicit ArcPicklistValues(int type) : type_(type) {}

    int Type() const { return type_; }
    size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    const Entry& At(size_t index) const { return entries_[index]; }
    const std::vector<Entry>& Entries() const { return entries_; }

    // The place of the first value before which value belongs; the end when
    // none.
    size_t SortedPlace(const VARIANT& value, bool ascending) const;
    // The index of a value shown with the same text apart from letter case;
    // -1 when none.
    int FindText(const std::string& text) const;

    // The value is copied.
    void Insert(size_t index, const VARIANT& value, const std::string& text);
    void Replace(size_t index, const VARIANT& value, const std::string& text);
    void Remove(size_t index);
    void Clear() { entries_.clear(); }
    // Exchanges the entries at index and index + 1.
    void SwapWithNext(size_t index);
    // Sorts by insertion: each value moves before the first earlier one it
    // belongs before (equal numbers ascending keep their order, descending
    // the later comes first).
    void Sort(bool ascending);

private:
    int type_;
    std::vector<Entry> entries_;
};
