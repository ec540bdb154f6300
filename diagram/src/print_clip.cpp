// Printing a diagram through the chart server, and its picture on the
// clipboard.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include <afx/winapp.h>
#include <afx/wnd.h>
#include <chart/chart.h>
#include <zylbase/printing.h>
#include <zylutil/profile.h>
#include <zylutil/windows.h>

#include "../res/resource.h"
#include "record.h"

namespace dgm {
namespace {

// dgmPrint returns this after the error message, when the graph could not be selected, the printer
// did not open or the print call failed. Its other results are 0 without a diagram window, 1 for a
// finished print and 2 when the dialog call returned zero.
constexpr DWORD kPrinterNotOpened = 3;

// "device,driver,port" of the chosen printer, or empty for the default one.
void storeChosenPrinter(HGLOBAL devNames) {
    const auto* bytes = static_cast<const char*>(GlobalLock(devNames));
    if (!bytes) return;
    const auto* names = reinterpret_cast<const DEVNAMES*>(bytes);
    std::string entry;
    // Bit 0 of wDefault marks the system's default printer. The entry then stays empty, so a later
    // print without the dialog reads no device name.
    if (!(names->wDefault & 1)) {
        // The offsets count from the start of the block, not from the end of the structure. Each
        // part is cut to 60 characters, so the entry has at most 3 * 60 + 2 = 182, which fits the
        // 184 bytes dgmPrint reads it into.
        auto part = [&](WORD offset) { return std::string(bytes + offset).substr(0, 60); };
        entry = part(names->wDeviceOffset) + "," + part(names->wDriverOffset) + "," + part(names->wOutputOffset);
    }
    GlobalUnlock(devNames);
    appWriteProfileString("Printer", "Device", entry.c_str(), 0);
}

// The printed area from the page's metrics: with the screen copy the
// margins of the layout entry (left, top, right, bottom in 0.01 mm) are
// taken off.
void setPrintArea(bool printCopy) {
    double width = 0, height = 0;
    // Without metrics the server keeps the print area it had.
    if (chartPrinterMetrics(&width, &height) != 0) return;
    char text[128] = "";
    appGetProfileString("Printer", "Layout2", "", text, sizeof text, 0);
    // Zeros stand in for numbers that sscanf does not find, so an empty or short entry means no
    // margin on the remaining sides.
    long layout[6] = {};
    std::sscanf(text, "%ld,%ld,%ld,%ld,%ld,%ld", &layout[0], &layout[1], &layout[2], &layout[3], &layout[4],
                &layout[5]);
    if (printCopy) {
        chartPrintArea(0, 0, width, height);
        return;
    }
    // These are whole-number divisions: a margin of 259 gives 25, and one below 10 gives 0.
    const double left = layout[0] / 10, top = layout[1] / 10, right = layout[2] / 10, bottom = layout[3] / 10;
    // If the margins eat up the page in either direction, the full page is used instead of an
    // empty or negative area.
    const double areaWidth = width - left - right, areaHeight = height - top - bottom;
    if (areaWidth > 0 && areaHeight > 0)
        chartPrintArea(left, top, areaWidth, areaHeight);
    else
        chartPrintArea(0, 0, width, height);
}

// This changes only the record; the server gets the new values at the next dgmShow.
void setOutlines(Record& r, DWORD value) { std::fill(r.outlines.begin(), r.outlines.end(), value); }

}  // namespace

}  // namespace dgm

namespace dgm {
extern "C" {

DWORD dgmPrint(int showDialog) {
    std::string device;
    if (showDialog) {
        PRINTDLG dialog{};
        dialog.lStructSize = sizeof dialog;
        dialog.hwndOwner = utlGetActiveFrameChild();
        dialog.nCopies = 1;
        if (!dlgPrint(&dialog, 4)) return 2;
        if (dialog.hDevNames) {
            storeChosenPrinter(dialog.hDevNames);
            const auto* bytes = static_cast<const char*>(GlobalLock(dialog.hDevNames));
            const auto* names = reinterpret_cast<const DEVNAMES*>(bytes);
            // The full name is taken here, not the 60 characters of the profile entry. An empty
            // device stands for the default printer.
            if (bytes && !(names->wDefault & 1)) device = bytes + names->wDeviceOffset;
            GlobalUnlock(dialog.hDevNames);
            // The caller owns both handles the dialog returns, so they are freed here, after the
            // name has been copied out.
            GlobalFree(dialog.hDevNames);
        }
        if (dialog.hDevMode) GlobalFree(dialog.hDevMode);
    } else {
        char entry[184] = "";
        appGetProfileString("Printer", "Device", "", entry, sizeof entry, 0);
        device = entry;
        // An entry "Laser,winspool,LPT1:" gives "Laser". Without a comma, find returns npos and
        // the whole entry is kept.
        device = device.substr(0, device.find(','));
    }

    HWND window = dgmGetSelWindow();
    Record* r = recordOf(window);
    if (!r) return 0;
    Shared& s = shared();
    ShowWindow(window, SW_MINIMIZE);
    // While this is set, dgmShow leaves printSettings alone and so draws the copy that property
    // 1034 selects. Otherwise it would switch to the screen copy.
    s.printing = 1;
    setOutlines(*r, 5);
    dgmShow();
    // dgmShow has already passed the 5s to the server, so the record can go back to 0 before the
    // print. The dgmShow at the end then sends the zeros.
    setOutlines(*r, 0);
    const bool printCopy = r->copy() == kPrint;
    bool printed = false;
    // The order matters: the graph is selected first, and chartPrinterClose runs only for a
    // printer that was opened.
    if (selectGraph(*r) && chartPrinterOpen(device.c_str(), "", printCopy ? CHART_PRINT_PAGE : CHART_PRINT_SCREEN) != -1) {
        setPrintArea(printCopy);
        printed = chartPrint(r->currentObject, 1, 3) == 0;
        chartPrinterClose();
    }
    // The flag must be cleared before the redraw, or the window would keep showing the print copy.
    s.printing = 0;
    dgmShow();
    ShowWindow(window, SW_RESTORE);
    if (!printed) {
        // Telling the user beats reporting a print that did not happen.
        message(window, IDS_NO_PRINTER, device.empty() ? ORV_PRINTER_NAME : device.c_str(), MB_OK | MB_ICONSTOP);
        return kPrinterNotOpened;
    }
    return 1;
}

DWORD dgmClipCpy(void) {
    Record* r = selectedRecord();
    if (!r) return 0;
    const int setting = appGetProfileInt("System", plainString(IDS_CLIP_KEY).c_str(), 0, 0);
    // The low two bits choose the format: 1 and 2 go to the server as they are, 0 lets the Shift
    // key decide and 3 means a metafile. Bit 4 leaves the server's own pictures on the clipboard.
    // Apart from 0 without a diagram, the result is 1 even when copying fails.
    int kind = setting & 3;
    if (kind == 0) kind = GetKeyState(VK_SHIFT) < 0 ? CHART_CLIP_BITMAP : CHART_CLIP_METAFILE;
    if (kind == 3) kind = CHART_CLIP_METAFILE;
    if (!selectGraph(*r) || chartCopyToClipboard(nullptr, kind, 1) != 0) return 1;
    if (kind != CHART_CLIP_METAFILE || (setting & 4)) return 1;
    // The pictures become the application's own: copies of both.
    CWnd* main = AfxGetMainWnd();
    // EmptyClipboard below makes the window given here the clipboard's owner.
    if (!OpenClipboard(main ? main->m_hWnd : nullptr)) return 1;
    // Both handles still belong to the clipboard: they may be read and copied, but not freed.
    auto picture = static_cast<HGLOBAL>(GetClipboardData(CF_METAFILEPICT));
    auto enhanced = static_cast<HENHMETAFILE>(GetClipboardData(CF_ENHMETAFILE));
    HGLOBAL pictureCopy = nullptr;
    HENHMETAFILE enhancedCopy = enhanced ? CopyEnhMetaFile(enhanced, nullptr) : nullptr;
    if (const auto* record = static_cast<const METAFILEPICT*>(GlobalLock(picture))) {
        METAFILEPICT copy = *record;
        GlobalUnlock(picture);
        // The structure holds only a handle to the metafile. EmptyClipboard destroys the original,
        // so the metafile needs its own copy; mapping mode and extents come along with the
        // structure.
        copy.hMF = CopyMetaFile(copy.hMF, nullptr);
        pictureCopy = copy.hMF ? GlobalAlloc(GHND, sizeof(METAFILEPICT)) : nullptr;
        if (auto* target = static_cast<METAFILEPICT*>(GlobalLock(pictureCopy))) {
            *target = copy;
            GlobalUnlock(pictureCopy);
        } else if (copy.hMF) {
            DeleteMetaFile(copy.hMF);
        }
    }
    // Both copies must exist before the clipboard is emptied, or a format would be lost. Once
    // SetClipboardData has accepted a handle the system owns it, so neither is freed here.
    if (pictureCopy && enhancedCopy) {
        EmptyClipboard();
        SetClipboardData(CF_METAFILEPICT, pictureCopy);
        SetClipboardData(CF_ENHMETAFILE, enhancedCopy);
    } else {
        // What the server put there stays.
        if (pictureCopy) {
            const auto* record = static_cast<const METAFILEPICT*>(GlobalLock(pictureCopy));
            // The metafile goes first, because GlobalFree releases only the structure that holds
            // its handle.
            DeleteMetaFile(record->hMF);
            GlobalUnlock(pictureCopy);
            GlobalFree(pictureCopy);
        }
        if (enhancedCopy) DeleteEnhMetaFile(enhancedCopy);
    }
    CloseClipboard();
    return 1;
}

}  // extern "C"
}  // namespace dgm
