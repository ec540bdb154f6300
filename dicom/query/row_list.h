#pragma once
// The rows of one of the dialog's four lists as the queries fill them; the
// dialog keeps them in list views, the tests in memory.

#include <cstdint>
#include <string>
#include <vector>

class DicomRowList {
public:
    virtual ~DicomRowList() = default;
    virtual int Count() const = 0;
    virtual void Clear() = 0;
    // Inserts a row at `row` with its item data and column texts.
    virtual void Insert(int row, intptr_t itemData, const std::vector<std::string>& texts) = 0;
    virtual std::string Text(int row, int column) const = 0;  // columns from 1
    virtual intptr_t ItemData(int row) const = 0;
    // The first row whose column 1 equals the text, case ignored; -1 when none.
    virtual int FindText(const std::string& text) const = 0;
};

// The four lists of the query/retrieve dialog.
struct DicomRowLists {
    DicomRowList* patients = nullptr;
    DicomRowList* studies = nullptr;
    DicomRowList* series = nullptr;
    DicomRowList* images = nullptr;
};
