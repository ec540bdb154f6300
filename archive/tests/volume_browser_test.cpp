// The directory browser of the volume dialog: what it says of the
// directories the user looks at, and the search for the wanted volume.
#include <filesystem>
#include <fstream>

#include "archive_fixture.h"
#include "volume_browser.h"
#include "volume_dialogs.h"
#include "volumes.h"

namespace {

namespace fs = std::filesystem;
using arctest::enabled;
using arctest::itemText;
using arctest::typeInto;

using VolumeBrowser = ArchiveTest;

// Makes directory a volume by writing its archive.vol by hand, so the browser can find volumes
// that no archive has made. Binary mode keeps the encoded bytes as they are, and the unnamed
// stream closes at the end of the statement, so the marker is complete before any dialog reads it.
void writeMarker(const std::string& directory, const std::string& name, const std::string& label) {
    fs::create_directories(directory);
    std::ofstream(directory + "/archive.vol", std::ios::binary) << CArcVolumes::EncodeRecord(name, label);
}

HICON shownIcon(HWND dialog) {
    return reinterpret_cast<HICON>(SendDlgItemMessage(dialog, 1282, STM_GETICON, 0, 0));
}

}  // namespace

TEST_F(VolumeBrowser, SaysWhatEachDirectoryHoldsAndFindsTheWantedVolumeBelow) {
    // The wanted volume lies three levels below root, with a different volume beside that branch,
    // so the search has to descend and must not settle for the first marker it meets.
    const std::string root = folder("media"), other = root + "/other", wanted = root + "/deep/x/wanted";
    fs::create_directories(root + "/plain");
    writeMarker(other, "Other vol", "Other vol_ABCD1234_20261215");
    writeMarker(wanted, "Wanted", "Wanted_WXYZ9876_20261215");
    // LoadIcon hands out one shared handle per resource, which is why comparing handles with the
    // dialog's icon is enough later on.
    const HICON missing = LoadIcon(GetModuleHandle(nullptr), MAKEINTRESOURCE(97));
    const HICON found = LoadIcon(GetModuleHandle(nullptr), MAKEINTRESOURCE(98));
    ASSERT_NE(missing, nullptr);
    ASSERT_NE(found, nullptr);

    CArcDlgVolume dialog("Archive Volume", "Insert the volume.", root + "/plain", true);
    dialog.wantedName = "Wanted";
    dialog.wantedLabel = "Wanted_WXYZ9876_20261215";
    // The handlers run in order, one for each dialog that opens. The click in the first opens the
    // browser and comes back only when that has closed, so the second handler runs inside the
    // first one's call.
    dialogs = {[](HWND volume) {
                   SendDlgItemMessage(volume, 1002, BM_CLICK, 0, 0);
                   return 0;  // the browser ended the dialog
               },
               [&](HWND browser) {
                   char caption[128] = {};
                   GetWindowText(browser, caption, sizeof caption);
                   EXPECT_STREQ(caption, "Choose the volume directory 'Wanted'");
                   EXPECT_EQ(itemText(browser, 1281), "This directory holds no volume.");
                   // With a wanted volume set, OK stays disabled for an empty directory and for a
                   // wrong volume alike; only the matching marker enables it.
                   EXPECT_FALSE(enabled(browser, IDOK));
                   EXPECT_EQ(shownIcon(browser), missing);
                   RECT icon{};
                   GetWindowRect(GetDlgItem(browser, 1282), &icon);
                   EXPECT_EQ(icon.right - icon.left, GetSystemMetrics(SM_CXICON)) << "the icon takes its size";
                   typeInto(browser, 1161, other);
                   EXPECT_EQ(itemText(browser, 1281), "A volume is in this directory: 'Other vol'");
                   EXPECT_FALSE(enabled(browser, IDOK));
                   typeInto(browser, 1161, wanted);
                   EXPECT_EQ(itemText(browser, 1281), "A volume is in this directory");
                   EXPECT_TRUE(enabled(browser, IDOK));
                   EXPECT_EQ(shownIcon(browser), found);
                   typeInto(browser, 1161, other);
                   arctest::render(browser, "volume_browser");
                   // The search below the root finds the volume and takes it.
                   typeInto(browser, 1161, root);
                   // The search starts from the directory in the edit. It closes the browser
                   // itself on success, so the handler has no button to return.
                   SendDlgItemMessage(browser, 1000, BM_CLICK, 0, 0);
                   // (completed to a full path as the closing edit lost the focus)
                   EXPECT_EQ(itemText(browser, 1161), wanted + "/");
                   return 0;
               }};
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The edit ends in a slash, but the volume dialog gives the directory without it.
    EXPECT_EQ(dialog.Directory(), wanted);
}

TEST_F(VolumeBrowser, WithoutAWantedVolumeAnyDirectoryMayBeChosen) {
    const std::string root = folder("free");
    writeMarker(root + "/vol", "Some vol", "Some vol_ABCD1234_20261215");
    std::string directory = root;
    // Starts as true so that the check for false below proves the call has set it.
    bool found = true;
    dialogs = {[&](HWND browser) {
        EXPECT_EQ(itemText(browser, 1281), "This directory holds no volume.");
        EXPECT_TRUE(enabled(browser, IDOK));
        typeInto(browser, 1161, root + "/vol");
        EXPECT_EQ(itemText(browser, 1281), "A volume is in this directory: 'Some vol'");
        EXPECT_TRUE(enabled(browser, IDOK));
        // Leaving the edit turns what was typed into a full path.
        const fs::path current = fs::current_path();
        // The relative path is resolved against the current directory, which belongs to the whole
        // process, so it is changed only around the focus moves and put back before the checks.
        fs::current_path(root);
        typeInto(browser, 1161, "vol/../vol");
        // The edit must hold the focus first, or moving to OK would not make it lose it and the
        // path would stay as typed.
        SetFocus(GetDlgItem(browser, 1161));
        SetFocus(GetDlgItem(browser, IDOK));
        fs::current_path(current);
        EXPECT_EQ(itemText(browser, 1161), root + "/vol/");
        return IDOK;
    }};
    EXPECT_EQ(arcBrowseVolumeDirectory(nullptr, &directory, "", "", &found), 1);
    EXPECT_EQ(directory, root + "/vol/");
    EXPECT_FALSE(found);
    // Cancel keeps the directory.
    dialogs = {[](HWND) { return IDCANCEL; }};
    EXPECT_EQ(arcBrowseVolumeDirectory(nullptr, &directory, "", "", &found), 2);
    EXPECT_EQ(directory, root + "/vol/");
}
