// The record-entry pages: where fields go on the tab pages, and the
// record-entry dialog built over a real archive (its pages, their captions,
// page keys, refused entries, Cancel) run by script and drawn into a PNG.
#include <cstring>

#include "archive_fixture.h"
#include "entry_pages.h"
#include "fields.h"
#include "insert_dialog.h"
#include "insert_job.h"
#include "png_pixels.h"
#include "texts.h"
#include "zylutil/profile.h"

namespace {

constexpr int kTextType = 10, kMemoType = 12;

// ---- placement, from the heights alone
// ----------------------------------------

struct PlacedField {
    // The y is in the coordinates of the page rectangle, not counted from its top; the first field
    // of a page comes 28 below that top.
    int field, page, y, neededBottom;
};

// Twelve fields fit on each full page, at 28 + 23 * n for n from 0 to 11, so forty fields make 12
// + 12 + 12 + 4. Field 39 is the fourth on the last page: 28 + 3 * 23 = 97.
TEST(EntryPlacement, FortyShortFieldsOnAThreeHundredPixelPage) {
    // A 13-pixel font: rows of 18, steps of 23; each field needs its y + 28.
    const ArcEntryUnits units = ArcEntryUnits::ForTextHeight(13);
    // The table is worked out for rows of 18, so another height ends the test here instead of
    // failing row after row below.
    ASSERT_EQ(units.rowHeight, 18);
    const RECT page{0, 0, 400, 300};
    // One flag for each field, true for a memo field; here all forty are short.
    const ArcEntryPlacement placed = arcPlaceEntryFields(std::vector<bool>(40, false), page, units);
    // Field 11 needs 309 > 300: it stays on the first page, which then ends
    // at its bottom (281 + 23), and field 12 opens the next page.
    const PlacedField table[] = {
        {0, 0, 28, 56},  {10, 0, 258, 286}, {11, 0, 281, 309}, {12, 1, 28, 56},  {23, 1, 281, 309},
        {24, 2, 28, 56}, {35, 2, 281, 309}, {36, 3, 28, 56},   {39, 3, 97, 125},
    };
    // The rows are mostly the first and last fields of the pages, where a limit that is off by one
    // shows up.
    for (const PlacedField& row : table) {
        SCOPED_TRACE(row.field);
        EXPECT_EQ(placed.page[static_cast<size_t>(row.field)], row.page);
        EXPECT_EQ(placed.y[static_cast<size_t>(row.field)], row.y);
        EXPECT_EQ(placed.y[static_cast<size_t>(row.field)] + 23 + 5, row.neededBottom);
    }
    EXPECT_EQ(placed.pageCount, 4);
    // A count, not an index: fields 0 to 11.
    EXPECT_EQ(placed.firstPageFields, 12);
    // The pages end with the first page's last field: 281 + 23.
    EXPECT_EQ(placed.pageBottom, 304);
}

// The page starts at 40, so the first field is at 40 + 28 = 68 and the memo one step on at 91. The
// memo takes three steps, 3 * 23 = 69, which puts the last field at 160.
TEST(EntryPlacement, MemoFieldsTakeThreeRowsAndASinglePageEndsAtItsLastField) {
    const ArcEntryUnits units = ArcEntryUnits::ForTextHeight(13);
    const RECT page{10, 40, 400, 300};
    const ArcEntryPlacement placed = arcPlaceEntryFields({false, true, false}, page, units);
    EXPECT_EQ(placed.pageCount, 1);
    EXPECT_EQ(placed.y, (std::vector<int>{68, 91, 160}));
    // The page is cut to 183, well above the 300 it was offered.
    EXPECT_EQ(placed.pageBottom, 160 + 23);
}

// Without a last field there is nothing to end the page at. The answer is then -1, which is no
// coordinate, so a caller has to check for it before using it as the bottom.
TEST(EntryPlacement, NoFieldsKeepThePage) {
    const ArcEntryPlacement placed = arcPlaceEntryFields({}, RECT{0, 0, 100, 100}, ArcEntryUnits::ForTextHeight(13));
    EXPECT_EQ(placed.pageCount, 1);
    EXPECT_EQ(placed.pageBottom, -1);
}

// ---- the dialog over an archive
// ------------------------------------------------

class EntryDialogTest : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        // active() is this archive in the helpers and tests below, so it has to exist before any
        // of them runs.
        createArchive("Entries");
    }

    // Gives the archive's insert view count text fields of its own (ids from
    // 2001), the first memo fields long texts.
    void useInsertFields(int count, int memo = 0) {
        // Each field needs two things: an entry in the field table, and its id in the insert
        // view's list in the profile. Call this before taking a reference with field(), since
        // growing the table can move its elements.
        CArcDoc& archive = active();
        std::string ids;
        for (int i = 0; i < count; ++i) {
            ARC_FIELD field{};
            field.type = i < memo ? kMemoType : kTextType;
            field.size = 50;
            std::snprintf(field.name, sizeof field.name, "Entry %02d", i + 1);
            field.id = 2001 + i;
            field.group = 2;
            archive.FieldTable().push_back(field);
            // Builds the list without a leading comma: three fields give "2001,2002,2003".
            ids += (ids.empty() ? "" : ",") + std::to_string(field.id);
        }
        const std::string section = arcUtil().Format(3729, archive.ArchiveId().c_str());
        // The list goes into the section named after this archive's id, and must be written before
        // the settings are loaded from it on the next line.
        appWriteProfileString(section.c_str(), arcUtil().GetString(4031).c_str(), ids.c_str(), 1);
        // A failed ASSERT leaves only this helper; the calling test goes on with the failure
        // recorded.
        ASSERT_TRUE(archive.LoadViewFieldSettings());
    }

    // The id has to be in the table, as the index is used unchecked. The result refers to the
    // table's own entry, so a changed attribute counts for the archive itself.
    ARC_FIELD& field(int id) { return active().FieldTable()[static_cast<size_t>(active().FindFieldIndex(id))]; }

    // Runs the dialog on a fresh job; step is the user's part.
    INT_PTR runDialog(const std::function<int(CArcDlgInsert&, HWND)>& step) {
        arc::ResourceScope resources;
        // The job is a member so that the user's part can read the collected values; each run
        // replaces the job of the run before.
        job = std::make_unique<CArcInsertJob>(&active());
        // The tests collect entries straight into this array, so it must be there before the
        // dialog runs. EXPECT is used because ASSERT needs a function that returns nothing.
        EXPECT_TRUE(job->AllocateFieldValues());
        job->noImage = true;
        CArcDlgInsert dialog(job.get(), &active());
        // The references to step and dialog hold because the script runs inside DoModal, before
        // this function returns. Dialogs opened from within the step need scripts of their own,
        // queued by the step.
        dialogs.push_back([&](HWND window) { return step(dialog, window); });
        return dialog.DoModal();
    }

    // Asks the tab control itself for its selection, counted from 0.
    static int tabPage(const CArcDlgInsert& dialog) {
        return static_cast<int>(::SendMessage(dialog.Pages().tab, TCM_GETCURSEL, 0, 0));
    }
    // The buffer starts out zeroed, so a page that does not exist gives an empty caption.
    static std::string tabCaption(const CArcDlgInsert& dialog, int page) {
        char text[64] = {};
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        ::SendMessage(dialog.Pages().tab, TCM_GETITEM, page, reinterpret_cast<LPARAM>(&item));
        return text;
    }
    // A control that does not exist counts as hidden too, and so does one whose parent is hidden.
    static bool visible(HWND dialog, int id) { return ::IsWindowVisible(::GetDlgItem(dialog, id)) != FALSE; }

    // Ctrl with a key, as the dialog's message loop hands it over.
    static void pressWithCtrl(CArcDlgInsert& dialog, int key, bool shift = false) {
        // A key message does not carry the state of Ctrl and Shift, so they are set as held down
        // beforehand and let go afterwards; otherwise the next key would still count as pressed
        // with them.
        winSetKeyDown(VK_CONTROL, true);
        if (shift) winSetKeyDown(VK_SHIFT, true);
        MSG msg{::GetFocus(), WM_KEYDOWN, static_cast<WPARAM>(key), 0, 0, {}};
        // True means that the dialog used the key up and it does not go on to the focused control.
        EXPECT_TRUE(dialog.PreTranslateMessage(&msg));
        if (shift) winSetKeyDown(VK_SHIFT, false);
        winSetKeyDown(VK_CONTROL, false);
    }

    std::unique_ptr<CArcInsertJob> job;
};

TEST_F(EntryDialogTest, FortyFieldsGoOnSeveralCaptionedPagesThatCtrlTabWalksRound) {
    useInsertFields(40, 1);
    runDialog([&](CArcDlgInsert& dialog, HWND window) {
        const ArcEntryPages& pages = dialog.Pages();
        // The record name leads the view, then the forty fields.
        EXPECT_EQ(pages.fields.size(), 41u);
        // The number of pages depends on the font and the dialog's size, so the test works out the
        // page limits from the fields instead of fixing them.
        const int count = static_cast<int>(::SendMessage(pages.tab, TCM_GETITEMCOUNT, 0, 0));
        EXPECT_GE(count, 2);
        const ArcEntryField& last = pages.fields.back();
        // The last page is not empty.
        EXPECT_EQ(last.page, count - 1);
        // firstOnLast becomes the index of the first field on the last page. onFirst stops at the
        // first field off page 0 and so equals the number of fields on it; this needs at least two
        // pages.
        int firstOnLast = 0, onFirst = 0;
        while (pages.fields[static_cast<size_t>(firstOnLast)].page != last.page) ++firstOnLast;
        while (pages.fields[static_cast<size_t>(onFirst)].page == 0) ++onFirst;
        // Captions count from 1 while indexes count from 0: with twelve fields on the first page
        // this is "Fields 1-12".
        EXPECT_EQ(tabCaption(dialog, 0), "Fields 1-" + std::to_string(onFirst));
        EXPECT_EQ(tabCaption(dialog, count - 1), "Fields " + std::to_string(firstOnLast + 1) + "-41");
        // The first page is shown, its first entry focused; the others hidden.
        EXPECT_TRUE(visible(window, 1400));
        // Entry controls are numbered 1400 plus the index in pages.fields, so 1440 is the last of
        // the 41. Long-text buttons are 1100 plus the same index; the memo comes after the record
        // name and has 1101.
        EXPECT_FALSE(visible(window, 1440));
        EXPECT_EQ(::GetFocus(), ::GetDlgItem(window, 1400));
        // The memo field has its long-text button, the others none.
        EXPECT_NE(::GetDlgItem(window, 1101), nullptr);
        EXPECT_EQ(::GetDlgItem(window, 1102), nullptr);
        arctest::render(window, "insert_dialog_pages");

        pressWithCtrl(dialog, VK_TAB, true);  // back from the first page: the last
        EXPECT_EQ(tabPage(dialog), count - 1);
        EXPECT_TRUE(visible(window, 1440));
        EXPECT_FALSE(visible(window, 1400));
        // Changing the page also moves the focus to the new page's first entry, as the old one is
        // now hidden.
        EXPECT_EQ(::GetFocus(), ::GetDlgItem(window, 1400 + firstOnLast));
        pressWithCtrl(dialog, VK_TAB);  // on from the last page: the first
        EXPECT_EQ(tabPage(dialog), 0);
        pressWithCtrl(dialog, VK_NEXT);
        EXPECT_EQ(tabPage(dialog), 1);
        pressWithCtrl(dialog, VK_PRIOR);
        EXPECT_EQ(tabPage(dialog), 0);
        // Without Ctrl the keys are the controls'.
        MSG plain{::GetFocus(), WM_KEYDOWN, VK_NEXT, 0, 0, {}};
        EXPECT_FALSE(arcTabKeys(pages.tab, &plain, true));
        // The id returned is the button that ends the dialog; Cancel keeps the run from filing a
        // record.
        return IDCANCEL;
    });
}

TEST_F(EntryDialogTest, ASinglePageShrinksTheTabControlToItsLastField) {
    useInsertFields(3);
    runDialog([&](CArcDlgInsert& dialog, HWND window) {
        const ArcEntryPages& pages = dialog.Pages();
        EXPECT_EQ(::SendMessage(pages.tab, TCM_GETITEMCOUNT, 0, 0), 1);
        const ArcEntryUnits units = arcEntryLayoutUnits();
        // The page ends one row and a gap of 5 below the last field's y, as in the placement
        // tests, where 18 + 5 makes the step of 23.
        EXPECT_EQ(pages.pageRect.bottom, pages.fields.back().y + units.rowHeight + 5);
        // The tab control ends there, unless the thumbnail panel or the
        // buttons need more.
        RECT tab{};
        ::GetWindowRect(pages.tab, &tab);
        ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&tab), 2);
        RECT help{};
        ::GetWindowRect(::GetDlgItem(window, CArcDlgInsert::kHelpId), &help);
        ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&help), 2);
        // Turns the page area into the outer rectangle of a tab control that would hold just that
        // page, so its bottom is the least the control needs.
        RECT around = pages.pageRect;
        ::SendMessage(pages.tab, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&around));
        EXPECT_GE(tab.bottom, around.bottom);
        EXPECT_GE(tab.bottom, help.bottom);
        RECT client{};
        ::GetClientRect(window, &client);
        // The dialog shrinks along with the tab control and leaves less than 40 below it.
        EXPECT_LT(client.bottom, tab.bottom + 40);
        // OK sits 10 right of the tab control.
        RECT ok{};
        ::GetWindowRect(::GetDlgItem(window, IDOK), &ok);
        ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&ok), 2);
        EXPECT_EQ(ok.left, tab.right + 10);
        // Three fields and the record name.
        EXPECT_EQ(tabCaption(dialog, 0), "Fields 1-4");
        arctest::render(window, "insert_dialog_single_page");
        return IDCANCEL;
    });
}

TEST_F(EntryDialogTest, AnEmptyMandatoryFieldOnTheThirdPageIsShownAndFocused) {
    useInsertFields(40);
    runDialog([&](CArcDlgInsert& dialog, HWND window) {
        // Collecting takes the pages as changeable, while the dialog gives them out only as const.
        ArcEntryPages& pages = const_cast<ArcEntryPages&>(dialog.Pages());
        size_t onThird = 0;
        while (pages.fields[onThird].page != 2) ++onThird;
        ++onThird;  // not the page's first field
        EXPECT_EQ(pages.fields[onThird].page, 2);
        // position is the index in the archive's field table and also in the job's values; onThird
        // counts within the view and gives the control's id.
        ARC_FIELD& mandatory = active().FieldTable()[static_cast<size_t>(pages.fields[onThird].position)];
        // Set while the dialog is already open, so the check has to read the table at the time of
        // collecting.
        mandatory.attributes |= kFieldMandatory;
        const int control = 1400 + static_cast<int>(onThird);
        ::SetDlgItemText(window, control, "");
        ::SetDlgItemText(window, 1400, "typed");  // the record name, mandatory too
        // The message box comes up inside the collecting call, so its answer is queued first.
        answers.push_back(IDOK);
        // Starts as true so that the false below proves that a refusal sets it.
        bool changed = true;
        EXPECT_FALSE(arcCollectEntryValues(pages, job->fieldValues.data(), &active(), &changed));
        EXPECT_FALSE(changed);
        EXPECT_EQ(boxes.size(), 1u);
        if (!boxes.empty()) EXPECT_EQ(boxes[0], arcUtil().Format(3925, mandatory.name));
        // The dialog was still on its first page; the refusal itself turned to the third.
        EXPECT_EQ(tabPage(dialog), 2);
        EXPECT_TRUE(visible(window, control));
        EXPECT_EQ(::GetFocus(), ::GetDlgItem(window, control));
        // Filled, the values are taken over.
        ::SetDlgItemText(window, control, "now filled");
        EXPECT_TRUE(arcCollectEntryValues(pages, job->fieldValues.data(), &active(), &changed));
        EXPECT_TRUE(changed);
        const VARIANT& value = job->fieldValues[static_cast<size_t>(pages.fields[onThird].position)];
        EXPECT_EQ(value.vt, VT_BSTR);
        // bstrVal may be read only when the type says that it is a string.
        if (value.vt == VT_BSTR) EXPECT_STREQ(value.bstrVal, "now filled");
        // The same texts are compared with the values taken over a moment ago, so this call
        // succeeds but reports no change.
        EXPECT_TRUE(arcCollectEntryValues(pages, job->fieldValues.data(), &active(), &changed));
        EXPECT_FALSE(changed);
        return IDCANCEL;
    });
}

}  // namespace

TEST_F(EntryDialogTest, AValueNotInThePickListIsOfferedAndKeptOnNo) {
    useInsertFields(2);
    ARC_FIELD& listed = field(2002);
    // Set before the dialog is built, since the attribute makes this entry a combo box filled from
    // the list.
    listed.attributes |= kFieldHasPicklist | 0x10;  // offers unknown values for the list
    const std::string table = arcUtil().Format(3785, 2002);
    const DB_FIELDDESC position = arcDescribeField("Position", DB_LONG);
    // The list's text column bears the field's own name, next to Position; the table's name is
    // made from the field's id.
    const DB_FIELDDESC value = arcDescribeField("Entry 02", DB_TEXT, 50);
    ASSERT_EQ(dbCreateTable(active().Database(), table.c_str(), &position, nullptr, nullptr), 0);
    ASSERT_EQ(dbAppendField(active().Database(), table.c_str(), &value), 0);
    ASSERT_EQ(dbExecSQL(active().Database(), ("insert into [" + table + "] values (1, 'Zeiss');").c_str()), 0);
    runDialog([&](CArcDlgInsert& dialog, HWND window) {
        ArcEntryPages& pages = const_cast<ArcEntryPages&>(dialog.Pages());
        const HWND combo = ::GetDlgItem(window, 1402);
        char kind[32] = {};
        ::GetClassName(combo, kind, sizeof kind);
        EXPECT_STRCASEEQ(kind, "ComboBox");
        EXPECT_EQ(::SendMessage(combo, CB_GETCOUNT, 0, 0), 1);
        ::SetDlgItemText(window, 1400, "named");
        // An entry of the list is taken without a question.
        ::SetWindowText(combo, "Zeiss");
        bool changed = false;
        EXPECT_TRUE(arcCollectEntryValues(pages, job->fieldValues.data(), &active(), &changed));
        EXPECT_TRUE(boxes.empty());
        ::SetWindowText(combo, "Leica");
        answers.push_back(IDNO);
        EXPECT_TRUE(arcCollectEntryValues(pages, job->fieldValues.data(), &active(), &changed));
        // Comparing the whole list also proves that there was just this one question.
        EXPECT_EQ(boxes, std::vector<std::string>{arcUtil().Format(3921, "Leica", listed.name)});
        // No only keeps the text out of the list; the field still takes it.
        const VARIANT& value = job->fieldValues[static_cast<size_t>(active().FindFieldIndex(2002))];
        EXPECT_EQ(value.vt, VT_BSTR);
        if (value.vt == VT_BSTR) EXPECT_STREQ(value.bstrVal, "Leica");
        // The same text again is the value before: not offered a second time.
        EXPECT_TRUE(arcCollectEntryValues(pages, job->fieldValues.data(), &active(), &changed));
        EXPECT_EQ(boxes.size(), 1u);
        return IDCANCEL;
    });
}

TEST_F(EntryDialogTest, AValueNotInThePickListGoesIntoItOnYes) {
    useInsertFields(2);
    ARC_FIELD& listed = field(2002);
    listed.attributes |= 0x10;  // offers unknown values for a list it has not yet
    HDBRECORDSET rs = 0;
    ASSERT_EQ(dbOpenRecordset(&rs, active().Database(), "fields", 2, 640), 0);
    // The field so far exists only in memory. It gets its row in the fields table here so that the
    // changed attributes have a row to be stored in, which the end of the test reads back. The
    // names and values come in pairs, ended by the null pointer.
    ASSERT_EQ(dbSetFields(rs, 1, "id", 2002, "Name", listed.name, "group", 2, "Type", DB_TEXT, "default", "",
                          "attributes", static_cast<int>(listed.attributes), nullptr),
              0);
    dbCloseRecordset(rs);
    const std::string file = active().Paths().GetDatabaseFile(false);
    runDialog([&](CArcDlgInsert& dialog, HWND window) {
        ArcEntryPages& pages = const_cast<ArcEntryPages&>(dialog.Pages());
        ::SetDlgItemText(window, 1400, "named");
        ::SetDlgItemText(window, 1402, "Leica");
        // Yes to the question opens the list editor within the same call, so the answer and the
        // editor's script are both queued ahead.
        answers.push_back(IDYES);
        dialogs.push_back([](HWND editor) {
            EXPECT_EQ(arctest::itemText(editor, 1000), "Leica");
            EXPECT_EQ(::SendDlgItemMessage(editor, 1001, LB_GETCOUNT, 0, 0), 1) << "added as the editor opened";
            arctest::render(editor, "picklist-offer");
            return IDOK;
        });
        bool changed = false;
        EXPECT_TRUE(arcCollectEntryValues(pages, job->fieldValues.data(), &active(), &changed));
        EXPECT_EQ(boxes, std::vector<std::string>{arcUtil().Format(3921, "Leica", listed.name)});
        EXPECT_EQ(arctest::itemText(window, 1402), "Leica");
        return IDCANCEL;
    });
    // 0x10 was set before; the answer adds 0x80 and 0x200. Together they are 0x290, which the
    // shell prints in decimal as 656.
    EXPECT_EQ(listed.attributes, 0x10u | 0x80u | 0x200u);
    EXPECT_EQ(sqliteShell(file, "select attributes from fields where id = 2002"), std::to_string(0x290) + "\n");
    // The test made no list table, so accepting the offer created it; positions count from 0.
    EXPECT_EQ(sqliteShell(file, "select Position, [Entry 02] from [" + arcUtil().Format(3785, 2002) + "]"),
              "0|Leica\n");
}

TEST_F(EntryDialogTest, TheLongTextButtonEditsTheMemoInItsOwnDialog) {
    useInsertFields(2, 1);
    runDialog([&](CArcDlgInsert&, HWND window) {
        ::SetDlgItemText(window, 1401, "short");
        // Queued before the click, because SendMessage returns only once the text dialog has
        // closed.
        dialogs.push_back([](HWND text) {
            EXPECT_EQ(arctest::itemText(text, 1000), "short");
            EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(text, IDCANCEL)));
            arctest::typeInto(text, 1000, "a much longer text\r\nover two lines");
            return IDOK;
        });
        ::SendMessage(window, WM_COMMAND, MAKEWPARAM(1101, BN_CLICKED),
                      reinterpret_cast<LPARAM>(::GetDlgItem(window, 1101)));
        EXPECT_EQ(arctest::itemText(window, 1401), "a much longer text\r\nover two lines");
        // The focus goes to the entry that was edited, not to the button that was pressed.
        EXPECT_EQ(::GetFocus(), ::GetDlgItem(window, 1401));
        return IDCANCEL;
    });
    // The text dialog opened after the entry dialog, so it is the last one noted; its caption is
    // the field's name.
    EXPECT_EQ(shown.back(), "Entry 01");
}
