// "globals.bin" decoded by Python's struct from the stream's table, and
// streams of the older schemas made by Python read back.
#include "report_doc.h"
#include "report_fixture.h"
#include "report_model.h"
#include "report_module.h"
#include "report_property_ids.h"

#include <afx/file.h>

#include <filesystem>
#include <sstream>

using namespace reptest;

namespace {

// Set with a second argument of 0, this instant comes back from the file's time fields as
// 2023-11-14 22:13:20, the tuple the Python script prints.
constexpr time_t kCreated = 1700000000;  // 2023-11-14 22:13:20 UTC

// Closing the archive flushes its buffer while the file is still open. modeCreate empties an
// existing file, so no older bytes can trail the new stream.
void writeGlobals(CZylReportModel& model, const std::string& path) {
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    model.WriteGlobals(ar);
    ar.Close();
}

// Does not catch what ReadGlobals raises, so the damage test can check the error. The archive is
// declared after the file and is therefore destroyed before it.
void readGlobals(CZylReportModel& model, const std::string& path) {
    CFile file(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    model.ReadGlobals(ar);
}

// Moves the rectangle counter without putting anything on a page: each throwaway rectangle takes
// one number. The counter starts at 1 and holds the next number, so two calls leave it at 3.
void nameRectangles(CZylReportModel& model, int count) {
    for (int i = 0; i < count; ++i) {
        CODRectComponent rect;
        model.MakeUniqueName(&rect, TRUE);
    }
}

}  // namespace

TEST(GlobalsStream, DecodedByPython) {
    CZylReportDoc document;
    CZylReportModel& model = document.GetModel();
    nameRectangles(model, 2);
    model.SetCodePage(1252);
    document.GetTimeProperty(REP_PROP_TIME_CREATED)->SetTime(kCreated, 0);
    writeGlobals(model, scratchPath("globals.bin"));
    // The options block sits in the middle of the stream. Stored alone, it gives the script both
    // the bytes to compare and the length to skip before the counters.
    storeObject(repGetModule().m_options, scratchPath("options.bin"));

    // The script walks the stream by offsets: 38 bytes of head, 90 of options, 64 of counters, 4
    // of code page and three stamps of 52, together 352. Each stamp is skipped by the size it
    // declares, 12 bytes of header and ten fields of 4. The fields run from seconds up to the
    // year, with months from 0 and years from 1900.
    const std::string out = runPython("import struct\nb = open(r'" + scratchPath("globals.bin") +
                                      "', 'rb').read()\no = open(r'" + scratchPath("options.bin") + R"(', 'rb').read()
schema, = struct.unpack_from('<I', b, 0)
settings = struct.unpack_from('<7i', b, 4)
kit, null_tag = struct.unpack_from('<IH', b, 32)
pos = 38
same_options = b[pos:pos + len(o)] == o
pos += len(o)
counters = struct.unpack_from('<16I', b, pos); pos += 64
code_page, = struct.unpack_from('<I', b, pos); pos += 4
stamps = []
for i in range(3):
    magic, s, size = struct.unpack_from('<3I', b, pos)
    fields = struct.unpack_from('<10i', b, pos + 12)
    stamps.append((hex(magic), s, size))
    if i == 0:
        created = (fields[5] + 1900, fields[4] + 1, fields[3], fields[2], fields[1], fields[0])
    pos += size
print(schema, settings, kit, null_tag, len(o), same_options)
print(counters, code_page)
print(stamps, created, pos == len(b))
)");
    // The 3 at index 13 is the rectangle counter after two names; the counters nobody used stay at
    // 1.
    EXPECT_EQ(out,
              "4 (21000, 29700, 1, 1000, 1000, 1000, 1000) 0 0 90 True\n"
              "(1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3, 1, 1) 1252\n"
              "[('0x47110815', 2, 52), ('0x47110815', 2, 52), ('0x47110815', 2, 52)] (2023, 11, 14, 22, 13, 20) True\n");

    // A second document has none of these values itself, so they can come only from the file.
    CZylReportDoc other;
    readGlobals(other.GetModel(), scratchPath("globals.bin"));
    EXPECT_EQ(other.GetModel().GetCodePage(), 1252u);
    EXPECT_EQ(other.GetModel().GetNameCounter(REP_COUNT_RECTANGLE), 3);
    EXPECT_EQ(other.GetTimeProperty(REP_PROP_TIME_CREATED)->GetInstant(), kCreated);
}

// Each stream is read into a model that already holds other values, which shows what a shorter
// schema resets (counters, code page) and what it leaves alone (time stamps).
TEST(GlobalsStream, OlderSchemasMadeByPythonLoad) {
    // Schema, page settings, the kit value, no background, the 78 bytes of
    // older options; schema 1 adds the counters.
    const std::string head = R"(import struct
head = struct.pack('<I7iIH', SCHEMA, 21000, 29700, 2, 500, 600, 700, 800, 9, 0)
options = struct.pack('<HIII4d2f6I', 4, 1, 9, 8, 10.0, 10.0, 10.0, 10.0, 5.0, 5.0, 1, 1, 1, 4, 0, 0)
)";
    // The tail is a Python expression pasted into the script. For schema 1 it packs 20 to 35, so
    // the rectangle counter at index 13 reads 33.
    struct Case {
        const char* name;
        const char* schema;
        const char* tail;
        int rectangleCounter;
    } cases[] = {
        {"schema0", "0", "b''", 1},
        {"schemaFFFFFFFF", "0xFFFFFFFF", "b''", 1},
        {"schema1", "1", "struct.pack('<16I', *range(20, 36))", 33},
    };
    for (const Case& c : cases) {
        const std::string path = scratchPath(std::string(c.name) + ".bin");
        std::string script = head;
        // The schema goes in as text, so Python itself reads 0xFFFFFFFF as a number and packs it
        // unsigned.
        script.replace(script.find("SCHEMA"), 6, c.schema);
        runPython(script + "open(r'" + path + "', 'wb').write(head + options + " + c.tail + ")");
        CZylReportDoc document;
        CZylReportModel& model = document.GetModel();
        // Four names bring the counter to 5, which differs from both expected values, 1 and 33, so
        // a counter left untouched would show.
        nameRectangles(model, 4);
        model.SetCodePage(850);
        CODTimeProperty* created = document.GetTimeProperty(REP_PROP_TIME_CREATED);
        created->SetTime(kCreated, 0);
        readGlobals(model, path);
        EXPECT_EQ(model.GetNameCounter(REP_COUNT_RECTANGLE), c.rectangleCounter) << c.name;
        // The image counter is the first of the sixteen: 20 in schema 1, and back at 1 where the
        // stream has no counters.
        EXPECT_EQ(model.GetNameCounter(REP_COUNT_IMAGE), c.rectangleCounter == 1 ? 1 : 20) << c.name;
        EXPECT_EQ(model.GetCodePage(), 0u) << c.name;
        EXPECT_EQ(created->GetInstant(), kCreated) << c.name;  // the stamps stay
        EXPECT_EQ(model.GetPageSettings().m_orientation, 2) << c.name;
        EXPECT_EQ(model.GetBackgroundComponent(), nullptr) << c.name;
    }
    // The options belong to the module and not to the document, so they are put back for the tests
    // that follow.
    repGetModule().m_options = CZylReportOptions();
}

TEST(GlobalsStream, ABackgroundComponentTravelsAndDamageIsAReportError) {
    CZylReportModel model;
    auto* background = new CODComponent;
    background->AppendChild(new CODRectComponent(CRect(1, 2, 3, 4)));
    model.SetBackgroundComponent(background, FALSE);
    writeGlobals(model, scratchPath("background.bin"));
    CZylReportModel loaded;
    readGlobals(loaded, scratchPath("background.bin"));
    ASSERT_NE(loaded.GetBackgroundComponent(), nullptr);
    EXPECT_EQ(loaded.GetBackgroundComponent()->GetChildCount(), 1);

    // Keeps the first half of the bytes, so the stream ends before ReadGlobals has all it expects.
    runPython("b = open(r'" + scratchPath("background.bin") + "', 'rb').read()\nopen(r'" + scratchPath("cut.bin") +
              "', 'wb').write(b[:len(b) // 2])");
    EXPECT_EQ(raisedBy([&] { readGlobals(loaded, scratchPath("cut.bin")); }).error, 1001);
    repGetModule().m_options = CZylReportOptions();
}

// Follows the globals through the life of a report: without a folder a load does nothing but a
// save raises an error; with one, a save can be repeated and a load replaces the model's counters.
TEST(GlobalsStream, SavedInTheCompanionFolderAndLoadedAgain) {
    CZylReportDoc document;
    CZylReportModel& model = document.GetModel();
    EXPECT_EQ(model.LoadGlobals(), 0);  // no folder: nothing to read
    EXPECT_EQ(raisedBy([&] { model.SaveGlobals(); }).location, 5120086);
    const std::string file = copyTemplate("Globals.zrd", "globals");
    ASSERT_EQ(model.GetDatabase().Open(file.c_str(), 1), 0);
    // The folder is recorded in the database and then created on disk; both come before the first
    // SaveGlobals, which writes into it.
    model.GetDatabase().StoreFilesFolder();
    model.GetDatabase().CreateFilesFolders();
    nameRectangles(model, 3);
    EXPECT_EQ(model.LoadGlobals(), 0);  // none written yet: the model keeps its counters
    EXPECT_EQ(model.GetNameCounter(REP_COUNT_RECTANGLE), 4);
    EXPECT_EQ(model.SaveGlobals(), 0);
    const auto saved = orvtest::tempDir() / "globals" / "Globals_zrd_files" / "globals.bin";
    EXPECT_TRUE(std::filesystem::is_regular_file(saved));
    // Written beside and moved over the old file when complete.
    EXPECT_EQ(model.SaveGlobals(), 0);
    EXPECT_FALSE(std::filesystem::exists(saved.string() + ".new"));
    // Five more names take the counter from 4 to 9, so the 4 found after the load comes from the
    // file.
    nameRectangles(model, 5);
    EXPECT_EQ(model.LoadGlobals(), 0);
    EXPECT_EQ(model.GetNameCounter(REP_COUNT_RECTANGLE), 4);  // the next continues the report's numbering
    model.GetDatabase().Close();
    repGetModule().m_options = CZylReportOptions();
}
