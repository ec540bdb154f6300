// The "Blend images" dialog: one blend with a live preview in view 0.
#include <afx/module_state.h>
#include <kpx/buffers.h>
#include <kpx/views.h>
#include <pixutil/frame.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>
#include <zylutil/numeric_fields.h>
#include <zylutil/property_sheets.h>

#include "blend_dialog_ids.h"
#include "blend_dialogs.h"
#include "dialog_support.h"
#include "library.h"
#include "pixutil/blend.h"

namespace blend_image_local {

using namespace pixutil;

// Blends two buffers into a work image shown in view 0, and copies it to the destination only on
// OK. The entry function checks the buffers, prepares the work image and makes a first blend
// before it runs the modal dialog. Changes of the weight field then reach command, which blends
// again and refreshes the view. Afterwards the work image is released and view 0 gets the
// destination or its earlier image.
constexpr DWORD kDefaultWeight = 50;
constexpr DWORD kTypingPause = 200;
constexpr double kWeightStep = 5;

// Where the dialog was when it last closed.
RECT g_placement{};

// The work image is held by reference, so it must outlive this state; the entry function declares
// it first for that reason.
struct BlendDialog {
    DWORD first, second, destination;
    DWORD weight;
    BlendWorkImage& work;
    HWND dialog = nullptr;

    bool blend() const { return bmpxDoBlendImages(first, second, work.reference(), weight) != 0; }

    void init() {
        bmpxPlaceDialog(dialog, &g_placement);
        nedInitExDlgItem(dialog, kBlendWeightField, &weight, 0, 100, kWeightStep, kWeightStep, 0, 0);
        showBlendPreview(work.number());
    }

    INT_PTR handle(UINT message, WPARAM wParam, LPARAM) {
        // Taken while the window still exists; init hands the rectangle to the next dialog for its
        // placement.
        if (message == WM_DESTROY) ::GetWindowRect(dialog, &g_placement);
        return message == WM_COMMAND ? command(LOWORD(wParam), HIWORD(wParam)) : FALSE;
    }

    BOOL command(int id, int code) {
        switch (id) {
            case kBlendWeightField:
                // The view is refreshed only after a successful blend, so a failed one does not
                // trigger a redraw.
                if (code == NEDN_CHANGED && blend()) showBlendPreview(work.number());
                if (code == NEDN_TYPED && ::GetFocus() == ::GetDlgItem(dialog, kBlendWeightField))
                    Sleep(kTypingPause);  // the user types; the text the dialog fills needs
                                          // no pause
                return TRUE;
            case IDOK:
                // A destination that refuses the copy is no success.
                if ((destination & 0xFFFF) != 0xFFFF) {
                    // On a failed copy the dialog ends with 0, which the entry function handles
                    // like a cancel: the weight is not handed back and the earlier view returns.
                    if (!imgCopy(work.number(), WORD(destination & 0xFF))) {
                        ::EndDialog(dialog, 0);
                        return TRUE;
                    }
                    // The image manager lists the result.
                    imgShowProps(WORD(destination & 0xFF), TRUE);
                }
                ::EndDialog(dialog, IDOK);
                return TRUE;
            case IDCANCEL: ::EndDialog(dialog, IDCANCEL); return TRUE;
            case kBlendHelpButton:
            case kFrameworkHelpCommand: ShowHelp(1, kBlendHelpContext); return TRUE;
            default: return FALSE;
        }
    }
};

// Blending into the user's region of the destination starts from the
// destination's own image, so that only the region changes.
void takeDestinationRegion(BlendWorkImage& work, DWORD first, DWORD destination) {
    const WORD d = WORD(destination & 0xFF);
    // The region must be set both in the destination's high byte and in the user's current
    // regions: 0x0205 qualifies only if imgGetUserROI has bit 0x0200.
    if ((destination & 0xFFFF) == 0xFFFF || (destination & imgGetUserROI() & 0xFF00) == 0) return;
    if (bmpGetType(d) != bmpGetType(WORD(first & 0xFF)) ||
        bmpGetDimension(d, nullptr, nullptr) != bmpGetDimension(WORD(first & 0xFF), nullptr, nullptr))
        return;
    // The region is taken over only once the copy has succeeded; otherwise the blend still goes to
    // the whole work image.
    if (imgCopy(d, work.number())) work.takeRegion(WORD(destination));
}

}  // namespace blend_image_local

extern "C" int bmpxBlendImagesDlg(DWORD first, DWORD second, DWORD destination, LONG* weight) {
    using namespace blend_image_local;
    if (!bmpxCheckImageBuffersForBlending(first, second, destination)) return 0;
    BlendWorkImage work{WORD(destination)};
    if (!work.valid()) return 0;
    takeDestinationRegion(work, first, destination);
    BlendDialog state{first, second, destination,
                      dialogWeight(weight ? *weight : LONG(BMPX_BLEND_DEFAULT_WEIGHT), kDefaultWeight), work};
    // Gives init a finished blend to show, and ends the call before any window opens if the blend
    // fails.
    if (!state.blend()) return 0;
    // Must be read before the dialog starts, as init puts the work image into view 0.
    const WORD shown = viewGetImage(0);
    INT_PTR result;
    {
        CAfxResourceScope resources(moduleInstance());
        result = ::DialogBoxParam(moduleInstance(), MAKEINTRESOURCE(bmpxGetLangResId(kBlendDialog)), nullptr,
                                  &stateDialogProc<BlendDialog>, reinterpret_cast<LPARAM>(&state));
    }
    // Released before view 0 gets its final image. The destructor later finds 0xFFFF and does
    // nothing, but no blend may follow this line.
    work.release();
    if (result == IDOK) {
        if (weight) *weight = LONG(state.weight);
        if ((destination & 0xFFFF) != 0xFFFF) {
            showBlendPreview(WORD(destination));
            return 1;
        }
    }
    showBlendPreview(shown);
    // OK without a destination arrives here as 1 and Cancel as 2, while the -1 of a dialog that
    // could not be created becomes 0.
    return result < 0 ? 0 : int(result);
}
