// The report file dialogs driven as a user drives them: tabs clicked, items
// and column headings clicked, tool bar buttons pressed; the profile values
// read back with crudini, the times shown checked against Python's.
#include "dlg_rep_file.h"
#include "rep_file_group.h"
#include "report_fixture.h"
#include "report_module.h"

#include <afx/commdlg.h>
#include <orvtest/message_boxes.h>
#include <zylutil/system.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace reptest;
namespace fs = std::filesystem;

namespace {

// A file of `size` bytes, its last change `age` seconds back.
std::string makeFile(const fs::path& folder, const std::string& name, size_t size = 10, int age = 0) {
    fs::create_directories(folder);
    const fs::path file = folder / name;
    orvtest::writeFile(file, std::string(size, 'x'));
    // The time is set after the writing, which would otherwise stamp the file with the present. An
    // age of 3600 gives a file changed an hour ago.
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::seconds(age));
    return file.string();
}

// The list and the tool bar are found by window class, as the first such child of the dialog; the
// tabs have an id of their own.
HWND listOf(HWND dialog) { return ::FindWindowEx(dialog, nullptr, WC_LISTVIEW, nullptr); }
HWND tabsOf(HWND dialog) { return ::GetDlgItem(dialog, CDlgRepFile::kTabsId); }
HWND toolBarOf(HWND dialog) { return ::FindWindowEx(dialog, nullptr, TOOLBARCLASSNAME, nullptr); }

// Sends the press and the release straight to the window, at the middle of a rectangle in its
// client coordinates. SendMessage returns after the window has handled the message, so the effect
// can be checked on the next line.
void clickAt(HWND window, const RECT& r, UINT down = WM_LBUTTONDOWN) {
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    ::SendMessage(window, down, MK_LBUTTON, at);
    ::SendMessage(window, down == WM_LBUTTONDBLCLK ? WM_LBUTTONUP : WM_LBUTTONUP, 0, at);
}

void clickTab(HWND dialog, int index) {
    RECT r{};
    // A failed ASSERT leaves only this helper, not the calling test: the click is skipped and the
    // steps after it still run.
    ASSERT_TRUE(::SendMessage(tabsOf(dialog), TCM_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r)));
    clickAt(tabsOf(dialog), r);
}

void clickItem(HWND dialog, int index, UINT down = WM_LBUTTONDOWN) {
    RECT r{};
    // LVM_GETITEMRECT reads the wanted part of the item from the left field before it fills the
    // rectangle, so this must be set before the call.
    r.left = LVIR_LABEL;
    ASSERT_TRUE(::SendMessage(listOf(dialog), LVM_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r)));
    clickAt(listOf(dialog), r, down);
}

void clickToolButton(HWND dialog, UINT command) {
    const HWND bar = toolBarOf(dialog);
    // TB_GETITEMRECT wants a position, not a command id. For an id that is not on the bar the
    // position is -1 and the assertion below fails.
    const int index = int(::SendMessage(bar, TB_COMMANDTOINDEX, command, 0));
    RECT r{};
    ASSERT_TRUE(::SendMessage(bar, TB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r)));
    clickAt(bar, r);
}

bool toolButtonEnabled(HWND dialog, UINT command) {
    return ::SendMessage(toolBarOf(dialog), TB_ISBUTTONENABLED, command, 0) != 0;
}

// A heading of the details view (which the step has switched to).
void clickColumn(HWND dialog, int column) {
    const HWND list = listOf(dialog);
    int left = 0;
    // The heading's left edge is the sum of the widths before it: with widths of 100 and 60,
    // column 2 starts at 160. This holds while the columns stand in index order and the list is
    // not scrolled sideways.
    for (int c = 0; c < column; ++c) left += int(::SendMessage(list, LVM_GETCOLUMNWIDTH, WPARAM(c), 0));
    const int width = int(::SendMessage(list, LVM_GETCOLUMNWIDTH, WPARAM(column), 0));
    // The rectangle from 2 to 6 puts the click at a height of 4, in the strip of headings at the
    // top. It goes to the list window itself.
    clickAt(list, RECT{left, 2, left + width, 6});
}

std::string cellText(HWND list, int item, int column) {
    char text[260] = "";
    LVITEM request{};
    // Sub-item 0 is the item's own label, the others are the further columns of the details view.
    request.iSubItem = column;
    request.pszText = text;
    request.cchTextMax = sizeof text;
    ::SendMessage(list, LVM_GETITEMTEXT, WPARAM(item), reinterpret_cast<LPARAM>(&request));
    return text;
}

// The texts of a column, item by item, joined by commas.
std::string column(HWND dialog, int index = 0) {
    const HWND list = listOf(dialog);
    std::string all;
    const int count = int(::SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
    // Items come in the order shown, so one comparison checks both what is listed and how it is
    // sorted. An empty list gives an empty string.
    for (int i = 0; i < count; ++i) all += (i ? "," : "") + cellText(list, i, index);
    return all;
}

// A start of -1 makes the search begin with the first item; the answer is -1 too if nothing is
// selected.
int selectedItem(HWND dialog) { return int(::SendMessage(listOf(dialog), LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED)); }

std::string selectedText(HWND dialog) {
    const int item = selectedItem(dialog);
    // The marker keeps an absent selection apart from an item whose text is empty.
    return item < 0 ? "<none>" : cellText(listOf(dialog), item, 0);
}

std::string tabTitles(HWND dialog) {
    std::string all;
    const int count = int(::SendMessage(tabsOf(dialog), TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[128] = "";
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        // The control copies into this buffer and needs its size; longer titles would be cut to
        // fit.
        item.cchTextMax = sizeof text;
        ::SendMessage(tabsOf(dialog), TCM_GETITEM, WPARAM(i), reinterpret_cast<LPARAM>(&item));
        all += (i ? "," : "") + std::string(text);
    }
    return all;
}

int currentTab(HWND dialog) { return int(::SendMessage(tabsOf(dialog), TCM_GETCURSEL, 0, 0)); }

// The mask drops the other style bits, so the result compares directly with LVS_ICON, LVS_LIST or
// LVS_REPORT.
DWORD listView(HWND dialog) { return DWORD(::GetWindowLongPtr(listOf(dialog), GWL_STYLE)) & LVS_TYPEMASK; }

std::string caption(HWND dialog) {
    char text[512] = "";
    ::GetWindowText(dialog, text, sizeof text);
    return text;
}

// Renders the dialog among the test artefacts; the picture's path.
std::string render(HWND dialog, const std::string& name) {
    const fs::path artefacts = orvtest::binDir() / "test-artefacts";
    fs::create_directories(artefacts);
    const std::string path = (artefacts / ("report_" + name + ".png")).string();
    EXPECT_TRUE(winRenderWindowToImage(dialog, path.c_str()));
    std::error_code error;
    EXPECT_GT(fs::file_size(path, error), 1000u) << path;
    return path;
}

// Report folders of the test's own, known to the module's options for the
// test's length; the dialogs' kept values as after the module's start.
class FileDialogs : public ::testing::Test, public orvtest::MessageBoxScript {
protected:
    // The options and the dialogs' remembered values belong to the process, not to a dialog, so
    // each test puts them into a known state instead of taking over what an earlier one left.
    void SetUp() override {
        documents = (orvtest::tempDir() / "documents").string();
        mine = (orvtest::tempDir() / "mine").string();
        workgroup = (orvtest::tempDir() / "workgroup").string();
        for (const std::string& folder : {documents, mine, workgroup}) fs::create_directories(folder);
        CZylReportOptions& options = repGetModule().m_options;
        options.DocumentDirectory = documents.c_str();
        options.UserTemplateDirectory = mine.c_str();
        options.WorkgroupTemplateDirectory = workgroup.c_str();
        options.TemplateFile = shippedTemplate().c_str();
        CDlgRepFile::LastTemplateName() = "Normal";
        CDlgRepFile::LastOpenGroup() = 0;
        // The tests expect 0 or 1 after a dialog, so -1 shows whether the dialog has set a request
        // at all.
        repGetModule().m_readOnlyRequest = -1;
    }
    // The folders set up here are the test's own, so the options are emptied again and no later
    // test is pointed at them.
    void TearDown() override {
        CZylReportOptions& options = repGetModule().m_options;
        for (CString* kept : {&options.DocumentDirectory, &options.UserTemplateDirectory,
                              &options.WorkgroupTemplateDirectory, &options.TemplateFile})
            kept->Empty();
        repGetModule().m_readOnlyRequest = -1;
    }

    std::string documents, mine, workgroup;
};

}  // namespace

TEST(ReportFileGroups, ProfileValuesParseUpToTheFirstMissingField) {
    const std::string longTitle(600, 'T');
    struct Case {
        std::string value;
        std::string title;
        int path, dialog, content;
    };
    // A field that is no number ends the parsing and it and the rest stay -1: "A,2,x,1" gives 2,
    // -1, -1. A space before a number is skipped, but one behind it ends the parsing, so "A, 7 ,3"
    // gives 7, -1, -1. A number too large loses only itself: "A,99999999999,3,1" gives -1, 3, 1.
    // An empty title does not stop the numbers, and a title that is too long is cut while the
    // fields behind it are still read.
    const Case cases[] = {
        {"Samples,2,3,1", "Samples", 2, 3, 1},
        {"Samples,-1,3,1", "Samples", -1, 3, 1},
        {"Samples", "Samples", -1, -1, -1},
        {",2,3,1", "", 2, 3, 1},
        {"Two words,4,2", "Two words", 4, 2, -1},
        {"A,2,x,1", "A", 2, -1, -1},
        {"A, 7 ,3", "A", 7, -1, -1},
        {"A,99999999999,3,1", "A", -1, 3, 1},
        {longTitle + ",2,3,1", std::string(kMaxGroupTitle, 'T'), 2, 3, 1},
        {"", "", -1, -1, -1},
    };
    for (const Case& c : cases) {
        const RepFileGroup group = repParseFileGroup(c.value.c_str());
        EXPECT_EQ(group.title, c.title) << c.value;
        EXPECT_EQ(group.pathNumber, c.path) << c.value;
        EXPECT_EQ(group.dialogKind, c.dialog) << c.value;
        EXPECT_EQ(group.contentKind, c.content) << c.value;
    }
    // A null value is accepted like an empty one.
    EXPECT_EQ(repParseFileGroup(nullptr).pathNumber, -1);
}

TEST_F(FileDialogs, OpenDialogListsTheReportsOfTheFolderWithTheirSizesTypesAndTimes) {
    makeFile(documents, "~$Report.zrd", 10);
    // The extension in capitals checks that files are matched without regard to case, and the size
    // of 0 is the lower edge of the size column.
    const std::string shown = makeFile(documents, "Report.ZRD", 0, 3600);
    makeFile(documents, "one.zrd", 1);
    makeFile(documents, "two.zrc", 2048);
    makeFile(documents, "notes.txt", 10);
    makeFile(documents, "page.zrt", 10);  // a template: not in the documents' tab
    // A folder with a report's extension must not be listed as a report.
    fs::create_directories(fs::path(documents) / "folder.zrd");
    // The expected time comes from Python, formatted for the user's locale, so the dialog is not
    // checked against its own formatting. If the locale cannot be set, Python keeps its default
    // one.
    const std::string time = runPython("import locale, os, time\ntry:\n    locale.setlocale(locale.LC_TIME, '')\n"
                                       "except locale.Error:\n    pass\n"
                                       "print(time.strftime('%x %H:%M', time.localtime(os.path.getmtime('" +
                                       shown + "'))))");

    CDlgRepFileOpen dialog;
    const INT_PTR answer = runModal(dialog, [&](HWND shownDialog) {
        EXPECT_EQ(tabTitles(shownDialog), "My reports,My templates");
        EXPECT_EQ(caption(shownDialog), "Open Report - " + documents);
        // Names appear without their extension and sort without regard to case, which puts Report
        // between one and two.
        EXPECT_EQ(column(shownDialog, 0), "one,Report,two");
        // Sizes are rounded up to whole kilobytes: 1 byte shows as 1 KB, 2048 bytes as 2 KB, and
        // only an empty file as 0 KB.
        EXPECT_EQ(column(shownDialog, 1), "1 KB,0 KB,2 KB");
        EXPECT_EQ(column(shownDialog, 2), ".zrd,.ZRD,.zrc");
        // Row 1 is Report, whose time was read above; the cut removes the line end that Python
        // prints.
        EXPECT_EQ(cellText(listOf(shownDialog), 1, 3), time.substr(0, time.find('\n')));
        EXPECT_EQ(selectedText(shownDialog), "one") << "the first item is selected";
        clickToolButton(shownDialog, 4713);
        EXPECT_EQ(listView(shownDialog), DWORD(LVS_REPORT));
        render(shownDialog, "file_open_details");
        clickTab(shownDialog, 1);
        EXPECT_EQ(caption(shownDialog), "Open Report - " + mine);
        EXPECT_EQ(column(shownDialog), "");
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(shownDialog, IDOK))) << "nothing to open";
        clickTab(shownDialog, 0);
        // Changing tabs fills the list anew, so the item is chosen after the return to the first
        // tab.
        clickItem(shownDialog, 1);
        return IDOK;
    });
    EXPECT_EQ(answer, IDOK);
    // The result carries the full file name with its extension as stored on disk, not the short
    // text of the list.
    EXPECT_EQ(std::string(dialog.m_selectedName), "Report.ZRD");
    EXPECT_EQ(std::string(dialog.m_selectedFolder), documents);
    // Button 4713, pressed above, is kept as view 2 once the dialog ends with OK.
    EXPECT_EQ(profileValue("FileDialogView"), "2");
}

TEST_F(FileDialogs, ColumnHeadingsSortAscendingThenDescendingAndRefillsKeepTheColumn) {
    // Sizes and ages are chosen so that the columns give different orders: by size c, b, A, by
    // time A, c, b with the oldest first.
    makeFile(documents, "b.zrd", 3000, 100);
    makeFile(documents, "A.zrd", 5000, 300);
    makeFile(documents, "c.zrc", 1000, 200);
    makeFile(mine, "y.zrt", 1024, 10);
    makeFile(mine, "x.zrt", 4096, 20);
    CDlgRepFileOpen dialog;
    runModal(dialog, [&](HWND shown) {
        clickToolButton(shown, 4713);
        struct Step {
            int column;
            const char* order;
        };
        // The steps build on each other: a second click on the same heading turns the order round,
        // while a click on another heading starts ascending. Moving or removing a step changes
        // what the following ones should show.
        const Step steps[] = {
            {1, "c,b,A"},  // size, ascending
            {1, "A,b,c"},  // the same heading again: descending
            {0, "A,b,c"},  // name, ascending, without regard to case
            {0, "c,b,A"},
            {3, "A,c,b"},  // modified, oldest first
        };
        for (const Step& step : steps) {
            clickColumn(shown, step.column);
            EXPECT_EQ(column(shown), step.order) << "column " << step.column;
        }
        // The last step sorted by time, so the first of these clicks sorts by size ascending and
        // the second turns it to descending, the state the change of tab starts from.
        clickColumn(shown, 1);
        clickColumn(shown, 1);
        EXPECT_EQ(column(shown), "A,b,c") << "size, descending";
        clickTab(shown, 1);
        // With y at 1024 bytes and x at 4096, "y,x" is ascending by size; had the descending order
        // been kept, it would be "x,y".
        EXPECT_EQ(column(shown), "y,x") << "a refill sorts ascending by the last column";
        clickTab(shown, 0);
        // Back on the first tab the list was descending before and is ascending now: a refill
        // keeps the column but not the direction.
        EXPECT_EQ(column(shown), "c,b,A");
        return IDCANCEL;
    });
}

TEST_F(FileDialogs, TheViewComesFromTheProfileAndGoesBackWithOk) {
    makeFile(documents, "a.zrd");
    struct Case {
        const char* stored;
        DWORD view;
        UINT button;
    };
    // Numbers out of range go to the nearest view: 7 shows the details and -3 the large icons.
    // Text that is no number counts as 0.
    const Case cases[] = {{"0", LVS_ICON, 4711}, {"1", LVS_LIST, 4712}, {"2", LVS_REPORT, 4713},
                          {"7", LVS_REPORT, 4713}, {"-3", LVS_ICON, 4711}, {"abc", LVS_ICON, 4711}};
    for (const Case& c : cases) {
        setProfileValue("FileDialogView", c.stored);
        CDlgRepFileOpen dialog;
        runModal(dialog, [&](HWND shown) {
            EXPECT_EQ(listView(shown), c.view) << c.stored;
            // Going through all three buttons checks that the right one is pressed and also that
            // the other two are not.
            for (UINT button = 4711; button <= 4713; ++button)
                EXPECT_EQ(::SendMessage(toolBarOf(shown), TB_ISBUTTONCHECKED, button, 0) != 0, button == c.button)
                    << c.stored << " " << button;
            return IDCANCEL;
        });
        // Even a value the dialog had to correct, such as 7, stays in the profile as it was.
        EXPECT_EQ(profileValue("FileDialogView"), c.stored) << "Cancel writes nothing";
    }
    // The profile still holds "abc" from the last case, which opens as large icons, so the 1 read
    // below can come only from the button pressed here.
    CDlgRepFileNew dialog;
    runModal(dialog, [&](HWND shown) {
        clickToolButton(shown, 4712);
        EXPECT_EQ(listView(shown), DWORD(LVS_LIST));
        return IDOK;
    });
    EXPECT_EQ(profileValue("FileDialogView"), "1");
}

TEST_F(FileDialogs, UserGroupsOfTheProfileAddTabsUntilTheFirstMissingOne) {
    const std::string samples = (orvtest::tempDir() / "samples").string();
    // One file of each kind, so the folder has something to show whether a group asks for
    // documents or templates.
    makeFile(samples, "sample.zrd");
    makeFile(samples, "sample.zrt");
    const std::string longTitle(80, 'L');
    struct Case {
        std::vector<std::pair<const char*, std::string>> keys;
        std::string openTabs;
        std::string newTabs;
    };
    const std::string builtIn = "General,My templates,Workgroup templates";
    // The first number of a group picks the PathN key: "Samples,2,3,1" takes its folder from
    // Path2. The second picks the dialog: 1 adds the tab to the New dialog, 2 to the Open dialog,
    // 3 to both. The search stops at the first gap, so Group3 is not reached without a Group2, and
    // a Group1 with path -1 hides the Group2 behind it. A path number without its key, here 5,
    // gives no tab either.
    const Case cases[] = {
        {{{"Group1", "Samples,2,3,1"}, {"Path2", samples}}, "My reports,My templates,Samples", builtIn + ",Samples"},
        {{{"Group1", "Samples,2,3,1"}, {"Group3", "Later,2,3,1"}, {"Path2", samples}},
         "My reports,My templates,Samples", builtIn + ",Samples"},
        {{{"Group1", "Samples,-1,3,1"}, {"Group2", "Later,2,3,1"}, {"Path2", samples}}, "My reports,My templates",
         builtIn},
        {{{"Group1", "Samples,5,3,1"}, {"Path2", samples}}, "My reports,My templates", builtIn},
        {{{"Group1", "New only,2,1,2"}, {"Group2", "Open only,2,2,1"}, {"Path2", samples}},
         "My reports,My templates,Open only", builtIn + ",New only"},
        {{{"Group1", longTitle + ",2,3,3"}, {"Path2", samples}},
         "My reports,My templates," + longTitle.substr(0, kMaxGroupTitle),
         builtIn + "," + longTitle.substr(0, kMaxGroupTitle)},
    };
    for (const Case& c : cases) {
        // Keys of the previous case would otherwise remain and could add groups this case does not
        // name.
        fs::remove(profilePath());
        for (const auto& [key, value] : c.keys) setProfileValue(key, value, "Report Files");
        CDlgRepFileOpen open;
        runModal(open, [&](HWND shown) {
            EXPECT_EQ(tabTitles(shown), c.openTabs) << c.keys.front().second;
            return IDCANCEL;
        });
        CDlgRepFileNew create;
        runModal(create, [&](HWND shown) {
            EXPECT_EQ(tabTitles(shown), c.newTabs) << c.keys.front().second;
            return IDCANCEL;
        });
    }
    // A group of both kinds lists both kinds of file; the type column
    // sorts documents before templates.
    const std::string both = (orvtest::tempDir() / "both").string();
    makeFile(both, "a.zrt");
    makeFile(both, "b.zrd");
    fs::remove(profilePath());
    setProfileValue("Group1", "Both,2,3,3", "Report Files");
    setProfileValue("Path2", both, "Report Files");
    CDlgRepFileOpen open;
    runModal(open, [&](HWND shown) {
        // The two built-in tabs of the Open dialog come first, so the group from the profile has
        // index 2.
        clickTab(shown, 2);
        clickToolButton(shown, 4713);
        // Before a heading is clicked the list is in name order, so a.zrt stands before b.zrd. The
        // type order differs from it, which makes the first click visible.
        EXPECT_EQ(column(shown, 2), ".zrt,.zrd");
        clickColumn(shown, 2);
        EXPECT_EQ(column(shown, 2), ".zrd,.zrt");
        clickColumn(shown, 2);
        EXPECT_EQ(column(shown, 2), ".zrt,.zrd");
        return IDCANCEL;
    });
}

TEST_F(FileDialogs, MissingFoldersAreNamedOnceAndTheirTabsStay) {
    const std::string gone = (orvtest::tempDir() / "gone").string();
    CZylReportOptions& options = repGetModule().m_options;
    // With these options empty, the dialog takes the two folders from the profile values set
    // below.
    options.UserTemplateDirectory.Empty();
    options.WorkgroupTemplateDirectory.Empty();
    setProfileValue("UserTemplateDirectory", gone);
    setProfileValue("WorkgroupTemplateDirectory", gone + "2");
    // One answer is enough, as one box is expected although two folders are missing.
    answers = {IDOK};
    CDlgRepFileNew dialog;
    runModal(dialog, [&](HWND shown) {
        EXPECT_EQ(tabTitles(shown), "General,My templates,Workgroup templates");
        clickTab(shown, 1);
        // Going to the tab of a missing folder shows an empty list and brings no further box.
        EXPECT_EQ(column(shown), "");
        return IDCANCEL;
    });
    // Only the first missing folder is named; the workgroup folder, missing as well, gets no box
    // of its own.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "The folder " + gone + " does not exist.");
    EXPECT_FALSE(fs::exists(gone)) << "a configured folder is never made";
}

TEST_F(FileDialogs, NewDialogOpensOnTheTabOfTheDefaultTemplateUnlessTheLastOneIsThere) {
    makeFile(mine, "Alpha.zrt");
    makeFile(mine, "Beta.zrt");
    const std::string standard = makeFile(mine, "Standard.zrt");
    makeFile(mine, "Zeta.ztc");
    // The default template lies in the user's folder, which is what makes the dialog open on tab 1
    // instead of the General tab.
    repGetModule().m_options.TemplateFile = standard.c_str();
    struct Case {
        const char* lastTemplate;  // nullptr: not in the profile
        const char* selected;
    };
    // The last template wins if the tab lists it. With none stored, or a name that is not there
    // such as Nowhere, the selection falls back to the default template.
    const Case cases[] = {{nullptr, "Standard"}, {"Zeta", "Zeta"}, {"Nowhere", "Standard"}};
    for (const Case& c : cases) {
        // Starting without a profile is what makes the nullptr case real and keeps the name of the
        // case before out of this one.
        fs::remove(profilePath());
        if (c.lastTemplate) setProfileValue("LastTemplate", c.lastTemplate);
        CDlgRepFileNew dialog;
        runModal(dialog, [&](HWND shown) {
            EXPECT_EQ(currentTab(shown), 1) << "the user templates hold the default";
            // Files with the extension .ztc are listed as templates beside the .zrt ones.
            EXPECT_EQ(column(shown), "Alpha,Beta,Standard,Zeta");
            EXPECT_EQ(selectedText(shown), c.selected) << (c.lastTemplate ? c.lastTemplate : "none");
            return IDCANCEL;
        });
    }
    // The choice of the user: a page template to make from Beta.
    CDlgRepFileNew dialog;
    const INT_PTR answer = runModal(dialog, [&](HWND shown) {
        // Item 1 is Beta, which is neither the default nor the stored name, so the results below
        // can come only from this click.
        clickItem(shown, 1);
        ::SendDlgItemMessage(shown, 1005, BM_CLICK, 0, 0);
        render(shown, "file_new");
        return IDOK;
    });
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(std::string(dialog.m_selectedName), "Beta.zrt");
    EXPECT_EQ(std::string(dialog.m_selectedFolder), mine);
    EXPECT_EQ(dialog.m_createKind, 1);
    // The template is remembered without its extension, the form the list shows, while
    // m_selectedName keeps it.
    EXPECT_EQ(profileValue("LastTemplate"), "Beta");
    EXPECT_EQ(std::string(CDlgRepFile::LastTemplateName()), "Beta");
}

TEST_F(FileDialogs, AChoiceMadeWithTheKeyboardIsTheTemplateRemembered) {
    makeFile(mine, "Alpha.zrt");
    makeFile(mine, "Beta.zrt");
    // The temporary string lives to the end of this statement, long enough for the CString to copy
    // its text.
    repGetModule().m_options.TemplateFile = makeFile(mine, "Gamma.zrt").c_str();
    CDlgRepFileNew dialog;
    runModal(dialog, [&](HWND shown) {
        EXPECT_EQ(selectedText(shown), "Gamma");
        ::SetFocus(listOf(shown));
        ::SendMessage(listOf(shown), WM_KEYDOWN, VK_HOME, 0);
        // The Home key moves the selection without a mouse click, so the dialog has to follow the
        // list's selection and not only clicks.
        EXPECT_EQ(selectedText(shown), "Alpha");
        return IDOK;
    });
    EXPECT_EQ(std::string(dialog.m_selectedName), "Alpha.zrt");
    EXPECT_EQ(profileValue("LastTemplate"), "Alpha");
}

TEST_F(FileDialogs, OpenDialogAsksForReadOnlyAndStartsWhereItEndedLast) {
    makeFile(documents, "report.zrd");
    makeFile(mine, "page.zrt");
    // The profile value only presets the box; the request given to the module follows the box as
    // it stands when the dialog ends.
    setProfileValue("OpenReadOnly", "1");
    CDlgRepFileOpen first;
    EXPECT_EQ(runModal(first, [&](HWND shown) {
                  EXPECT_EQ(::IsDlgButtonChecked(shown, 1006), UINT(BST_CHECKED));
                  clickTab(shown, 1);
                  EXPECT_EQ(selectedText(shown), "page");
                  ::SendDlgItemMessage(shown, 1006, BM_CLICK, 0, 0);
                  return IDOK;
              }),
              IDOK);
    EXPECT_EQ(repGetModule().m_readOnlyRequest, 0) << "the box cleared opens writable, whatever the profile says";
    EXPECT_EQ(std::string(first.m_selectedName), "page.zrt");
    // OK on the second tab stores its index, where the next Open dialog starts.
    EXPECT_EQ(CDlgRepFile::LastOpenGroup(), 1);

    // The other file's button ends the dialog and asks in the module's file
    // dialog for a file anywhere, with the read-only box; cancelled here.
    struct FileChoice {
        int shown = 0;
        CString title;
        DWORD flags = 0;
    } choice;
    // The chooser stands in for the common dialog. Its function captures nothing, so what it sees
    // goes out through the context pointer to choice.
    AfxSetCommonDialogChooser(
        [](CCommonDialog* dialog, void* context) -> INT_PTR {
            auto* c = static_cast<FileChoice*>(context);
            ++c->shown;
            c->title = static_cast<CFileDialog*>(dialog)->m_strTitle;
            c->flags = static_cast<CFileDialog*>(dialog)->m_dwFlags;
            // Cancelling here means that no other file is loaded, which m_otherFileLoaded confirms
            // below.
            return IDCANCEL;
        },
        &choice);
    CDlgRepFileOpen second;
    EXPECT_EQ(runModal(second, [&](HWND shown) {
                  EXPECT_EQ(currentTab(shown), 1);
                  EXPECT_EQ(caption(shown), "Open Report - " + mine);
                  render(shown, "file_open");
                  ::SendDlgItemMessage(shown, CDlgRepFileOpen::kOtherFileId, BM_CLICK, 0, 0);
                  // The button has already ended the dialog with its own id; the 0 returned here
                  // does not replace that result.
                  return 0;
              }),
              INT_PTR(CDlgRepFileOpen::kOtherFileId));
    // The chooser holds a pointer to the local choice, so it is removed before the test can
    // return.
    AfxSetCommonDialogChooser(nullptr, nullptr);
    EXPECT_EQ(choice.shown, 1);
    EXPECT_EQ(std::string(choice.title), "Open Report");
    // Both flags are looked at together: the read-only box must be ticked and must not be hidden.
    EXPECT_EQ(choice.flags & (OFN_HIDEREADONLY | OFN_READONLY), DWORD(OFN_READONLY));
    EXPECT_FALSE(second.m_otherFileLoaded);
    // The profile still says 1 and the box was not touched in this dialog, so the request goes
    // from 0 back to 1.
    EXPECT_EQ(repGetModule().m_readOnlyRequest, 1) << "the other file's button takes the box too";
    EXPECT_EQ(CDlgRepFile::LastOpenGroup(), 1) << "only OK moves the remembered tab";

    // A tab the profile no longer gives starts on the first.
    CDlgRepFile::LastOpenGroup() = 5;
    CDlgRepFileOpen third;
    runModal(third, [&](HWND shown) {
        // Only the two built-in tabs exist here, so index 5 is out of range and the first tab is
        // taken.
        EXPECT_EQ(currentTab(shown), 0);
        return IDCANCEL;
    });
}

TEST_F(FileDialogs, TheReadOnlyBoxTakesTheOpenDialogsOwnBrushWhileThemesAreActive) {
    CDlgRepFileOpen dialog;
    runModal(dialog, [&](HWND shown) {
        const HWND box = ::GetDlgItem(shown, 1006);
        const HDC dc = ::GetDC(box);
        // Sends the message a control sends its parent before it paints; the brush returned is the
        // one its background is filled with.
        const auto brushOfBox = [&] {
            return reinterpret_cast<HBRUSH>(::SendMessage(shown, WM_CTLCOLORSTATIC, WPARAM(dc), LPARAM(box)));
        };
        // The brush without themes is taken first as the measure for the other two. Themes are
        // switched off again before the first check, so a failing check does not leave them on.
        const HBRUSH classic = brushOfBox();
        sysSetAppThemed(TRUE);
        const HBRUSH themed = brushOfBox();
        sysSetAppThemed(FALSE);
        EXPECT_EQ(brushOfBox(), classic) << "themes off again";
        ::ReleaseDC(box, dc);
        EXPECT_NE(themed, classic);
        // Asked while the dialog is still open, this shows that the handle returned is a live
        // brush and not just some other value.
        EXPECT_EQ(GetObjectType(themed), DWORD(OBJ_BRUSH));
        return IDCANCEL;
    });
}

TEST_F(FileDialogs, OkWithNothingSelectedGivesAnEmptyName) {
    CDlgRepFileOpen dialog;
    const INT_PTR answer = runModal(dialog, [&](HWND shown) {
        // The documents folder is empty, so the dialog has nothing to select when it opens.
        EXPECT_EQ(selectedItem(shown), -1);
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(shown, IDOK)));
        EXPECT_FALSE(toolButtonEnabled(shown, 4714));
        ::SendMessage(shown, WM_COMMAND, IDOK, 0);
        // The command was sent past the disabled button and has ended the dialog with IDOK. A
        // caller must therefore check for an empty name even after OK.
        return 0;
    });
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(std::string(dialog.m_selectedName), "");
    EXPECT_EQ(std::string(dialog.m_selectedFolder), "");
}

TEST_F(FileDialogs, DeletingTakesTheReportWithItsOwnFolderOnlyAndNeverAReadOnlyOne) {
    const std::string doomed = copyTemplate("doomed.zrd", "documents");
    // The report's own folder is named after the whole file name with the dot turned into an
    // underscore: doomed.zrd has doomed_zrd_files.
    const fs::path companion = fs::path(documents) / "doomed_zrd_files";
    makeFile(companion / "Pages", "R-page.zpg");
    const std::string kept = makeFile(documents, "kept.zrd");
    const std::string locked = makeFile(documents, "locked.zrd");
    ::chmod(locked.c_str(), 0444);
    const std::string container = makeFile(documents, "box.zrc");
    // A folder beside that only looks like a companion, reached by a link.
    const fs::path outside = orvtest::tempDir() / "outside";
    makeFile(outside, "precious.txt");
    // The link has exactly the name of kept.zrd's own folder, so deleting that report comes upon
    // it. Following it would delete precious.txt.
    fs::create_directory_symlink(outside, fs::path(documents) / "kept_zrd_files");

    CDlgRepFileOpen dialog;
    runModal(dialog, [&](HWND shown) {
        EXPECT_EQ(column(shown), "box,doomed,kept,locked");
        clickItem(shown, 3);
        EXPECT_FALSE(toolButtonEnabled(shown, 4714)) << "a read-only file cannot be deleted";
        clickItem(shown, 1);
        EXPECT_TRUE(toolButtonEnabled(shown, 4714));
        // The answer must be set before the button is pressed, because the box is answered while
        // the click is still being handled.
        answers = {IDCANCEL};
        clickToolButton(shown, 4714);
        EXPECT_TRUE(fs::exists(doomed));
        EXPECT_EQ(selectedText(shown), "box") << "the list is filled again";
        // The refill moved the selection to the first item, so doomed has to be chosen again;
        // otherwise the next press would ask about box.
        clickItem(shown, 1);
        answers = {IDOK};
        clickToolButton(shown, 4714);
        EXPECT_EQ(column(shown), "box,kept,locked");
        // With doomed gone the items have moved up, so index 1 is now kept.
        clickItem(shown, 1);
        answers = {IDOK};
        clickToolButton(shown, 4714);
        clickItem(shown, 0);
        answers = {IDOK};
        clickToolButton(shown, 4714);
        EXPECT_EQ(column(shown), "locked");
        return IDCANCEL;
    });
    // Four presses give four boxes: doomed refused, doomed agreed, kept and box. The read-only
    // file adds none, as its button was disabled.
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0], "Delete the report doomed.zrd and the folder of its pages and pictures?");
    EXPECT_EQ(boxes[1], boxes[0]);
    // A container is asked about in other words, without a folder of pages and pictures.
    EXPECT_EQ(boxes[3], "Delete the report container box.zrc?");
    EXPECT_FALSE(fs::exists(doomed));
    EXPECT_FALSE(fs::exists(companion));
    EXPECT_FALSE(fs::exists(kept));
    EXPECT_TRUE(fs::exists(outside / "precious.txt")) << "a linked folder is not followed";
    // The status is taken of the link itself, not of its target, so a link left behind would be
    // found even if its target were gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(fs::path(documents) / "kept_zrd_files"))) << "the link goes itself";
    EXPECT_FALSE(fs::exists(container));
    EXPECT_TRUE(fs::exists(locked));
    // The dialog was closed with Cancel after several files had been selected for deletion; none
    // of them may come out as the file to open.
    EXPECT_EQ(std::string(dialog.m_selectedName), "") << "deleting chooses nothing";
}

TEST_F(FileDialogs, ToolTipsNameTheButtons) {
    CDlgRepFileOpen dialog;
    runModal(dialog, [&](HWND shown) {
        const std::pair<UINT, const char*> tips[] = {
            {4711, "Large icons"}, {4712, "List"}, {4713, "Details"}, {4714, "Delete the selected file"}};
        for (const auto& [command, text] : tips) {
            // The request starts zeroed, so a button the dialog does not know would give an empty
            // text and fail the comparison.
            NMTTDISPINFOA request{};
            // The dialog is asked directly, as a tool tip asks for its text, so no mouse has to
            // rest on a button.
            request.hdr.code = TTN_GETDISPINFOA;
            request.hdr.idFrom = command;
            ::SendMessage(shown, WM_NOTIFY, command, reinterpret_cast<LPARAM>(&request));
            EXPECT_STREQ(request.szText, text) << command;
        }
        return IDCANCEL;
    });
}

TEST_F(FileDialogs, ADoubleClickOpensAndHelpShowsTheDialogsTopic) {
    makeFile(documents, "first.zrd");
    makeFile(documents, "second.zrd");
    // This answers the box that the help button brings up, which comes before the double click
    // because that ends the dialog.
    answers = {IDOK};
    CDlgRepFileOpen dialog;
    EXPECT_EQ(runModal(dialog,
                       [&](HWND shown) {
                           ::SendDlgItemMessage(shown, IDHELP, BM_CLICK, 0, 0);
                           // The second item is used since the first is selected from the start,
                           // and opening it would not show that the double click chose the file.
                           clickItem(shown, 1, WM_LBUTTONDBLCLK);
                           return 0;
                       }),
              IDOK);
    EXPECT_EQ(std::string(dialog.m_selectedName), "second.zrd");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "No help is installed.");
}
