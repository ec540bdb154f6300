// The file dialog's own chooser window, driven by messages, and the
// application's file prompt built on the file dialog.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <orvtest/orvtest.h>

#include "afx/commdlg.h"
#include "afx/file_places.h"
#include "afx/winapp.h"
#include "win/desktop_file_dialog.h"

namespace {

// Pairs of label and pattern separated by '|', closed by "||". Semicolons join several patterns of
// one type. Filter indexes count the pairs from 1, so the images are 1 and all files 2.
constexpr const char* kFilter = "Images (*.tif;*.png)|*.tif;*.png|All files (*.*)|*.*||";

// Runs `action` on the chooser window once its modal loop runs.
std::function<void(HWND)> g_action;

// Killing the timer before the action matters because an action may dispatch messages itself, and
// a second tick would then run it again.
void runAction(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    HWND chooser = ::GetActiveWindow();
    EXPECT_NE(chooser, nullptr);
    if (chooser) g_action(chooser);
}

// The timer is set before DoModal because DoModal does not return until the dialog ends. The
// action therefore has to end the dialog itself, by posting OK or Cancel. Actions may capture the
// caller's locals by reference, as they run while the caller is still waiting here.
INT_PTR runChooser(CFileDialog& dialog, std::function<void(HWND)> action) {
    g_action = std::move(action);
    ::SetTimer(nullptr, 0, 10, &runAction);
    return dialog.DoModal();
}

// The texts of a list view's items: its rows, columns separated by '|'.
std::vector<std::string> listEntries(HWND chooser, int id = AFX_IDC_FILE_LIST, int columns = 1) {
    std::vector<std::string> entries;
    int count = int(::SendDlgItemMessage(chooser, id, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        std::string row;
        for (int c = 0; c < columns; ++c) {
            // Made anew for each cell, so a cell without text gives "" and not its neighbour's
            // text. Texts longer than 127 characters would be cut.
            char text[128] = "";
            LVITEM item{};
            // The row travels in wParam and the column in iSubItem. Column 0 is the name.
            item.iSubItem = c;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            ::SendDlgItemMessage(chooser, id, LVM_GETITEMTEXT, WPARAM(i), reinterpret_cast<LPARAM>(&item));
            // The separator goes before every column but the first. With two columns a file gives
            // "a.tif|1 byte", and a folder, whose size is empty, gives "sub|".
            row += (c ? "|" : "") + std::string(text);
        }
        entries.push_back(row);
    }
    return entries;
}

// The name is set at once, while OK is posted and handled after the action has returned to the
// modal loop. An action can thus still read the chooser's windows after calling this.
void typeNameAndPressOk(HWND chooser, const char* name) {
    ::SetDlgItemText(chooser, AFX_IDC_FILE_NAME, name);
    ::PostMessage(chooser, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

// Gives each test a folder with two images, one in capitals, one file the image type leaves out,
// and a subfolder.
class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(dir);
        for (const char* name : {"a.tif", "b.PNG", "notes.txt"}) orvtest::writeFile(dir / name, "x");
        std::filesystem::create_directory(dir / "sub");
    }
    std::filesystem::path dir = orvtest::tempDir() / "pick";
};

TEST_F(FileDialogTest, ChooserWindowListsFilteredEntriesAndTakesTypedName) {
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kFilter);
    dialog.m_strInitialDir = dir.c_str();
    std::vector<std::string> entries;
    INT_PTR result = runChooser(dialog, [&](HWND chooser) {
        entries = listEntries(chooser);
        typeNameAndPressOk(chooser, "b.PNG");
    });
    EXPECT_EQ(result, IDOK);
    // The parent entry and the folder are listed whatever the type. "notes.txt" is missing because
    // it matches neither pattern, while "b.PNG" is found by "*.png", so case does not count.
    EXPECT_EQ(entries, (std::vector<std::string>{"..", "sub", "a.tif", "b.PNG"}));
    EXPECT_EQ(std::string(dialog.GetPathName()), (dir / "b.PNG").string());
    EXPECT_EQ(dialog.m_nFilterIndex, 1);
}

TEST_F(FileDialogTest, MultiSelectAnswersInTheBufferForm) {
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST, kFilter);
    dialog.m_strInitialDir = dir.c_str();
    // Several names are typed in quotes with blanks between them. "notes.txt" is accepted although
    // the chosen type does not list it.
    ASSERT_EQ(runChooser(dialog, [](HWND chooser) { typeNameAndPressOk(chooser, "\"a.tif\" \"notes.txt\""); }), IDOK);
    // The buffer holds the folder, then each name, each ended by a null, and one more null to
    // close the list. The length must be given because the literal contains nulls: 1 + 5 + 1 + 9 +
    // 2 = 18.
    EXPECT_EQ(dialog.m_fileBuffer, dir.string() + std::string("\0a.tif\0notes.txt\0\0", 18));
    std::vector<std::string> paths;
    // GetNextPathName joins the folder to one name and moves the position on. The position becomes
    // null after the last name, which ends the loop.
    for (POSITION pos = dialog.GetStartPosition(); pos;) paths.emplace_back(dialog.GetNextPathName(pos));
    EXPECT_EQ(paths, (std::vector<std::string>{(dir / "a.tif").string(), (dir / "notes.txt").string()}));
}

TEST_F(FileDialogTest, SaveAddsTheDefaultExtensionAndCancelAnswersCancel) {
    CFileDialog save(FALSE, "tif", nullptr, OFN_OVERWRITEPROMPT, kFilter);
    save.m_strInitialDir = dir.c_str();
    // "new" has no extension, so the default "tif" is added. The file need not exist, since
    // OFN_FILEMUSTEXIST is not given.
    ASSERT_EQ(runChooser(save, [](HWND chooser) { typeNameAndPressOk(chooser, "new"); }), IDOK);
    EXPECT_EQ(std::string(save.GetPathName()), (dir / "new.tif").string());

    CFileDialog cancelled(TRUE, nullptr, nullptr, 0, kFilter);
    EXPECT_EQ(runChooser(cancelled, [](HWND chooser) {
                  ::PostMessage(chooser, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
              }),
              IDCANCEL);
    EXPECT_TRUE(cancelled.GetPathName().IsEmpty());
}

TEST_F(FileDialogTest, ListShowsFoldersFirstWithSizesAndDatesAndEntersFolders) {
    // 3000 bytes are a little under three times 1024 and are shown as "3 KB", while the one-byte
    // files show "1 byte".
    orvtest::writeFile(dir / "big.tif", std::string(3000, 'x'));
    orvtest::writeFile(dir / "sub" / "inner.png", "x");
    std::filesystem::create_directory(dir / "Another");
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, kFilter);
    dialog.m_strInitialDir = dir.c_str();
    std::vector<std::string> before, inside, images;
    std::string date, iconPoints;
    const auto png = orvtest::tempDir() / "chooser.png";
    INT_PTR result = runChooser(dialog, [&](HWND chooser) {
        before = listEntries(chooser, AFX_IDC_FILE_LIST, 2);
        // Reads the image index of rows 1 to 3, which are "Another", "sub" and "a.tif". Row 0, the
        // parent entry, is skipped.
        for (int i = 0; i < 3; ++i) {
            LVITEM item{};
            item.mask = LVIF_IMAGE;
            item.iItem = i + 1;
            ::SendDlgItemMessage(chooser, AFX_IDC_FILE_LIST, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
            images.push_back(std::to_string(item.iImage));
        }
        // Row 3 is "a.tif", after the parent entry and the two folders. Three columns add the date
        // to name and size.
        date = listEntries(chooser, AFX_IDC_FILE_LIST, 3)[3];
        // The picture: a folder's icon in the folder colour, a file's page white.
        HWND list = ::GetDlgItem(chooser, AFX_IDC_FILE_LIST);
        // Empties the queue, paint messages included, so that the picture shows the list as
        // filled.
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
        ASSERT_TRUE(winRenderWindowToImage(chooser, png.c_str()));
        // One folder row and one file row. Their order here fixes the order of the two colours
        // expected below.
        for (int i : {1, 3}) {
            // LVM_GETITEMRECT reads the wanted part of the item from left and then overwrites the
            // whole rectangle with the answer.
            RECT icon{LVIR_ICON, 0, 0, 0};
            ::SendMessage(list, LVM_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&icon));
            POINT at{icon.left + 3 + 8, icon.top + 1 + 10};  // inside the image, below the folder's tab
            ::MapWindowPoints(list, nullptr, &at, 1);
            // The point is now in screen coordinates. Taking off the window's corner turns it into
            // a position in the picture, which covers the whole chooser window.
            RECT frame;
            ::GetWindowRect(chooser, &frame);
            // Points are written as "x,y" and parted by blanks, the form the Python script below
            // splits again.
            iconPoints += std::to_string(at.x - frame.left) + "," + std::to_string(at.y - frame.top) + " ";
        }
        // A double click on a folder goes into it.
        RECT row{LVIR_LABEL, 0, 0, 0};
        ::SendMessage(list, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row));
        ::SendMessage(list, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(row.left + 5, row.top + 3));
        // The double click was sent, not posted, so the folder has already been entered and the
        // list holds its entries.
        inside = listEntries(chooser);
        // Typing in the list finds a file and takes its name.
        ::SetFocus(list);
        ::SendMessage(list, WM_CHAR, 'i', 0);
        ::PostMessage(chooser, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(before, (std::vector<std::string>{"..|", "Another|", "sub|", "a.tif|1 byte", "b.PNG|1 byte",
                                                "big.tif|3 KB"}));
    // Image 0 is the folder's and 1 the file's, so the two folders share one.
    EXPECT_EQ(images, (std::vector<std::string>{"0", "0", "1"}));
    // The date column holds the last change in local time, as date(1) shows it.
    const auto shown = orvtest::runTool("date", {"-r", (dir / "a.tif").string(), "+%Y-%m-%d %H:%M"});
    // The tool's output ends in a newline, which is cut off before comparing. The format stops at
    // minutes, so seconds play no part.
    EXPECT_EQ(date, "a.tif|1 byte|" + shown.out.substr(0, shown.out.find('\n')));
    EXPECT_EQ(inside, (std::vector<std::string>{"..", "inner.png"}));
    const auto pixels = orvtest::runTool(orvtest::kPython, {"-c",
                                                            "import sys\nfrom PIL import Image\n"
                                                            "im = Image.open(sys.argv[1]).convert('RGB')\n"
                                                            "for p in sys.argv[2].split():\n"
                                                            "    print('%d %d %d' % im.getpixel(tuple(map(int, p.split(',')))))\n",
                                                            png.string(), iconPoints});
    // One line of red, green and blue per point: the folder's colour first, then the white page.
    // On failure the points and the script's errors are printed.
    EXPECT_EQ(pixels.out, "240 200 80\n255 255 255\n") << iconPoints << pixels.err;
    EXPECT_EQ(std::string(dialog.GetPathName()), (dir / "sub" / "inner.png").string());
}

// Two dialogs run in turn. The first is answered with OK in "sub", and the second, opened one
// level higher, must offer that folder as a place.
TEST_F(FileDialogTest, PlacesOfferHomeAndTheFoldersChosenBefore) {
    CFileDialog first(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, kFilter);
    first.m_strInitialDir = (dir / "sub").c_str();
    // Must exist before the first dialog runs, because OFN_FILEMUSTEXIST is set.
    orvtest::writeFile(dir / "sub" / "c.tif", "x");
    ASSERT_EQ(runChooser(first, [](HWND chooser) { typeNameAndPressOk(chooser, "c.tif"); }), IDOK);

    CFileDialog second(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, kFilter);
    second.m_strInitialDir = dir.c_str();
    std::vector<std::string> places, after;
    std::string folder;
    ASSERT_EQ(runChooser(second,
                         [&](HWND chooser) {
                             places = listEntries(chooser, AFX_IDC_FILE_PLACES);
                             // Choosing a place goes there.
                             LVITEM select{};
                             // The same bits serve as mask and value, so the item becomes both
                             // selected and focused. Row 1 is the place after "Home", here "sub".
                             select.stateMask = select.state = LVIS_SELECTED | LVIS_FOCUSED;
                             ::SendDlgItemMessage(chooser, AFX_IDC_FILE_PLACES, LVM_SETITEMSTATE, 1,
                                                  reinterpret_cast<LPARAM>(&select));
                             char text[512];
                             ::GetDlgItemText(chooser, AFX_IDC_FILE_FOLDER, text, sizeof text);
                             // Folder text and list are read before Cancel is handled, while the
                             // chooser's windows still exist.
                             folder = text;
                             after = listEntries(chooser);
                             ::PostMessage(chooser, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                         }),
              IDCANCEL);
    // Guards the two indexed reads below. More places may follow, so only the least number is
    // checked.
    ASSERT_GE(places.size(), 2u);
    EXPECT_EQ(places[0], "Home");
    EXPECT_EQ(places[1], "sub");
    EXPECT_EQ(folder, (dir / "sub").string());
    EXPECT_EQ(after, (std::vector<std::string>{"..", "c.tif"}));
}

TEST(FilePlaces, MountTableGivesTheVolumesOfFiles) {
    const std::string table =
        "proc /proc proc rw,relatime 0 0\n"
        "/dev/sda2 / ext4 rw 0 0\n"
        "/dev/sda1 /boot/efi vfat rw 0 0\n"
        "/dev/sdb1 /media/lab/Scope\\040Data exfat rw 0 0\n"
        "/dev/loop3 /snap/core/1 squashfs ro 0 0\n"
        "server:/export /mnt/archive nfs4 rw 0 0\n"
        "tmpfs /run/user/1000 tmpfs rw 0 0\n"
        "broken-line\n"
        "/dev/sdc1 relative ext4 rw 0 0\n";
    std::vector<std::string> volumes;
    // Parsing and the volume test together leave three of the nine lines. Dropped are proc and
    // tmpfs, the boot partition, the squashfs image, the line with too few fields and the one
    // whose mount point is not absolute. The octal escape \040 in a mount point comes back as a
    // blank, giving "/media/lab/Scope Data".
    for (const AfxMountEntry& e : AfxParseMountTable(table))
        if (AfxIsFileVolume(e)) volumes.push_back(e.mountPoint + " " + e.type);
    EXPECT_EQ(volumes, (std::vector<std::string>{"/ ext4", "/media/lab/Scope Data exfat", "/mnt/archive nfs4"}));
}

TEST(DesktopFileDialog, NotOfferedOffScreen) {
    EXPECT_FALSE(winDesktopFileDialogAvailable());
    WinFileDialogRequest request;
    std::string buffer;
    // Calling the dialog although it is not available answers -1 instead of waiting for a user.
    EXPECT_EQ(winDesktopFileDialog(request, buffer), -1);
}

TEST(FilePrompt, ApplicationPromptUsesTheFileDialog) {
    CWinApp app("PromptTest");
    // Carries what the chooser saw out to the test. The chooser is a plain function pointer and
    // cannot capture, so this is handed over as its context.
    struct Seen {
        CString filter;
        BOOL open = FALSE;
    } seen;
    AfxSetCommonDialogChooser(
        [](CCommonDialog* dialog, void* context) -> INT_PTR {
            // The cast is unchecked and relies on the prompt putting up a CFileDialog.
            auto* file = static_cast<CFileDialog*>(dialog);
            auto* s = static_cast<Seen*>(context);
            s->filter = file->m_strFilter;
            s->open = file->m_bOpenFileDialog;
            // Stands in for the user's choice: the result is stored first, then IDOK tells the
            // prompt to take it.
            file->SetResult("/data/chosen.tif");
            return IDOK;
        },
        &seen);
    CString name;
    BOOL answered = app.DoPromptFileName(name, 0, 0, TRUE, nullptr);
    // Removed before the checks, because the chooser holds a pointer to a local of this test.
    AfxSetCommonDialogChooser(nullptr, nullptr);
    EXPECT_TRUE(answered);
    EXPECT_EQ(name, "/data/chosen.tif");
    EXPECT_TRUE(seen.open);
    // No document template was given to the prompt, so the filter holds nothing but the entry for
    // all files.
    EXPECT_EQ(seen.filter, "All Files (*.*)|*.*||");
}

}  // namespace
