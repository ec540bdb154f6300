/*
 * Keeps a pick list's values in list order with their display texts, and finds a value's place by
 * a comparison that depends on the field's data type. SortedPlace and Sort scan from the front
 * with the same comparison, so a value inserted at its sorted place lands where Sort would move it
 * from the end. Indexes are not checked here; the caller must pass valid ones.
 */
#include "picklist_values.h"

#include <strings.h>

#include <cstring>
#include <utility>

namespace arc_picklist_values {

double number(const VARIANT& value) {
    switch (value.vt) {
        case VT_I2: return value.iVal;
        case VT_I4: return value.lVal;
        case VT_R4: return value.fltVal;
        case VT_R8: return value.dblVal;
        case VT_DATE: return value.date;
        default: return 0;
    }
}

const char* text(const VARIANT& value) { return value.vt == VT_BSTR && value.bstrVal ? value.bstrVal : ""; }

}  // namespace arc_picklist_values

// Equal numbers give 1, so 5 against 5 is false ascending and true descending, while equal texts
// give 0 and are false both ways. For other types, a descending sort therefore reverses the list.
bool arcPicklistBelongsBefore(int type, const VARIANT& a, const VARIANT& b, bool ascending) {
    using namespace arc_picklist_values;
    int order = 1;  // a counts as the greater
    switch (type) {
        case 4:
        case 7:
        case 8:
            order = number(a) < number(b) ? -1 : 1;
            break;
        case 10:
        case 12:
            order = std::strcmp(text(a), text(b));
            break;
        default: break;
    }
    return ascending ? order < 0 : order > 0;
}

ArcPicklistValues::Entry::Entry(const Entry& other) : text(other.text) {
    // VariantCopy clears its target first, so the target must already be a valid empty variant.
    VariantInit(&value);
    VariantCopy(&value, &other.value);
}

ArcPicklistValues::Entry& ArcPicklistValues::Entry::operator=(const Entry& other) {
    if (this != &other) {
        VariantCopy(&value, &other.value);
        text = other.text;
    }
    return *this;
}

size_t ArcPicklistValues::SortedPlace(const VARIANT& value, bool ascending) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (arcPicklistBelongsBefore(type_, value, entries_[i].value, ascending)) return i;
    return entries_.size();
}

int ArcPicklistValues::FindText(const std::string& text) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (strcasecmp(entries_[i].text.c_str(), text.c_str()) == 0) return static_cast<int>(i);
    return -1;
}

void ArcPicklistValues::Insert(size_t index, const VARIANT& value, const std::string& text) {
    Entry entry;
    VariantCopy(&entry.value, &value);
    entry.text = text;
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(index), std::move(entry));
}

void ArcPicklistValues::Replace(size_t index, const VARIANT& value, const std::string& text) {
    VariantCopy(&entries_[index].value, &value);
    entries_[index].text = text;
}

void ArcPicklistValues::Remove(size_t index) { entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index)); }

void ArcPicklistValues::SwapWithNext(size_t index) { std::swap(entries_[index], entries_[index + 1]); }

void ArcPicklistValues::Sort(bool ascending) {
    for (size_t i = 1; i < entries_.size(); ++i) {
        size_t place = 0;
        while (place < i && !arcPicklistBelongsBefore(type_, entries_[i].value, entries_[place].value, ascending))
            ++place;
        if (place == i) continue;
        // The copy must be taken before erase destroys the entry. As place is below i, erasing
        // does not shift it: ascending 3, 1, 2 becomes 1, 3, 2 and then 1, 2, 3.
        Entry moved = entries_[i];
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(place), std::move(moved));
    }
}
