// The module's page in the host's Options sheet and the setters of the
// user's settings behind it.
#include <filesystem>
#include <fstream>
#include <functional>

#include "archive_fixture.h"
#include "hosa/hooks.h"
#include "hosa/option_events.h"
#include "options_page.h"
#include "settings.h"
#include "vault.h"
#include "zylutil/profile.h"
#include "zylutil/property_sheets.h"

namespace {

namespace fs = std::filesystem;
using arctest::enabled;
using arctest::itemText;
using arctest::typeInto;

// Runs the module's page inside a real property sheet and compares what it shows and stores with
// the cached settings and the profile section "Database". The sheet is opened and closed through
// the MH_OPTIONSHEET hook, which must exist before arcInitOptionsPage is called. A test puts its
// user actions into dialogs as a function, and runSheet then carries them out while the sheet is
// modal. The settings object is shared by the whole process, so TearDown puts it back to its
// defaults.
class OptionsPage : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        menuInitHook(MH_OPTIONSHEET, nullptr);  // as the host defines it
        arcInitOptionsPage();
    }
    void TearDown() override {
        // The page is withdrawn before its hook is removed, the reverse of the order in SetUp.
        arcExitOptionsPage();
        menuExitHook(MH_OPTIONSHEET);
        // This flag and the settings below outlive a test, so both are reset or the next test
        // would start from changed values.
        arcSetFdaSecurity(false);
        arcUserSettings() = CArcUserSettings();
        ArchiveTest::TearDown();
    }
    static std::string profileText(const char* key) {
        char text[300] = {};
        // The default is empty, so a key that was never written reads as "".
        appGetProfileString("Database", key, "", text, sizeof text, 1);
        return text;
    }
    // The default -1 keeps a missing key apart from a stored 0.
    static int profileInt(const char* key) { return appGetProfileInt("Database", key, -1, 1); }
    // Opens the Options sheet as the host does, runs it with the steps
    // given, and closes it; the sheet's answer.
    INT_PTR runSheet() {
        CZylPropertySheet sheet("Options");
        tagMHOPTIONSHEET open{&sheet, nullptr, OPTIONSHEET_OPTIONS, OPTIONSHEET_OPEN, 0};
        // The hook call is what adds the module's page, so the sheet holds one page before it is
        // run and none after the closing call.
        menuCallFirstHook(MH_OPTIONSHEET, reinterpret_cast<LPARAM>(&open));
        EXPECT_EQ(sheet.GetPageCount(), 1);
        const INT_PTR answer = sheet.DoModal();
        tagMHOPTIONSHEET close{&sheet, nullptr, OPTIONSHEET_OPTIONS, OPTIONSHEET_CLOSE, 1};
        menuCallFirstHook(MH_OPTIONSHEET, reinterpret_cast<LPARAM>(&close));
        EXPECT_EQ(sheet.GetPageCount(), 0);
        return answer;
    }
};

// The page inside the sheet: the child that holds the volume size.
HWND pageOf(HWND sheet) {
    // Goes through the direct children only and gives nullptr if none of them holds control 1009,
    // which callers have to check.
    for (HWND child = GetWindow(sheet, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgItem(child, 1009)) return child;
    return nullptr;
}

void chooseType(HWND page, int index) {
    SendDlgItemMessage(page, 1002, CB_SETCURSEL, index, 0);
    // CB_SETCURSEL does not notify the parent, so the selection change is sent by hand; otherwise
    // the page would not enable or disable the controls that depend on the type.
    SendMessage(page, WM_COMMAND, MAKEWPARAM(1002, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(page, 1002)));
}

}  // namespace

TEST_F(OptionsPage, ShowsTheUserSettingsAndWritesWhatWasChosen) {
    const std::string databases = folder("databases"), pictures = folder("pictures");
    fs::create_directories(databases);
    fs::create_directories(pictures);
    // A reference to the shared object, so the assignment further down resets the module's own
    // cache and not a copy.
    CArcUserSettings& user = arcUserSettings();
    ASSERT_TRUE(user.SetFileType(85));
    ASSERT_TRUE(user.SetQuality(60));
    ASSERT_TRUE(user.SetVolumeSize(700));
    ASSERT_TRUE(user.SetDatabaseDirectory(databases));
    ASSERT_TRUE(user.SetImageDirectory(pictures));
    ASSERT_TRUE(user.SetNameByFormat(1));
    ASSERT_TRUE(user.SetNameFormat("%n-%i"));
    EXPECT_EQ(profileText("FileType"), "PNG") << "the type is stored by its name";
    // The cache is emptied first, so the 85 read afterwards can only come from the profile.
    user = CArcUserSettings();
    user.Load();
    EXPECT_EQ(user.fileType, 85);

    dialogs = {[&](HWND sheet) {
        HWND page = pageOf(sheet);
        EXPECT_NE(page, nullptr);
        // An EXPECT does not leave the function, so a missing page ends the dialog here before its
        // controls are used.
        if (!page) return IDCANCEL;
        EXPECT_EQ(itemText(page, 1009), "700");
        EXPECT_EQ(itemText(page, 1004), "60");
        EXPECT_EQ(itemText(page, 1005), databases);
        EXPECT_EQ(itemText(page, 1007), pictures);
        EXPECT_EQ(itemText(page, 1002), "PNG");
        EXPECT_FALSE(enabled(page, 1003)) << "only TIFF has sub-types";
        EXPECT_TRUE(enabled(page, 1004));
        EXPECT_EQ(itemText(page, 1010), "%n-%i");
        EXPECT_TRUE(enabled(page, 1010));
        // The first click turns naming by format off and disables 1010 and 1012 with it. The
        // second turns it on again, which 1012 needs for its own click and which leaves
        // NameByFormat at 1.
        SendDlgItemMessage(page, 1011, BM_CLICK, 0, 0);
        EXPECT_FALSE(enabled(page, 1010));
        EXPECT_FALSE(enabled(page, 1012));
        SendDlgItemMessage(page, 1011, BM_CLICK, 0, 0);
        SendDlgItemMessage(page, 1012, BM_CLICK, 0, 0);
        EXPECT_EQ(itemText(page, 1010), "%n %i");
        // Unchecking the question for new records warns once per click.
        SendDlgItemMessage(page, 1014, BM_CLICK, 0, 0);
        EXPECT_EQ(boxes.size(), 1u);
        chooseType(page, 0);  // TIFF
        EXPECT_TRUE(enabled(page, 1003));
        SendDlgItemMessage(page, 1003, CB_SETCURSEL, 0, 0);  // uncompressed
        SendMessage(page, WM_COMMAND, MAKEWPARAM(1003, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(page, 1003)));
        EXPECT_FALSE(enabled(page, 1004)) << "uncompressed TIFF has no quality";
        chooseType(page, 1);  // JPEG
        EXPECT_TRUE(enabled(page, 1004));
        typeInto(page, 1009, "800");
        // Index 2 is stored as 3, because the list counts from 0 and the size classes from 1. No
        // notification is sent, so the page has to read this list when the sheet is confirmed.
        SendDlgItemMessage(page, 1001, CB_SETCURSEL, 2, 0);
        arctest::render(sheet, "options_page");
        return IDOK;
    }};
    // One answer for the one warning that unchecking 1014 brings up.
    answers = {IDOK};
    EXPECT_EQ(runSheet(), IDOK);
    EXPECT_EQ(boxes.at(0), "New records are then stored without asking for their values.");
    EXPECT_EQ(profileText("FileType"), "JPEG");
    EXPECT_EQ(profileInt("VolumeSize"), 800);
    EXPECT_EQ(profileInt("NewArchiveThumbnailSize"), 3);
    EXPECT_EQ(profileInt("ConfirmInsertion"), 0);
    EXPECT_EQ(profileInt("NameByFormat"), 1);
    EXPECT_EQ(profileText("NameFormat"), "%n %i");
    EXPECT_EQ(user.volumeSize, 800);
    // 32 is the number of JPEG, as 85 is that of PNG; the profile holds the name and the cache the
    // number.
    EXPECT_EQ(user.fileType, 32);
    EXPECT_EQ(user.imageDirectory, pictures);
}

TEST_F(OptionsPage, AChangedDirectoryThatCannotBeUsedKeepsThePage) {
    // A plain file stands where a parent directory would be needed, so blocker/below cannot be
    // created whatever rights the user has.
    const std::string blocker = folder("a-file");
    fs::create_directories(fs::path(blocker).parent_path());
    { std::ofstream(blocker) << "x"; }
    // Set before the sheet opens, because the page is expected to come up with its directory
    // controls disabled.
    arcSetFdaSecurity(true);
    dialogs = {[&](HWND sheet) {
                   HWND page = pageOf(sheet);
                   for (int id : {1005, 1006, 1007, 1008}) EXPECT_FALSE(enabled(page, id)) << id;
                   // Cleared before OK is sent, so that the directory and not this flag is what
                   // keeps the page open.
                   arcSetFdaSecurity(false);
                   typeInto(page, 1005, blocker + "/below");
                   SendMessage(sheet, WM_COMMAND, IDOK, 0);
                   EXPECT_TRUE(IsWindow(page)) << "the page stays";
                   return IDCANCEL;
               }};
    // Any box is answered with OK, so the test does not depend on the wording or the number of
    // messages.
    answerByText = [](const std::string&) { return IDOK; };
    EXPECT_EQ(runSheet(), IDCANCEL);
    EXPECT_EQ(profileInt("VolumeSize"), 0) << "nothing was written (the fixture's value stays)";
}

TEST_F(OptionsPage, SettersRefuseWhatTheyCannotStoreAndKeepTheCache) {
    CArcUserSettings& user = arcUserSettings();
    struct Case {
        const char* what;
        bool stored;
        // The calls are wrapped, not made while the table is built, so they run one by one in the
        // loop and a failure carries its name.
        std::function<bool()> set;
    };
    const Case cases[] = {
        {"size class 4", false, [&] { return user.SetGalleryThumbnailSize(4); }},
        {"size class 0", false, [&] { return user.SetNewThumbnailSize(0); }},
        {"size class 2", true, [&] { return user.SetGalleryThumbnailSize(2); }},
        {"cached size class again", true, [&] { return user.SetGalleryThumbnailSize(-1); }},
        {"unknown file type", false, [&] { return user.SetFileType(99); }},
        {"cached file type again", true, [&] { return user.SetFileType(0xFFFF); }},
        {"cached quality again", true, [&] { return user.SetQuality(0xFFFF); }},
        {"cached image directory again", true, [&] { return user.SetImageDirectory(""); }},
    };
    // The order matters: size class 2 is stored first, and the -1 after it means "keep the cached
    // value", so 2 remains. 0xFFFF and an empty directory do the same for their settings.
    for (const Case& c : cases) EXPECT_EQ(c.set(), c.stored) << c.what;
    EXPECT_EQ(user.galleryThumbnailSize, 2);
    // The refused 0 has left the earlier value in place.
    EXPECT_EQ(user.newThumbnailSize, 1);
    EXPECT_EQ(profileInt("GalleryThumbnailSize"), 2);
    EXPECT_EQ(profileText("FileType"), "TIFF");
    EXPECT_EQ(profileInt("Quality"), 75);
}
