// Symbols and labels on report pages: their block after the kit's data as
// Python's struct reads it, pages holding them stored and loaded again
// byte-identical, older and newer streams, and damaged blocks refused.
#include "label_component.h"
#include "line_component.h"
#include "page_block_reader.h"
#include "report_fixture.h"
#include "symbol_component.h"

#include <zylutil/messages.h>

#include <functional>
#include <memory>

using namespace reptest;

namespace {

std::string pagePython(const std::string& path, const std::string& script) {
    return runPython(std::string(kPageBlockReader) + "b = open(r'" + path + "', 'rb').read()\n" + script);
}

// A symbol named by its label, a label of its own and a line with arrows.
void fillPage(CZylReportModel& page) {
    auto* symbol = new CZylReportSymbolComponent;
    auto* named = new CZylReportLabelComponent(CRect(0, 100, 200, 150), "Pump");
    symbol->AppendChild(new CODRectComponent(CRect(0, 0, 200, 100)));
    symbol->AppendChild(named);
    symbol->SetName("Symbol 1");
    auto* label = new CZylReportLabelComponent(CRect(300, 20, 500, 60), "Inlet");
    label->SetName("Label 1");
    auto* line = new CZylReportLineComponent;
    line->Create({CPoint(250, 40), CPoint(290, 40)});
    line->SetEndArrow(1);
    line->SetName("Line 1");
    for (CODComponent* c : {static_cast<CODComponent*>(symbol), static_cast<CODComponent*>(label),
                            static_cast<CODComponent*>(line)})
        page.CODModel::InsertComponent(c);
}

// The stored page with the script's change applied, read into `page`.
Raised loadChanged(const std::string& stored, const std::string& name, const std::string& change,
                   CZylReportModel& page) {
    const std::string path = scratchPath(name);
    pagePython(stored, "open(r'" + path + "', 'wb').write(" + change + ")");
    return loadPage(page, path);
}

// The two classes beside the kit's, with the location of their damaged block.
struct Kind {
    const char* name;
    std::function<std::unique_ptr<CODComponent>()> kit, report;
    long location;
};

const Kind kKinds[] = {
    {"symbol", [] { return std::make_unique<CODSymbolComponent>(); },
     [] { return std::make_unique<CZylReportSymbolComponent>(); }, 5260022},
    {"label", [] { return std::make_unique<CODLabelComponent>(CRect(1, 2, 30, 40), "A"); },
     [] { return std::make_unique<CZylReportLabelComponent>(CRect(1, 2, 30, 40), "A"); }, 5270022},
};

}  // namespace

// Each class writes the kit's data and then the block (magic, 2, 12).
TEST(SymbolAndLabel, WriteTheBlockAfterTheKitsData) {
    for (const Kind& k : kKinds) {
        const std::string kitPath = scratchPath(std::string("kit-") + k.name + ".bin");
        const std::string reportPath = scratchPath(std::string("report-") + k.name + ".bin");
        storeObject(*k.kit(), kitPath);
        storeObject(*k.report(), reportPath);
        EXPECT_EQ(pagePython(reportPath, "k = open(r'" + kitPath +
                                             "', 'rb').read()\nprint(b[:len(k)] == k, blocks(b[len(k):]), "
                                             "len(b) - len(k))"),
                  "True [(2, 12)] 12\n")
            << k.name;
    }
}

// Streams of both classes, each followed by a mark that the next reader
// must find: without a block (older files), with a block of a newer schema,
// and damaged blocks refused with error 1001.
TEST(SymbolAndLabel, ReadBlocksOfEveryKindAndRefuseDamagedOnes) {
    struct Case {
        const char* name;
        const char* tail;
        bool refused;
    } cases[] = {
        {"none", "b''", false},
        {"size12", "struct.pack('<3I', MAGIC, 2, 12)", false},
        {"size20", "struct.pack('<3I', MAGIC, 3, 20) + b'\\xAA' * 8", false},
        {"below", "struct.pack('<3I', MAGIC, 2, 11)", true},
        {"zero", "struct.pack('<3I', MAGIC, 2, 0)", true},
        {"beyond", "struct.pack('<3I', MAGIC, 2, 4000)", true},
        {"huge", "struct.pack('<3I', MAGIC, 2, 0xFFFFFFFF)", true},
    };
    for (const Kind& k : kKinds) {
        const std::string kitPath = scratchPath(std::string("kit-") + k.name + ".bin");
        storeObject(*k.kit(), kitPath);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(k.name) + " " + c.name);
            const std::string path = scratchPath(std::string(k.name) + "-" + c.name + ".bin");
            pagePython(kitPath, "open(r'" + path + "', 'wb').write(b + " + c.tail + " + struct.pack('<I', 0xCAFEBABE))");
            DWORD mark = 0;
            const Raised r = raisedBy([&] {
                CFile file(path.c_str(), CFile::modeRead);
                CArchive ar(&file, CArchive::load);
                k.report()->Serialize(ar);
                ar >> mark;
            });
            EXPECT_EQ(r.error, c.refused ? 1001 : 0);
            EXPECT_EQ(c.refused ? r.location : long(mark), c.refused ? k.location : long(0xCAFEBABE));
        }
    }
    // A label read from an older stream has the kit's text and rectangle.
    CZylReportLabelComponent label;
    loadObject(label, scratchPath("label-none.bin"));
    EXPECT_EQ(label.GetText(), "A");
    EXPECT_EQ(label.GetRect(), CRect(1, 2, 30, 40));
}

// A page holding them stores, loads and stores the same bytes; the file is
// also a seed of the page fuzz target (with its leading 0 byte).
TEST(SymbolAndLabel, APageHoldingThemStoresAndLoadsAgainByteIdentical) {
    utlEnableWarnings(FALSE);
    CZylReportModel page;
    fillPage(page);
    const std::string path = scratchPath("page-symbols.bin");
    storePage(page, path);
    CZylReportModel loaded;
    EXPECT_EQ(loadPage(loaded, path).error, 0);
    ASSERT_EQ(loaded.GetComponentCount(), 3);
    auto* symbol = dynamic_cast<CZylReportSymbolComponent*>(loaded.GetComponent(0));
    auto* label = dynamic_cast<CZylReportLabelComponent*>(loaded.GetComponent(1));
    auto* line = dynamic_cast<CZylReportLineComponent*>(loaded.GetComponent(2));
    ASSERT_TRUE(symbol && label && line);
    ASSERT_NE(symbol->GetLabel(), nullptr);
    EXPECT_NE(dynamic_cast<CZylReportLabelComponent*>(symbol->GetLabel()), nullptr);
    EXPECT_EQ(symbol->GetLabel()->GetText(), "Pump");
    EXPECT_EQ(label->GetText(), "Inlet");
    EXPECT_EQ(line->GetEndArrow(), 1);
    // The label inside the symbol, the symbol, the label, the page model;
    // the line writes no block.
    EXPECT_EQ(pagePython(path, "print(blocks(b), class_schema(b, 'CZylReportSymbolComponent'), "
                               "class_schema(b, 'CZylReportLabelComponent'), "
                               "class_schema(b, 'CZylReportLineComponent'))"),
              "[(2, 12), (2, 12), (2, 12), (4, 12)] 2 2 2\n");
    const std::string again = scratchPath("page-symbols-again.bin");
    storePage(loaded, again);
    EXPECT_EQ(runPython("print(open(r'" + path + "', 'rb').read() == open(r'" + again + "', 'rb').read())"), "True\n");
    utlEnableWarnings(TRUE);
}

// The page's symbol and label blocks changed: older files without them and
// a symbol block of a newer schema load whole; a damaged block leaves an
// empty page and the error of its class.
TEST(SymbolAndLabel, PagesWithOtherBlocksLoadOrAreRefused) {
    utlEnableWarnings(FALSE);
    CZylReportModel page;
    fillPage(page);
    const std::string stored = scratchPath("page-blocks.bin");
    storePage(page, stored);
    const std::string block = "struct.pack('<3I', MAGIC, 2, 12)";
    struct Case {
        const char* name;
        std::string change;
        long location;  // 0: loads with all three components
    } cases[] = {
        {"without", "b.replace(" + block + ", b'')", 0},
        // The second block is the symbol's.
        {"longer", "b.replace(" + block + ", b'\\x01' * 12, 1).replace(" + block + ", struct.pack('<3I', MAGIC, 3, 20) + "
                   "b'\\xAA' * 8, 1).replace(b'\\x01' * 12, " + block + ")", 0},
        {"short-symbol", "b.replace(" + block + ", b'\\x01' * 12, 1).replace(" + block +
                         ", struct.pack('<3I', MAGIC, 2, 4), 1).replace(b'\\x01' * 12, " + block + ")",
         5260022},
        {"short-label", "b.replace(" + block + ", struct.pack('<3I', MAGIC, 2, 4), 1)", 5270022},
        // A header cut short is a damaged page file.
        {"cut", "b[:b.rfind(" + block + ") + 8]", 5120084},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CZylReportModel loaded;
        const Raised r = loadChanged(stored, std::string("page-") + c.name + ".bin", c.change, loaded);
        EXPECT_EQ(r.location, c.location);
        if (c.location) {
            EXPECT_EQ(loaded.GetComponentCount(), 0);
            continue;
        }
        ASSERT_EQ(loaded.GetComponentCount(), 3);
        auto* symbol = dynamic_cast<CZylReportSymbolComponent*>(loaded.GetComponent(0));
        ASSERT_NE(symbol, nullptr);
        ASSERT_NE(symbol->GetLabel(), nullptr);
        EXPECT_EQ(symbol->GetLabel()->GetText(), "Pump");
        EXPECT_EQ(dynamic_cast<CZylReportLabelComponent&>(*loaded.GetComponent(1)).GetText(), "Inlet");
        EXPECT_EQ(dynamic_cast<CZylReportLineComponent&>(*loaded.GetComponent(2)).GetPointCount(), 2);
    }
    utlEnableWarnings(TRUE);
}

// The label takes a text as it is: a label that sizes itself to its text
// keeps its rectangle.
TEST(SymbolAndLabel, ALabelsTextLeavesItsRectangle) {
    CZylReportLabelComponent label(CRect(10, 10, 40, 20), "A");
    label.SetAutoSize(TRUE);
    const CRect fitted = label.GetRect();
    label.SetText("A much longer text than before");
    EXPECT_EQ(label.GetText(), "A much longer text than before");
    EXPECT_EQ(label.GetRect(), fitted);
    CODLabelComponent kit(CRect(10, 10, 40, 20), "A");
    kit.SetAutoSize(TRUE);
    kit.SetText("A much longer text than before");
    EXPECT_GT(kit.GetRect().Width(), fitted.Width());
}
