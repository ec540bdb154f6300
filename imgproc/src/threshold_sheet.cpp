// The grey-value threshold sheet: the manual page, the automatic page or
// both, run modally over the image shown live in the current view.
#include "auto_page.h"
#include "manual_page.h"
#include "resource.h"
#include "threshold_internal.h"

#include <afx/exception.h>
#include <afx/module_state.h>
#include <kpx/buffers.h>
#include <kpx/display.h>
#include <kpx/lut.h>
#include <kpx/overlays.h>
#include <kpx/views.h>
#include <zylutil/colour_dropdown.h>
#include <zylutil/messages.h>
#include <zylutil/captions.h>
#include <zylutil/windows.h>

#include <cstring>
#include <memory>

namespace threshold_sheet_local {

// Puts the display back as it was whatever way the run ends.
class DisplayScope {
public:
    DisplayScope(WORD image, bool sixteenBit) : m_image(image), m_sixteenBit(sixteenBit)
    {
        m_plane = ovlShowPlane(0);
        m_previousImage = viewGetImage(0);
        vpSetImage(0, image);
        if (m_previousImage == image) {
            viewInvalidate(0, 47, 0);
            viewUpdate(0);
        }
        m_animation = dspSetAnimateLUTEx(TRUE, sixteenBit ? dspGetAnimatedLUTEntryCount() : 256);
        m_updateMode = dspSetUpdateMode(KPX_UPDATE_IDLE, FALSE);
    }
    ~DisplayScope()
    {
        // Undoes the constructor: update mode and LUT animation first, then the 16-bit map, and
        // the image last, so that the closing redraw runs with the old display state back.
        dspSetUpdateMode(KPX_UPDATE_IDLE, m_updateMode != 0);
        dspSetAnimateLUT(m_animation);
        if (m_sixteenBit)
            dspSetMapLut16(nullptr, 0);
        ovlShowPlane(m_plane);
        // 0xFFFF means the view had no image before; the sheet's own image then stays in it.
        vpSetImage(0, m_previousImage != 0xFFFF ? m_previousImage : m_image);
        viewInvalidate(0, 47, 0);
        viewUpdate(0);
    }
    DisplayScope(const DisplayScope&) = delete;
    DisplayScope& operator=(const DisplayScope&) = delete;

private:
    WORD m_image;
    bool m_sixteenBit;
    int m_plane = 0;
    WORD m_previousImage = 0xFFFF;
    BOOL m_animation = FALSE;
    int m_updateMode = 0;
};

// Returns what DoModal gives, 7 instead when an accepted run set automaticResult, or 0 after an
// exception. The pages share state and, through it, settings, so both are declared before the page
// objects and outlive them.
int runSheet(HWND parent, HTHRESHOLD* handle, const char* setName, const char* autoSetName, UINT image, UINT pages,
             const char* descName, BOOL overlapCheck)
{
    CAfxResourceScope resources(imgproc::moduleInstance());
    utlRegisterColourDropDown();
    if (parent == nullptr)
        parent = utlGetActiveFrameChild();
    // The cast to WORD makes both 0xFFFF and UINT(-1) stand for the image in the current view.
    const WORD buffer = WORD(image) == 0xFFFF ? viewGetImage(0) : WORD(image);
    const bool sixteenBit = bmpGetDimension(buffer, nullptr, nullptr) == 2;

    char caption[256] = "";
    imgproc::loadLanguageString(IDS_THRESHOLD_CAPTION, caption, 200);
    utlAddFileName(caption, 200, setName);
    utlAddFileName(caption, 200, autoSetName);

    imgproc::MULTTHR_SETTINGS settings = imgproc::loadSheetSettings();
    imgproc::CThrSheetState state;
    // The sheet works on copies in state; settings takes them back only after an accepted result,
    // so cancelling leaves the stored layout alone.
    state.sheetPos = POINT{settings.left, settings.top};
    state.verticalScale = settings.verticalScale;
    state.horizontal = settings.horizontal;
    state.zoom = settings.zoom;
    state.displayMode = settings.displayMode;
    state.image = buffer;
    state.pages = pages;
    state.settings = &settings;
    state.descName = descName;

    // Declared before the sheet and the pages, so it is destroyed after them and restores the
    // display once no page is left to use it.
    DisplayScope display(buffer, sixteenBit);
    int result = 0;
    CZylPropertySheet sheet(caption, CWnd::FromHandle(parent));
    sheet.EnableStorePos(&state.sheetPos);
    std::unique_ptr<imgproc::CAutoThr> automatic;
    std::unique_ptr<imgproc::CThrDlg> manual;
    try {
        if (sixteenBit) {
            // The map is brought up to date first, then copied: one byte for each of the 65536
            // grey values. Without a map the copy stays all zero.
            bmpUpdateDisplayMap(buffer, 3);
            const BYTE* map = dspSetMapLut16(nullptr, 0);
            state.savedMap.assign(65536, 0);
            if (map != nullptr)
                std::memcpy(state.savedMap.data(), map, 65536);
        }
        sheet.m_dwFlags |= PSH_NOAPPLYNOW;
        // The automatic page is built first because Bind needs its pointer, but added second: with
        // both, the manual page is index 0 and the automatic page index 1. With the manual page
        // alone, Bind gets null.
        if (pages & imgproc::kAutoPage) {
            automatic = std::make_unique<imgproc::CAutoThr>(autoSetName, &state);
            automatic->Initialise();
        }
        if (pages & imgproc::kManualPage) {
            manual = std::make_unique<imgproc::CThrDlg>(setName, &state, overlapCheck);
            manual->Bind(automatic.get(), handle);
            sheet.AddPage(manual.get());
        }
        if (automatic)
            sheet.AddPage(automatic.get());
        if (manual && automatic) {
            // A stored page below 0 becomes 0 and one of 2 or more opens page 1, so -1 gives the
            // manual page and 5 the automatic one.
            if (settings.firstPage < 0)
                settings.firstPage = 0;
            sheet.SetActivePage(settings.firstPage >= 2 ? 1 : settings.firstPage);
        }
        result = int(sheet.DoModal());
        if (manual && automatic)
            settings.firstPage = static_cast<signed char>(sheet.LastActivePage());
        // Pages are taken out from the last index down, so the remaining indices stay valid, and
        // before the objects go, so the sheet keeps no pointer to a destroyed page.
        for (int i = sheet.GetPageCount() - 1; i >= 0; --i)
            sheet.RemovePage(i);
        // Bind gave the manual page a pointer to the automatic one, so the manual page goes first.
        manual.reset();
        automatic.reset();
    } catch (CException* e) {
        // MFC throws its exceptions by pointer, so the handler must release them with Delete.
        // Result 0 skips the saving below.
        e->Delete();
        OutOfMemoryError();
        result = 0;
    } catch (const std::bad_alloc&) {
        OutOfMemoryError();
        result = 0;
    }
    // Results 1, 6 and 7 count as accepted; others, such as IDCANCEL (2), change nothing in the
    // stored settings.
    if (result == 1 || result == 6 || result == 7) {
        settings.left = SHORT(state.sheetPos.x);
        settings.top = SHORT(state.sheetPos.y);
        settings.verticalScale = SHORT(state.verticalScale);
        settings.horizontal = SHORT(state.horizontal);
        settings.zoom = BYTE(state.zoom);
        settings.displayMode = BYTE(state.displayMode);
        imgproc::saveSheetSettings(settings);
        if (state.automaticResult)
            result = 7;
    }
    return result;
}

}  // namespace threshold_sheet_local

extern "C" int thrDefine(HTHRESHOLD* phThr, const char* setName, UINT image, HWND parent, const char* descName)
{
    return threshold_sheet_local::runSheet(parent, phThr, setName, nullptr, image, imgproc::kManualPage, descName,
                                           TRUE);
}

extern "C" int thrDefineEx(HTHRESHOLD* phThr, const char* setName, UINT image, HWND parent, const char* descName,
                           UINT overlapCheck)
{
    return threshold_sheet_local::runSheet(parent, phThr, setName, nullptr, image, imgproc::kManualPage, descName,
                                           overlapCheck != 0);
}

extern "C" int athrDefine(const char* autoSetName, UINT image, HWND parent)
{
    return threshold_sheet_local::runSheet(parent, nullptr, nullptr, autoSetName, image, imgproc::kAutoPage, nullptr,
                                           TRUE);
}

extern "C" int thrDefineAuto(HTHRESHOLD* phThr, const char* setName, const char* autoSetName, UINT image,
                             HWND parent)
{
    return threshold_sheet_local::runSheet(parent, phThr, setName, autoSetName, image,
                                           imgproc::kManualPage | imgproc::kAutoPage, nullptr, TRUE);
}
