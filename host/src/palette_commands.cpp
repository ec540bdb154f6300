/*
 * Runs the image menu's New Image, palette and colour commands through functions bound by name
 * from a library. loadPaletteCommands fills the function pointers, and registerPaletteCommands
 * hands the handlers to the command interface. Each handler answers a state query and a real call
 * under the same conditions, so a command that shows as greyed also does nothing when called.
 */
#include "palette_commands.h"

#include <windows.h>

#include <array>
#include <cstdio>
#include <iterator>
#include <string>

#include "displayed_image.h"
#include "hosa/commands.h"
#include "host_commands.h"
#include "kpx/buffers.h"
#include "kpx/display.h"
#include "kpx/views.h"
#include "named_exports.h"
#include "resource.h"
#include "zylbase/image_buffers.h"
#include "zylbase/image_files.h"

namespace host {
// Named: the host's sources are compiled together.
namespace palette_local {

constexpr WORD kImageTag = 0x7A04;

using CreateImage = int (*)(WORD destination, WORD source);
using EditPalette = int (*)(DWORD buffer);
using SelectColour = int (*)(DWORD buffer, COLORREF* colour, void* callback, LPARAM data, DWORD reserved,
                             LPCSTR title, void* border);
using LoadPalette = BOOL (*)(LPSTR name, RGBQUAD* table);
CreateImage g_createImage = nullptr;
EditPalette g_editPalette = nullptr;
SelectColour g_selectColour = nullptr;
LoadPalette g_loadPalette = nullptr;

// The colour chosen last, the start of the next choice.
COLORREF g_colour = 0xFFFFFFFF;
// Kept between calls, so each load is given the buffer as the one before left it.
char g_paletteName[260] = "";

bool hasOneBytePixels(WORD image) {
    // The buffer is tested first so that the image calls see only a real one. Binary images are
    // excluded by type, as the dimension alone does not rule them out.
    return image != KPX_NO_BUFFER && bmpGetDimension(image, nullptr, nullptr) == 1 &&
           bmpGetType(image) != KPX_TYPE_BINARY;
}

LRESULT CALLBACK onNewImage(tagHOSACMD* command) {
    const WORD destination = imgGetFirstFree();
    if (command->nFlags & HOSACMD_QUERYSTATE) return enabledIf(g_createImage && destination != KPX_NO_BUFFER);
    if (!g_createImage || destination == KPX_NO_BUFFER) return 0;
    // Unlike the other commands, this one does not require a displayed image; the source may be
    // KPX_NO_BUFFER.
    const int end = g_createImage(destination, displayedImage());
    // Only a result of 1 puts the new image on display; any other is just handed back.
    if (end == 1) showImage(destination);
    return end;
}

LRESULT CALLBACK onEditPalette(tagHOSACMD* command) {
    const WORD image = displayedImage();
    if (command->nFlags & HOSACMD_QUERYSTATE) return enabledIf(g_editPalette && hasOneBytePixels(image));
    if (!g_editPalette || !hasOneBytePixels(image)) return 0;
    const int end = g_editPalette(image);
    // The image is displayed again whatever the editor returned.
    bmpToDisplay(image);
    return end;
}

LRESULT CALLBACK onSelectColour(tagHOSACMD* command) {
    const WORD image = displayedImage();
    if (command->nFlags & HOSACMD_QUERYSTATE) return enabledIf(g_selectColour && image != KPX_NO_BUFFER);
    if (!g_selectColour || image == KPX_NO_BUFFER) return 0;
    // The colour is passed by address, so a choice written there becomes the start of the next
    // one.
    return g_selectColour(image, &g_colour, nullptr, 0, 0, nullptr, nullptr);
}

LRESULT CALLBACK onLoadPalette(tagHOSACMD* command) {
    const WORD image = displayedImage();
    if (command->nFlags & HOSACMD_QUERYSTATE) return enabledIf(g_loadPalette && hasOneBytePixels(image));
    if (!g_loadPalette || !hasOneBytePixels(image)) return 0;
    // One entry for each of the 256 values a one-byte pixel can have.
    std::array<RGBQUAD, 256> table{};
    // On failure the image keeps its palette and type.
    if (!g_loadPalette(g_paletteName, table.data())) return 0;
    imgWriteRGBQuad(image, table.data());
    // A grey image becomes a palette image here. The display update comes last so that it shows
    // both the new table and the new type.
    bmpSetType(image, KPX_TYPE_PALETTE);
    bmpToDisplay(image);
    return 1;
}

}  // namespace palette_local

bool loadPaletteCommands() {
    using namespace palette_local;
    std::string missing;
    HMODULE pixutil = LoadLibrary("pixutil.dll");
    // When the library did not load, each bindExport call sets its pointer to null and notes the
    // name, so a single missing function disables only its own command.
    bindExport(pixutil, "dlgCreateImage", g_createImage, missing);
    bindExport(pixutil, "dlgEditPalette", g_editPalette, missing);
    bindExport(pixutil, "dlgSelectColor", g_selectColour, missing);
    bindExport(pixutil, "dlgLoadPalette", g_loadPalette, missing);
    return missing.empty();
}

void registerPaletteCommands() {
    using namespace palette_local;
    static const tagHOSAFUNC table[] = {
        {ID_IMAGE_NEW_IMAGE, 0, 0, IDS_IMAGE_NEW_IMAGE, kImageTag, &onNewImage},
        {ID_IMAGE_EDIT_PALETTE, 0, 0, IDS_IMAGE_EDIT_PALETTE, kImageTag, &onEditPalette},
        {ID_IMAGE_SELECT_COLOUR, 0, 0, IDS_IMAGE_SELECT_COLOUR, kImageTag, &onSelectColour},
        {ID_IMAGE_LOAD_PALETTE, 0, 0, IDS_IMAGE_LOAD_PALETTE, kImageTag, &onLoadPalette},
    };
    // The count follows the table, so a new command needs only a new row.
    HOSARegisterFuncs(&hostCommandTexts, table, UINT(std::size(table)), 0);
}

}  // namespace host
