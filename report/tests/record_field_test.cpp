// Records and fields of report pages: the default layout, how values are
// shown, emptying, their blocks as Python's struct reads them, damaged
// blocks refused, and record templates saved and loaded through the
// module's exports.
#include "detail_zoom.h"
#include "exports_records.h"
#include "field_component.h"
#include "image_frame.h"
#include "picture_support.h"
#include "record_component.h"
#include "rep_util.h"
#include "report_doc.h"
#include "page_block_reader.h"
#include "report_fixture.h"
#include "report_model.h"
#include "report_module.h"
#include "text_component.h"

#include <zylutil/messages.h>
#include <zylutil/profile.h>

#include <algorithm>
#include <memory>

using namespace reptest;

namespace {

// The field's block after the pages' block reader: number, type, name,
// value, pattern, row and column.
const std::string kBlockReader = std::string(kPageBlockReader) + R"(
def cstring(b, at):
    n = b[at]
    return b[at + 1:at + 1 + n].decode('cp1252'), at + 1 + n
def field_block(b, schema=3):
    # The first block of that schema behind the class name of the fields.
    at = b.find(struct.pack('<2I', MAGIC, schema), max(b.find(b'CZylReportField'), 0))
    size, ident, kind = struct.unpack_from('<3I', b, at + 8)
    name, p = cstring(b, at + 20)
    value, p = cstring(b, p)
    pattern, p = cstring(b, p)
    row, column = struct.unpack_from('<2i', b, p)
    return size, p + 8 - at, ident, kind, name, value, pattern, row, column
)";

std::string blockPython(const std::string& path, const std::string& script) {
    return runPython(kBlockReader + "b = open(r'" + path + "', 'rb').read()\n" + script);
}

// Loads the object from the file, then the 32-bit mark that follows it.
Raised loadThenMark(CObject& object, const std::string& path, DWORD& mark) {
    return raisedBy([&] {
        CFile file(path.c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        object.Serialize(ar);
        ar >> mark;
    });
}

CRect boundsOf(const CODComponent* c) { return c ? c->GetBounds() : CRect(-1, -1, -1, -1); }

std::unique_ptr<CZylReportField> namedField(const char* name, int32_t type, const char* value = "") {
    auto field = std::make_unique<CZylReportField>();
    field->Create(CRect(0, 0, 300, 40), 0);
    field->SetFieldType(type);
    field->SetFieldName(name, TRUE);
    if (*value) {
        // The value as a stored field brings it.
        const std::string path = scratchPath("value-source.bin");
        storeObject(*field, path);
        blockPython(path, "s = field_block(b)\nat = b.find(struct.pack('<2I', MAGIC, 3))\n"
                          "name_end = at + 20 + 1 + len(s[4])\n"
                          "v = " + std::string("'") + value + "'.encode()\n"
                          "nb = b[:name_end] + bytes([len(v)]) + v + b[name_end + 1:]\n"
                          "nb = nb[:at + 8] + struct.pack('<I', s[0] + len(v)) + nb[at + 12:]\n"
                          "open(r'" + path + "', 'wb').write(nb)");
        field = std::make_unique<CZylReportField>();
        loadObject(*field, path);
    }
    return field;
}

}  // namespace

// The default record at 10 units per millimetre, and a field's label and
// value parts in a rectangle of its own.
TEST(RecordAndField, DefaultLayout) {
    CZylReportRecord record;
    record.CreateDefault();
    EXPECT_EQ(record.GetBounds(), CRect(0, 0, 1600, 800));
    EXPECT_EQ(boundsOf(record.GetOutlinePart()), CRect(0, 0, 1600, 800));
    ASSERT_NE(record.GetFramePart(), nullptr);
    EXPECT_EQ(boundsOf(record.GetFramePart()->GetFrameRect()), CRect(50, 50, 750, 750));
    const CRect fields[] = {CRect(800, 50, 1550, 130), CRect(800, 170, 1550, 250), CRect(800, 290, 1550, 370)};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(boundsOf(record.GetFieldPart(i)), fields[i]) << i;
    ASSERT_EQ(record.GetChildCount(), 5);
    EXPECT_TRUE(CZylReportRecord::IsFillable(record.GetFramePart()));

    CZylReportField field;
    ASSERT_EQ(field.Create(CRect(0, 0, 300, 40), 0), 1);
    EXPECT_EQ(boundsOf(field.GetFramePart()), CRect(0, 0, 300, 40));
    EXPECT_EQ(boundsOf(field.GetLabelPart()), CRect(0, 0, 95, 40));
    EXPECT_EQ(boundsOf(field.GetValuePart()), CRect(105, 0, 300, 40));
    CZylReportField made;
    EXPECT_EQ(made.CreateDefault(1), 0);
    EXPECT_EQ(made.GetChildCount(), 0);
    EXPECT_EQ(made.CreateDefault(0), 1);
    EXPECT_EQ(made.GetBounds(), CRect(0, 0, 750, 80));
}

// The default fields: names, numbers and types, labels, and placeholders.
TEST(RecordAndField, DefaultFieldsShowTheirNames) {
    CZylReportRecord record;
    record.CreateDefault();
    record.SetDefaultFields();
    const struct {
        uint32_t id;
        int32_t type;
        const char *label, *value;
    } expected[] = {{10, 10, "Record Name:", "<Record Name>"}, {22, 7, "Width:", "<Width>"}, {23, 7, "Height:", "<Height>"}};
    for (int i = 0; i < 3; ++i) {
        const CZylReportField* field = record.GetFieldPart(i);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->GetFieldId(), expected[i].id);
        EXPECT_EQ(field->GetFieldType(), expected[i].type);
        EXPECT_EQ(field->GetLabelPart()->GetText(), expected[i].label);
        EXPECT_EQ(field->GetValuePart()->GetText(), expected[i].value);
    }
    // An unnamed field takes the default name; its label stays.
    CZylReportField unnamed;
    unnamed.Create(CRect(0, 0, 300, 40), 0);
    unnamed.ApplyDefaultFormat(0);
    EXPECT_EQ(unnamed.GetFieldName(), "Field");
    EXPECT_EQ(unnamed.GetName(), "Field");
    EXPECT_EQ(unnamed.GetValuePart()->GetText(), "<Field>");
    CZylReportField partless;
    EXPECT_EQ(raisedBy([&] { partless.ApplyDefaultFormat(0); }).location, 5050054);
}

// Numbers of double fields with the profile's decimals; everything else as
// it is.
TEST(RecordAndField, ValuesAreShownByTypeAndPrecision) {
    const struct {
        const char* value;
        bool asNumber;
        const char* precision;  // null: the default
        const char* shown;
    } cases[] = {
        {"12.3456", true, nullptr, "12.35"}, {"12.3456", true, "3", "12.346"}, {"12.3456", true, "0", "12"},
        {"12.3456", false, nullptr, "12.3456"}, {"12.3456", false, "3", "12.3456"}, {"0", true, nullptr, "0"},
        {"abc", true, nullptr, "abc"}, {"-1e3", true, nullptr, "-1000.00"}, {"7", true, "-4", "7"},
        {"1.5", true, "400", "1.50000000000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " " + (c.precision ? c.precision : "default"));
        appWriteProfileString("Report", "FieldDoublePrecision", c.precision, 0);
        EXPECT_EQ(CZylReportField::FormatValue(c.value, c.asNumber), c.shown);
    }
    appWriteProfileString("Report", "FieldDoublePrecision", nullptr, 0);
}

// A field shows its placeholder until it holds a value; emptying shows the
// placeholder again and keeps the value read last.
TEST(RecordAndField, EmptyingShowsThePlaceholder) {
    auto width = namedField("Width", REP_FIELD_DOUBLE, "12.3456");
    EXPECT_EQ(width->GetValueText(), "12.3456");
    width->ApplyDefaultFormat(0);
    EXPECT_EQ(width->GetValuePart()->GetText(), "12.35");
    EXPECT_EQ(width->IsEmpty(), 0);
    width->ClearContents();
    EXPECT_EQ(width->GetValuePart()->GetText(), "<Width>");
    EXPECT_EQ(width->IsEmpty(), 1);
    EXPECT_EQ(width->GetValueText(), "12.3456");

    // A record is empty while all its members are; the module's clearing
    // empties records and fields.
    CZylReportRecord record;
    record.CreateDefault();
    record.SetDefaultFields();
    EXPECT_EQ(record.IsEmpty(), 1);
    auto* shown = record.GetFieldPart(1);
    shown->GetValuePart()->SetText("640");
    EXPECT_EQ(record.IsEmpty(), 0);
    CODComponentSet set;
    set.Add(&record);
    EXPECT_EQ(CRepUtil::ClearComponentContents(set), 1);
    EXPECT_EQ(shown->GetValuePart()->GetText(), "<Width>");
    EXPECT_EQ(record.IsEmpty(), 1);
    EXPECT_EQ(CRepUtil::HasLinkedComponents(set), 0);
}

// A record takes database records when it has fields, image buffers only
// through a frame; the point test finds its frame.
TEST(RecordAndField, WhatARecordTakes) {
    CZylReportRecord bare;
    EXPECT_EQ(bare.AcceptsDatabaseImage(), 0);
    EXPECT_EQ(bare.AcceptsFrameBuffer(-1), 0);
    EXPECT_EQ(bare.SetDatabaseRecord({5000}, TRUE), 1001);

    CZylReportRecord fieldsOnly;
    auto field = std::make_unique<CZylReportField>();
    field->Create(CRect(0, 0, 300, 40), 0);
    fieldsOnly.AppendChild(field.release());
    EXPECT_EQ(fieldsOnly.AcceptsDatabaseImage(), 1);
    EXPECT_EQ(fieldsOnly.AcceptsFrameBuffer(-1), 0);
    EXPECT_EQ(fieldsOnly.AcceptsFrameBuffer(3), 0);

    CZylReportRecord record;
    record.CreateDefault();
    EXPECT_EQ(record.HitTestImage(50, 50), record.GetFramePart());
    EXPECT_EQ(record.HitTestImage(749, 400), record.GetFramePart());
    EXPECT_EQ(record.HitTestImage(750, 400), nullptr);
    EXPECT_EQ(record.HitTestImage(900, 100), nullptr);
    CODComponentSet set;
    record.AddWithParts(&set);
    EXPECT_EQ(set.GetSize(), 2);
    EXPECT_EQ(set.GetAt(0), &record);
    EXPECT_EQ(raisedBy([&] { record.AddWithParts(nullptr); }).location, 5030081);
    LONG type = 0;
    record.GetTemplateType(&type);
    EXPECT_EQ(type, 1);
    CZylReportField alone;
    alone.GetTemplateType(&type);
    EXPECT_EQ(type, 2);
}

// The record writes the group's block and its own (2, 12); the field its
// own block of schema 3 with number, type, name, value, pattern, row and
// column, its size counting the strings as stored.
TEST(RecordAndField, BlocksAsPythonReadsThem) {
    CZylReportRecord record;
    record.CreateDefault();
    record.SetDefaultFields();
    record.GetFieldPart(0)->SetSheetCell("data\\*.xls", -2, 3);
    const std::string path = scratchPath("record-blocks.bin");
    storeObject(record, path);
    EXPECT_EQ(blockPython(path, "print(blocks(b)[-1], field_block(b))"),
              "(2, 12) (52, 52, 10, 10, 'Record Name', '', 'data\\\\*.xls', -2, 3)\n");

    CZylReportRecord loaded;
    EXPECT_EQ(loadObject(loaded, path), std::filesystem::file_size(path));
    ASSERT_EQ(loaded.GetChildCount(), 5);
    auto* name = dynamic_cast<CZylReportField*>(loaded.GetChild(2));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetFieldName(), "Record Name");
    EXPECT_EQ(name->GetFilePattern(), "data\\*.xls");
    EXPECT_EQ(name->GetRow(), -2);
    EXPECT_EQ(name->GetColumn(), 3);
    ASSERT_TRUE(name->GetLabelPart() && name->GetValuePart() && name->GetFramePart());
    EXPECT_EQ(name->GetValuePart()->GetText(), "<Record Name>");
    const std::string again = scratchPath("record-blocks-again.bin");
    storeObject(loaded, again);
    EXPECT_EQ(runPython("print(open(r'" + path + "', 'rb').read() == open(r'" + again + "', 'rb').read())"), "True\n");
}

// Field blocks of every kind, each followed by a mark the next reader must
// find: older schemas load with defaults, newer ones are passed over, and
// damaged blocks are refused with error 1001.
TEST(RecordAndField, FieldBlocksOfEveryKindAndDamagedOnes) {
    auto field = namedField("Width", REP_FIELD_DOUBLE);
    field->SetSheetCell("*.csv", 4, 2);
    const std::string stored = scratchPath("field.bin");
    storeObject(*field, stored);
    const std::string find = "at = b.find(struct.pack('<2I', MAGIC, 3))\n";
    struct Case {
        const char* name;
        std::string change;
        long location;  // 0: loads
        const char* pattern;
        int row;
    } cases[] = {
        {"same", "nb = b", 0, "*.csv", 4},
        // Schema 2 has no cell: the pattern stays "*.*".
        {"schema2", "s = field_block(b)\nnb = b[:at + 4] + struct.pack('<2I', 2, s[0] - 14) + b[at + 12:at + s[1] - 14]",
         0, "*.*", 0},
        {"newer", "s = field_block(b)\nnb = b[:at + 4] + struct.pack('<2I', 4, s[0] + 6) + b[at + 12:at + s[1]] + "
                  "b'\\xAA' * 6", 0, "*.csv", 4},
        {"short", "nb = b[:at + 8] + struct.pack('<I', 27) + b[at + 12:]", 5050061, "", 0},
        {"string-beyond", "s = field_block(b)\nnb = b[:at + 8] + struct.pack('<I', 30) + b[at + 12:]", 5050061, "", 0},
        {"huge", "nb = b[:at + 8] + struct.pack('<I', 0xFFFFFFF0) + b[at + 12:]", 5050061, "", 0},
        {"cut", "nb = b[:at + 20]", 5050061, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = scratchPath(std::string("field-") + c.name + ".bin");
        blockPython(stored, find + c.change + "\nopen(r'" + path + "', 'wb').write(nb + struct.pack('<I', 0xCAFEBABE))");
        CZylReportField loaded;
        DWORD mark = 0;
        const Raised r = loadThenMark(loaded, path, mark);
        EXPECT_EQ(r.location, c.location);
        if (c.location) continue;
        EXPECT_EQ(mark, 0xCAFEBABE);
        EXPECT_EQ(loaded.GetFieldName(), "Width");
        EXPECT_EQ(loaded.GetFilePattern(), c.pattern);
        EXPECT_EQ(loaded.GetRow(), c.row);
    }
}

// While the page model holds a group's members entered, neither a record
// nor a field can be stored: the stream would lack their parts and block.
TEST(RecordAndField, MembersEnteredAreNotStored) {
    utlEnableWarnings(FALSE);
    CZylReportModel page;
    auto* record = new CZylReportRecord;
    record->CreateDefault();
    page.CODModel::InsertComponent(record);
    auto* field = new CZylReportField;
    field->Create(CRect(0, 1000, 300, 1040), 0);
    page.CODModel::InsertComponent(field);
    const struct {
        CZylReportGroupComponent* group;
        long location;
    } cases[] = {{record, 5030061}, {field, 5050062}};
    for (const auto& c : cases) {
        ASSERT_EQ(page.InsertComponent(c.group), 1);
        const std::string path = scratchPath("entered.bin");
        EXPECT_EQ(raisedBy([&] { storeObject(*c.group, path); }).location, c.location);
        page.RemoveComponent(c.group);
        EXPECT_EQ(raisedBy([&] { storeObject(*c.group, path); }).error, 0);
    }
    // The page holding both is a seed of the page fuzz target.
    const std::string pagePath = scratchPath("page-record.bin");
    storePage(page, pagePath);
    CZylReportModel loaded;
    EXPECT_EQ(loadPage(loaded, pagePath).error, 0);
    ASSERT_EQ(loaded.GetComponentCount(), 2);
    EXPECT_NE(dynamic_cast<CZylReportRecord*>(loaded.GetComponent(0)), nullptr);
    EXPECT_NE(dynamic_cast<CZylReportField*>(loaded.GetComponent(1)), nullptr);
    utlEnableWarnings(TRUE);
}

// A record stored as a template and loaded twice through the exports: each
// copy on the page with identifiers of its own; without a group, a name or
// a report the exports refuse.
TEST(RecordAndField, RecordTemplatesThroughTheExports) {
    utlEnableWarnings(FALSE);
    EXPECT_EQ(repSaveRecord("Nothing", nullptr), 1001);
    CZylReportDoc doc;
    repGetModule().SetCurrentDoc(&doc);
    CZylReportModel& model = doc.GetModel();
    const std::string path = openNewDocument(model, "record_templates");
    auto* record = new CZylReportRecord;
    record->CreateDefault();
    record->SetDefaultFields();
    model.CODModel::InsertComponent(record);
    model.AssignIds(record);
    EXPECT_EQ(repSaveRecord("Sample", record), 0);
    EXPECT_EQ(repSaveRecord("Nothing", nullptr), 1001);
    EXPECT_EQ(raisedBy([&] { repSaveRecord(nullptr, record); }).location, 5100041);
    CZylReportField field;
    field.Create(CRect(0, 0, 300, 40), 0);
    EXPECT_EQ(repSaveRecord("Alone", &field), 0);

    std::vector<DWORD> ids;
    const auto collect = [&ids](const CODComponent* c, const auto& self) -> void {
        ids.push_back(c->GetId());
        for (int i = 0; i < c->GetChildCount(); ++i) self(c->GetChild(i), self);
    };
    collect(record, collect);
    for (int copy = 0; copy < 2; ++copy) EXPECT_EQ(repLoadRecord("Sample"), 0);
    ASSERT_EQ(model.GetComponentCount(), 3);
    for (int i = 1; i < 3; ++i) {
        auto* loaded = dynamic_cast<CZylReportRecord*>(model.GetComponent(i));
        ASSERT_NE(loaded, nullptr);
        ASSERT_EQ(loaded->GetChildCount(), 5);
        EXPECT_EQ(loaded->GetBounds(), CRect(0, 0, 1600, 800));
        auto* width = dynamic_cast<CZylReportField*>(loaded->GetChild(3));
        ASSERT_NE(width, nullptr);
        EXPECT_EQ(width->GetFieldName(), "Width");
        EXPECT_EQ(width->GetValuePart()->GetText(), "<Width>");
        collect(loaded, collect);
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    EXPECT_EQ(std::count(ids.begin(), ids.end(), DWORD(0)), 0);

    // A template that is not there, or no name: the error reaches the
    // caller and the page keeps what it had.
    EXPECT_NE(raisedBy([&] { repLoadRecord("Missing"); }).error, 0);
    EXPECT_EQ(raisedBy([&] { repLoadRecord(nullptr); }).location, 5100061);
    EXPECT_EQ(model.GetComponentCount(), 3);
    model.CloseDatabase();
    repGetModule().SetCurrentDoc(nullptr);
    EXPECT_EQ(sqlite(path, "select TemplateName, TemplateType from CompTemplates order by TemplateName"),
              "Alone|2\nSample|1\n");
    utlEnableWarnings(TRUE);
}

// A detail zoom taken from the frame of a record: the frame goes with its
// record, the record counts as linked, the zoom's source answers through
// the record, and the connectors stay where the record keeps them.
TEST(RecordAndField, AZoomInsideARecordGoesWithItsRecord) {
    utlEnableWarnings(FALSE);
    CZylReportModel page;
    auto* record = new CZylReportRecord;
    record->CreateDefault();
    record->SetDefaultFields();
    page.CODModel::InsertComponent(record);
    CZylReportImage* frame = record->GetFramePart();
    frame->GetPicture()->SetDIB(pictest::makePicture(600, 400, 24));
    frame->RecalcLayout(0);
    auto* zoom = new CZylReportZoomComponent;
    const CRect p = frame->GetPicture()->GetBounds();
    CODComponentSet created;
    ASSERT_EQ(zoom->CreateFromImage(frame, CRect(p.left + 50, p.top + 50, p.left + 150, p.top + 120), created), 1);
    zoom->Create();
    record->AppendChild(zoom);
    page.AssignIds(zoom);
    for (int i = 0; i < created.GetSize(); ++i) {
        record->AppendChild(created.GetAt(i));
        page.AssignIds(created.GetAt(i));
    }
    zoom->LinkFrames();

    CODComponentSet chain;
    frame->AddWithParts(&chain);
    EXPECT_GE(chain.Find(record), 0);
    CODComponentSet recordOnly;
    recordOnly.Add(record);
    EXPECT_EQ(CRepUtil::HasLinkedComponents(recordOnly), 1);
    EXPECT_EQ(zoom->SourceAcceptsDatabaseImage(), 1);
    EXPECT_EQ(zoom->SourceAcceptsDatabaseImage(), record->AcceptsDatabaseImage());

    CODLineComponent* connector = zoom->GetConnector(0);
    ASSERT_NE(connector, nullptr);
    const CRect before = connector->GetBounds();
    zoom->Translate(200, 100);
    zoom->UpdateConnectors();
    EXPECT_EQ(connector->GetBounds(), before);
    utlEnableWarnings(TRUE);
}

// The record's own block at the end of its stream: older streams without
// it and a newer, longer one load; a damaged one is refused.
TEST(RecordAndField, RecordBlocksOfEveryKindAndDamagedOnes) {
    CZylReportRecord record;
    record.CreateDefault();
    const std::string stored = scratchPath("record.bin");
    storeObject(record, stored);
    const struct {
        const char* name;
        const char* tail;  // replaces the record's block
        long location;
    } cases[] = {
        {"none", "b''", 0},
        {"newer", "struct.pack('<3I', MAGIC, 3, 20) + b'\\xAA' * 8", 0},
        {"short", "struct.pack('<3I', MAGIC, 2, 4)", 5030062},
        {"beyond", "struct.pack('<3I', MAGIC, 2, 4000)", 5030062},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = scratchPath(std::string("record-") + c.name + ".bin");
        blockPython(stored, "assert struct.unpack_from('<3I', b, len(b) - 12) == (MAGIC, 2, 12)\n"
                            "open(r'" + path + "', 'wb').write(b[:-12] + " + c.tail + " + struct.pack('<I', 0xCAFEBABE))");
        CZylReportRecord loaded;
        DWORD mark = 0;
        const Raised r = loadThenMark(loaded, path, mark);
        EXPECT_EQ(r.location, c.location);
        if (!c.location) {
            EXPECT_EQ(mark, 0xCAFEBABE);
            EXPECT_EQ(loaded.GetChildCount(), 5);
        }
    }
}
