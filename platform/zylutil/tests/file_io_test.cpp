// Parameter files through the caller's callback: named loads and saves
// with the default-name rule, the user's choice in the listing dialog,
// failing callbacks.
#include <gtest/gtest.h>

#include <orvtest/message_boxes.h>
#include <orvtest/orvtest.h>
#include <win/modal_answers.h>
#include <win/profile.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "zylutil/file_io.h"
#include "zylutil/file_layer.h"

namespace {

// The caller's object: a text written as it is, read back whole.
struct Settings {
    std::string text;
    int result = 0;  // forced callback result (0: the real one)
};

// Does the reading or writing for dlgDoFileIO, on the file handle found in the record. It returns
// the number of bytes on success, -1 when the file operation fails and -2 for a record of another
// kind. The kind is checked first, so a forced result cannot hide a wrong identifier.
int CALLBACK settingsFile(DWORD operation, tagDLGFILEIO* record) {
    auto* settings = static_cast<Settings*>(record->pData);
    if (record->dwIdentifier != 0xFFFFFFFF) return -2;
    if (settings->result != 0) return settings->result;
    // The operation is a set of bits, so it is tested with a mask and not compared for equality.
    if (operation & DLGFIO_READ) {
        char buffer[256] = "";
        const LONG n = file_hread(record->hFile, buffer, sizeof buffer);
        if (n < 0) return -1;
        // The buffer is taken by its length, because the file holds no terminator.
        settings->text.assign(buffer, size_t(n));
        return int(n);
    }
    // A short write counts as a failure, so a cut file is never reported as saved.
    if (operation & DLGFIO_WRITE)
        return file_hwrite(record->hFile, settings->text.data(), LONG(settings->text.size())) == LONG(settings->text.size())
                   ? int(settings->text.size())
                   : -1;
    return 0;
}

tagDLGFILEIO record(WORD flags, const char* name, Settings* settings, const char* folder = "",
                    const char* subfolder = "Oper") {
    // Starts out all zero, and the copies below leave the last byte of each array alone, so long
    // names are cut but still terminated.
    tagDLGFILEIO r{};
    r.dwIdentifier = 0xFFFFFFFF;
    r.wVersion = 1;
    r.wFlags = flags;
    std::strncpy(r.szFileName, name, sizeof r.szFileName - 1);
    std::strncpy(r.szFolder, folder, sizeof r.szFolder - 1);
    r.pData = settings;
    // Only the pointer is stored, so the text must live as long as the record. The file name and
    // the folder are copied.
    r.pszSubfolder = subfolder;
    r.pszDefExt = "crs";
    return r;
}

std::string contents(const std::filesystem::path& file) {
    // Binary mode keeps line ends as they are, so the bytes compared are those the callback wrote.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(FileIO, NamedSaveAndLoadInTheSubfolderOrTheFolderGiven) {
    Settings saved{"gamma=1.5"};
    // 0xA40 is 0x800 + 0x200 + 0x40. The load below uses 0xA20, which differs only in having 0x20
    // for loading in place of 0x40 for saving.
    auto save = record(0xA40, "default", &saved);
    ASSERT_EQ(dlgDoFileIO(nullptr, &save, &settingsFile), DLGFIO_SAVED);
    const auto file = std::filesystem::path(winConfigFolder()) / "Oper" / "default.$rs";
    EXPECT_EQ(contents(file), "gamma=1.5") << "the subfolder is made, the default extension added with '$' first";
    EXPECT_EQ(std::string(save.szFileName), file.string()) << "the record names the file used";
    // The handle is valid only while the callback runs. Afterwards the record holds -1 again.
    EXPECT_EQ(save.hFile, -1);

    Settings loaded;
    auto load = record(0xA20, "default", &loaded);
    ASSERT_EQ(dlgDoFileIO(nullptr, &load, &settingsFile), DLGFIO_LOADED);
    EXPECT_EQ(loaded.text, "gamma=1.5");

    const auto elsewhere = orvtest::tempDir() / "own";
    std::filesystem::create_directories(elsewhere);
    Settings other{"x"};
    // The given folder is used in place of the subfolder "Oper". The temporary string may end
    // after this line, because the record holds a copy.
    auto withFolder = record(0xA40, "set.abc", &other, elsewhere.string().c_str());
    ASSERT_EQ(dlgDoFileIO(nullptr, &withFolder, &settingsFile), DLGFIO_SAVED);
    EXPECT_EQ(contents(elsewhere / "set.abc"), "x") << "a name with its own extension keeps it";
}

TEST(FileIO, TheDefaultNameRuleTakesTheDollarOnlyForDefaultWithFlag0x200) {
    struct Case {
        WORD flags;
        const char* name;
        const char* subfolder;
        const char* extension;
        const char* file;
    };
    // The '$' takes the place of the extension's first letter, so "crs" becomes "$rs" and "flt"
    // becomes "$lt". Upper and lower case make no difference to the match, and the name keeps its
    // own spelling. An extension that already starts with '$' stays. 0x840 lacks 0x200 and
    // "defaults" is another name, so both get the ordinary extension.
    const Case cases[] = {
        {0xA40, "default", "Oper", "crs", "Oper/default.$rs"},
        {0xA40, "Default", "GeometricMeasure", "pmp", "GeometricMeasure/Default.$mp"},
        {0xA40, "default.flt", "FilterDescriptors", "flt", "FilterDescriptors/default.$lt"},
        {0xA40, "default.$rs", "Oper", "crs", "Oper/default.$rs"},
        {0x840, "default", "Oper", "crs", "Oper/default.crs"},
        {0xA40, "defaults", "Oper", "crs", "Oper/defaults.crs"},
        {0xA40, "cells", "FilterDescriptors", "flt", "FilterDescriptors/cells.flt"},
    };
    for (const Case& c : cases) {
        // The text saved is the expected path itself, so the contents show that each row wrote its
        // own file and did not find one left by another row.
        Settings settings{c.file};
        auto save = record(c.flags, c.name, &settings, "", c.subfolder);
        save.pszDefExt = c.extension;
        ASSERT_EQ(dlgDoFileIO(nullptr, &save, &settingsFile), DLGFIO_SAVED) << c.file;
        EXPECT_EQ(std::string(save.szFileName), (std::filesystem::path(winConfigFolder()) / c.file).string());
        EXPECT_EQ(contents(save.szFileName), c.file);
    }
}

TEST(FileIO, FailuresReportNothingDone) {
    orvtest::MessageBoxScript script;
    script.answerWhenEmpty = IDOK;
    Settings missing;
    auto load = record(0xA20, "nothing-here", &missing);
    EXPECT_EQ(dlgDoFileIO(nullptr, &load, &settingsFile), 0) << "a missing file";
    EXPECT_TRUE(script.boxes.empty()) << "a default file that is not there yet is no error worth a message";

    // The forced -1 makes the callback fail before it writes anything.
    Settings broken{"partial", -1};
    auto save = record(0xA40, "broken", &broken);
    EXPECT_EQ(dlgDoFileIO(nullptr, &save, &settingsFile), 0);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(winConfigFolder()) / "Oper" / "broken.crs"))
        << "a failed save leaves no file";
    EXPECT_STREQ(save.szFileName, "broken") << "the record keeps its name";

    Settings other{"y"};
    auto wrongKind = record(0xA20, "default", &other);
    wrongKind.dwIdentifier = 0x07112001;
    auto writeFirst = record(0xA40, "default", &other);
    // The file has to exist first. Otherwise the 0 below could come from a missing file and would
    // say nothing about the refused kind.
    ASSERT_EQ(dlgDoFileIO(nullptr, &writeFirst, &settingsFile), DLGFIO_SAVED);
    EXPECT_EQ(dlgDoFileIO(nullptr, &wrongKind, &settingsFile), 0) << "the callback refuses another kind (-2)";
    auto neither = record(0x800, "default", &other);
    EXPECT_EQ(dlgDoFileIO(nullptr, &neither, &settingsFile), 0) << "named, but neither load nor save";
    // A null record or a null callback gives -1, which sets a wrong call apart from the 0 for
    // nothing done.
    EXPECT_EQ(dlgDoFileIO(nullptr, nullptr, &settingsFile), -1);
    EXPECT_EQ(dlgDoFileIO(nullptr, &writeFirst, nullptr), -1);
}

namespace {

// The user types a name into the listing dialog and presses a button.
struct UserChoice {
    // An empty name leaves the dialog's own start name in place.
    std::string name;
    int button;  // 1003 load, 1004 save, IDCANCEL
    bool loadOffered = false, saveOffered = false;
    std::string shown{}, title{};
    std::vector<std::string> rows{};
};

// Plays the user while the dialog is open: it first notes what the dialog shows, then types the
// name and returns the button to press. The start name has to be read before the typing, or shown
// would hold the typed name.
int chooseFile(HWND dialog, void* context) {
    auto* choice = static_cast<UserChoice*>(context);
    char text[MAX_PATH] = "";
    GetDlgItemText(dialog, 1002, text, sizeof text);
    choice->shown = text;
    GetWindowText(dialog, text, sizeof text);
    choice->title = text;
    HWND list = GetDlgItem(dialog, 1001);
    for (LRESULT i = 0, n = SendMessage(list, LB_GETCOUNT, 0, 0); i < n; ++i) {
        char row[MAX_PATH] = "";
        SendMessage(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(row));
        choice->rows.push_back(row);
    }
    choice->loadOffered = IsWindowEnabled(GetDlgItem(dialog, 1003));
    choice->saveOffered = IsWindowEnabled(GetDlgItem(dialog, 1004));
    if (!choice->name.empty()) SetDlgItemText(dialog, 1002, choice->name.c_str());
    return choice->button;
}

}  // namespace

TEST(FileIO, TheUserChoosesTheFileAndWhetherToLoadOrSaveInTheListingDialog) {
    const auto folder = orvtest::tempDir() / "listing";
    std::filesystem::create_directories(folder);
    // Only two of these belong in the list. "a.CRS" matches in spite of its capitals, while
    // "default.$rs" and "other.flt" have other extensions. The rows come sorted and without the
    // extension, although "b.crs" is created first.
    for (const char* present : {"b.crs", "a.CRS", "default.$rs", "other.flt"}) std::ofstream(folder / present) << "old";

    UserChoice save{"chosen", 1004};
    winSetModalDialogHandler(&chooseFile, &save);
    Settings settings{"curve"};
    // 0x470 is 0x400 + 0x40 + 0x20 + 0x10. With both the save and the load bit set, both buttons
    // are enabled and the one pressed decides.
    auto both = record(0x470, "default", &settings, folder.string().c_str());
    both.pszTitle = "Save/Load Curve";
    EXPECT_EQ(dlgDoFileIO(nullptr, &both, &settingsFile), DLGFIO_SAVED);
    EXPECT_EQ(save.title, "Save/Load Curve");
    EXPECT_EQ(save.shown, "default") << "the start name";
    EXPECT_EQ(save.rows, (std::vector<std::string>{"a", "b"})) << "the files of the default extension";
    EXPECT_TRUE(save.loadOffered);
    EXPECT_TRUE(save.saveOffered);
    EXPECT_EQ(contents(folder / "chosen.crs"), "curve");
    EXPECT_EQ(std::string(both.szFileName), (folder / "chosen.crs").string());

    UserChoice load{"", 1003};
    // A fresh record for each dialog, because chooseFile appends to rows and would otherwise add
    // to the earlier list.
    winSetModalDialogHandler(&chooseFile, &load);
    Settings read;
    // Loads the file that the first dialog saved, so this part depends on the one before. The name
    // is shown as "chosen", and the extension is added again to find "chosen.crs".
    auto loadOnly = record(0x430, "chosen.crs", &read, folder.string().c_str());
    loadOnly.pszTitle = "Load Curve";
    EXPECT_EQ(dlgDoFileIO(nullptr, &loadOnly, &settingsFile), DLGFIO_LOADED);
    EXPECT_EQ(load.shown, "chosen") << "shown without the default extension";
    EXPECT_FALSE(load.saveOffered) << "0x430 offers loading only";
    EXPECT_EQ(read.text, "curve");

    UserChoice untitled{"", IDCANCEL};
    winSetModalDialogHandler(&chooseFile, &untitled);
    // 0x070 has no 0x400, so the given title is not used and the window shows "Load/Save".
    auto inSubfolder = record(0x070, "default", &read);
    inSubfolder.pszTitle = "ignored without 0x400";
    EXPECT_EQ(dlgDoFileIO(nullptr, &inSubfolder, &settingsFile), 0) << "closed: nothing done";
    EXPECT_EQ(untitled.title, "Load/Save");
    // The handler still points to a local variable, so it is removed before the test ends.
    winSetModalDialogHandler(nullptr, nullptr);
}
