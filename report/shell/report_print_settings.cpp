// The print settings: remembered in the profile, handed to the print
// dialog and taken back from it, and the checks before a job starts.
#include "report_accessors.h"
#include "report_model.h"
#include "report_module.h"
#include "report_print.h"
#include "report_print_dialog.h"

#include <drawkit/drawkit.h>
#include <zylutil/profile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr char kSection[] = "Report";
// The keys in the order of the record's fields, with their defaults.
struct Key {
    const char* name;
    // A pointer to member lets loading and saving walk one table instead of naming each field
    // twice.
    int32_t tagREPPRINTINFO::*field;
    int32_t defaultValue;
};
// The order matters: SavePrintInfo leaves out entries by cutting the table's end, so the two range
// keys must stay last.
constexpr Key kKeys[] = {
    {"PrintInfoValid", &tagREPPRINTINFO::valid, 0},   {"PrintToFile", &tagREPPRINTINFO::printToFile, 0},
    {"PrintQuality", &tagREPPRINTINFO::quality, 2},   {"PrintCopies", &tagREPPRINTINFO::copies, 1},
    {"PrintCollate", &tagREPPRINTINFO::collate, 0},   {"PrintRangeMode", &tagREPPRINTINFO::rangeMode, 0},
    {"PrintRangeFrom", &tagREPPRINTINFO::rangeFrom, 1}, {"PrintRangeTo", &tagREPPRINTINFO::rangeTo, 1},
};
constexpr size_t kRangeKeys = 2;  // the last two, not saved for a page template's page
constexpr int kProfileLocation = 3;

constexpr UINT kOrientationQuestion = 2526, kPaperQuestion = 2527, kPrinterTextFormat = 255;

void setFlag(DWORD& flags, DWORD flag, bool on) { flags = on ? flags | flag : flags & ~flag; }

// IDYES goes along as the answer to use when no box is shown.
bool askToPrint(UINT question) {
    // Without warnings the print goes on.
    return repMessageBox(WORD(question), nullptr, MB_YESNO | MB_ICONEXCLAMATION, IDYES) == IDYES;
}

}  // namespace

std::vector<RepPrintVisit> repPrintVisits(LONG first, LONG last, int copies, BOOL collate) {
    std::vector<RepPrintVisit> visits;
    // A count of 0 or less becomes 1, so a range that is not empty always prints.
    const int count = std::max(copies, 1);
    const int passes = collate ? count : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (LONG page = first; page <= last; ++page) visits.push_back({page, collate ? 1 : count});
    return visits;
}

int LoadPrintInfo(tagREPPRINTINFO* info) {
    for (const Key& key : kKeys)
        info->*key.field = appGetProfileInt(kSection, key.name, key.defaultValue, kProfileLocation, nullptr);
    return 1;
}

int SavePrintInfo(const tagREPPRINTINFO* info, BOOL templatePage) {
    // The table has eight keys; for a template's page the first six are written and the stored
    // range of the last report print remains.
    const size_t count = std::size(kKeys) - (templatePage ? kRangeKeys : 0);
    for (size_t i = 0; i < count; ++i)
        appWriteProfileInt(kSection, kKeys[i].name, info->*kKeys[i].field, kProfileLocation, nullptr);
    return 1;
}

void InitPrintDialog(CReportPrint& dialog, const tagREPPRINTINFO& info, BOOL templatePage, BOOL withDialog,
                     LONG currentPage, LONG firstPage, LONG lastPage) {
    PRINTDLG& pd = dialog.m_pd;
    pd.hInstance = repGetModule().GetResourceHandle();
    pd.lpPrintTemplateName = MAKEINTRESOURCE(templatePage ? 52 : 73);
    // OnInitDialog of the dialog turns this into a checked button, so it has to be set before the
    // dialog runs.
    dialog.m_quality = info.quality;
    const LONG low = templatePage ? 1 : firstPage, high = templatePage ? 1 : lastPage;
    pd.nMinPage = WORD(low);
    pd.nMaxPage = WORD(high);
    if (templatePage) {
        pd.nFromPage = pd.nToPage = 1;
    } else if (info.valid) {
        // A remembered range may come from a longer report and is moved into this one: with pages
        // 1 to 10, a stored 12 to 15 becomes 10 to 10, and a stored 0 to 25 becomes 1 to 10.
        pd.nFromPage = WORD(std::max<LONG>(std::min<LONG>(high, info.rangeFrom), low));
        pd.nToPage = WORD(std::max<LONG>(std::min<LONG>(high, info.rangeTo), low));
    } else {
        // Without remembered choices the range starts as the current page alone.
        pd.nFromPage = pd.nToPage = WORD(currentPage);
    }
    setFlag(pd.Flags, PD_PRINTTOFILE, info.printToFile != 0);
    setFlag(pd.Flags, PD_COLLATE, info.collate != 0);
    pd.Flags &= ~DWORD(PD_USEDEVMODECOPIES);
    if (!templatePage) {
        // runPrint reads these flags again after the dialog to choose the pages, and in a direct
        // print they take effect as set here. A template's page gets neither, so its range stays 1
        // to 1.
        if (info.rangeMode == 1) pd.Flags |= PD_SELECTION;
        if (info.rangeMode == 2) pd.Flags |= PD_PAGENUMS;
    }
    // What follows prepares the copies field of a dialog; a direct print keeps the count it came
    // with.
    if (!withDialog) return;
    if (info.valid) pd.nCopies = WORD(std::clamp<int32_t>(info.copies, 1, 999));
    // The module prints the copies itself.
    if (auto* mode = static_cast<DEVMODE*>(::GlobalLock(pd.hDevMode))) {
        mode->dmCopies = 1;
        ::GlobalUnlock(pd.hDevMode);
    }
}

void StorePrintDialog(tagREPPRINTINFO* info, const CReportPrint& dialog, LONG first, LONG last, BOOL templatePage) {
    const PRINTDLG& pd = dialog.m_pd;
    // From now on InitPrintDialog takes range and copies from the record instead of its own
    // starting values.
    info->valid = 1;
    info->printToFile = (pd.Flags & PD_PRINTTOFILE) ? 1 : 0;
    info->quality = dialog.m_quality;
    info->collate = (pd.Flags & PD_COLLATE) ? 1 : 0;
    if (info->collate) {
        info->copies = pd.nCopies;
    } else if (const auto* mode = static_cast<const DEVMODE*>(::GlobalLock(pd.hDevMode))) {
        info->copies = mode->dmCopies;
        ::GlobalUnlock(pd.hDevMode);
    }
    info->rangeMode = (pd.Flags & PD_PAGENUMS) ? 2 : (pd.Flags & PD_SELECTION) ? 1 : 0;
    // The range of a template's page is always 1 to 1 and would overwrite the one remembered for
    // report pages.
    if (templatePage) return;
    info->rangeFrom = first;
    info->rangeTo = last;
}

void GetPrinterText(HGLOBAL devNames, char* buffer, int capacity) {
    if (capacity <= 0) return;
    // Emptied first, so the caller has a terminated string on the early return below too.
    buffer[0] = '\0';
    const auto* bytes = static_cast<const char*>(devNames ? ::GlobalLock(devNames) : nullptr);
    if (!bytes) return;
    const auto* names = reinterpret_cast<const DEVNAMES*>(bytes);
    const char* device = bytes + names->wDeviceOffset;
    const char* port = bytes + names->wOutputOffset;
    const CString format = repLoadString(kPrinterTextFormat);
    // The format counts with its full length, so the sum errs on the large side. With a capacity
    // of 260, a device name of 200, a port of 50 and a format of 11 characters make 261, and the
    // text becomes "?".
    if (std::strlen(device) + std::strlen(port) + std::strlen(format) >= size_t(capacity))
        std::snprintf(buffer, size_t(capacity), "?");
    else
        std::snprintf(buffer, size_t(capacity), static_cast<LPCSTR>(format), device, port);
    ::GlobalUnlock(devNames);
}

int CheckPrinterPageFormat(const DEVMODE* mode) {
    const CZylReportOptions& options = repGetModule().m_options;
    bool paperDiffers = false;
    // Papers are compared by number when the number is below 256 and the mode does not give both
    // length and width; otherwise the measured extents decide. Without a current report that
    // second comparison is left out and the paper counts as matching.
    if (mode->dmPaperSize < 256 && !((mode->dmFields & DM_PAPERLENGTH) && (mode->dmFields & DM_PAPERWIDTH))) {
        paperDiffers = UINT(mode->dmPaperSize) != options.PageSize;
    } else if (CZylReportModel* model = repGetCurrentModel(TRUE)) {
        // The page extent in 0.01 mm against the printer's in 0.1 mm.
        const CODPageSettings settings = model->GetPageSettings();
        // The division brings both sides to 0.1 mm: a height of 29700 becomes 2970 and matches a
        // printer length of 2970. It drops the remainder, so 29705 matches as well.
        paperDiffers = mode->dmPaperLength != settings.m_paperHeight / 10 || mode->dmPaperWidth != settings.m_paperWidth / 10;
    }
    // Paper and orientation are asked about separately, so a print can raise two questions; the
    // first No ends the check.
    if (paperDiffers && !askToPrint(kPaperQuestion)) return 0;
    if (UINT(mode->dmOrientation) != options.PageOrientation && !askToPrint(kOrientationQuestion)) return 0;
    return 1;
}
