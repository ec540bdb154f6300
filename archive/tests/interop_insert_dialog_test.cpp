// The record-entry dialog run by the insertion pipeline, by script: the
// typed values reach the archive (read back with SQLite's shell), the next
// image button shows the next image of the insert source, and Cancel leaves
// no record behind.
#include "archive/insertion.h"
#include "archive_fixture.h"
#include "entry_pages.h"
#include "insert.h"
#include "insert_dialog.h"
#include "insert_source.h"
#include "kpx/buffers.h"
#include "settings.h"
#include "zylbase/image_properties.h"

namespace {

// A test offers images, queues a handler for the entry dialog and starts the insertion. The
// handler returns the button that ends the dialog, or 0 when the dialog has already ended itself.
class RecordEntry : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        createArchive("Entry");
        // The record name is typed, not made from the name template.
        ASSERT_TRUE(active().Settings().SetColumn3687(0));
    }
    // The insert source is shared by all tests and holds buffer numbers, so it is emptied before
    // those buffers are freed.
    void TearDown() override {
        arcInsertSource().Reset();
        for (WORD b : buffers) imgFree(b);
        ArchiveTest::TearDown();
    }
    // Property 1 is the title, which the dialog offers as the record name; the tests tell by it
    // which image is shown.
    WORD makeImage(const std::string& title) {
        const WORD b = imgAlloc(40, 30, 3);
        buffers.push_back(b);
        imgSetPropStr(b, 1, title.c_str());
        return b;
    }
    // The insert source holds the images, each with its own dialog.
    void offer(const std::vector<WORD>& images) {
        CArcDlgInsertSource& source = arcInsertSource();
        // Clears whatever an earlier use left in the shared source, so that only these images are
        // pending.
        source.Reset();
        source.SetKind(CArcDlgInsertSource::kBuffers);
        source.SetMode(CArcDlgInsertSource::kDialogEach);
        for (WORD b : images) source.AddImageBuffer(b);
        source.SetItemCount(static_cast<int>(images.size()));
    }
    // The entry control of the field with the id in the open dialog.
    static int controlOf(HWND dialog, int fieldId) {
        auto* insert = dynamic_cast<CArcDlgInsert*>(CWnd::FromHandle(dialog));
        EXPECT_NE(insert, nullptr);
        if (!insert) return 0;
        const ArcEntryPages& pages = insert->Pages();
        const int position = active().FindFieldIndex(fieldId);
        for (size_t i = 0; i < pages.fields.size(); ++i)
            if (pages.fields[i].position == position) return pages.ids.control + static_cast<int>(i);
        ADD_FAILURE() << "field " << fieldId << " is not shown";
        return 0;
    }
    // Reads the database file from outside the program, so only what was really written counts.
    std::string query(const std::string& sql) { return sqliteShell(folder("db") + "/Entry_Records.orr", sql); }
    std::string recordNames() { return query("select \"" + active().GetFieldName(10, true) + "\" from images"); }

    std::vector<WORD> buffers;
};

}  // namespace

TEST_F(RecordEntry, TypedValuesAreWrittenOnOk) {
    offer({makeImage("first slide")});
    dialogs.push_back([](HWND dialog) {
        const int name = controlOf(dialog, 10);
        EXPECT_NE(arctest::itemText(dialog, name).find("first slide"), std::string::npos);
        EXPECT_TRUE(arctest::enabled(dialog, name));
        arctest::typeInto(dialog, name, "Typed name");
        arctest::render(dialog, "insert_dialog_record");
        return IDOK;
    });
    // The question about a new volume comes when the record is written, after OK in the entry
    // dialog.
    acceptNewVolume();
    // Starts at -1, so an id of 1 or more shows that the insertion set it.
    int id = -1;
    EXPECT_EQ(arcInsertWithRecordDialog(&active(), true, &id, false), 0);
    EXPECT_GE(id, 1);
    EXPECT_EQ(recordNames(), "Typed name\n");
    // Neither an insertion record nor an insertion image may stay behind, or a later insertion
    // would start with them; the next test checks the same after Cancel.
    EXPECT_EQ(dbInsertionRecord(-2), -1);
    EXPECT_EQ(dbGetInsertionImage(), 0xFFFFu);
}

TEST_F(RecordEntry, NextImageShowsTheNextImageAndCancelLeavesNoRecord) {
    offer({makeImage("first slide"), makeImage("second slide")});
    dialogs.push_back([](HWND dialog) {
        const int name = controlOf(dialog, 10);
        EXPECT_NE(arctest::itemText(dialog, name).find("first slide"), std::string::npos);
        ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(CArcDlgInsert::kNextImageId, BN_CLICKED),
                      reinterpret_cast<LPARAM>(::GetDlgItem(dialog, CArcDlgInsert::kNextImageId)));
        // SendMessage returns after the button is handled, so the next image's title can be read
        // at once.
        EXPECT_NE(arctest::itemText(dialog, name).find("second slide"), std::string::npos);
        EXPECT_TRUE(::IsWindow(dialog));
        return IDCANCEL;
    });
    // Starts at 0, so the -1 checked below must come from the cancelled insertion.
    int id = 0;
    EXPECT_EQ(arcInsertWithRecordDialog(&active(), true, &id, false), -1);
    EXPECT_EQ(id, -1);
    EXPECT_EQ(query("select count(*) from images"), "0\n");
    EXPECT_EQ(dbInsertionRecord(-2), -1);
    EXPECT_EQ(dbGetInsertionImage(), 0xFFFFu);
}

// With a single image nothing is left to move on to, so the button ends the dialog as Cancel does:
// the result is -1 and no row remains. The id pointer may be null.
TEST_F(RecordEntry, NextImageWithoutPendingImagesCancels) {
    offer({makeImage("only slide")});
    dialogs.push_back([](HWND dialog) {
        ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(CArcDlgInsert::kNextImageId, BN_CLICKED),
                      reinterpret_cast<LPARAM>(::GetDlgItem(dialog, CArcDlgInsert::kNextImageId)));
        return 0;  // the dialog has ended itself
    });
    EXPECT_EQ(arcInsertWithRecordDialog(&active(), true, nullptr, false), -1);
    EXPECT_EQ(query("select count(*) from images"), "0\n");
}

TEST_F(RecordEntry, OkStaysOpenForThePendingImagesOfTheSource) {
    offer({makeImage("first slide"), makeImage("second slide")});
    dialogs.push_back([this](HWND dialog) {
        const int name = controlOf(dialog, 10);
        arctest::typeInto(dialog, name, "one");
        acceptNewVolume();  // asked while the first record is written
        ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                      reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
        EXPECT_TRUE(::IsWindowVisible(dialog));
        EXPECT_NE(arctest::itemText(dialog, name).find("second slide"), std::string::npos);
        // The second image's row is reserved while the dialog shows it.
        EXPECT_EQ(recordNames(), "one\n\n");
        arctest::typeInto(dialog, name, "two");
        return IDOK;
    });
    int id = -1;
    EXPECT_EQ(arcInsertWithRecordDialog(&active(), true, &id, false), 0);
    // Sorted by name, so the check does not depend on the order of the rows.
    EXPECT_EQ(query("select \"" + active().GetFieldName(10, true) + "\" from images order by 1"), "one\ntwo\n");
    // Two rows in all: the second OK filled the reserved row and did not add a third.
    EXPECT_EQ(query("select count(*) from images"), "2\n");
}
