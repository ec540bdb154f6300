/*
 * Fills a data set through one gate, InsertElement, and reads it back through one lookup,
 * GetElement. The other inserts wrap their arguments in a new element and hand it on, so the first
 * element stored under a tag wins whichever insert is used. The getters leave trimming, splitting
 * and number conversion to the element and add only the answer for an absent tag.
 */
#include "data/DicomDataSet.h"

// On a taken tag the returned iterator points to the element already there, not to the one passed
// in. The pointer must not be null, because CountElements dereferences whatever is stored.
CDicomDataSet::InsertResult CDicomDataSet::InsertElement(DicomTag tag, CDicomPtr<CDicomElement> element) {
    return m_elements.emplace(tag, std::move(element));
}

CDicomDataSet::InsertResult CDicomDataSet::InsertEmpty(DicomTag tag, DicomVrCode vr) {
    return InsertElement(tag, std::make_shared<CDicomElement>(vr));
}

// The new element fits value to length: three bytes with length 4 gain a zero byte, five bytes
// lose their last one.
CDicomDataSet::InsertResult CDicomDataSet::InsertValue(DicomTag tag, DicomVrCode vr, uint32_t length,
                                                       std::vector<uint8_t> value) {
    return InsertElement(tag, std::make_shared<CDicomElement>(vr, length, std::move(value)));
}

CDicomDataSet::InsertResult CDicomDataSet::InsertSequence(DicomTag tag, CDicomSequence items) {
    return InsertElement(tag, std::make_shared<CDicomElement>(std::move(items)));
}

CDicomDataSet::InsertResult CDicomDataSet::InsertString(DicomTag tag, DicomVrCode vr, std::string_view text) {
    return InsertElement(tag, std::make_shared<CDicomElement>(vr, text));
}

CDicomDataSet::InsertResult CDicomDataSet::InsertUS(DicomTag tag, uint16_t value) {
    return InsertElement(tag, CDicomElement::MakeUS(value));
}
CDicomDataSet::InsertResult CDicomDataSet::InsertSS(DicomTag tag, int16_t value) {
    return InsertElement(tag, CDicomElement::MakeSS(value));
}
CDicomDataSet::InsertResult CDicomDataSet::InsertUL(DicomTag tag, uint32_t value) {
    return InsertElement(tag, CDicomElement::MakeUL(value));
}
CDicomDataSet::InsertResult CDicomDataSet::InsertSL(DicomTag tag, int32_t value) {
    return InsertElement(tag, CDicomElement::MakeSL(value));
}
CDicomDataSet::InsertResult CDicomDataSet::InsertFL(DicomTag tag, float value) {
    return InsertElement(tag, CDicomElement::MakeFL(value));
}
CDicomDataSet::InsertResult CDicomDataSet::InsertFD(DicomTag tag, double value) {
    return InsertElement(tag, CDicomElement::MakeFD(value));
}

// Tags the source lacks are skipped, and an element this set already has stays. Since the pointer
// is copied and not the element, a later change to a copied element shows in both sets. An element
// whose own tag is 0 cannot be copied this way, as 0 ends the list.
void CDicomDataSet::CopyElements(const DicomTag* tags, const CDicomDataSet& source) {
    for (; *tags != 0; ++tags) {
        if (auto element = source.GetElement(*tags)) InsertElement(*tags, element);
    }
}

// A sequence element counts as one, and the recursive form adds the elements of its items at any
// depth. Three elements, one of them a sequence of two items with two elements each, give 3
// without recursion and 3 + 2 + 2 = 7 with it.
size_t CDicomDataSet::CountElements(bool recursive) const {
    size_t count = m_elements.size();
    if (!recursive) return count;
    for (const auto& [tag, element] : m_elements) {
        if (!element->HasItems()) continue;
        for (const auto& item : *element->Items()) {
            // A null item pointer is tolerated and adds nothing.
            if (item) count += item->CountElements(true);
        }
    }
    return count;
}

CDicomPtr<CDicomElement> CDicomDataSet::GetElement(DicomTag tag) const {
    auto found = m_elements.find(tag);
    return found == m_elements.end() ? nullptr : found->second;
}

// Unlike the string and number getters, this one overwrites out on failure too: an absent tag sets
// it to null.
bool CDicomDataSet::FindElement(CDicomPtr<CDicomElement>& out, DicomTag tag) const {
    out = GetElement(tag);
    return out != nullptr;
}

// Null means the tag is absent. An element without a value, and also a sequence, gives a pointer
// to an empty vector.
const std::vector<uint8_t>* CDicomDataSet::GetValueBytes(DicomTag tag) const {
    auto element = GetElement(tag);
    return element ? &element->Value() : nullptr;
}

// Null covers both an absent tag and an element that is not a sequence. The items can be changed
// through the result even though the data set is const.
CDicomSequence* CDicomDataSet::GetSequence(DicomTag tag) const {
    auto element = GetElement(tag);
    return element ? element->Items() : nullptr;
}

// The result tells whether the tag exists, not whether there is text: an empty element gives true
// and an empty out. For an absent tag out keeps its old content.
bool CDicomDataSet::GetString(std::string& out, DicomTag tag, DicomVrCode vr) const {
    auto element = GetElement(tag);
    if (!element) return false;
    element->GetString(out, vr);
    return true;
}

std::string CDicomDataSet::GetString(DicomTag tag, DicomVrCode vr) const {
    std::string text;
    GetString(text, tag, vr);
    return text;
}

// True again means only that the tag exists. An index beyond the last value also gives true, with
// out set to an empty string.
bool CDicomDataSet::GetStringValue(std::string& out, DicomTag tag, size_t index, DicomVrCode vr) const {
    auto element = GetElement(tag);
    if (!element) return false;
    element->GetStringValue(out, index, vr);
    return true;
}

std::string CDicomDataSet::GetStringValue(DicomTag tag, size_t index, DicomVrCode vr) const {
    std::string text;
    GetStringValue(text, tag, index, vr);
    return text;
}

// Each use defines two overloads. The first returns false and leaves out untouched when the tag is
// absent or the index is out of range; the second returns 0 in both cases, which a caller cannot
// tell from a stored 0.
#define DICOM_TYPED_GETTERS(Name, Type)                                                   \
    bool CDicomDataSet::Name(Type& out, DicomTag tag, size_t index) const {               \
        auto element = GetElement(tag);                                                   \
        return element && element->Name(out, index);                                     \
    }                                                                                     \
    Type CDicomDataSet::Name(DicomTag tag, size_t index) const {                          \
        auto element = GetElement(tag);                                                   \
        return element ? element->Name(index) : Type(0);                                  \
    }

DICOM_TYPED_GETTERS(GetUS, uint16_t)
DICOM_TYPED_GETTERS(GetSS, int16_t)
DICOM_TYPED_GETTERS(GetUL, uint32_t)
DICOM_TYPED_GETTERS(GetSL, int32_t)
DICOM_TYPED_GETTERS(GetFL, float)
DICOM_TYPED_GETTERS(GetFD, double)
#undef DICOM_TYPED_GETTERS
