/*
 * Holds the one printer selection of the process: a global memory block with the device names, and
 * the paper settings. The block is made on first need by updatePrinterSelection or taken over from
 * a caller by selectDevNames, and the selection owns it until it is replaced or released. The
 * functions share g_selection without locking.
 */
#include "printer.h"

#include <cstring>
#include <string>

namespace host {
namespace {

constexpr const char kDriver[] = "winspool";

struct Selection {
    HGLOBAL devNames = nullptr;
    SHORT orientation = DMORIENT_PORTRAIT;
    SHORT paperSize = DMPAPER_A4;
};
Selection g_selection;

// A DEVNAMES block for the one printer: the record, then driver, device
// and output names, each with its terminator.
HGLOBAL makeDevNames() {
    const std::string device = ORV_PRINTER_NAME;
    const size_t driverOffset = sizeof(DEVNAMES);
    // DEVNAMES is four WORDs, 8 bytes, so the driver name starts at 8 and, with 9 bytes for
    // "winspool" and its terminator, the device name at 17.
    const size_t deviceOffset = driverOffset + sizeof kDriver;
    const size_t outputOffset = deviceOffset + device.size() + 1;
    // The extra byte is the output name: GHND zeroes the block, so the name is empty and
    // terminated.
    HGLOBAL block = GlobalAlloc(GHND, outputOffset + 1);
    auto* bytes = static_cast<char*>(GlobalLock(block));
    if (!bytes) return nullptr;
    auto* names = reinterpret_cast<DEVNAMES*>(bytes);
    names->wDriverOffset = WORD(driverOffset);
    names->wDeviceOffset = WORD(deviceOffset);
    names->wOutputOffset = WORD(outputOffset);
    names->wDefault = 1;
    std::memcpy(bytes + driverOffset, kDriver, sizeof kDriver);
    std::memcpy(bytes + deviceOffset, device.c_str(), device.size() + 1);
    GlobalUnlock(block);
    return block;
}

// The device named in a DEVNAMES block; empty when the block is not one.
std::string deviceName(HGLOBAL block) {
    const SIZE_T size = GlobalSize(block);
    auto* bytes = static_cast<const char*>(GlobalLock(block));
    if (!bytes) return {};
    std::string name;
    // The size is checked before the record is read, and the offset before the name is.
    if (size > sizeof(DEVNAMES)) {
        const auto* names = reinterpret_cast<const DEVNAMES*>(bytes);
        // strnlen stops at the end of the block, so a name without a terminator is not read beyond
        // it.
        if (names->wDeviceOffset >= sizeof(DEVNAMES) && names->wDeviceOffset < size)
            name.assign(bytes + names->wDeviceOffset, strnlen(bytes + names->wDeviceOffset, size - names->wDeviceOffset));
    }
    GlobalUnlock(block);
    return name;
}

const char* paperName(SHORT size) {
    switch (size) {
        case DMPAPER_A4: return "A4";
        case DMPAPER_A3: return "A3";
        case DMPAPER_A5: return "A5";
        case DMPAPER_LETTER: return "Letter";
        case DMPAPER_LEGAL: return "Legal";
        default: return "custom paper";
    }
}

}  // namespace

void* selectDevNames(int code, void* devNames) {
    if (code != 1) return nullptr;
    auto* offered = static_cast<HGLOBAL>(devNames);
    // The block already selected is left out, since freeing the old one would free the very block
    // being taken over. A block that names another printer is not adopted and stays with the
    // caller.
    if (offered && offered != g_selection.devNames && deviceName(offered) == ORV_PRINTER_NAME) {
        if (g_selection.devNames) GlobalFree(g_selection.devNames);
        g_selection.devNames = offered;
    }
    // Makes the default names when nothing is selected yet, so code 1 gives an answer even when no
    // block was offered.
    updatePrinterSelection(FALSE);
    return g_selection.devNames;
}

DWORD printerQuery(DWORD selector) {
    switch (selector) {
        case 1: return DWORD(g_selection.orientation);
        case 2: return DWORD(g_selection.paperSize);
        default: return 0;
    }
}

void updatePrinterSelection(BOOL noDefault) {
    // If the block cannot be made the selection stays null, and the next call tries again.
    if (!g_selection.devNames && !noDefault) g_selection.devNames = makeDevNames();
}

std::string printerDescription() {
    return std::string(ORV_PRINTER_NAME) + " (writes PDF files), " + paperName(g_selection.paperSize) + ", " +
           (g_selection.orientation == DMORIENT_LANDSCAPE ? "landscape" : "portrait");
}

void releasePrinterSelection() {
    if (g_selection.devNames) GlobalFree(g_selection.devNames);
    // Clearing the handle makes a second release do nothing and lets a later update build a new
    // block.
    g_selection.devNames = nullptr;
}

}  // namespace host
