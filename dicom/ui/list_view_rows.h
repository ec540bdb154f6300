#pragma once
// The rows of a list view of the dialog as the queries fill them.
#include "query/row_list.h"

#include <windows.h>

class ListViewRows : public DicomRowList {
public:
    explicit ListViewRows(HWND list = nullptr) : m_list(list) {}
    void Attach(HWND list) { m_list = list; }
    int Count() const override;
    void Clear() override;
    void Insert(int row, intptr_t itemData, const std::vector<std::string>& texts) override;
    std::string Text(int row, int column) const override;
    intptr_t ItemData(int row) const override;
    int FindText(const std::string& text) const override;

private:
    HWND m_list;
};
