// Parameter files through the caller's callback: named loads and saves,
// the user's choice in the dialog, failing callbacks.
#include <gtest/gtest.h>

#include <orvtest/message_boxes.h>
#include <orvtest/orvtest.h>
#include <win/modal_answers.h>
#include <win/profile.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "zylutil/file_io.h"
#include "zylutil/file_layer.h"

namespace {

// The caller's object: a text written as it is, read back whole.
struct Settings {
    std::string text;
    int result = 0;  // forced callback result (0: the real one)
};

int CALLBACK settingsFile(DWORD operation, tagDLGFILEIO* record) {
    auto* settings = static_cast<Settings*>(record->pData);
    if (record->dwIdentifier != 0xFFFFFFFF) return -2;
    if (settings->result != 0) return settings->result;
    if (operation & DLGFIO_READ) {
        char buffer[256] = "";
        const LONG n = file_hread(record->hFile, buffer, sizeof buffer);
        if (n < 0) return -1;
        settings->text.assign(buffer, size_t(n));
        return int(n);
    }
    if (operation & DLGFIO_WRITE)
        return file_hwrite(record->hFile, settings->text.data(), LONG(settings->text.size())) == LONG(settings->text.size())
                   ? int(settings->text.size())
                   : -1;
    return 0;
}

tagDLGFILEIO record(WORD flags, const char* name, Settings* settings, const char* folder = "") {
    tagDLGFILEIO r{};
    r.dwIdentifier = 0xFFFFFFFF;
    r.wVersion = 1;
    r.wFlags = flags;
    std::strncpy(r.szFileName, name, sizeof r.szFileName - 1);
    std::strncpy(r.szFolder, folder, sizeof r.szFolder - 1);
    r.pData = settings;
    r.pszSubfolder = "Oper";
    r.pszDefExt = "crs";
    return r;
}

std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(FileIO, NamedSaveAndLoadInTheSubfolderOrTheFolderGiven) {
    Settings saved{"gamma=1.5"};
    auto save = record(0xA40, "default", &saved);
    ASSERT_EQ(dlgDoFileIO(nullptr, &save, &settingsFile), DLGFIO_SAVED);
    const auto file = std::filesystem::path(winConfigFolder()) / "Oper" / "default.crs";
    EXPECT_EQ(contents(file), "gamma=1.5") << "the subfolder is made and the default extension added";
    EXPECT_EQ(std::string(save.szFileName), file.string()) << "the record names the file used";
    EXPECT_EQ(save.hFile, -1);

    Settings loaded;
    auto load = record(0xA20, "default", &loaded);
    ASSERT_EQ(dlgDoFileIO(nullptr, &load, &settingsFile), DLGFIO_LOADED);
    EXPECT_EQ(loaded.text, "gamma=1.5");

    const auto elsewhere = orvtest::tempDir() / "own";
    std::filesystem::create_directories(elsewhere);
    Settings other{"x"};
    auto withFolder = record(0xA40, "set.$rs", &other, elsewhere.string().c_str());
    ASSERT_EQ(dlgDoFileIO(nullptr, &withFolder, &settingsFile), DLGFIO_SAVED);
    EXPECT_EQ(contents(elsewhere / "set.$rs"), "x") << "a name with its own extension keeps it";
}

TEST(FileIO, FailuresReportNothingDone) {
    orvtest::MessageBoxScript script;
    script.answerWhenEmpty = IDOK;
    Settings missing;
    auto load = record(0xA20, "nothing-here", &missing);
    EXPECT_EQ(dlgDoFileIO(nullptr, &load, &settingsFile), 0) << "a missing file";
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_NE(script.boxes[0].find("nothing-here.crs"), std::string::npos) << "the file layer names it";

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
    ASSERT_EQ(dlgDoFileIO(nullptr, &writeFirst, &settingsFile), DLGFIO_SAVED);
    EXPECT_EQ(dlgDoFileIO(nullptr, &wrongKind, &settingsFile), 0) << "the callback refuses another kind";
    EXPECT_EQ(dlgDoFileIO(nullptr, nullptr, &settingsFile), -1);
    EXPECT_EQ(dlgDoFileIO(nullptr, &writeFirst, nullptr), -1);
}

namespace {

// The user types a path and presses a button of the dialog.
struct UserChoice {
    std::string path;
    int button;  // 1002 load, 1003 save, IDCANCEL
    bool loadOffered = false, saveOffered = false;
    std::string shown;
};

int chooseFile(HWND dialog, void* context) {
    auto* choice = static_cast<UserChoice*>(context);
    char shown[MAX_PATH] = "";
    GetDlgItemText(dialog, 1001, shown, sizeof shown);
    choice->shown = shown;
    choice->loadOffered = IsWindowEnabled(GetDlgItem(dialog, 1002));
    choice->saveOffered = IsWindowEnabled(GetDlgItem(dialog, 1003));
    if (!choice->path.empty()) SetDlgItemText(dialog, 1001, choice->path.c_str());
    return choice->button;
}

}  // namespace

TEST(FileIO, TheUserChoosesTheFileAndWhetherToLoadOrSave) {
    const auto chosen = (orvtest::tempDir() / "chosen.crs").string();
    UserChoice save{chosen, 1003};
    winSetModalDialogHandler(&chooseFile, &save);
    Settings settings{"curve"};
    auto both = record(0x470, "default", &settings);
    both.pszTitle = "Save/Load Curve";
    EXPECT_EQ(dlgDoFileIO(nullptr, &both, &settingsFile), DLGFIO_SAVED);
    EXPECT_TRUE(save.loadOffered);
    EXPECT_TRUE(save.saveOffered);
    EXPECT_EQ(save.shown, (std::filesystem::path(winConfigFolder()) / "Oper" / "default.crs").string());
    EXPECT_EQ(contents(chosen), "curve");
    EXPECT_EQ(std::string(both.szFileName), chosen);

    UserChoice load{"", 1002};
    winSetModalDialogHandler(&chooseFile, &load);
    Settings read;
    auto loadOnly = record(0x430, "chosen", &read, orvtest::tempDir().string().c_str());
    EXPECT_EQ(dlgDoFileIO(nullptr, &loadOnly, &settingsFile), DLGFIO_LOADED);
    EXPECT_FALSE(load.saveOffered) << "0x430 offers loading only";
    EXPECT_EQ(read.text, "curve");

    UserChoice cancel{"", IDCANCEL};
    winSetModalDialogHandler(&chooseFile, &cancel);
    EXPECT_EQ(dlgDoFileIO(nullptr, &loadOnly, &settingsFile), 0);
    winSetModalDialogHandler(nullptr, nullptr);
}
