// The "Define Z-Positions" dialog: the Z offset, spacing and unit of a
// stack's frames. It edits copies, so that Cancel leaves the stack as it
// was; OK writes every frame's position and the stack's unit.
#include <afx/module_state.h>
#include <kpx/stacks.h>
#include <kpx/types.h>
#include <pixutil/frame.h>
#include <pixutil/z_positions.h>
#include <zylbase/image_properties.h>
#include <zylutil/numeric_fields.h>
#include <zylutil/property_sheets.h>
#include <zylutil/units.h>
#include <zylutil/windows.h>

#include <cfloat>
#include <cstdio>

#include "dialog_support.h"
#include "library.h"
#include "resource.h"

namespace z_positions_local {

// Lets the user edit where a stack's frames lie along Z, in a modal dialog that works on its own
// offset, spacing and unit. bmpxDefineZPosition3D creates a ZPositionsDialog and hands its address
// to the dialog procedure; init loads the stack's present values and ties the two number fields to
// the members. On OK both fields are taken first, and only then does writeStack set the frames and
// the unit. The window's place is the one thing kept here from one call to the next.
constexpr int kScaleX = 1007, kScaleY = 1009, kUnitX = 1391, kUnitY = 1392, kFrameCount = 1406;
constexpr int kOffsetField = 1011, kSpacingField = 1012, kOffsetUnit = 1393, kSpacingUnit = 1394, kUnitButton = 1402;
constexpr int kHelpButton = 9;
constexpr DWORD kHelpContext = 12722;
constexpr DWORD kTypingPause = 200;
constexpr int kZPositionOfFrame = 3;
constexpr int kZUnitOfStack = 9;
constexpr UINT kXUnitProperty = 22;
constexpr DWORD kUnitMask = 0xF3FFFFFF;
constexpr double kLargestOffset = FLT_MAX;
constexpr double kLargestSpacing = 1000000;
constexpr double kSmallStep = 0.1, kLargeStep = 1;
constexpr double kScaleLower = 0.001, kScaleUpper = 1000000;
constexpr int kScaleDecimals = 5;
constexpr int kUnitTextSize = 260;

// Where the dialog was when it last closed; empty until then (centred).
RECT g_place{};

struct ZPositionsDialog {
    WORD stack;
    int frames;
    // The number fields are given the addresses of offset and spacing, so the object must stay
    // where it is for as long as the dialog is open.
    double offset = 0, spacing = 1;
    KPXUNIT unit{};
    HWND dialog = nullptr;

    void init()
    {
        bmpxPlaceDialog(dialog, &g_place);
        showScale(kScaleX, imgGetScaleX(stack));
        showScale(kScaleY, imgGetScaleY(stack));
        const char* unitX = imgGetUnitXString(stack);
        ::SetDlgItemText(dialog, kUnitX, unitX);
        ::SetDlgItemText(dialog, kUnitY, unitX);
        char count[16];
        std::snprintf(count, sizeof count, "%u", unsigned(frames));
        ::SetDlgItemText(dialog, kFrameCount, count);
        bmpGetStackScaleZ(stack, &offset, &spacing, &unit);
        nedInitExDlgItem(dialog, kOffsetField, &offset, -kLargestOffset, kLargestOffset, kSmallStep, kLargeStep, 0, 0);
        // The spacing may be negative, which makes the positions fall from frame to frame.
        nedInitExDlgItem(dialog, kSpacingField, &spacing, -kLargestSpacing, kLargestSpacing, kSmallStep, kLargeStep, 0,
                         0);
        showUnit();
    }

    void showScale(int id, double scale) const
    {
        char text[64] = "";
        bmpxFormatNumber(scale, kScaleLower, kScaleUpper, kScaleDecimals, text, sizeof text);
        ::SetDlgItemText(dialog, id, text);
    }

    void showUnit() const
    {
        char text[kUnitTextSize] = "";
        untCvtToString(&unit, text, sizeof text);
        ::SetDlgItemText(dialog, kOffsetUnit, text);
        ::SetDlgItemText(dialog, kSpacingUnit, text);
    }

    void chooseUnit()
    {
        KPXUNIT chosen = unit;
        // When untGet returns 0 for the present unit, the stack's X unit serves as the starting
        // point. The choice is made on a copy, so leaving the unit dialog without OK changes
        // nothing.
        if (untGet(&chosen, nullptr, nullptr) == 0) imgGetUnit(stack, kXUnitProperty, &chosen);
        // Owned by this dialog, so that it stays above it and this one waits.
        if (untDialog(dialog, &chosen, kUnitMask) != IDOK) return;
        unit = chosen;
        showUnit();
    }

    // Both fields into their values; false (the dialog stays) when one holds
    // no number in its range.
    bool takeFields() const
    {
        // Const although offset and spacing change: the fields write through the addresses given
        // to them in init. If the offset fails, the test ends there and the spacing field is not
        // read.
        return nedUpdateDlgItem(dialog, kOffsetField, TRUE) && nedUpdateDlgItem(dialog, kSpacingField, TRUE);
    }

    void writeStack() const
    {
        for (int i = 0; i < frames; ++i) {
            // An offset of 10 and a spacing of 0.5 put frames 0, 1 and 2 at 10, 10.5 and 11.
            // Multiplying by the index keeps rounding errors from adding up over a long stack.
            const double z = offset + i * spacing;
            bmpSetFrameProp(stack, i, kZPositionOfFrame, &z);
        }
        bmpSetStackProp(stack, kZUnitOfStack, &unit);
    }

    INT_PTR handle(UINT message, WPARAM wParam, LPARAM)
    {
        // OK and Cancel both lead here while the window still exists, so its place is kept either
        // way.
        if (message == WM_DESTROY) {
            ::GetWindowRect(dialog, &g_place);
            return FALSE;
        }
        return message == WM_COMMAND ? command(LOWORD(wParam), HIWORD(wParam)) : FALSE;
    }

    BOOL command(int id, int code)
    {
        switch (id) {
            case kOffsetField:
            case kSpacingField:
                if (code == NEDN_TYPED && ::GetFocus() == ::GetDlgItem(dialog, id))
                    Sleep(kTypingPause);  // the user types; the text the dialog fills needs
                                          // no pause
                return TRUE;
            case kUnitButton: chooseUnit(); return TRUE;
            case IDOK:
                if (!takeFields()) {
                    ::MessageBeep(0);
                    return TRUE;
                }
                writeStack();
                ::EndDialog(dialog, IDOK);
                return TRUE;
            case IDCANCEL: ::EndDialog(dialog, IDCANCEL); return TRUE;
            case kHelpButton:
            case pixutil::kFrameworkHelpCommand: ShowHelp(1, kHelpContext); return TRUE;
            default: return FALSE;
        }
    }
};

}  // namespace z_positions_local

// Returns IDOK or IDCANCEL, or 0 when the stack has no frames or the dialog could not be opened;
// DialogBoxParam reports a failure as -1, hence the test for negative values.
extern "C" int bmpxDefineZPosition3D(WORD stack)
{
    using namespace z_positions_local;
    const int frames = bmpGetFrameCount(stack);
    if (frames <= 0) return 0;
    ZPositionsDialog state{stack, frames};
    CAfxResourceScope resources(pixutil::moduleInstance());
    const INT_PTR result = ::DialogBoxParam(
        pixutil::moduleInstance(), MAKEINTRESOURCE(bmpxGetLangResId(IDD_PIX_DEFINE_Z_POSITIONS)),
        utlGetActiveFrameChild(), &pixutil::stateDialogProc<ZPositionsDialog>, reinterpret_cast<LPARAM>(&state));
    return result < 0 ? 0 : int(result);
}
