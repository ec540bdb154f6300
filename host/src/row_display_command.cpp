#include "row_display_command.h"

#include <windows.h>

#include <iterator>
#include <string>
#include <vector>

#include "displayed_image.h"
#include "hosa/commands.h"
#include "host_commands.h"
#include "kpx/lut.h"
#include "named_exports.h"
#include "resource.h"
#include "zylbase/image_properties.h"

namespace host {
namespace {

constexpr WORD kImageTag = 0x7A03;
constexpr DWORD kPaintAtOnce = 1;    // the row display's write mode that paints the row at once
constexpr int kRedGreenBlue = 1;     // rows read with colours in R, G, B order, as the window keeps them
constexpr int kLutEntries = 256;

using CreateRowWindowProc = void* (*)(DWORD width, DWORD rows, DWORD bitsPerPixel, DWORD kind, const BYTE* lut,
                                      DWORD low, DWORD high, LPCSTR title);
using WriteRowProc = DWORD (*)(void* document, DWORD row, const void* data, DWORD mode);
CreateRowWindowProc g_createWindow = nullptr;
WriteRowProc g_writeRow = nullptr;

// The displayed image when the window can show its pixels (8, 16 or 24
// bits); KPX_NO_BUFFER otherwise.
WORD imageToShow() {
    const WORD image = displayedImage();
    if (image == KPX_NO_BUFFER) return KPX_NO_BUFFER;
    const int pixelSize = bmpGetDimension(image, nullptr, nullptr);
    return pixelSize >= 1 && pixelSize <= 3 ? image : KPX_NO_BUFFER;
}

// The display map of a 16-bit image as the engine shows it: a map whose
// high does not lie above its low counts as the full range.
void displayRange(WORD image, WORD& low, WORD& high) {
    if (!bmpGetDisplayMap(image, &low, &high) || high <= low) {
        low = 0;
        high = 0xFFFF;
    }
}

// Opens the window and writes the image into it row by row. False when the
// window cannot be opened or a row does not show.
bool showRowByRow(WORD image) {
    WORD width = 0, height = 0;
    const int pixelSize = bmpGetDimension(image, &width, &height);
    BYTE lut[3 * kLutEntries]{};
    bmpReadLUT(image, 0, kLutEntries, lut);
    WORD low = 0, high = 0;
    if (pixelSize == 2) displayRange(image, low, high);
    const LPCSTR name = imgGetName(image);
    void* document = g_createWindow(width, height, DWORD(8 * pixelSize), DWORD(bmpGetType(image)), lut, low, high,
                                    name && *name ? name : nullptr);
    if (!document) return false;
    std::vector<BYTE> row(size_t(width) * size_t(pixelSize));
    bool shown = true;
    for (int y = 0; y < height; ++y) {
        bmpReadRow(image, 0, y, width, row.data(), kRedGreenBlue);
        shown = g_writeRow(document, DWORD(y), row.data(), kPaintAtOnce) && shown;
    }
    return shown;
}

LRESULT CALLBACK onRowDisplay(tagHOSACMD* command) {
    const WORD image = imageToShow();
    const bool ready = g_createWindow && g_writeRow && image != KPX_NO_BUFFER;
    if (command->nFlags & HOSACMD_QUERYSTATE) return ready ? HOSASTATE_ENABLED : HOSASTATE_DISABLED;
    return ready && showRowByRow(image) ? 1 : 0;
}

}  // namespace

bool loadRowDisplayCommand() {
    std::string missing;
    HMODULE library = LoadLibrary("pixutil.dll");
    bindExport(library, "ldspCreateWindow", g_createWindow, missing);
    bindExport(library, "ldspWriteAndDisplayRow", g_writeRow, missing);
    return missing.empty();
}

void registerRowDisplayCommand() {
    static const tagHOSAFUNC table[] = {
        {ID_IMAGE_ROW_DISPLAY, 0, 0, IDS_IMAGE_ROW_DISPLAY, kImageTag, &onRowDisplay},
    };
    HOSARegisterFuncs(&hostCommandTexts, table, UINT(std::size(table)), 0);
}

}  // namespace host
