// The report options page, driven while its sheet runs: folders that are
// missing are offered and made, folders that take no file are refused, the
// write test leaves no file behind and touches none of the user's, and
// applying the page writes the options.
#include "options_page.h"
#include "report_fixture.h"
#include "shown_message.h"

#include <win/user.h>
#include <zylutil/messages.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

using namespace reptest;
namespace fs = std::filesystem;

namespace {

// The module's options come back after the test.
struct KeptOptions {
    KeptOptions() : saved(repGetModule().m_options.DocumentDirectory, repGetModule().m_options.UserTemplateDirectory,
                          repGetModule().m_options.WorkgroupTemplateDirectory) {
        const CZylReportOptions& o = repGetModule().m_options;
        switches = {o.CopyImageOnInsert, o.DirectImageDrop, o.DisplayThumbnails, o.PagetemplateEdit};
    }
    ~KeptOptions() {
        CZylReportOptions& o = repGetModule().m_options;
        std::tie(o.DocumentDirectory, o.UserTemplateDirectory, o.WorkgroupTemplateDirectory) = saved;
        o.CopyImageOnInsert = switches[0];
        o.DirectImageDrop = switches[1];
        o.DisplayThumbnails = switches[2];
        o.PagetemplateEdit = switches[3];
    }
    std::tuple<CString, CString, CString> saved;
    std::array<UINT, 4> switches{};
};

fs::path folder(const std::string& name) {
    const fs::path path = orvtest::tempDir() / "options" / name;
    fs::create_directories(path);
    return path;
}

std::set<std::string> namesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

// Runs the page in a sheet; `step` drives it and names the button.
void runOptionsPage(const std::function<int(CRepDlgOptions&)>& step) {
    CPropertySheet sheet("Options");
    CRepDlgOptions page;
    sheet.AddPage(&page);
    runModal(sheet, [&](HWND) { return step(page); });
}

void showFolders(HWND page, const std::string& documents, const std::string& user, const std::string& workgroup) {
    SetDlgItemText(page, kOptDocumentFolder, documents.c_str());
    SetDlgItemText(page, kOptUserTemplates, user.c_str());
    SetDlgItemText(page, kOptWorkgroupTemplates, workgroup.c_str());
}

}  // namespace

// A missing document folder is offered; Yes makes the whole tree, No keeps
// the page and makes nothing.
TEST(OptionsPage, AMissingFolderIsOfferedAndMadeOnYes) {
    KeptOptions kept;
    const fs::path user = folder("user"), workgroup = folder("workgroup");
    for (const int answer : {IDNO, IDYES}) {
        const fs::path missing =
            orvtest::tempDir() / "options" / (answer == IDYES ? "yes" : "no") / "deeper" / "reports";
        ShownMessage messages(answer);
        runOptionsPage([&](CRepDlgOptions& page) {
            showFolders(page.m_hWnd, missing.string(), user.string(), workgroup.string());
            EXPECT_EQ(page.OnKillActive(), answer == IDYES) << answer;
            return int(IDCANCEL);
        });
        ASSERT_EQ(messages.texts.size(), 1u) << answer;
        EXPECT_NE(messages.texts[0].find(missing.string()), std::string::npos);
        EXPECT_EQ(messages.types[0], UINT(MB_YESNO | MB_ICONQUESTION));
        EXPECT_EQ(fs::is_directory(missing), answer == IDYES) << answer;
    }
}

// The write test makes a file of a fresh name and deletes it: a file of
// the user's keeps its bytes, and nothing else is left.
TEST(OptionsPage, TheWriteTestLeavesNothingBehindAndTouchesNoFile) {
    const fs::path dir = folder("written");
    const fs::path users = dir / "A1234567.Z98";
    std::ofstream(users) << "the user's own";
    EXPECT_EQ(CRepDlgOptions::TestDirectoryWritable(dir.string(), FALSE), 1);
    EXPECT_EQ(namesIn(dir), std::set<std::string>{"A1234567.Z98"});
    std::ifstream in(users);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the user's own");
}

// Folders that cannot take a file, paths that are no full folder paths
// and files in place of folders keep the page with a message; the
// workgroup folder is only asked to exist.
TEST(OptionsPage, UnusableFoldersKeepThePage) {
    KeptOptions kept;
    const fs::path good = folder("good");
    const fs::path file = good / "plain.txt";
    std::ofstream(file) << "x";
    struct Case {
        std::string documents, user, workgroup;
        bool leaves;
        const char* message;
    } cases[] = {
        {"/proc", good.string(), good.string(), false, "No file can be written"},
        {good.string(), "/proc", good.string(), false, "No file can be written"},
        {good.string(), good.string(), "/proc", true, nullptr},
        {"relative/folder", good.string(), good.string(), false, "complete path"},
        {file.string(), good.string(), good.string(), false, "is not a folder"},
    };
    for (const Case& c : cases) {
        ShownMessage messages(IDOK);
        runOptionsPage([&](CRepDlgOptions& page) {
            showFolders(page.m_hWnd, c.documents, c.user, c.workgroup);
            EXPECT_EQ(page.OnKillActive(), c.leaves) << c.documents << " " << c.user << " " << c.workgroup;
            return int(IDCANCEL);
        });
        if (!c.message) {
            EXPECT_TRUE(messages.texts.empty());
            continue;
        }
        ASSERT_EQ(messages.texts.size(), 1u) << c.message;
        EXPECT_NE(messages.texts[0].find(c.message), std::string::npos) << messages.texts[0];
        EXPECT_EQ(messages.types[0], UINT(MB_OK | MB_ICONEXCLAMATION));
    }
}

// The page shows the options; OK stores the folders and switches.
TEST(OptionsPage, OkWritesTheOptions) {
    KeptOptions kept;
    CZylReportOptions& o = repGetModule().m_options;
    const fs::path documents = folder("documents"), user = folder("user"), workgroup = folder("workgroup");
    o.DocumentDirectory = documents.string().c_str();
    o.UserTemplateDirectory = user.string().c_str();
    o.WorkgroupTemplateDirectory = workgroup.string().c_str();
    o.CopyImageOnInsert = 1;
    o.DirectImageDrop = 0;
    o.DisplayThumbnails = 0;
    o.PagetemplateEdit = 1;
    const fs::path other = folder("other");
    runOptionsPage([&](CRepDlgOptions& page) {
        char text[260] = "";
        GetDlgItemText(page.m_hWnd, kOptUserTemplates, text, sizeof text);
        EXPECT_EQ(std::string(text), user.string());
        EXPECT_EQ(page.IsDlgButtonChecked(kOptCopyImage), UINT(BST_CHECKED));
        EXPECT_EQ(page.IsDlgButtonChecked(kOptDirectDrop), UINT(BST_UNCHECKED));
        EXPECT_EQ(page.IsDlgButtonChecked(kOptTemplateEdit), UINT(BST_CHECKED));
        // The picture of the sheet, to be looked at.
        EXPECT_TRUE(winRenderWindowToImage(::GetParent(page.m_hWnd), scratchPath("options_page.png").c_str()));
        SetDlgItemText(page.m_hWnd, kOptDocumentFolder, other.string().c_str());
        page.CheckDlgButton(kOptCopyImage, BST_UNCHECKED);
        page.CheckDlgButton(kOptDirectDrop, BST_CHECKED);
        page.CheckDlgButton(kOptThumbnails, BST_CHECKED);
        return int(IDOK);
    });
    EXPECT_EQ(std::string(o.DocumentDirectory), other.string());
    EXPECT_EQ(std::string(o.WorkgroupTemplateDirectory), workgroup.string());
    EXPECT_EQ(o.CopyImageOnInsert, 0u);
    EXPECT_EQ(o.DirectImageDrop, 1u);
    EXPECT_EQ(o.DisplayThumbnails, 1u);
    EXPECT_EQ(o.PagetemplateEdit, 1u);
}

TEST(OptionsPage, JoinedPathsHaveOneSeparator) {
    const struct {
        const char *folder, *name, *joined;
    } cases[] = {{"/data", "a.z", "/data/a.z"}, {"/data/", "a.z", "/data/a.z"}, {"/data//", "/a.z", "/data/a.z"},
                 {"/", "a.z", "/a.z"}};
    for (const auto& c : cases) EXPECT_EQ(CRepDlgOptions::JoinPath(c.folder, c.name), c.joined) << c.folder;
}
