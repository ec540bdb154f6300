// The order of an archive's records: the chain rule of the four keys, the
// clause they make, their profile value (read with crudini) and the
// dialog of command 3472 on an archive of six records.
#include "archive_fixture.h"
#include "commands.h"
#include "sort_order_dialog.h"
#include "zylutil/profile.h"

namespace {

using arctest::enabled;

// A key is open only if the one before it is open and has a field chosen; selection 0 is none. A
// key that closes goes back to none, which can close the next: from 3, 2, 0, 5 the third key stays
// open at none, the fourth closes and its 5 becomes 0.
TEST(SortChain, EachKeyOpensOnlyAfterAChosenOne) {
    const struct {
        ArcSortChain before;
        std::array<bool, 4> enabled;
        std::array<int, 4> selection;
    } cases[] = {
        // As the dialog opens, every combo box enabled.
        {{{true, true, true, true}, {0, 0, 0, 0}}, {true, false, false, false}, {0, 0, 0, 0}},
        {{{true, true, true, true}, {3, 2, 0, 5}}, {true, true, true, false}, {3, 2, 0, 0}},
        {{{true, true, true, true}, {3, 2, 4, 5}}, {true, true, true, true}, {3, 2, 4, 5}},
        // Key 2 back to none: keys 3 and 4 close and go back to none.
        {{{true, true, true, true}, {1, 0, 4, 5}}, {true, true, false, false}, {1, 0, 0, 0}},
        // Key 1 cleared: only key 1 stays open.
        {{{true, true, true, true}, {0, 2, 4, 5}}, {true, false, false, false}, {0, 0, 0, 0}},
        // A key that was closed already keeps what it shows.
        {{{true, false, false, false}, {0, 2, 0, 0}}, {true, false, false, false}, {0, 2, 0, 0}},
        // Key 1 chosen: key 2 opens at none.
        {{{true, false, false, false}, {2, 0, 0, 0}}, {true, true, false, false}, {2, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const ArcSortChain after = arcApplySortChain(c.before);
        EXPECT_EQ(after.enabled, c.enabled) << c.before.selection[0] << c.before.selection[1];
        EXPECT_EQ(after.selection, c.selection) << c.before.selection[0] << c.before.selection[1];
        // Holds even where a closed key still shows a selection, as in the case 0, 2, 0, 0: a
        // closed key does not count as active.
        EXPECT_FALSE(after.Active(1) && !after.Active(0));
    }
}

TEST(SortClause, KeysUpToTheFirstNoneThenTheRecordId) {
    // Made-up column names that show the field id, so each clause can be read against its keys.
    const auto column = [](int id) { return id == 1 ? std::string("Record ID") : "F" + std::to_string(id); };
    const struct {
        // Four pairs of field id and direction, where 1 is ascending, 0 descending and -1 no
        // field: 10, 0 becomes [F10] desc. The record id is added last to settle ties, unless it
        // is already one of the keys.
        ArcSortKeys keys;
        const char* clause;
    } cases[] = {
        {kNoSortKeys, "order by [Record ID]"},
        {{-1, -1, -1, -1, -1, -1, -1, -1}, "order by [Record ID]"},
        {{10, 0, -1, -1, -1, -1, -1, -1}, "order by [F10] desc, [Record ID]"},
        {{10, 1, 4, 0, 15, 1, 3, 0}, "order by [F10], [F4] desc, [F15], [F3] desc, [Record ID]"},
        {{1, 0, -1, -1, -1, -1, -1, -1}, "order by [Record ID] desc"},
        {{4, 1, 1, 0, -1, -1, -1, -1}, "order by [F4], [Record ID] desc"},
        // A key after a key without a field does not count.
        {{10, 1, -1, -1, 4, 0, -1, -1}, "order by [F10], [Record ID]"},
    };
    for (const auto& c : cases) EXPECT_EQ(arcSortClause(c.keys, column), c.clause);
}

TEST(SortKeys, TheProfileValueHoldsEightNumbersOrNothing) {
    EXPECT_EQ(arcParseSortKeys("10,0,4,1,-1,-1,-1,-1"), (ArcSortKeys{10, 0, 4, 1, -1, -1, -1, -1}));
    EXPECT_EQ(arcFormatSortKeys({10, 0, 4, 1, -1, -1, -1, -1}), "10,0,4,1,-1,-1,-1,-1");
    // Reading is all or nothing: seven numbers, letters or a stray character after the eighth
    // number give no keys at all, not the part that could be read.
    for (const char* unreadable : {"", "10,0", "10,0,4,1,-1,-1,-1", "a,b,c,d,e,f,g,h", "1,1,1,1,1,1,1,1x"})
        EXPECT_EQ(arcParseSortKeys(unreadable), kNoSortKeys) << unreadable;
}

TEST(SortKeys, LongTextsBinariesAndHiddenFieldsAndOddNamesAreNotOffered) {
    // Builds a zeroed field with just the three members the rule is tested on; a name too long for
    // its array would be cut by snprintf.
    const auto field = [](int type, uint32_t attributes, const char* name) {
        ARC_FIELD f{};
        f.type = type;
        f.attributes = attributes;
        std::snprintf(f.name, sizeof f.name, "%s", name);
        return f;
    };
    EXPECT_TRUE(arcIsSortableField(field(10, 0, "Record Name")));
    // Hidden alone rules a field out, as with Image Path below, but a hidden field that is also
    // mandatory is still offered.
    EXPECT_TRUE(arcIsSortableField(field(4, kFieldHidden | kFieldMandatory, "Width")));
    EXPECT_FALSE(arcIsSortableField(field(12, 0, "Notes")));
    EXPECT_FALSE(arcIsSortableField(field(11, 0, "Thumbnail")));
    EXPECT_FALSE(arcIsSortableField(field(10, kFieldHidden, "Image Path")));
    // Field names are put between square brackets in the clause, where a closing bracket would end
    // the name early.
    EXPECT_FALSE(arcIsSortableField(field(10, 0, "a] desc; drop")));
    EXPECT_FALSE(arcIsSortableField(field(10, 0, "")));
}

// The dialog tests share an archive of six records, "record 1" to "record 6". What a dialog should
// see and do is queued in dialogs before arcRunFilterDialog() is called, since that call returns
// only when the dialog has ended.
class SortDialog : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        createArchive("Sorted");
        addRecords(active(), 6);
        ASSERT_TRUE(active().Requery(nullptr, false));
    }
    std::string section() const { return "Archive " + active().ArchiveId(); }
    std::string storedValue() const {
        // Read with an outside tool, so the test sees what is really in the profile file and not
        // what the program remembers. The tool's output ends in a line break, hence the "\n" in
        // the expected values.
        const auto r = orvtest::runTool("crudini", {"--get", std::string(appGetUserProfile()), section(), "SortOrder"});
        return r.exitCode == 0 ? r.out : "<none>";
    }
    std::string recordName(int position) {
        CArcDoc& doc = active();
        // The record must be in the cache before its value is asked for. Loading may move the
        // cache, so CacheTop() is read only afterwards to turn the position into a cache row.
        doc.CacheEnsureRecord(position);
        const VARIANT& v = doc.CacheValue(position - doc.CacheTop(), doc.FindFieldIndex(10));
        return v.vt == VT_BSTR ? v.bstrVal : "?";
    }
    // Selecting a string by message does not notify the dialog, so the change is sent by hand;
    // without it the later keys would not open or close. The search starts at the top of the list
    // and matches beginnings of entries, not only whole ones.
    static void choose(HWND dialog, int combo, const std::string& field) {
        ::SendDlgItemMessage(dialog, combo, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                             reinterpret_cast<LPARAM>(field.c_str()));
        ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(::GetDlgItem(dialog, combo)));
    }
    static std::string chosen(HWND dialog, int combo) {
        return arctest::itemText(dialog, combo);
    }
    // BM_CLICK makes the button notify its dialog as a real click does, which setting the check
    // mark alone would not.
    static void click(HWND dialog, int button) {
        ::SendMessage(::GetDlgItem(dialog, button), BM_CLICK, 0, 0);
    }
};

TEST_F(SortDialog, ANameDescendingOrdersTheRecordsAndIsStored) {
    dialogs.push_back([](HWND dialog) {
        EXPECT_EQ(chosen(dialog, 1001), "(none)");
        // Each key has three controls with ids in a row: combo box, ascending, descending. The
        // first key has 1001 to 1003 and the next starts at 1004, then 1007 and 1010.
        EXPECT_FALSE(enabled(dialog, 1004));
        EXPECT_FALSE(enabled(dialog, 1002)) << "no field, no direction";
        choose(dialog, 1001, "Record Name");
        EXPECT_TRUE(enabled(dialog, 1004));
        EXPECT_TRUE(enabled(dialog, 1003));
        click(dialog, 1003);
        arctest::render(dialog, "sort_order");
        return IDOK;
    });
    EXPECT_EQ(arcRunFilterDialog(&active()), IDOK);
    EXPECT_EQ(active().SortClause(), "order by [Record Name] desc, [Record ID]");
    // Field 10, descending, then three pairs without a field.
    EXPECT_EQ(storedValue(), "10,0,-1,-1,-1,-1,-1,-1\n");
    EXPECT_EQ(active().RecordCount(), 6);
    EXPECT_EQ(active().CurrentPosition(), 0);
    EXPECT_EQ(recordName(0), "record 6");
    EXPECT_EQ(recordName(5), "record 1");
}

TEST_F(SortDialog, NoKeyStillOrdersByTheRecordIdAndCancelChangesNothing) {
    // A clause the dialog would not make itself, as it lacks the record id, so it shows whether
    // the clause was left alone or built anew.
    active().SetSortClause("order by [Record Name] desc");
    dialogs.push_back([](HWND) { return IDCANCEL; });
    EXPECT_EQ(arcRunFilterDialog(&active()), IDCANCEL);
    EXPECT_EQ(active().SortClause(), "order by [Record Name] desc");
    EXPECT_EQ(storedValue(), "<none>");
    dialogs.push_back([](HWND) { return IDOK; });
    EXPECT_EQ(arcRunFilterDialog(&active()), IDOK);
    EXPECT_EQ(active().SortClause(), "order by [Record ID]");
    // Confirming without a key is stored too, as eight times -1, which differs from the missing
    // entry after the cancel.
    EXPECT_EQ(storedValue(), "-1,-1,-1,-1,-1,-1,-1,-1\n");
    EXPECT_EQ(recordName(0), "record 1");
}

TEST_F(SortDialog, FourStoredKeysComeBackAndAMissingFieldShowsAsNone) {
    // Title descending, Image File Size ascending, Record Name descending, Image File ascending:
    // the directions alternate, so a pair read in the wrong place would show.
    appWriteProfileString(section().c_str(), "SortOrder", "4,0,15,1,10,0,3,1", 1);
    dialogs.push_back([](HWND dialog) {
        EXPECT_EQ(chosen(dialog, 1001), "Title");
        EXPECT_EQ(chosen(dialog, 1004), "Image File Size");
        EXPECT_EQ(chosen(dialog, 1007), "Record Name");
        EXPECT_EQ(chosen(dialog, 1010), "Image File");
        for (const int descending : {1003, 1009}) EXPECT_EQ(::IsDlgButtonChecked(dialog, descending), BST_CHECKED);
        for (const int ascending : {1005, 1011}) EXPECT_EQ(::IsDlgButtonChecked(dialog, ascending), BST_CHECKED);
        arctest::render(dialog, "sort_order_four_keys");
        return IDCANCEL;
    });
    EXPECT_EQ(arcRunFilterDialog(&active()), IDCANCEL);

    // No field has the id 99. The key shows as none, and its stored 0 for descending is dropped
    // with it, so ascending is checked.
    appWriteProfileString(section().c_str(), "SortOrder", "99,0,-1,-1,-1,-1,-1,-1", 1);
    dialogs.push_back([](HWND dialog) {
        EXPECT_EQ(chosen(dialog, 1001), "(none)");
        EXPECT_EQ(::IsDlgButtonChecked(dialog, 1002), BST_CHECKED);
        return IDCANCEL;
    });
    EXPECT_EQ(arcRunFilterDialog(&active()), IDCANCEL);
}

TEST_F(SortDialog, ClearingTheSecondKeyResetsTheKeysAfterIt) {
    dialogs.push_back([](HWND dialog) {
        // The keys are chosen from first to last, because each combo box opens only once the one
        // before it has a field.
        choose(dialog, 1001, "Title");
        choose(dialog, 1004, "Record Name");
        choose(dialog, 1007, "Image File Size");
        // The third key is set to descending so that the return to ascending below has something
        // to undo.
        click(dialog, 1009);
        choose(dialog, 1010, "Image File");
        EXPECT_TRUE(enabled(dialog, 1010));
        choose(dialog, 1004, "(none)");
        for (const int combo : {1007, 1010}) {
            EXPECT_EQ(chosen(dialog, combo), "(none)");
            EXPECT_FALSE(enabled(dialog, combo));
            EXPECT_EQ(::IsDlgButtonChecked(dialog, combo + 1), BST_CHECKED) << "ascending again";
            EXPECT_FALSE(enabled(dialog, combo + 2));
        }
        // The clear button leaves no key at all.
        click(dialog, 1000);
        EXPECT_EQ(chosen(dialog, 1001), "(none)");
        EXPECT_FALSE(enabled(dialog, 1004));
        // The first key still works after clearing, and what is stored in the end holds nothing of
        // the four keys chosen before.
        choose(dialog, 1001, "Title");
        click(dialog, 1003);
        return IDOK;
    });
    EXPECT_EQ(arcRunFilterDialog(&active()), IDOK);
    EXPECT_EQ(active().SortClause(), "order by [Title] desc, [Record ID]");
    EXPECT_EQ(storedValue(), "4,0,-1,-1,-1,-1,-1,-1\n");
    // Titles are the letters after the record numbers: g for record 6.
    EXPECT_EQ(recordName(0), "record 6");
}

TEST_F(SortDialog, TheOrderKeepsTheFilterInForce) {
    ASSERT_EQ(active().ApplyFilter("[Record Name] <> 'record 6'"), 0);
    // Starts with no clause, so the order checked below can only come from the dialog.
    active().SetSortClause("");
    dialogs.push_back([](HWND dialog) {
        choose(dialog, 1001, "Record Name");
        click(dialog, 1003);
        return IDOK;
    });
    EXPECT_EQ(arcRunFilterDialog(&active()), IDOK);
    // Still five: the records are read again in the new order with the filter applied, so record 5
    // is now the highest name and comes first.
    EXPECT_EQ(active().RecordCount(), 5);
    EXPECT_EQ(recordName(0), "record 5");
}

}  // namespace
