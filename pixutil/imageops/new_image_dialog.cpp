// The "New Image" dialog and the image it creates.
#include <kpx/buffers.h>
#include <kpx/lut.h>
#include <kpx/regions.h>
#include <kpx/types.h>
#include <pixutil/frame.h>
#include <pixutil/new_image.h>
#include <pixutil/palette_files.h>
#include <afx/module_state.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_files.h>
#include <zylbase/image_properties.h>
#include <zylutil/help.h>
#include <zylutil/numeric_fields.h>
#include <zylutil/windows.h>

#include <array>
#include <cstdio>
#include <iterator>

#include "dialog_support.h"
#include "library.h"
#include "resource.h"

namespace new_image_local {

// Asks for the name, size, type and palette of a new image in a modal dialog and then creates it.
// g_settings links the two halves: the dialog's controls write into it while the user works, and
// createImage reads it after OK. It lives on between calls, so the next dialog opens with the last
// values, even those of a cancelled one. dlgCreateImage runs both steps and chooses the buffer on
// display.
constexpr int kName = 1114, kWidth = 1107, kHeight = 1108, kType = 1005, kCopy = 1160, kPalette = 1112, kHelp = 9;
constexpr DWORD kHelpContext = 28686;
constexpr DWORD kTypingPause = 200;
constexpr int kNameLimit = 255;

// The image types by the string id of their name, in the list's order.
struct ImageType {
    UINT name;
    int bytes;
    int kind;
};
// init fills the list in this order and command uses the selected index to look up an entry, so
// the list must not sort its names.
constexpr ImageType kTypes[] = {
    {IDS_PIX_NEW_BINARY, 1, KPX_TYPE_BINARY},    {IDS_PIX_NEW_GREY8, 1, KPX_TYPE_MONO},
    {IDS_PIX_NEW_PALETTE8, 1, KPX_TYPE_PALETTE}, {IDS_PIX_NEW_GREY16, 2, KPX_TYPE_MONO},
    {IDS_PIX_NEW_PALETTE16, 2, KPX_TYPE_PALETTE}, {IDS_PIX_NEW_RGB, 3, KPX_TYPE_RGB},
};

const ImageType* typeOf(UINT name) {
    for (const ImageType& t : kTypes)
        if (t.name == name) return &t;
    return nullptr;
}

// The settings, kept for the process.
struct NewImageSettings {
    UINT type = IDS_PIX_NEW_GREY8;
    DWORD width = 768, height = 576;
    char name[260] = "";
    BOOL copyFromSource = FALSE;
    std::array<RGBQUAD, 256> colours{};
    char paletteFile[260] = "";
    RECT place{};
};
NewImageSettings g_settings;

bool isPaletteType(UINT type) { return type == IDS_PIX_NEW_PALETTE8 || type == IDS_PIX_NEW_PALETTE16; }

// The buffer number is tested first, so KPX_NO_BUFFER is never asked for its type.
bool holdsImage(WORD buffer) { return buffer != KPX_NO_BUFFER && bmpGetType(kpxBufferOf(buffer)) != KPX_TYPE_EMPTY; }

// The settings take the source's type, palette, name and region size.
void copyFromSource(WORD source) {
    // The callers check holdsImage first, so the source is known to hold an image here.
    const WORD image = kpxBufferOf(source);
    const int kind = bmpGetType(image), bytes = bmpGetDimension(image, nullptr, nullptr);
    // Binary and RGB follow from the kind alone; the others also need the bytes per pixel. A
    // source that fits no case leaves the type as it was.
    if (kind == KPX_TYPE_BINARY) g_settings.type = IDS_PIX_NEW_BINARY;
    else if (kind == KPX_TYPE_RGB) g_settings.type = IDS_PIX_NEW_RGB;
    else if (bytes == 2) g_settings.type = kind == KPX_TYPE_PALETTE ? IDS_PIX_NEW_PALETTE16 : IDS_PIX_NEW_GREY16;
    else if (bytes == 1) g_settings.type = kind == KPX_TYPE_PALETTE ? IDS_PIX_NEW_PALETTE8 : IDS_PIX_NEW_GREY8;
    if (kind == KPX_TYPE_PALETTE) {
        std::array<BYTE, 768> rgb{};
        bmpReadLUT(image, 0, 256, rgb.data());
        // The table read from the image has three bytes per colour with red first, while RGBQUAD
        // starts with blue. Entry 1 therefore takes blue from byte 5, green from byte 4 and red
        // from byte 3.
        for (size_t i = 0; i < 256; ++i) g_settings.colours[i] = RGBQUAD{rgb[3 * i + 2], rgb[3 * i + 1], rgb[3 * i], 0};
    }
    std::snprintf(g_settings.name, sizeof g_settings.name, "%s", imgGetName(image));
    SIZE size{};
    // The region is or-ed into the buffer number. If its size cannot be read, the former width and
    // height stay.
    if (bmpGetROISize(WORD(image | imgGetUserROI()), &size)) {
        g_settings.width = DWORD(size.cx);
        g_settings.height = DWORD(size.cy);
    }
}

// Lives on the stack of dlgCreateImage while the modal dialog runs; newImageProc finds it through
// the pointer kept in DWLP_USER.
struct NewImageDialog {
    WORD source;
    HWND dialog = nullptr;

    void showSettings() {
        ::SetDlgItemText(dialog, kName, g_settings.name);
        nedUpdateDlgItem(dialog, kWidth);
        nedUpdateDlgItem(dialog, kHeight);
        // Stays -1 when no entry matches, which clears the list's selection.
        int selected = -1;
        for (size_t i = 0; i < std::size(kTypes); ++i)
            if (kTypes[i].name == g_settings.type) selected = int(i);
        ::SendDlgItemMessage(dialog, kType, CB_SETCURSEL, WPARAM(selected), 0);
        ::CheckDlgButton(dialog, kCopy, g_settings.copyFromSource ? BST_CHECKED : BST_UNCHECKED);
        ::EnableWindow(::GetDlgItem(dialog, kPalette), isPaletteType(g_settings.type));
    }

    void init() {
        bmpxPlaceDialog(dialog, &g_settings.place);
        // The field gets the address of the setting itself, so g_settings must outlive the dialog.
        // Both fields are set up before showSettings refreshes them.
        nedInitExDlgItem(dialog, kWidth, &g_settings.width, 8, 65536, 16, 16, 1, 0);
        nedInitExDlgItem(dialog, kHeight, &g_settings.height, 8, 65536, 16, 16, 1, 0);
        ::SendDlgItemMessage(dialog, kName, EM_LIMITTEXT, kNameLimit, 0);
        // The default name is used only when no earlier dialog or copy has left one.
        if (g_settings.name[0] == '\0')
            std::snprintf(g_settings.name, sizeof g_settings.name, "%s", bmpxLoadString(IDS_PIX_NEW_UNTITLED));
        for (const ImageType& t : kTypes)
            ::SendDlgItemMessage(dialog, kType, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(bmpxLoadString(t.name)));
        ::EnableWindow(::GetDlgItem(dialog, kCopy), holdsImage(source));
        // The copy option may still be set from an earlier call; the new source then replaces the
        // kept values before they are shown.
        if (g_settings.copyFromSource && holdsImage(source)) copyFromSource(source);
        showSettings();
    }

    BOOL command(int id, int code) {
        switch (id) {
            case kType:
                if (code == CBN_SELCHANGE) {
                    const int index = int(::SendDlgItemMessage(dialog, kType, CB_GETCURSEL, 0, 0));
                    // CB_GETCURSEL gives -1 without a selection; the range check then keeps the
                    // former type.
                    if (index >= 0 && index < int(std::size(kTypes))) g_settings.type = kTypes[index].name;
                    ::EnableWindow(::GetDlgItem(dialog, kPalette), isPaletteType(g_settings.type));
                }
                return TRUE;
            case kName:
                if (code == EN_CHANGE)
                    ::GetDlgItemText(dialog, kName, g_settings.name, sizeof g_settings.name);
                return TRUE;
            case kWidth:
            case kHeight:
                if (code == NEDN_TYPED && ::GetFocus() == ::GetDlgItem(dialog, id))
                    Sleep(kTypingPause);  // the user types; the values the dialog fills need no pause
                return TRUE;
            case kCopy:
                // Clearing the box keeps the values already taken from the source; only setting it
                // copies them again.
                g_settings.copyFromSource = ::IsDlgButtonChecked(dialog, kCopy) == BST_CHECKED;
                if (g_settings.copyFromSource && holdsImage(source)) {
                    copyFromSource(source);
                    showSettings();
                }
                return TRUE;
            case kPalette: dlgLoadPalette(g_settings.paletteFile, g_settings.colours.data()); return TRUE;
            case IDOK:
                // A field that returns 0 keeps the dialog open. The height is not asked when the
                // width has already failed.
                if (!nedUpdateDlgItem(dialog, kWidth, TRUE) || !nedUpdateDlgItem(dialog, kHeight, TRUE)) return TRUE;
                ::EndDialog(dialog, IDOK);
                return TRUE;
            // Changes made so far remain in g_settings.
            case IDCANCEL: ::EndDialog(dialog, IDCANCEL); return TRUE;
            case kHelp:
            case pixutil::kFrameworkHelpCommand: utlShowHelp(pixutil::kHelpShowTopic, kHelpContext, nullptr, 0); return TRUE;
            default: return FALSE;
        }
    }
};

INT_PTR CALLBACK newImageProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<NewImageDialog*>(::GetWindowLongPtr(dialog, DWLP_USER));
    if (message == WM_INITDIALOG) {
        self = reinterpret_cast<NewImageDialog*>(lParam);
        ::SetWindowLongPtr(dialog, DWLP_USER, lParam);
        self->dialog = dialog;
        self->init();
        return TRUE;
    }
    // Windows sends some messages before WM_INITDIALOG, when no state is attached yet.
    if (!self) return FALSE;
    if (message == WM_COMMAND) return self->command(LOWORD(wParam), HIWORD(wParam));
    // The window still exists during WM_DESTROY, so its place can be read for the next dialog.
    if (message == WM_DESTROY) ::GetWindowRect(dialog, &g_settings.place);
    return FALSE;
}

// The image the settings describe, in `destination`; false when it could not be made.
bool createImage(WORD destination, WORD source) {
    const ImageType* type = typeOf(g_settings.type);
    if (!type) return false;
    // The image is built in a buffer of its own, so the destination stays untouched until the
    // final copy. That also lets source and destination be the same buffer.
    const WORD image = imgAlloc(int(g_settings.width), int(g_settings.height), type->bytes);
    if (image == KPX_NO_BUFFER) return false;
    bmpSetType(image, type->kind);
    bmpClear(image, 0xFFFFFFFF, KPX_NO_BUFFER);
    if (g_settings.copyFromSource && holdsImage(source)) {
        imgCopyProps(kpxBufferOf(source), image);
        // The new image counts one instance above its source.
        imgSetInstance(image, imgGetInstance(kpxBufferOf(source)) + 1);
    }
    if (isPaletteType(g_settings.type)) {
        imgWriteRGBQuad(image, g_settings.colours.data());
        bmpSetType(image, KPX_TYPE_PALETTE);
    }
    // Set after the source's properties are copied, so the name from the dialog is the one that
    // stays.
    imgSetName(image, g_settings.name);
    const bool copied = imgCopy(image, destination);
    // The temporary buffer is freed whether or not the copy worked.
    imgFree(image);
    if (copied) imgShowProps(destination, TRUE);
    return copied;
}

}  // namespace new_image_local

// Returns 1 when the image was made, IDCANCEL when the user cancelled, and 0 for a missing
// destination, a dialog that did not open or an image that could not be made.
extern "C" int dlgCreateImage(WORD destination, WORD source) {
    using namespace new_image_local;
    if (destination == KPX_NO_BUFFER) return 0;
    const WORD display = opGetDisplay();
    INT_PTR result;
    {
        CAfxResourceScope resources(pixutil::moduleInstance());
        NewImageDialog state{source};
        result = ::DialogBoxParam(pixutil::moduleInstance(), MAKEINTRESOURCE(bmpxGetLangResId(IDD_PIX_NEW_IMAGE)),
                                  utlGetActiveFrameChild(), &newImageProc, reinterpret_cast<LPARAM>(&state));
    }
    // DialogBoxParam reports failure with a negative value, which becomes 0; any other result than
    // IDOK is passed on.
    if (result != IDOK) return result < 0 ? 0 : int(result);
    if (!createImage(destination, source)) {
        opSetDisplay(display);
        return 0;
    }
    opSetDisplay(destination);
    return 1;
}
