// Records whose documents folder holds a spreadsheet: the record's table
// and its spreadsheet-cell fields fill from the first table file that
// their name pattern finds there, read from a window loaded hidden and
// closed again; without such a file the table is cleared.
#include "field_component.h"
#include "image_database.h"
#include "record_component.h"
#include "report_fixture.h"
#include "report_property_ids.h"
#include "served_document.h"
#include "sheet_frame.h"
#include "table_component.h"
#include "text_component.h"

#include <zylmain/documents.h>

#include <filesystem>

using namespace reptest;

namespace {

namespace fs = std::filesystem;

class RecordSheets : public ::testing::Test {
protected:
    void SetUp() override {
        loadImageDatabaseModule();
        db.Make(2, "sheets");
        db.Activate();
        frame = std::make_unique<SheetFrame>();
        served = std::make_unique<ServedDocument>();
        record = new CZylReportRecord;
        served->doc.GetModel().CODModel::InsertComponent(static_cast<CODComponent*>(record));
        field = new CZylReportField;
        field->Create(CRect(0, 0, 300, 40), 0);
        field->SetFieldType(REP_FIELD_SHEET_CELL);
        field->SetFieldName("Cell", TRUE);
        record->AppendChild(field);
        table = new CZylReportTableComponent;
        record->AppendChild(table);
        table->Create(CRect(0, 100, 400, 300));
        table->m_filePattern = "*.zfs";
        folder = orvtest::tempDir() / "record-documents";
        fs::create_directories(folder);
    }
    void TearDown() override {
        setDocumentPath("");
        served.reset();
        frame.reset();
    }
    static void setDocumentPath(const std::string& path) {
        // No folder is the module's answer -1.
        using SetDocumentPath = void (*)(const char*, int);
        if (const auto set = standIn<SetDocumentPath>("standInSetDocumentPath")) set(path.c_str(), path.empty() ? -1 : 0);
    }
    std::string cell(int row, int column) const {
        for (int i = 0; i < table->GetChildCount(); ++i) {
            auto* text = dynamic_cast<CZylReportTextComponent*>(table->GetChild(i));
            int r = -1, c = -1;
            if (text && text->GetValue(REP_PROP_CELL_ROW, r) && text->GetValue(REP_PROP_CELL_COLUMN, c) && r == row &&
                c == column)
                return static_cast<LPCSTR>(text->GetText());
        }
        return "<none>";
    }
    std::string fieldText() const { return static_cast<LPCSTR>(field->GetValuePart()->GetText()); }

    ImageDatabase db;
    std::unique_ptr<SheetFrame> frame;
    std::unique_ptr<ServedDocument> served;
    CZylReportRecord* record = nullptr;
    CZylReportField* field = nullptr;
    CZylReportTableComponent* table = nullptr;
    fs::path folder;
};

TEST_F(RecordSheets, TheFirstTableFileOfTheFolderFillsTableAndField) {
    // What the folder holds grows from case to case.
    orvtest::writeFile(folder / "notes.txt", "Sample\tArea\nGrain A\t3\n");
    fs::create_directories(folder / "a directory.zfs");
    const std::string script =
        "import csv, sys\n"
        "with open(sys.argv[1], 'w', newline='', encoding='utf-8') as f:\n"
        "    w = csv.writer(f, delimiter='\\t')\n"
        "    w.writerows([['Sample', 'Area µm²'], ['Grain \"A\"', 12.75], ['Grain B', 3]])\n";
    struct Case {
        const char* name;
        std::string documents;    // the folder the module names; empty: none
        const char* pattern;      // of table and field
        int fieldRow;
        bool writeSheet;          // cells.zfs into the folder first
        std::string title, data;  // table cells (0, 0) and (2, 1); "<none>": cleared
        std::string field;
    };
    const Case cases[] = {
        {"no documents folder", "", "*.zfs", 1, false, "<none>", "<none>", "<Cell>"},
        {"only other files and a directory", folder.string(), "*.zfs", 1, false, "<none>", "<none>", "<Cell>"},
        {"a table file", folder.string(), "*.zfs", 1, true, "cells.zfs", "12.75", "12.75"},
        {"the header row", folder.string(), "CELLS.*", 0, false, "cells.zfs", "12.75", "Area µm²"},
        {"a pattern that leaves the folder", folder.string(), "../record-documents/*.zfs", 1, false, "<none>", "<none>",
         "<Cell>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.writeSheet) {
            const auto result = orvtest::runTool(orvtest::kPython, {"-c", script, (folder / "cells.zfs").string()});
            ASSERT_EQ(result.exitCode, 0) << result.err;
        }
        setDocumentPath(c.documents);
        table->m_filePattern = c.pattern;
        field->SetSheetCell(c.pattern, c.fieldRow, 2);
        ASSERT_EQ(record->SetDatabaseRecord({5000}, TRUE), 0);
        EXPECT_EQ(cell(0, 0), c.title);
        EXPECT_EQ(cell(2, 1), c.data);
        EXPECT_EQ(table->IsEmpty(), c.title == "<none>" ? 1 : 0);
        EXPECT_EQ(fieldText(), c.field);
        // Every window loaded for the fill is gone again.
        EXPECT_EQ(docGetCount(DOCTYPE_SHEET, FALSE), 0);
        // The table went back into the record after its fill.
        EXPECT_EQ(table->GetParent(), record);
    }
}

}  // namespace
