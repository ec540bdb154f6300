// The module utilities that need no document: paths, numbers, folder
// trees that hold links, the private temporary folder, folder questions.
#include "folder_tree.h"
#include "rep_util.h"
#include "report_module.h"
#include "report_options.h"
#include "report_fixture.h"

#include "orvtest/environment.h"
#include "orvtest/message_boxes.h"

#include <afx/controls.h>
#include <afx/winapp.h>
#include <zylutil/messages.h>

#include <sys/stat.h>

#include <filesystem>

using namespace reptest;
namespace fs = std::filesystem;

// Joining drops a separator doubled at the seam and puts one in where none stands. An empty folder
// still gets its separator, so "b" becomes "/b" and no longer names a relative path. A null name
// leaves the folder as it is.
TEST(RepUtil, PathsJoinWithOneSeparator) {
    const struct {
        const char* folder;
        const char* name;
        const char* joined;
    } joins[] = {
        {"C:\\A\\", "\\b.txt", "C:\\A\\b.txt"}, {"/a/", "/b.txt", "/a/b.txt"}, {"/a", "b.txt", "/a/b.txt"},
        {"", "b", "/b"},                        {"/a", nullptr, "/a"},
    };
    for (const auto& j : joins) EXPECT_EQ(CRepUtil::JoinPath(j.folder, j.name), j.joined) << j.folder;
    // The cut is made at the last separator of either kind, which is dropped as well. Without any
    // separator, or for null, the folder part is empty.
    EXPECT_EQ(CRepUtil::GetFolderPart("/a/b/c.zrd"), "/a/b");
    EXPECT_EQ(CRepUtil::GetFolderPart("C:\\a\\c.zrd"), "C:\\a");
    EXPECT_EQ(CRepUtil::GetFolderPart("c.zrd"), "");
    EXPECT_EQ(CRepUtil::GetFolderPart(nullptr), "");
    const struct {
        const char* text;
        const char* after;
        int changed;
    } drives[] = {{"C:", "C:\\", 1}, {"C:\\x", "C:\\x", 0}, {"", "\\", 1}};
    for (const auto& d : drives) {
        std::string text = d.text;
        // The text is changed in place and the answer tells whether it was. An empty text also
        // counts as changed and becomes a lone backslash.
        EXPECT_EQ(CRepUtil::AppendBackslashToDrive(text), d.changed) << d.text;
        EXPECT_EQ(text, d.after);
    }
}

TEST(RepUtil, NumbersAndStoredStringSizes) {
    // The lengths sit on both sides of each step in the size of the count stored in front of the
    // characters: 1 byte up to 254 (254 + 1 = 255), 3 bytes from 255 (255 + 3 = 258) and 7 bytes
    // from 65534 (65534 + 7 = 65541).
    const std::pair<size_t, uint32_t> sizes[] = {{0, 1}, {254, 255}, {255, 258}, {65533, 65536}, {65534, 65541}};
    for (const auto& [length, size] : sizes)
        EXPECT_EQ(CRepUtil::GetStoredStringSize(std::string(length, 'x')), size) << length;
    // The digits do not simply count significant places. 123.456 with 3 keeps four of them and
    // gives 123.5, while 0.0123456 with 3 keeps three. A request for 0 digits answers as 1 does,
    // and one for 15 leaves ten decimals of 1.23456789012.
    const struct {
        double value;
        int digits;
        double rounded;
    } rounds[] = {{123.456, 3, 123.5},   {0.0123456, 3, 0.0123}, {-123.456, 3, -123.5}, {0, 3, 0},
                  {987.6, 0, 990},       {987.6, 1, 990},        {1.23456789012, 15, 1.2345678901}};
    for (const auto& r : rounds) EXPECT_DOUBLE_EQ(CRepUtil::RoundSignificant(r.value, r.digits), r.rounded) << r.value;
}

namespace {

// A tree with a file, a read-only file, a sub-folder and links to a folder
// and a file outside it.
fs::path treeWithLinks(const std::string& name, const fs::path& outside) {
    const fs::path root = orvtest::tempDir() / name;
    fs::create_directories(root / "Pages");
    orvtest::writeFile(root / "globals.bin", "globals");
    orvtest::writeFile(root / "Pages" / "R-1-pge1.bin", "page");
    orvtest::writeFile(root / "locked.bin", "locked");
    // On POSIX systems the mode of the folder, not that of the file, decides whether a file can be
    // removed. The utility therefore has to look at this mode itself to spare the file.
    fs::permissions(root / "locked.bin", fs::perms(0444));
    fs::create_directories(outside);
    orvtest::writeFile(outside / "keep.txt", "keep");
    // Both link calls throw when the link already exists, so a tree of one name can be built only
    // once in the same temporary folder.
    fs::create_directory_symlink(outside, root / "Pages" / "away");
    fs::create_symlink(outside / "keep.txt", root / "keep_link.txt");
    return root;
}

}  // namespace

TEST(RepUtil, DeletingATreeFollowsNoLinkAndCountsWhatStayed) {
    const fs::path outside = orvtest::tempDir() / "outside";
    const fs::path root = treeWithLinks("tree", outside);
    // The 2 stands for locked.bin and for the root, which cannot go while it holds that file.
    // Everything else is removed in spite of the failure.
    EXPECT_EQ(CRepUtil::DeleteFolderTree(root.string(), false, false), 2) << "the read-only file and its folder stay";
    EXPECT_TRUE(fs::exists(root / "locked.bin"));
    EXPECT_FALSE(fs::exists(root / "Pages"));
    // is_symlink looks at the link itself, where exists would look at the file it points to.
    EXPECT_FALSE(fs::is_symlink(root / "keep_link.txt"));
    EXPECT_EQ(orvtest::readFile(outside / "keep.txt"), "keep");
    // With the last argument true, read-only files are deleted as well, so the rest of the tree
    // goes and nothing is counted.
    EXPECT_EQ(CRepUtil::DeleteFolderTree(root.string(), false, true), 0);
    EXPECT_FALSE(fs::exists(root));
    EXPECT_EQ(orvtest::readFile(outside / "keep.txt"), "keep");
    EXPECT_EQ(CRepUtil::DeleteFolderTree(root.string(), false, false), 0) << "a missing folder is no failure";
}

TEST(RepUtil, CopyingATreeOverwritesAndLeavesLinksOut) {
    const fs::path outside = orvtest::tempDir() / "outside";
    const fs::path root = treeWithLinks("source", outside);
    const fs::path target = orvtest::tempDir() / "target";
    fs::create_directories(target / "Pages");
    // An older page under the same name in the target shows that the copy replaces the content.
    orvtest::writeFile(target / "Pages" / "R-1-pge1.bin", "older page");
    EXPECT_EQ(CRepUtil::CopyFolderTree(root.string(), target.string(), true), 0);
    EXPECT_EQ(orvtest::readFile(target / "Pages" / "R-1-pge1.bin"), "page");
    EXPECT_EQ(orvtest::readFile(target / "globals.bin"), "globals");
    // The copy gains write permission for its owner, 0444 | 0200 = 0644, so it is not read-only
    // like its source.
    EXPECT_TRUE(fs::status(target / "locked.bin").permissions() == (fs::perms(0444) | fs::perms::owner_write));
    // symlink_status does not follow links, so a link that had been copied would be found here
    // even if it pointed nowhere.
    EXPECT_FALSE(fs::exists(fs::symlink_status(target / "Pages" / "away")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(target / "keep_link.txt")));
    // 1028 is the answer for a missing source, and the variant that checks the space first gives
    // the same.
    EXPECT_EQ(CRepUtil::CopyFolderTree((orvtest::tempDir() / "none").string(), target.string(), false), 1028);
    EXPECT_EQ(CRepUtil::CopyFolderTreeIfSpace((orvtest::tempDir() / "none").string(), target.string(), false), 1028);
    EXPECT_EQ(CRepUtil::CopyFolderTreeIfSpace(root.string(), (orvtest::tempDir() / "again").string(), false), 0);
}

TEST(RepUtil, FolderSizeCountsFilesAndAnUnknownSizeGetsNoRoom) {
    const fs::path outside = orvtest::tempDir() / "outside";
    // At 100000 bytes, against 17 in the tree itself, following the link to this file could not go
    // unnoticed.
    orvtest::writeFile(orvtest::tempDir() / "big.bin", std::string(100000, 'b'));
    const fs::path root = treeWithLinks("sized", outside);
    fs::create_symlink(orvtest::tempDir() / "big.bin", root / "big_link.bin");
    CZylFolderSize size;
    // The terms are the lengths of "globals", "page" and "locked".
    EXPECT_EQ(size.GetSize(root.string()), 7u + 4u + 6u) << "links are not counted";
    EXPECT_TRUE(size.IsComplete());
    EXPECT_EQ(CRepUtil::HasDiskSpaceFor(orvtest::tempDir().string(), root.string()), 1);
    // The same object is used again, so GetSize must start from 0 and set the completeness anew at
    // each call.
    EXPECT_EQ(size.GetSize((orvtest::tempDir() / "none").string()), 0u);
    EXPECT_FALSE(size.IsComplete());
    // A missing folder has the size 0, which would fit anywhere. The answer is still 0 because the
    // size is not complete.
    EXPECT_EQ(CRepUtil::HasDiskSpaceFor(orvtest::tempDir().string(), (orvtest::tempDir() / "none").string()), 0);
}

TEST(RepUtil, TemporaryFolderIsPrivateAndRemovedWithWhatItHolds) {
    orvtest::ScopedVariable tmp("TMPDIR", orvtest::tempDir().string());
    // The module keeps one folder once it is made. One left from earlier in this process would lie
    // outside the TMPDIR just set, so it has to go first.
    CRepUtil::RemoveTempFolder();
    const std::string folder = CRepUtil::CreateTempFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_EQ(CRepUtil::GetTempFolderPath(), folder) << "one folder for the life of the module";
    // The path ends in a separator, so the first parent_path only takes that off and the second
    // gives the folder above.
    EXPECT_EQ(fs::path(folder).parent_path().parent_path(), orvtest::tempDir());
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    // 0700 leaves the folder to its owner alone: no reading, writing or entering for group and
    // others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    const fs::path outside = orvtest::tempDir() / "outside";
    fs::create_directories(outside);
    orvtest::writeFile(outside / "keep.txt", "keep");
    orvtest::writeFile(fs::path(folder) / "unpacked.zrd", "report");
    fs::create_directory_symlink(outside, fs::path(folder) / "away");
    EXPECT_EQ(CRepUtil::RemoveTempFolder(), 1);
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(orvtest::readFile(outside / "keep.txt"), "keep");
}

// Only a No keeps the folder from being made. With warnings off no box appears and the folder is
// made as if Yes had been answered.
TEST(RepUtil, MissingFolderIsMadeAfterAskingOnly) {
    const struct {
        bool warnings;
        std::vector<int> answers;
        int result;
    } cases[] = {{true, {IDNO}, 0}, {true, {IDYES}, 1}, {false, {}, 1}};
    int n = 0;
    for (const auto& c : cases) {
        // The number gives each case a folder of its own. Its parent is missing too, so both
        // levels have to be made.
        const fs::path folder = orvtest::tempDir() / ("asked" + std::to_string(n++)) / "deeper";
        utlEnableWarnings(c.warnings);
        orvtest::MessageBoxScript boxes;
        boxes.answers.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(CRepUtil::EnsureFolder(folder.string(), true), c.result);
        EXPECT_EQ(fs::is_directory(folder), c.result == 1);
        if (!boxes.boxes.empty()) {
            EXPECT_NE(boxes.boxes[0].find(folder.string()), std::string::npos);
        }
        // Switched on again so that the setting does not carry over into later tests.
        utlEnableWarnings(TRUE);
    }
}

// Each end of the selection moves back by the number of characters removed before it. In "ab*cd"
// with 1 to 3 selected, the star at index 2 lies behind the start and before the end, so the start
// stays at 1 and the end becomes 2. The call answers 1 even when nothing had to be removed.
TEST(RepUtil, CharactersThatANameCannotHoldLeaveTheEditFieldAsTyped) {
    const struct {
        const char* typed;
        DWORD start, end;
        const char* kept;
        DWORD keptStart, keptEnd;
    } cases[] = {
        {"Week/12", 5, 5, "Week12", 4, 4},      // typed "/" before the caret
        {"a:b?c", 5, 5, "abc", 3, 3},
        {"ab*cd", 1, 3, "abcd", 1, 2},          // one removal inside the selection
        {"plain", 2, 2, "plain", 2, 2},
    };
    HWND host = CreateWindowEx(0, "Static", "", WS_POPUP, 0, 0, 300, 100, nullptr, nullptr, nullptr, nullptr);
    CComboBox combo;
    combo.Attach(CreateWindowEx(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 10, 10, 200, 120, host, nullptr,
                                nullptr, nullptr));
    for (const auto& c : cases) {
        combo.SetWindowText(c.typed);
        combo.SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(c.start, c.end));
        EXPECT_EQ(CRepUtil::RemoveCharsFromEdit(&combo, "\\/:*?\"<>|"), 1);
        CString text;
        combo.GetWindowText(text);
        EXPECT_STREQ(text, c.kept);
        DWORD start = 0, end = 0;
        combo.SendMessage(CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, c.keptStart) << c.typed;
        EXPECT_EQ(end, c.keptEnd) << c.typed;
    }
    // Detached first, so that the wrapper no longer holds the handle when the host is destroyed
    // together with its child window.
    combo.Detach();
    DestroyWindow(host);
}

// The stand-in printer prints 300 dots per inch and cannot reach the 75
// dots (6.35 mm) along each edge of its A4 sheet. The borders read last
// stay with the module for its life, so they are read in a process of
// their own.
void readPrinterBorders() {
    int32_t borders[4] = {-1, -1, -1, -1};
    // Nothing has been read in this process yet, so the call fails and replaces the -1 values with
    // 0.
    EXPECT_EQ(CRepUtil::GetPrinterMargins(nullptr, borders, 8), 0);
    for (int32_t border : borders) EXPECT_EQ(border, 0);
    CWinApp app("RepUtilPrinter");
    struct Case {
        int units;
        int32_t border;
    };
    // All three are the same border: 75 / 300 inch is 6.35 mm, given as 635 hundredths of a
    // millimetre, 250 thousandths of an inch or 75 dots. The case in dots must stay last, because
    // the check after the loop expects its values.
    for (const Case& c : {Case{8, 635}, Case{4, 250}, Case{0, 75}}) {
        ASSERT_EQ(CRepUtil::GetPrinterMargins(&app, borders, c.units), 1) << c.units;
        for (int32_t border : borders) EXPECT_EQ(border, c.border) << c.units;
    }
    // Without a printer to ask, the borders read last stand.
    std::fill(std::begin(borders), std::end(borders), -1);
    // Unit 8 is asked for, but the kept borders come back as last read, in dots and not converted.
    // The answer 0 tells the caller that they are not fresh.
    EXPECT_EQ(CRepUtil::GetPrinterMargins(nullptr, borders, 8), 0);
    for (int32_t border : borders) EXPECT_EQ(border, 75);

    // The options keep their margins from the printable area and add the
    // borders again when they are asked.
    CZylReportOptions options;
    // The arguments are left, right, top and bottom. The left margin is kept as 20 - 6.35 = 13.65
    // and the bottom one as 23.65, and GetPrintMargins returns 20 and 30 again.
    options.SetMargins(20, 20, 10, 30);
    EXPECT_EQ(options.PrinterMarginsValid, 1u);
    EXPECT_NEAR(options.LeftMargin, 20 - 6.35, 1e-9);
    EXPECT_NEAR(options.BottomMargin, 30 - 6.35, 1e-9);
    double left = 0, right = 0, top = 0, bottom = 0;
    options.GetPrintMargins(&left, &right, &top, &bottom);
    EXPECT_NEAR(left, 20, 1e-9);
    EXPECT_NEAR(top, 10, 1e-9);
    EXPECT_NEAR(bottom, 30, 1e-9);
}

TEST(RepUtil, PrinterBordersAreReadFromTheApplicationsPrinterInTheUnitAskedFor) {
    // The block runs in a child process, whose failed checks do not reach this one by themselves.
    // They are handed over as exit code 1, and _Exit ends the child without running static
    // destructors or exit handlers.
    EXPECT_EXIT(
        {
            readPrinterBorders();
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(RepUtil, TheModuleKeepsOnePrinterDeviceContextFromItsMakingToItsRelease) {
    // The first argument allows a device context to be made when none is kept. The second chooses
    // what happens otherwise: TRUE answers null, FALSE raises error 1001.
    EXPECT_EQ(repGetPrinterDC(FALSE, TRUE), nullptr);
    EXPECT_EQ(raisedBy([] { repGetPrinterDC(FALSE, FALSE); }).error, 1001);
    CDC* printer = repGetPrinterDC(TRUE, FALSE);
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(printer->GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(printer->GetDeviceCaps(LOGPIXELSX), 300);
    EXPECT_EQ(repGetPrinterDC(TRUE, FALSE), printer);
    EXPECT_EQ(repGetPrinterDC(FALSE, FALSE), printer);
    // Released through the export: the device context goes with its object.
    const HDC dc = printer->GetSafeHdc();
    // The handle was copied before the release, because the printer pointer must not be used
    // afterwards. GetObjectType gives 0 for a handle that is no longer valid.
    EXPECT_NE(GetObjectType(dc), 0u);
    repReleasePrinterDC();
    EXPECT_EQ(GetObjectType(dc), 0u);
    EXPECT_EQ(repGetPrinterDC(FALSE, TRUE), nullptr);
    repReleasePrinterDC();  // none kept: nothing happens
    EXPECT_EQ(repGetPrinterDC(FALSE, TRUE), nullptr);
    // The next request makes one anew.
    EXPECT_NE(repGetPrinterDC(TRUE, FALSE), nullptr);
    // Leaves none behind, since the kept device context belongs to the module and would outlive
    // this test.
    repReleasePrinterDC();
}
