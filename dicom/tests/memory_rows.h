/*
 * Backs the dialog's row lists with plain vectors, so that tests can run code against DicomRowList
 * and read the rows back. Rows count from 0 and columns from 1.
 */
#pragma once
// The dialog's lists kept in memory for the tests.
#include "query/row_list.h"

#include <strings.h>

class MemoryRows : public DicomRowList {
public:
    struct Row {
        intptr_t data;
        std::vector<std::string> texts;
    };
    int Count() const override { return int(rows.size()); }
    void Clear() override { rows.clear(); }
    void Insert(int row, intptr_t itemData, const std::vector<std::string>& texts) override {
        // A row equal to Count() appends; a larger one is out of range.
        rows.insert(rows.begin() + row, Row{itemData, texts});
    }
    std::string Text(int row, int column) const override {
        const auto& texts = rows.at(size_t(row)).texts;
        // With two texts, column 2 gives texts[1] and column 3 an empty string.
        return size_t(column) <= texts.size() ? texts[size_t(column) - 1] : std::string();
    }
    intptr_t ItemData(int row) const override { return rows.at(size_t(row)).data; }
    int FindText(const std::string& text) const override {
        // Ignores case, and the first match wins.
        for (size_t i = 0; i < rows.size(); ++i)
            if (strcasecmp(rows[i].texts.at(0).c_str(), text.c_str()) == 0) return int(i);
        return -1;
    }
    // Column 1 of every row, in order.
    std::vector<std::string> Firsts() const {
        std::vector<std::string> out;
        for (const auto& row : rows) out.push_back(row.texts.at(0));
        return out;
    }

    std::vector<Row> rows;
};

struct MemoryRowLists {
    MemoryRows patients, studies, series, images;
    // Hands out member addresses, so this object must outlive the result.
    DicomRowLists Lists() { return {&patients, &studies, &series, &images}; }
};
