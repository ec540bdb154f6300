/*
 * Runs commands on image buffers for the image manager's context menu and for the Edit menu. A
 * context menu handler serves two kinds of call, a state query that must change nothing and the
 * run itself, and the target buffer is worked out afresh in each. Copying into a free buffer and
 * deleting are handed to the base library's manager window as messages, while the other changes go
 * straight to the image functions. The Edit menu's functions do not ask the manager: copying takes
 * the active document window's buffer, and pasting takes a free one.
 */
#include "image_commands.h"

#include <iterator>

#include "afx/winapp.h"
#include "hosa/commands.h"
#include "hosa/records.h"
#include "host_app.h"
#include "host_commands.h"
#include "multiview/multiview.h"
#include "named_exports.h"
#include "zylbase/image_buffers.h"
#include "zylbase/image_clipboard.h"
#include "zylbase/image_events.h"
#include "zylbase/image_properties.h"

namespace host {
namespace {

// The context menu's commands (the image manager's menu "ZYLTABPROP").
constexpr UINT kImageInformation = 122;
constexpr UINT kCopy = 202;
constexpr UINT kPaste = 203;
constexpr UINT kSelectAll = 213;
constexpr UINT kCopyImage = 829;
constexpr UINT kDeleteImage = 119;
constexpr UINT kProtectImage = 800;
constexpr WORD kImageCommandTag = 0x7A01;

// What the base library's manager window does with the manager's action
// icons (message 0x502): 1000 deletes, 1002 copies into a free buffer.
constexpr UINT kManagerNotify = 0x502;
constexpr WPARAM kDeleteAction = 1000, kCopyAction = 1002;

// "label\ndescription" of each command, for the menus' hints.
struct CommandText {
    UINT id;
    const char* text;
};
constexpr CommandText kTexts[] = {
    {kImageInformation, "Image Information\nShows the size, depth and file of the image"},
    {kCopy, "Copy\nCopies the image to the clipboard"},
    {kPaste, "Paste\nPastes the clipboard's image into this image buffer"},
    {kSelectAll, "Select All\nSelects every image buffer that holds an image"},
    {kCopyImage, "Copy Image\nCopies the image into the first free image buffer"},
    {kDeleteImage, "Delete Image\nDeletes the image, asking first whether to save it"},
    {kProtectImage, "Protect Image\nProtects the image from changes, or lifts the protection"},
};

// The image manager's functions, found in its library.
struct Manager {
    WORD (*item)(WORD, WORD) = nullptr;
    HWND (*trackingWindow)() = nullptr;
    ULONGLONG (*trackingPoint)() = nullptr;
    WORD (*itemFromPoint)(BYTE, int, int) = nullptr;
    LONG_PTR (*showInfo)(WORD) = nullptr;
    // Set when no lookup reported a missing name. The pointers start as null, so test this before
    // calling one.
    bool bound = false;
};

Manager manager() {
    Manager m;
    std::string missing;
    // GetModuleHandle finds the library only when it is already loaded and takes no reference to
    // it. The pointers are looked up on each call and not kept.
    HMODULE library = ::GetModuleHandle("zylgal.dll");
    bindExport(library, "tbGetItem", m.item, missing);
    bindExport(library, "tbGetTrackingWnd", m.trackingWindow, missing);
    bindExport(library, "tbGetTrackingPoint", m.trackingPoint, missing);
    bindExport(library, "tbGetFBFromPoint", m.itemFromPoint, missing);
    bindExport(library, "tbShowInfoItem", m.showInfo, missing);
    m.bound = missing.empty();
    return m;
}

// The buffer under the click that opened the context menu, else the
// manager's current buffer; 0xFFFF without manager.
WORD chosenBuffer() {
    const Manager m = manager();
    if (!m.bound) return KPX_NO_BUFFER;
    const ULONGLONG point = m.trackingPoint();
    // The point is packed with x in the low 32 bits and y in the high 32: 0x0000001400000064 is x
    // 100, y 20. Going through DWORD to int brings back the sign, so 0xFFFFFFFF becomes -1. Both
    // halves at -1 count as no click.
    POINT at{static_cast<int>(static_cast<DWORD>(point)), static_cast<int>(static_cast<DWORD>(point >> 32))};
    if (HWND list = m.trackingWindow(); list && (at.x != -1 || at.y != -1)) {
        ::ClientToScreen(list, &at);
        const WORD item = m.itemFromPoint(1, at.x, at.y);
        // An item outside 1 to the buffer count is no image buffer, so the choice falls through to
        // the manager's current one.
        if (item >= 1 && item <= opGetImageCount()) return item;
    }
    return m.item(1, 4);
}

// The missing buffer is ruled out first, so imgIsEmpty is not asked about it.
bool holdsImage(WORD buffer) { return buffer != KPX_NO_BUFFER && !imgIsEmpty(buffer); }

bool queried(const tagHOSACMD* command) { return command->nFlags & HOSACMD_QUERYSTATE; }

// The window that renders the copied image when the clipboard asks: the
// image window.
HWND clipboardOwner() {
    HWND images = mvpGetMDIWindow();
    if (images) return images;
    CWinApp* app = AfxGetApp();
    return app && app->m_pMainWnd ? app->m_pMainWnd->m_hWnd : nullptr;
}

LRESULT tellManagerWindow(WPARAM action, WORD buffer) {
    // The buffer goes above bit 16 and the low word is 5, so buffer 3 gives 0x00030005.
    // SendMessage returns only after the window has handled the message.
    return ::SendMessage(baseGetManagerWindow(), kManagerNotify, action, (static_cast<LPARAM>(buffer) << 16) | 5);
}

LRESULT CALLBACK onImageInformation(tagHOSACMD* command) {
    const Manager m = manager();
    if (queried(command)) return enabledIf(m.bound && holdsImage(chosenBuffer()));
    // The pointer is null when the manager is not bound, so that test must come first; an answer
    // of -1 counts as failure.
    return m.bound && m.showInfo(1) != -1 ? 1 : 0;
}

LRESULT CALLBACK onCopy(tagHOSACMD* command) {
    const WORD buffer = chosenBuffer();
    if (queried(command)) return enabledIf(holdsImage(buffer));
    return imgCopyToClipboard(clipboardOwner(), buffer) ? 1 : 0;
}

LRESULT CALLBACK onPaste(tagHOSACMD* command) {
    const WORD buffer = chosenBuffer();
    // The target may hold an image already: a buffer and an image on the clipboard are enough.
    if (queried(command)) return enabledIf(buffer != KPX_NO_BUFFER && imgIsClipboardImage());
    return imgPasteFromClipboard(buffer) != KPX_NO_BUFFER ? 1 : 0;
}

LRESULT CALLBACK onSelectAll(tagHOSACMD* command) {
    if (queried(command)) return HOSASTATE_ENABLED;
    // Buffers count from 1. The counter is an int because a WORD would wrap to 0 before it could
    // pass a count of 65535.
    for (int b = 1; b <= opGetImageCount(); ++b) {
        const WORD buffer = static_cast<WORD>(b);
        // Buffers selected already are skipped, so the change event goes out only for those that
        // are newly selected.
        if (imgIsEmpty(buffer) || imgGetSelection(buffer)) continue;
        imgSetSelection(buffer, TRUE);
        imgRaiseChanged(buffer, IMGCHANGE_SELECTION);
    }
    return 1;
}

LRESULT CALLBACK onCopyImage(tagHOSACMD* command) {
    const WORD buffer = chosenBuffer();
    if (queried(command)) return enabledIf(holdsImage(buffer) && imgGetFirstFree() != KPX_NO_BUFFER);
    tellManagerWindow(kCopyAction, buffer);
    // The window's answer is not passed on; 1 says that the request was sent.
    return 1;
}

LRESULT CALLBACK onDeleteImage(tagHOSACMD* command) {
    const WORD buffer = chosenBuffer();
    if (queried(command)) return enabledIf(holdsImage(buffer));
    tellManagerWindow(kDeleteAction, buffer);
    return 1;
}

LRESULT CALLBACK onProtectImage(tagHOSACMD* command) {
    const WORD buffer = chosenBuffer();
    // One reading serves both calls: a query shows it as the check mark, and a run sets the
    // opposite.
    const bool protectedNow = buffer != KPX_NO_BUFFER && imgGetProtection(buffer);
    if (queried(command))
        return enabledIf(holdsImage(buffer)) | (protectedNow ? HOSASTATE_CHECKED : HOSASTATE_UNCHECKED);
    return imgSetProtection(buffer, protectedNow ? FALSE : TRUE) ? 1 : 0;
}

LRESULT CALLBACK imageCommandTexts(tagHOSASTRREQ* request) {
    if (request->nRequest != HOSA_REQ_TEXT) return 0;
    // The registration table repeats each command's id in its fourth column, so the number asked
    // for can be compared with the ids here.
    for (const CommandText& t : kTexts)
        if (t.id == request->params[0]) return answerCommandText(request, t.text);
    return 0;
}

}  // namespace

void registerImageCommands() {
    static const tagHOSAFUNC table[] = {
        {kImageInformation, 0, 0, kImageInformation, kImageCommandTag, &onImageInformation},
        {kCopy, 0, 0, kCopy, kImageCommandTag, &onCopy},
        {kPaste, 0, 0, kPaste, kImageCommandTag, &onPaste},
        {kSelectAll, 0, 0, kSelectAll, kImageCommandTag, &onSelectAll},
        {kCopyImage, 0, 0, kCopyImage, kImageCommandTag, &onCopyImage},
        {kDeleteImage, 0, 0, kDeleteImage, kImageCommandTag, &onDeleteImage},
        {kProtectImage, 0, 0, kProtectImage, kImageCommandTag, &onProtectImage},
    };
    HOSARegisterFuncs(&imageCommandTexts, table, UINT(std::size(table)), 0);
}

bool canCopyActiveImage() {
    auto* app = static_cast<CHostApp*>(AfxGetApp());
    // docGetActive is a function pointer in the core's record and is tested before it is called.
    if (!app || !app->Core().docGetActive) return false;
    DWORD subDoc = 0;
    HWND active = app->Core().docGetActive(&subDoc);
    // The sub-document number is taken as a buffer number only when the active window is the image
    // window, so the windows are compared first.
    return active && active == mvpGetMDIWindow() && holdsImage(static_cast<WORD>(subDoc));
}

void copyActiveImage() {
    auto* app = static_cast<CHostApp*>(AfxGetApp());
    DWORD subDoc = 0;
    HWND active = app && app->Core().docGetActive ? app->Core().docGetActive(&subDoc) : nullptr;
    // The active window is asked for again here, as it may have changed since the menu item was
    // enabled. It also serves as the clipboard owner.
    if (active && active == mvpGetMDIWindow()) imgCopyToClipboard(active, static_cast<WORD>(subDoc));
}

bool canPasteImage() { return imgIsClipboardImage() && imgGetFirstFree() != KPX_NO_BUFFER; }

// Naming no buffer leaves the choice of the first free one to the paste.
void pasteImage() { imgPasteFromClipboard(KPX_NO_BUFFER); }

}  // namespace host
