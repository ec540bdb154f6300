/*
 * Carries out what the user asks of image buffers: deleting, showing, duplicating and describing
 * them. Functions of the manager, the core and the viewport library are looked up by name at each
 * use, so an action falls back or leaves a step out when a library is not loaded. A deletion runs
 * from deleteWithQuestion through deleteOne, which sorts out empty and protected buffers, to
 * closeAsDocument, and a false result travels back to end the run. Showing and duplicating both
 * make their buffer the active one.
 */
#include "manager_actions.h"

#include <cstdio>

#include "base_module.h"
#include "kpx/buffers.h"
#include "manager_link.h"
#include "resource.h"
#include "zylbase/image_buffers.h"
#include "zylbase/image_events.h"
#include "zylbase/image_properties.h"
#include "zylutil/messages.h"

namespace zylbase_image_events {

namespace {


// Functions of the core and of the viewport library, found by name: both
// build on the base library.
template <class Proc>
Proc functionOf(const char* module, const char* name) {
    // Finds the library only if it is already loaded and never loads it. The result is null
    // without the library or the name, so it must be tested before the call.
    HMODULE library = ::GetModuleHandle(module);
    return library ? reinterpret_cast<Proc>(::GetProcAddress(library, name)) : nullptr;
}

// Closes the buffer as a sub-document of the image window, which asks
// whether to save it; without core or image window it is deleted. False
// when the user cancelled.
bool closeAsDocument(WORD buffer) {
    using FirstWindow = HWND (*)(WORD);
    using Close = DWORD (*)(HWND, BOOL, DWORD, DWORD);
    auto first = functionOf<FirstWindow>("zylmain", "docGetFirstWindow");
    auto close = functionOf<Close>("zylmain", "docClose");
    HWND images = first ? first(0) : nullptr;
    if (!images || !close) return imgDelete(buffer) != FALSE;
    // Only 2 counts as cancelled; after any other answer a run over the selection goes on.
    return close(images, TRUE, 0, buffer) != 2;
}

// False when the user cancelled.
bool deleteOne(HWND owner, WORD buffer) {
    if (imgIsEmpty(buffer)) return true;
    // A refusal is not a cancel: true lets the remaining selected buffers have their turn.
    if (imgGetProtection(buffer)) {
        if (auto warn = managerFunction<int (*)(HWND, WORD, WORD)>("tbIsProtectedWarning")) warn(owner, 1, buffer);
        return true;
    }
    return closeAsDocument(buffer);
}

unsigned bitsPerPixel(WORD buffer) {
    const int type = bmpGetType(buffer);
    if (type == 1280) return 1;
    if (type == 2048) return 32;
    SIZE extent{};
    // The size is taken as bytes per pixel, so 3 gives 24 bits. The two types above are answered
    // before this calculation.
    return 8u * static_cast<unsigned>(bmpGetSize(buffer, &extent, 0));
}

}  // namespace

WORD currentBuffer() {
    auto current = managerFunction<WORD (*)(WORD, WORD)>("tbGetItem");
    return current ? current(1, 4) : KPX_NO_BUFFER;
}

void deleteWithQuestion(HWND owner, WORD buffer) {
    if (!imgGetSelection(buffer)) {
        deleteOne(owner, buffer);
        return;
    }
    // The first cancel ends the run, and buffers closed before it stay closed.
    for (WORD b = imgGetFirstSelectedFB(); b != KPX_NO_BUFFER; b = imgGetNextSelectedFB(b))
        if (!deleteOne(owner, b)) return;
}

void showInImageWindow(WORD buffer) {
    if (imgIsEmpty(buffer)) return;
    setActive(buffer);
    auto focus = functionOf<int (*)()>("multiview", "mvpGetFocusIndex");
    auto link = functionOf<BOOL (*)(int, WORD)>("multiview", "mvpSetLinkIndex");
    // The buffer has become active by now, even when the viewport library is not there to link it.
    if (focus && link) link(focus(), buffer);
}

void duplicateIntoFreeBuffer(WORD buffer) {
    const WORD copy = imgGetFirstFree();
    if (imgIsEmpty(buffer) || copy == KPX_NO_BUFFER || !imgCopy(buffer, copy)) return;
    // The file name is cleared before the change is raised, so whoever reacts finds the copy
    // already without a file.
    imgSetFileName(copy, "");
    imgRaiseChanged(copy, IMGCHANGE_TITLE | IMGCHANGE_SIZE | IMGCHANGE_TYPE);
    setActive(copy);
}

void showInformation(HWND owner, WORD buffer) {
    if (imgIsEmpty(buffer)) return;
    char title[256] = "", file[MAX_PATH] = "";
    imgGetPropStr(buffer, IMGPROP_TITLE, title, sizeof title);
    imgGetFileName(buffer, file, sizeof file);
    WORD width = 0, height = 0;
    bmpGetDimension(buffer, &width, &height);
    utlWarning(zylbase::baseInstance(), owner, IDS_IMAGE_INFORMATION, MB_OK | MB_ICONINFORMATION, unsigned(buffer),
               title, unsigned(width), unsigned(height), bitsPerPixel(buffer), file[0] ? file : "-");
}

}  // namespace zylbase_image_events
