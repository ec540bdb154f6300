// The colour threshold sheet: prepares the shared context, runs the RGB
// and HSI pages and hands the result back on OK.
#include "colour_internal.h"
#include "colour_sheet.h"
#include "macro_text.h"
#include "resource.h"
#include "threshold_internal.h"

#include <afx/exception.h>
#include <afx/module_state.h>
#include <kpx/buffers.h>
#include <kpx/overlays.h>
#include <kpx/views.h>
#include <zylbase/interactive_roi.h>
#include <zylutil/captions.h>
#include <zylutil/colour_dropdown.h>
#include <zylutil/messages.h>
#include <zylutil/profile_struct.h>
#include <zylutil/windows.h>

#include <memory>

namespace colour_sheet_local {

constexpr DWORD kDuplicateOperation = 0x20100;

// Ties the source image and the preview copy to their image pointers. prepare fills the table, and
// finish gives the images back if bound was set; both must pass the same number of entries, which
// depends on whether a preview buffer exists.
struct Bindings {
    KPXIMGBIND table[2] = {{0xFFFF, KPX_ROLE_SOURCE, nullptr}, {0xFFFF, KPX_ROLE_DESTINATION, nullptr}};
    bool bound = false;
};

imgproc::COLTHR_SETTINGS loadSettings()
{
    // The stored settings are read into a second structure, so a failed read leaves these defaults
    // untouched.
    imgproc::COLTHR_SETTINGS s{32766, 0, 0, 0, 0, 0, 10000, 1, 0};
    imgproc::COLTHR_SETTINGS stored{};
    if (appGetProfileStruct("Dialog-Settings", "Threshold_C", &stored, sizeof stored, 3, imgproc::moduleInstance()))
        s = stored;
    // Limits a stored mode to 3, so a value of 200 becomes 3.
    if (s.previewMode > 3)
        s.previewMode = 3;
    return s;
}

// Fills the context: settings, the preview copy of the image, its region
// and the six histograms. FALSE when the histograms cannot be made.
bool prepare(imgproc::COLTHR_CONTEXT& c, const imgproc::COLTHR_SETTINGS& s, Bindings& b, WORD image)
{
    c.previewMode = s.previewMode;
    c.phase = s.phase;
    c.zoom = s.zoom;
    c.imageBuffer = WORD(image & 0xFF);
    // The preview is painted into a copy that the view shows; the user's
    // image is only read.
    if (imgIsOperationEnabled(kDuplicateOperation, c.imageBuffer, 0, 0xFFFF))
        c.previewBuffer = imgDuplicate(c.imageBuffer, 0, 0, 0, 0);
    b.table[0].buffer = c.imageBuffer;
    b.table[1].buffer = c.previewBuffer;
    // Without a preview copy just the source is bound; c.preview then stays null and the
    // histograms further down are not filled.
    b.bound = bmp_GetNewImgBuff(b.table, c.previewBuffer != 0xFFFF ? 2 : 1) != FALSE;
    if (b.bound) {
        c.image = b.table[0].image;
        c.preview = b.table[1].image;
    }
    if (c.image != nullptr) {
        int width = 0, height = 0;
        ib_GetDimension(c.image, &width, &height);
        RECT r{s.left, s.top, s.right, s.bottom};
        // The stored region may stem from another image. It is used if it measures at least 16 by
        // 16 and its right and bottom values lie below the image's width and height; otherwise a
        // 200 by 200 square at the top left takes its place.
        if (r.right - r.left < 16 || r.bottom - r.top < 16 || r.left < 0 || r.top < 0 || r.right >= width ||
            r.bottom >= height)
            r = RECT{0, 0, 200, 200};
        c.region = roi_Alloc(r.left, r.top, r.right - r.left, r.bottom - r.top, nullptr);
    }
    for (int i = 0; i < 3; ++i) {
        c.rgb[i] = hisAlloc(256, 0);
        c.hsi[i] = i == 0 ? hisAlloc(768, 1) : hisAlloc(256, 0);
        // What has been made so far stays in the context, where finish releases it.
        if (c.rgb[i] == nullptr || c.hsi[i] == nullptr)
            return false;
    }
    if (c.preview != nullptr && c.image != nullptr) {
        int* rgb[3];
        int* hsi[3];
        for (int i = 0; i < 3; ++i) {
            rgb[i] = reinterpret_cast<int*>(hisGetPtr(c.rgb[i]));
            hsi[i] = reinterpret_cast<int*>(hisGetPtr(c.hsi[i]));
        }
        // The tables are written through raw pointers, so hisUpdate has to follow before the
        // histograms are used.
        imgproc::colHistograms(c.image, rgb, hsi);
        for (int i = 0; i < 3; ++i) {
            hisUpdate(c.rgb[i]);
            hisUpdate(c.hsi[i]);
        }
    }
    return true;
}

// Closes the session whatever its outcome: frees the histograms, stores the settings, returns the
// images and, on acceptance, saves the working threshold. It must run while c.working still
// exists.
void finish(imgproc::COLTHR_CONTEXT& c, imgproc::COLTHR_SETTINGS& s, Bindings& b, const POINT& position, int result,
            HTHRESHOLD* caller)
{
    for (int i = 0; i < 3; ++i) {
        hisFree(&c.rgb[i]);
        hisFree(&c.hsi[i]);
    }
    RECT r{};
    if (c.region != nullptr && roi_Get(c.region, &r)) {
        s.left = SHORT(r.left);
        s.top = SHORT(r.top);
        // prepare computes the width as right minus left, so one is added here: a region from 10
        // to 209 is stored as 10 and 210 and comes back 200 wide.
        s.right = SHORT(r.right + 1);
        s.bottom = SHORT(r.bottom + 1);
    }
    s.previewMode = BYTE(c.previewMode);
    s.phase = BYTE(c.phase);
    s.zoom = SHORT(c.zoom);
    s.x = SHORT(position.x);
    s.y = SHORT(position.y);
    appWriteProfileStruct("Dialog-Settings", "Threshold_C", &s, sizeof s, 1, imgproc::moduleInstance());
    if (c.region != nullptr)
        roi_FreeReset(c.region);
    c.region = nullptr;
    // The bindings are given back before the preview buffer they refer to is freed.
    if (b.bound)
        bmp_GetOldImgBuff(b.table, c.previewBuffer != 0xFFFF ? 2 : 1);
    if (c.previewBuffer != 0xFFFF)
        imgFree(c.previewBuffer);
    // Results 1, 6 and 7 count as acceptance. With another result, such as the 0 set after an
    // exception, the caller's threshold and the file are left alone.
    if ((result == 1 || result == 6 || result == 7) && c.working != nullptr) {
        cthrSave(c.working, c.path, 1, c.name);
        if (caller != nullptr) {
            // The caller's old handle is destroyed here, so copies of it become invalid. It gets a
            // duplicate because cthrDefine destroys the working threshold afterwards.
            cthrDestroy(caller);
            *caller = cthrDuplicate(c.working, -1, 0);
        }
        if (c.name == nullptr && c.pathBuffer[0] != 0)
            imgproc::thrRecordMacro(c.pathBuffer, c.path, true);
    }
}

}  // namespace colour_sheet_local

// Runs the dialog and returns its result, or 0 when it could not be shown. The threshold behind
// thr is edited if there is one; otherwise a default is loaded using path and name. One-channel
// thresholds are turned away before anything is changed.
extern "C" int cthrDefine(HTHRESHOLD* thr, const char* path, WORD image, HWND parent, const char* name)
{
    namespace local = colour_sheet_local;
    UINT channels = 0;
    if (thr != nullptr && *thr != nullptr && cthrGetInfo(*thr, nullptr, nullptr, nullptr, 0, &channels, nullptr) &&
        channels == 1)
        return 0;
    CAfxResourceScope resources(imgproc::moduleInstance());
    utlRegisterColourDropDown();
    // The shown image, the cursor and the overlay plane are remembered here and put back at the
    // end.
    const WORD previousImage = viewGetImage(0);
    HCURSOR previousCursor = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    const int plane = ovlShowPlane(0x8000);

    auto context = std::make_unique<imgproc::COLTHR_CONTEXT>();
    imgproc::COLTHR_CONTEXT& c = *context;
    c.path = path;
    c.name = name;
    local::Bindings bindings;
    imgproc::COLTHR_SETTINGS settings = local::loadSettings();
    // The sheet is given this point through EnableStorePos, and finish writes it to the settings,
    // so it has to outlive the sheet.
    POINT position{settings.x, settings.y};
    int result = 0;
    try {
        const bool prepared = local::prepare(c, settings, bindings, image);
        char caption[256] = "";
        imgproc::loadLanguageString(IDS_COLOUR_CAPTION, caption, 140);
        utlAddFileName(caption, 140, path);
        if (parent == nullptr || !::IsWindow(parent))
            parent = utlGetActiveFrameChild();
        CZylPropertySheet sheet(caption, CWnd::FromHandle(parent));
        c.sheet = &sheet;
        if (prepared) {
            // The pages work on a duplicate, so cancelling leaves the caller's threshold as it
            // was.
            c.working = thr != nullptr && *thr != nullptr ? cthrDuplicate(*thr, -1, 0) : cthrLoadDefault(path, 3, name);
            if (c.working != nullptr) {
                if (c.previewBuffer != 0xFFFF) {
                    vpSetImage(0, c.previewBuffer);
                    viewInvalidate(0, 47, 0);
                }
                sheet.m_dwFlags |= PSH_NOAPPLYNOW;
                sheet.EnableStorePos(&position);
                // Both pages share one context and so edit the same working threshold.
                imgproc::CCol3Thr rgbPage(&c, 3, IDD_COLOUR_RGB);
                imgproc::CCol3Thr hsiPage(&c, 5, IDD_COLOUR_HSI);
                sheet.AddPage(&rgbPage);
                bool ready = rgbPage.PrepareHistograms();
                // If either page cannot prepare its histograms, the dialog is not shown and result
                // stays 0.
                if (ready) {
                    sheet.AddPage(&hsiPage);
                    ready = hsiPage.PrepareHistograms();
                }
                if (ready) {
                    UINT attribute = 0;
                    cthrGetInfo(c.working, nullptr, &attribute, nullptr, 0, nullptr, nullptr);
                    // Bit 4 selects the HSI page at index 1: an attribute of 5 opens it, one of 3
                    // opens the RGB page.
                    sheet.SetActivePage((attribute & 4) != 0 ? 1 : 0);
                    ::SetCursor(previousCursor);
                    result = int(sheet.DoModal());
                }
                // The pages are locals of this block and die before the sheet, so they are taken
                // out first. Going backwards keeps the remaining indexes valid.
                for (int i = sheet.GetPageCount() - 1; i >= 0; --i)
                    sheet.RemovePage(i);
            }
        }
    } catch (CException* e) {
        // MFC exceptions arrive as pointers and must be released with Delete. Setting result to 0
        // keeps finish from saving a half-edited threshold.
        e->Delete();
        OutOfMemoryError();
        result = 0;
    } catch (const std::bad_alloc&) {
        OutOfMemoryError();
        result = 0;
    }
    local::finish(c, settings, bindings, position, result, thr);
    ovlShowPlane(plane);
    // This has to come after finish, which still saves and duplicates the working threshold. The
    // undo copies belong to the context and go with it.
    cthrDestroy(&c.working);
    for (HTHRESHOLD& h : c.undo)
        cthrDestroy(&h);
    // The view shows the image it showed before, or this image when it
    // showed none (never the preview copy, which is gone).
    vpSetImage(0, previousImage != 0xFFFF ? previousImage : WORD(image & 0xFF));
    viewInvalidate(0, 47, 0);
    ::SetCursor(previousCursor);
    return result;
}
