/*
 * Keeps elements in a map from tag to shared pointer, so a tag occurs at most once. Sequence
 * elements hold further data sets, which makes the whole a tree. String and number getters come in
 * two forms: one reports by bool whether it found something, the other returns the value directly
 * and falls back to an empty string or zero.
 */
#pragma once
// A data set: data elements keyed by tag, iterated in ascending tag order.

#include "data/DicomElement.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CDicomDataSet {
public:
    using Map = std::map<DicomTag, CDicomPtr<CDicomElement>>;
    using InsertResult = std::pair<Map::iterator, bool>;

    // Every insert leaves an element already stored under the tag in place
    // and reports that the new one was not stored.
    InsertResult InsertElement(DicomTag tag, CDicomPtr<CDicomElement> element);
    // Gives a tag that is present with length 0 and no bytes, which Contains reports as present.
    InsertResult InsertEmpty(DicomTag tag, DicomVrCode vr);
    InsertResult InsertValue(DicomTag tag, DicomVrCode vr, uint32_t length, std::vector<uint8_t> value);
    InsertResult InsertSequence(DicomTag tag, CDicomSequence items);
    InsertResult InsertString(DicomTag tag, DicomVrCode vr, std::string_view text);
    InsertResult InsertUS(DicomTag tag, uint16_t value);
    InsertResult InsertSS(DicomTag tag, int16_t value);
    InsertResult InsertUL(DicomTag tag, uint32_t value);
    InsertResult InsertSL(DicomTag tag, int32_t value);
    InsertResult InsertFL(DicomTag tag, float value);
    InsertResult InsertFD(DicomTag tag, double value);

    // Shares the source's element for each tag of a list ending with tag 0.
    void CopyElements(const DicomTag* tags, const CDicomDataSet& source);

    // With false this equals size(); with true it also descends into sequence items.
    size_t CountElements(bool recursive) const;
    bool Contains(DicomTag tag) const { return m_elements.count(tag) != 0; }
    CDicomPtr<CDicomElement> GetElement(DicomTag tag) const;
    bool FindElement(CDicomPtr<CDicomElement>& out, DicomTag tag) const;
    // The pointer reaches into the stored element, so it is valid only while that element lives
    // and its value is not replaced.
    const std::vector<uint8_t>* GetValueBytes(DicomTag tag) const;
    CDicomSequence* GetSequence(DicomTag tag) const;

    // In the string getters vr picks the trimming rule. It is not compared with the element's own
    // VR.
    bool GetString(std::string& out, DicomTag tag, DicomVrCode vr) const;
    std::string GetString(DicomTag tag, DicomVrCode vr) const;
    bool GetStringValue(std::string& out, DicomTag tag, size_t index, DicomVrCode vr) const;
    std::string GetStringValue(DicomTag tag, size_t index, DicomVrCode vr) const;

    // The index counts numbers, not bytes: GetUL with index 1 reads bytes 4 to 7 of the value. The
    // element's VR is not checked.
    bool GetUS(uint16_t& out, DicomTag tag, size_t index = 0) const;
    bool GetSS(int16_t& out, DicomTag tag, size_t index = 0) const;
    bool GetUL(uint32_t& out, DicomTag tag, size_t index = 0) const;
    bool GetSL(int32_t& out, DicomTag tag, size_t index = 0) const;
    bool GetFL(float& out, DicomTag tag, size_t index = 0) const;
    bool GetFD(double& out, DicomTag tag, size_t index = 0) const;
    uint16_t GetUS(DicomTag tag, size_t index = 0) const;
    int16_t GetSS(DicomTag tag, size_t index = 0) const;
    uint32_t GetUL(DicomTag tag, size_t index = 0) const;
    int32_t GetSL(DicomTag tag, size_t index = 0) const;
    float GetFL(DicomTag tag, size_t index = 0) const;
    double GetFD(DicomTag tag, size_t index = 0) const;

    // Walk in ascending tag order.
    Map::const_iterator begin() const { return m_elements.begin(); }
    Map::const_iterator end() const { return m_elements.end(); }
    bool empty() const { return m_elements.empty(); }
    size_t size() const { return m_elements.size(); }
    void clear() { m_elements.clear(); }
    // Exchanges the maps without copying elements, which lets a reader fill a local set and put it
    // in place only once it is complete.
    void swap(CDicomDataSet& other) { m_elements.swap(other.m_elements); }

private:
    // Copying a data set copies these pointers, so both copies refer to the same elements.
    Map m_elements;
};
