/*
 * Carries out the particle and shape commands of the image menu with functions bound by name from
 * pixutil.dll. The shape handlers share one handle, allocated on load and freed on unload; those
 * that need an existing shape first call shapedImage, which sets the handle to the displayed
 * image. Each handler answers two kinds of call, a state query and the run itself, and the run
 * tests its conditions again. Operations that produce a new image go through intoFreeBuffer, which
 * owns the destination buffer until the result is known.
 */
#include "shape_commands.h"

#include <windows.h>

#include <iterator>
#include <string>

#include "afx/winapp.h"
#include "afx/wnd.h"
#include "displayed_image.h"
#include "hosa/commands.h"
#include "host_commands.h"
#include "kpx/buffers.h"
#include "kpx/particles.h"
#include "named_exports.h"
#include "resource.h"
#include "zylbase/image_buffers.h"

namespace host {
// Named: the host's sources are compiled together.
namespace shape_local {

constexpr WORD kImageTag = 0x7A04;
constexpr int kFillShape = 0;

using Shape = void*;
using AddParticles = int (*)(DWORD buffer, const char* title);
using AllocShape = Shape (*)();
using FreeShape = int (*)(Shape);
using InitShape = int (*)(Shape, DWORD buffer);
using EnableColourDialogs = int (*)(Shape, BOOL enable);
using FillShape = int (*)(Shape, DWORD target, DWORD source, int mode, BOOL move);
using CropPixels = int (*)(Shape, DWORD source, DWORD destination);
using ShapeMask = int (*)(Shape, DWORD source, DWORD destination, BOOL invert);
using SelectShape = int (*)(Shape, DWORD buffer, DWORD reserved1, DWORD reserved2);
using InvertShape = int (*)(Shape, DWORD destination);
using DeleteShape = int (*)(Shape);
using CopyShapePixels = int (*)(Shape, DWORD source, DWORD destination, BOOL move, BOOL editBorder);
using CopyPossible = int (*)(WORD shapeBuffer, DWORD source, DWORD destination);
using EditShapeBorder = int (*)(Shape, HWND reference, BOOL save);

// These pointers are null until loadShapeCommands binds them, and a failed load can leave some set
// and others null.
AddParticles g_addParticles = nullptr;
AllocShape g_allocShape = nullptr;
FreeShape g_freeShape = nullptr;
InitShape g_initShape = nullptr;
EnableColourDialogs g_enableColourDialogs = nullptr;
FillShape g_fillShape = nullptr;
CropPixels g_cropPixels = nullptr;
ShapeMask g_shapeMask = nullptr;
SelectShape g_selectShape = nullptr;
InvertShape g_invertShape = nullptr;
DeleteShape g_deleteShape = nullptr;
CopyShapePixels g_copyShapePixels = nullptr;
CopyPossible g_copyPossible = nullptr;
// Has the same signature as g_cropPixels but is bound to a different export, so the compiler would
// not notice the two being swapped.
CropPixels g_cropShape = nullptr;
EditShapeBorder g_editShapeBorder = nullptr;
// Set only after every function above has been bound, so a handle that is not null also vouches
// for the pointers. That is why the shape handlers test this alone before calling through them.
Shape g_shape = nullptr;

// Uses no shape handle and therefore tests its own pointer: the command can be enabled even when
// another export is missing or no handle could be allocated.
LRESULT CALLBACK onAddParticles(tagHOSACMD* command) {
    const WORD image = displayedImage();
    if (command->nFlags & HOSACMD_QUERYSTATE) return enabledIf(g_addParticles && image != KPX_NO_BUFFER);
    if (!g_addParticles || image == KPX_NO_BUFFER) return 0;
    return g_addParticles(image, nullptr);
}

// The displayed image when it has particles to form the shape, which the
// handle then names.
WORD shapedImage() {
    const WORD image = displayedImage();
    // The handle is tested first because without it g_initShape may be unbound. An image with a
    // particle count of 0 has no shape and is treated like no image.
    if (!g_shape || image == KPX_NO_BUFFER || orvGetParticleCount(image) == 0) return KPX_NO_BUFFER;
    // Happens on state queries too, so the handle names the image asked about last. A handler must
    // therefore call shapedImage again when it runs and not rely on an earlier query.
    g_initShape(g_shape, image);
    return image;
}

// Takes the displayed image directly instead of through shapedImage, so an image that has no
// particles yet is accepted; the image is passed along with the handle.
LRESULT CALLBACK onSelectShape(tagHOSACMD* command) {
    const WORD image = displayedImage();
    if (command->nFlags & HOSACMD_QUERYSTATE) return enabledIf(g_shape && image != KPX_NO_BUFFER);
    if (!g_shape || image == KPX_NO_BUFFER) return 0;
    return g_selectShape(g_shape, image, 0, 0);
}

// Runs `change` on the displayed image's shape and shows the image again
// when it succeeded.
template <class Change>
LRESULT onShapedImage(tagHOSACMD* command, Change change) {
    // The query needs only the answer, but the call also sets the handle to the displayed image.
    if (command->nFlags & HOSACMD_QUERYSTATE) return enabledIf(shapedImage() != KPX_NO_BUFFER);
    const WORD image = shapedImage();
    if (image == KPX_NO_BUFFER) return 0;
    // `change` may use g_shape freely, since shapedImage has just set it to this image.
    const int result = change(image);
    bmpToDisplay(image);
    return result;
}

// Turns any nonzero answer of the library into the command result 1.
LRESULT CALLBACK onInvertShape(tagHOSACMD* command) {
    return onShapedImage(command, [](WORD image) { return g_invertShape(g_shape, image) ? 1 : 0; });
}

// The image argument goes unused because the handle already names it. The library's answer is not
// looked at; the command reports 1 whenever there was a shape to delete.
LRESULT CALLBACK onDeleteShape(tagHOSACMD* command) {
    return onShapedImage(command, [](WORD) {
        g_deleteShape(g_shape);
        return 1;
    });
}

// Source 2's pixels under the displayed image's shape copied into the
// displayed image, the border dialog previewing the copy.
LRESULT CALLBACK onCopyShapePixels(tagHOSACMD* command) {
    // Read once and captured below, so that the check and the copy work with the same source.
    const WORD source = opGetSource2();
    // The cheap tests come first, and the library is asked only about two different buffers. With
    // buffer 4 displayed and 4 in Source 2 the answer is no without a library call. The displayed
    // image is passed twice, as the holder of the shape and as the destination, and only an answer
    // of exactly 1 allows the copy.
    const auto possible = [source](WORD image) {
        return image != KPX_NO_BUFFER && source != image && g_copyPossible(image, source, image) == 1;
    };
    if (command->nFlags & HOSACMD_QUERYSTATE) return enabledIf(possible(shapedImage()));
    // Fetched before the check so that the handle names this image when the copy starts.
    const WORD image = shapedImage();
    if (!possible(image)) return 0;
    // FALSE asks for a copy that does not move the source pixels; TRUE asks for the border dialog.
    const int result = g_copyShapePixels(g_shape, source, image, FALSE, TRUE) ? 1 : 0;
    bmpToDisplay(image);
    return result;
}

// Needs only the handle, not an image or particles, so the border can be set before there is a
// shape.
LRESULT CALLBACK onDefineBorder(tagHOSACMD* command) {
    if (command->nFlags & HOSACMD_QUERYSTATE) return enabledIf(g_shape != nullptr);
    if (!g_shape) return 0;
    CWinApp* app = AfxGetApp();
    // The reference window is null when there is no application object or it has no main window
    // yet.
    return g_editShapeBorder(g_shape, app && app->m_pMainWnd ? app->m_pMainWnd->m_hWnd : nullptr, TRUE);
}

// The displayed image is both target and source of the fill, and the library's result is handed
// back as it is.
LRESULT CALLBACK onFillShape(tagHOSACMD* command) {
    if (command->nFlags & HOSACMD_QUERYSTATE) return enabledIf(shapedImage() != KPX_NO_BUFFER);
    const WORD image = shapedImage();
    if (image == KPX_NO_BUFFER) return 0;
    return g_fillShape(g_shape, image, image, kFillShape, FALSE);
}

// Runs `make` into the first free image buffer and shows that buffer when
// it succeeded.
template <class Make>
LRESULT intoFreeBuffer(tagHOSACMD* command, Make make) {
    // Only looks for a free buffer; nothing is allocated on a query, so repeated menu updates use
    // up no buffers.
    if (command->nFlags & HOSACMD_QUERYSTATE)
        return enabledIf(shapedImage() != KPX_NO_BUFFER && imgGetFirstFree() != KPX_NO_BUFFER);
    // Looked up afresh, because the buffer that was free at the last query may be taken by now.
    // Both must exist before anything is allocated.
    const WORD image = shapedImage(), destination = imgGetFirstFree();
    if (image == KPX_NO_BUFFER || destination == KPX_NO_BUFFER) return 0;
    // Taken, so that the buffers the operation allocates for itself are others.
    bmpAlloc(destination);
    // Only exactly 1 keeps the buffer. Any other result, negative or above 1 included, frees it
    // again, so an operation that fails leaves no stray buffer behind.
    const int result = make(image, destination);
    if (result == 1)
        imgSetDisplay(destination);
    else
        imgFree(destination);
    return result;
}

// The library's result is passed on unchanged, so it must itself be 1 for the new image to be kept
// and shown.
LRESULT CALLBACK onCropToShape(tagHOSACMD* command) {
    return intoFreeBuffer(command,
                          [](WORD image, WORD destination) { return g_cropPixels(g_shape, image, destination); });
}

// Differs from onCropToShape only in the library function called; the buffer handling and the
// meaning of the result are the same.
LRESULT CALLBACK onCropShape(tagHOSACMD* command) {
    return intoFreeBuffer(command,
                          [](WORD image, WORD destination) { return g_cropShape(g_shape, image, destination); });
}

// The answer is reduced to 1 or 0 because intoFreeBuffer keeps the image for exactly 1: a nonzero
// answer such as 5 would otherwise free a finished mask. FALSE asks for the mask not to be
// inverted.
LRESULT CALLBACK onShapeMask(tagHOSACMD* command) {
    return intoFreeBuffer(command, [](WORD image, WORD destination) {
        return g_shapeMask(g_shape, image, destination, FALSE) ? 1 : 0;
    });
}

}  // namespace shape_local

// Binds everything before judging the result, then allocates the one handle the shape commands
// share. True means that all functions and the handle are there.
bool loadShapeCommands() {
    using namespace shape_local;
    std::string missing;
    HMODULE pixutil = LoadLibrary("pixutil.dll");
    bindExport(pixutil, "bmpxAddParticlesDlg", g_addParticles, missing);
    bindExport(pixutil, "bmpxAllocShapeHandle", g_allocShape, missing);
    bindExport(pixutil, "bmpxFreeShapeHandle", g_freeShape, missing);
    bindExport(pixutil, "bmpxInitShape", g_initShape, missing);
    bindExport(pixutil, "bmpxSetEnableShapeColorDlg", g_enableColourDialogs, missing);
    bindExport(pixutil, "bmpxFillShapeDlg", g_fillShape, missing);
    bindExport(pixutil, "bmpxCropPixels", g_cropPixels, missing);
    bindExport(pixutil, "bmpxCreateShapeMask", g_shapeMask, missing);
    bindExport(pixutil, "bmpxSelectShape", g_selectShape, missing);
    bindExport(pixutil, "bmpxInvertShape", g_invertShape, missing);
    bindExport(pixutil, "bmpxDeleteShape", g_deleteShape, missing);
    bindExport(pixutil, "bmpxCopyShapePixels", g_copyShapePixels, missing);
    bindExport(pixutil, "bmpxCheckParamsForCopyShapePixels", g_copyPossible, missing);
    bindExport(pixutil, "bmpxCropShape", g_cropShape, missing);
    bindExport(pixutil, "bmpxEditShapeBorder", g_editShapeBorder, missing);
    // Must come before the allocation, which calls through pointers that may not have been bound.
    if (!missing.empty()) return false;
    g_shape = g_allocShape();
    // Skipped without a handle; the function then returns false and the shape commands stay
    // disabled.
    if (g_shape) g_enableColourDialogs(g_shape, TRUE);
    return g_shape != nullptr;
}

// Can be called whether or not loading succeeded, since the handlers test the pointer or handle
// they need and report themselves disabled. The count is taken from the table, so a new row needs
// no other change here.
void registerShapeCommands() {
    using namespace shape_local;
    static const tagHOSAFUNC table[] = {
        {ID_IMAGE_ADD_PARTICLES, 0, 0, IDS_IMAGE_ADD_PARTICLES, kImageTag, &onAddParticles},
        {ID_IMAGE_FILL_SHAPE, 0, 0, IDS_IMAGE_FILL_SHAPE, kImageTag, &onFillShape},
        {ID_IMAGE_CROP_TO_SHAPE, 0, 0, IDS_IMAGE_CROP_TO_SHAPE, kImageTag, &onCropToShape},
        {ID_IMAGE_SHAPE_MASK, 0, 0, IDS_IMAGE_SHAPE_MASK, kImageTag, &onShapeMask},
        {ID_IMAGE_SELECT_SHAPE, 0, 0, IDS_IMAGE_SELECT_SHAPE, kImageTag, &onSelectShape},
        {ID_IMAGE_INVERT_SHAPE, 0, 0, IDS_IMAGE_INVERT_SHAPE, kImageTag, &onInvertShape},
        {ID_IMAGE_COPY_SHAPE_PIXELS, 0, 0, IDS_IMAGE_COPY_SHAPE_PIXELS, kImageTag, &onCopyShapePixels},
        {ID_IMAGE_CROP_SHAPE, 0, 0, IDS_IMAGE_CROP_SHAPE, kImageTag, &onCropShape},
        {ID_IMAGE_DEFINE_BORDER, 0, 0, IDS_IMAGE_DEFINE_BORDER, kImageTag, &onDefineBorder},
        {ID_IMAGE_DELETE_SHAPE, 0, 0, IDS_IMAGE_DELETE_SHAPE, kImageTag, &onDeleteShape},
    };
    HOSARegisterFuncs(&hostCommandTexts, table, UINT(std::size(table)), 0);
}

// Clearing the handle makes a second call harmless and disables the shape commands, which all test
// it. The bound pointers are kept, so adding particles does not depend on this step.
void unloadShapeCommands() {
    using namespace shape_local;
    if (g_shape && g_freeShape) g_freeShape(g_shape);
    g_shape = nullptr;
}

}  // namespace host
