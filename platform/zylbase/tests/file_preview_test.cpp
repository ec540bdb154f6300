// The open dialogs' preview: the hook labels OK when the dialog starts and
// draws the selected image, fitted, into the template's picture; a file
// that is no image leaves the picture empty. A file of a module's document
// type is loaded, painted and described by that module through host event
// 14058, and released when the selection moves on or the dialog closes.
#include "base_fixture.h"

#include <afx/commdlg.h>
#include <kpx/kpx.h>
#include <orvtest/orvtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hosa/file_events.h"
#include "hosa/hooks.h"
#include "zylbase/file_preview.h"
#include "zylbase/file_types.h"
#include "zylbase/image_files.h"
#include "zylbase/preview_description.h"

namespace file_preview_test {

// Carries data both ways: the test fills in selections, and the timer procedure adds the rest
// while the dialog is open. The colours start as CLR_INVALID, so a picture that was not read
// cannot pass for a black one.
struct PreviewSeen {
    std::vector<std::string> selections;  // the names selected, one after the other
    std::vector<bool> pictureShown;       // after each selection
    COLORREF left = CLR_INVALID, right = CLR_INVALID, corner = CLR_INVALID;
    std::string okText;
};
// A timer procedure has no context argument, so the test leaves the address of its record here
// before it starts the timer.
PreviewSeen* g_seen = nullptr;

HWND previewPicture(HWND chooser) {
    // The template's controls sit in a child window of the chooser, not in the chooser itself, so
    // each direct child is asked for the picture in turn.
    for (HWND c = ::GetWindow(chooser, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
        if (HWND picture = ::GetDlgItem(c, IDC_FILE_PREVIEW_PICTURE)) return picture;
    return nullptr;
}

// The picture's pixels at three places: inside the left and right halves
// of the fitted image and in the face above it.
void readPicture(HBITMAP bitmap, PreviewSeen& seen) {
    HDC dc = ::CreateCompatibleDC(nullptr);
    // The bitmap belongs to the dialog's picture. The former object is selected back before the
    // context is deleted, so the bitmap is not left tied to this context.
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    seen.left = ::GetPixel(dc, 30, 48);
    seen.right = ::GetPixel(dc, 66, 48);
    seen.corner = ::GetPixel(dc, 48, 5);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
}

// Runs inside the message loop of DoModal, which blocks the test itself. It stops its timer first
// so that it runs once, then works through the selections and ends the dialog by posting Cancel;
// DoModal then returns to the test with IDCANCEL.
void selectEach(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    HWND chooser = ::GetActiveWindow();
    ASSERT_NE(chooser, nullptr);
    PreviewSeen& seen = *g_seen;
    char ok[64] = "";
    ::GetDlgItemText(chooser, IDOK, ok, sizeof ok);
    seen.okText = ok;
    HWND list = ::GetDlgItem(chooser, AFX_IDC_FILE_LIST);
    HWND picture = previewPicture(chooser);
    ASSERT_NE(picture, nullptr);
    for (const std::string& name : seen.selections) {
        LVFINDINFO find{};
        find.flags = LVFI_STRING;
        find.psz = name.c_str();
        // The search starts from the top with -1. Each name must be in the list: a failed search
        // also gives -1, which LVM_SETITEMSTATE below takes to mean all items.
        const int item = int(::SendMessage(list, LVM_FINDITEM, WPARAM(-1), reinterpret_cast<LPARAM>(&find)));
        LVITEM state{};
        // With both bits in the mask and a state of zero, the first message clears selection and
        // focus on all items, so that one file at a time is selected.
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        ::SendMessage(list, LVM_SETITEMSTATE, WPARAM(-1), reinterpret_cast<LPARAM>(&state));  // clear
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        ::SendMessage(list, LVM_SETITEMSTATE, WPARAM(item), reinterpret_cast<LPARAM>(&state));
        // The selection was sent, not posted, so the test expects the hook to have changed the
        // picture by now. No bitmap means an empty picture.
        auto bitmap = reinterpret_cast<HBITMAP>(::SendMessage(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
        seen.pictureShown.push_back(bitmap != nullptr);
        // The sample points fit the halves image only. It is selected twice, and the second
        // reading replaces the first, so the colours checked are those shown after the picture had
        // been emptied.
        if (bitmap && name == "halves.tif") readPicture(bitmap, seen);
    }
    ::PostMessage(chooser, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

class FilePreview : public BaseFixture {};

TEST_F(FilePreview, SelectedImageIsPreviewedAndOtherFilesClearThePicture) {
    const std::filesystem::path dir = orvtest::tempDir() / "preview";
    std::filesystem::create_directories(dir);
    const WORD image = imgAlloc(1, 1, 1);
    ASSERT_TRUE(bmpCreate(image, 32, 16, 8, KPX_TYPE_MONO));
    // Left half black, right half white: columns 0 to 15 are 0 and 16 to 31 are 255. Being twice
    // as wide as high, the image leaves a band free above it in the picture, which is where the
    // corner point is read.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) bmpWritePixel(image, x, y, x < 16 ? 0 : 255, 0);
    ASSERT_TRUE(imgSave(image, (dir / "halves.tif").string().c_str(), TIF_COMPRESSION_NONE));
    imgFree(image);
    orvtest::writeFile(dir / "notes.txt", "no image");
    // The ending says image but the content does not, so the picture must depend on loading the
    // file and not on its name.
    orvtest::writeFile(dir / "broken.tif", "no image either");

    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_EXPLORER | OFN_ENABLETEMPLATE | OFN_ENABLEHOOK, "All|*||");
    dialog.m_strInitialDir = dir.c_str();
    // The template is looked up in the module named here, and the two OFN_ENABLE flags above are
    // what make the dialog use the template and the hook.
    dialog.m_ofn.hInstance = dlgGetPreviewInstance();
    dialog.m_ofn.lpTemplateName = MAKEINTRESOURCE(IDD_FILE_PREVIEW);
    dialog.m_ofn.lpfnHook = &dlgPreviewHookProc;
    PreviewSeen seen;
    // The first file comes back at the end to show that a file which is no image does not spoil
    // later previews.
    seen.selections = {"halves.tif", "notes.txt", "broken.tif", "halves.tif"};
    g_seen = &seen;
    // Set before DoModal because the hook labels the button when the dialog starts. It is set back
    // to null afterwards; the next test relies on finding the dialog's own label.
    prvSetOKButtonText("Continue");
    ::SetTimer(nullptr, 0, 10, &selectEach);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    prvSetOKButtonText(nullptr);
    g_seen = nullptr;

    EXPECT_EQ(seen.okText, "Continue");
    EXPECT_EQ(seen.pictureShown, (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(seen.left, RGB(0, 0, 0));
    EXPECT_EQ(seen.right, RGB(255, 255, 255));
    EXPECT_EQ(seen.corner, ::GetSysColor(COLOR_BTNFACE)) << "the fitted image leaves the face above it";
}

TEST_F(FilePreview, WithoutOkTextTheDialogKeepsItsOwn) {
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_ENABLETEMPLATE | OFN_ENABLEHOOK, "All|*||");
    dialog.m_ofn.hInstance = dlgGetPreviewInstance();
    dialog.m_ofn.lpTemplateName = MAKEINTRESOURCE(IDD_FILE_PREVIEW);
    dialog.m_ofn.lpfnHook = &dlgPreviewHookProc;
    std::string okText;
    // The timer procedure is a lambda, which converts to a plain function pointer only without
    // captures; this static pointer is its way to the local string.
    static std::string* s_okText;
    s_okText = &okText;
    ::SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
        ::KillTimer(nullptr, id);
        HWND chooser = ::GetActiveWindow();
        char ok[64] = "";
        ::GetDlgItemText(chooser, IDOK, ok, sizeof ok);
        *s_okText = ok;
        ::PostMessage(chooser, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The ampersand marks the access key and is part of the control's text.
    EXPECT_EQ(okText, "&Open");
}

// A module that previews the spectrum files of its document type (4):
// "bad.msa" does not load; the picture is painted red.
struct ModuleSeen {
    // Needed by the procedure itself, which hands events for other document types to the next hook
    // through it.
    HHOSAHOOK hook = nullptr;
    std::vector<std::string> events;  // "action file", in order
    bool paintedIntoPictureSize = false;
};
ModuleSeen* g_module = nullptr;

// Plays the module's part. The return value is the answer to the dialog: 1 when the request was
// handled, 2 when the file could not be loaded. Documents of other kinds go on to the next hook
// and are not recorded.
LRESULT CALLBACK previewSpectrum(LPARAM argument) {
    auto* record = reinterpret_cast<tagMHFILEPREVIEW*>(argument);
    ModuleSeen& seen = *g_module;
    if (record->nDocType != SYSFT_KIND_SPECTRUM) return menuCallNextHook(seen.hook, argument);
    // Only the file's name is kept, so the expected events do not depend on the temporary folder.
    const std::string name = std::filesystem::path(record->szPath).filename().string();
    seen.events.push_back(std::to_string(record->nAction) + " " + name);
    if (record->nAction == FILEPREVIEW_LOAD) {
        // Left before anything is made available or described, so the dialog has nothing to paint
        // or release for this file.
        if (name == "bad.msa") return 2;
        record->nAvailable = 1;
        record->wSlot = 21;
        // Each value ends its line and the bare line adds an empty one, so the three calls build
        // "File: copper.msa", a blank line and "Channels: 64".
        PreviewAddDescriptionValue(&record->pDescription, "File:", name.c_str());
        PreviewAddDescriptionLine(&record->pDescription);
        PreviewAddDescriptionValue(&record->pDescription, "Channels:", "64");
    } else if (record->nAction == FILEPREVIEW_PAINT) {
        RECT client{};
        ::GetClientRect(record->hWnd, &client);
        // Checks that the dialog hands over the picture control itself, with a real width, as the
        // window to paint for.
        seen.paintedIntoPictureSize = ::GetDlgCtrlID(record->hWnd) == IDC_FILE_PREVIEW_PICTURE && client.right > 0;
        HBRUSH red = ::CreateSolidBrush(RGB(255, 0, 0));
        ::FillRect(record->hDC, &client, red);
        ::DeleteObject(red);
    }
    return 1;
}

struct DocumentSeen {
    std::vector<COLORREF> centre;          // the picture's centre after each selection (CLR_INVALID: none)
    std::vector<std::string> description;  // the description after each selection
};
DocumentSeen* g_document = nullptr;

// Counterpart of selectEach for the module's documents: after each selection it notes the colour
// in the picture's centre and the description, adding one entry to each list even when the picture
// is empty.
void selectDocuments(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    HWND chooser = ::GetActiveWindow();
    ASSERT_NE(chooser, nullptr);
    HWND list = ::GetDlgItem(chooser, AFX_IDC_FILE_LIST);
    HWND picture = previewPicture(chooser);
    ASSERT_NE(picture, nullptr);
    // The description is a sibling of the picture, so it is looked up in the picture's parent and
    // not in the chooser.
    HWND description = ::GetDlgItem(::GetParent(picture), IDC_FILE_PREVIEW_DESCRIPTION);
    ASSERT_NE(description, nullptr);
    // A plain text and a spectrum that fails to load lie between the two visits to copper.msa, so
    // both ways of ending up without a preview are passed through.
    for (const char* name : {"copper.msa", "notes.txt", "bad.msa", "copper.msa"}) {
        LVFINDINFO find{};
        find.flags = LVFI_STRING;
        find.psz = name;
        const int item = int(::SendMessage(list, LVM_FINDITEM, WPARAM(-1), reinterpret_cast<LPARAM>(&find)));
        LVITEM state{};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        ::SendMessage(list, LVM_SETITEMSTATE, WPARAM(-1), reinterpret_cast<LPARAM>(&state));
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        ::SendMessage(list, LVM_SETITEMSTATE, WPARAM(item), reinterpret_cast<LPARAM>(&state));
        auto bitmap = reinterpret_cast<HBITMAP>(::SendMessage(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
        COLORREF centre = CLR_INVALID;
        if (bitmap) {
            BITMAP size{};
            ::GetObject(bitmap, sizeof size, &size);
            HDC dc = ::CreateCompatibleDC(nullptr);
            HGDIOBJ old = ::SelectObject(dc, bitmap);
            // Half the bitmap's own width and height, so the point is right whatever size the
            // picture has.
            centre = ::GetPixel(dc, size.bmWidth / 2, size.bmHeight / 2);
            ::SelectObject(dc, old);
            ::DeleteDC(dc);
        }
        g_document->centre.push_back(centre);
        char text[256] = "";
        ::GetWindowText(description, text, sizeof text);
        g_document->description.push_back(text);
    }
    ::PostMessage(chooser, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

// The address of a function in this program leads to the program's own module handle, under which
// the type is registered and later removed.
HINSTANCE self() { return winModuleFromAddress(reinterpret_cast<const void*>(&self)); }

TEST_F(FilePreview, DocumentsArePreviewedByTheirModuleAndReleased) {
    const std::filesystem::path dir = orvtest::tempDir() / "documents";
    std::filesystem::create_directories(dir);
    for (const char* name : {"copper.msa", "bad.msa", "notes.txt"}) orvtest::writeFile(dir / name, "some bytes");
    tagSYSFILETYPE emsa{};
    emsa.wType = 202;
    // This kind ties the file ending to the hook: it is the document type that previewSpectrum
    // compares with and answers for.
    emsa.wKind = SYSFT_KIND_SPECTRUM;
    emsa.dwFlags = SYSFT_LOAD | SYSFT_ALWAYS;
    emsa.dwExtensionID = 11;  // ".msa" (data/file_types_test.rc)
    emsa.dwDescriptionID = 21;
    emsa.hInstance = self();
    ASSERT_TRUE(sysRegisterFileType(&emsa, -1));
    ASSERT_TRUE(menuInitHook(MH_FILEPREVIEW, nullptr));
    ModuleSeen module;
    g_module = &module;
    // The handle is stored in the record the procedure uses, so g_module has to point to it before
    // the dialog can raise an event.
    module.hook = menuSetHook(MH_FILEPREVIEW, &previewSpectrum);
    ASSERT_NE(module.hook, nullptr);

    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_EXPLORER | OFN_ENABLETEMPLATE | OFN_ENABLEHOOK, "All|*||");
    dialog.m_strInitialDir = dir.c_str();
    dialog.m_ofn.hInstance = dlgGetPreviewInstance();
    dialog.m_ofn.lpTemplateName = MAKEINTRESOURCE(IDD_FILE_PREVIEW);
    dialog.m_ofn.lpfnHook = &dlgPreviewHookProc;
    DocumentSeen seen;
    g_document = &seen;
    ::SetTimer(nullptr, 0, 10, &selectDocuments);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    g_document = nullptr;
    g_module = nullptr;
    // The record lives on this function's stack. Closing the event and removing the types keeps
    // later dialogs from asking a module that is no longer there.
    menuExitHook(MH_FILEPREVIEW);
    sysUnregisterFileTypes(self());

    // Load and paint on selection; release when the selection moves on (the
    // file that did not load has nothing to release) and when the dialog closes.
    EXPECT_EQ(module.events, (std::vector<std::string>{"2 copper.msa", "1 copper.msa", "4 copper.msa", "2 bad.msa",
                                                       "2 copper.msa", "1 copper.msa", "4 copper.msa"}));
    EXPECT_TRUE(module.paintedIntoPictureSize);
    // Red where the module painted, CLR_INVALID where the picture held no bitmap: for the text
    // file and for the spectrum that did not load.
    EXPECT_EQ(seen.centre, (std::vector<COLORREF>{RGB(255, 0, 0), CLR_INVALID, CLR_INVALID, RGB(255, 0, 0)}));
    const std::string copper = "File: copper.msa\n\nChannels: 64\n";
    // The description is emptied together with the picture; otherwise the text of copper.msa would
    // still stand beside the two files after it.
    EXPECT_EQ(seen.description, (std::vector<std::string>{copper, "", "", copper}));
}

}  // namespace file_preview_test
