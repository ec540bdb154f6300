#pragma once
// The match records of one query level, kept in a record list of the
// utility library: each record begins with its own size, and the list
// keeps a copy of that many bytes of each, one after another.

#include "zylutil/lists.h"

#include <cstddef>

template <class Record>
class DicomRecordList {
public:
    DicomRecordList() : m_list(lisCreate(256)) {}
    ~DicomRecordList() { lisDestroy(m_list); }
    DicomRecordList(const DicomRecordList&) = delete;
    DicomRecordList& operator=(const DicomRecordList&) = delete;

    // Copies the record into the list; false when memory ran out.
    bool Add(const Record& record) { return lisAdd(m_list, &record) != FALSE; }
    void Clear() {
        lisDestroy(m_list);
        m_list = lisCreate(256);
    }
    size_t size() const { return lisGetElementCount(m_list); }
    bool empty() const { return size() == 0; }
    // The record at the index, valid until the list changes; null past the end.
    const Record* At(size_t index) const {
        return static_cast<const Record*>(lisGetPointerToElement(m_list, DWORD(index)));
    }
    const Record& back() const { return *At(size() - 1); }
    // The records of one level are of one size, one after another.
    const Record* begin() const { return At(0); }
    const Record* end() const { return begin() + size(); }

private:
    HZYLLIST m_list;
};
