// The calibration dialog after a transfer: magnification and resolution of
// each axis, chosen from the lists kept in the settings, give the size of
// a pixel.
#include "library.h"
#include "messages.h"

#include <kpx/types.h>
#include <zylbase/image_properties.h>
#include <zylutil/profile.h>
#include <zylutil/profile_arrays.h>
#include <zylutil/property_sheets.h>
#include <zylutil/text.h>
#include <zylutil/units.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace calibration_dialog {

namespace {

// Lets the user turn scan magnification and resolution into a pixel size and stores that in the
// image buffer. runCalibrationDialog fills a State from the image and the profile, and the dialog
// procedure works on it until the modal dialog ends. A change of a field, the unit or the fixed
// aspect box leads to recompute, which refreshes the sizes shown and decides whether OK is
// available. Only accept writes anything: first the buffer, then the value lists and choices for
// the next time. Cancelling leaves both untouched.
constexpr const char* kSection = "TWAIN";
constexpr size_t kListLength = 10;
constexpr UINT kHelp = 31220;

// A list of up to ten positive numbers with its count setting; the
// entries up to the first that is not positive.
std::vector<double> readList(const char* key, const char* countKey, double fallback)
{
    // The stored count is clamped to 1 to 10, so a damaged setting cannot make the read overrun
    // the array.
    const int count = std::clamp(appGetProfileInt(kSection, countKey, 1, zyltwain::kProfile), 1, int(kListLength));
    double read[kListLength] = {};
    const DWORD n = utlReadArray(kSection, key, read, DWORD(count), appProfileSelector(zyltwain::kProfile));
    std::vector<double> values;
    // With 2, 0, 5 stored, only 2 is kept. The result is never empty, because the fallback steps
    // in.
    for (DWORD i = 0; i < n && read[i] > 0; ++i)
        values.push_back(read[i]);
    if (values.empty())
        values.push_back(fallback);
    return values;
}

void writeList(const char* key, const char* countKey, const std::vector<double>& values)
{
    utlWriteArray(kSection, key, values.data(), DWORD(values.size()), appProfileSelector(zyltwain::kProfile));
    appWriteProfileInt(kSection, countKey, int(values.size()), zyltwain::kProfile);
}

// Moves a value to the top of its list (an equal entry goes first; at most
// ten entries).
void promote(std::vector<double>& list, double value)
{
    // Comparing with a tolerance avoids near-identical doubles. Promoting 5 in 1, 2, 5 gives 5, 1,
    // 2; an eleventh entry pushes out the last.
    list.erase(std::remove_if(list.begin(), list.end(), [&](double v) { return std::fabs(v - value) < 1e-9; }),
               list.end());
    list.insert(list.begin(), value);
    if (list.size() > kListLength)
        list.resize(kListLength);
}

std::string unitText(LONG exponent)
{
    const KPXUNIT unit{KPX_UNIT_METRE, exponent, 1};
    char text[32] = "";
    untCvtToString(&unit, text, sizeof text);
    return text;
}

// The dialog's working data. It lives on the stack of runCalibrationDialog, which is long enough
// because the dialog is modal. The exponent is the power of ten applied to the metre, so -3 means
// millimetres; the two sizes are pixel sizes in that unit, set by recompute and read by accept.
struct State {
    WORD buffer;
    LONG exponent;
    std::vector<double> magX, magY, resX, resY;
    double sizeX = 0, sizeY = 0;
};

// The text may use the user's decimal separator, so with a comma "2,50" reads as 2.5. The fallback
// value is returned only when no number can be read at the start, as in an empty field.
double fieldValue(HWND dialog, int id, double unreadable)
{
    char text[64] = "";
    GetDlgItemText(dialog, id, text, sizeof text);
    for (char& c : text)
        if (c == utlGetDecimalSeparator())
            c = '.';
    char* end = nullptr;
    double value = std::strtod(text, &end);
    return end == text ? unreadable : value;
}

void fillCombo(HWND dialog, int id, const std::vector<double>& values, bool real)
{
    SendDlgItemMessage(dialog, id, CB_RESETCONTENT, 0, 0);
    for (double value : values) {
        char text[40];
        if (real) {
            std::snprintf(text, sizeof text, "%.2f", value);
            for (char& c : text)
                if (c == '.')
                    c = utlGetDecimalSeparator();
        } else {
            std::snprintf(text, sizeof text, "%d", int(value));
        }
        SendDlgItemMessage(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    // The first entry is the one used last, because promote puts it there.
    SendDlgItemMessage(dialog, id, CB_SETCURSEL, 0, 0);
}

// Keeps digits (and for magnifications the decimal separator) only.
void filterTyping(HWND dialog, int id, bool real)
{
    char text[64] = "";
    GetDlgItemText(dialog, id, text, sizeof text);
    std::string kept;
    for (const char* c = text; *c != '\0'; ++c)
        if ((*c >= '0' && *c <= '9') || (real && *c == utlGetDecimalSeparator()))
            kept += *c;
    // Writing back only when something was dropped avoids resetting the field on every keystroke.
    if (kept != text)
        SetDlgItemText(dialog, id, kept.c_str());
}

void recompute(HWND dialog, State& s)
{
    const bool fixed = IsDlgButtonChecked(dialog, IDC_CAL_FIXED) == BST_CHECKED;
    // One inch is 0.0254 metres, so the resolution counts pixels per inch. With 72, magnification
    // 1 and exponent -3, a pixel measures 0.0254 / 72 / 1 / 0.001, about 0.3528 mm, and an image
    // 720 pixels wide shows 254.00 mm.
    const double scale = std::pow(10.0, s.exponent);
    const double magX = fieldValue(dialog, IDC_CAL_MAG_X, 0), resX = fieldValue(dialog, IDC_CAL_RES_X, 1);
    // With a fixed aspect the Y fields are ignored and X's numbers serve both axes.
    const double magY = fixed ? magX : fieldValue(dialog, IDC_CAL_MAG_Y, 0);
    const double resY = fixed ? resX : fieldValue(dialog, IDC_CAL_RES_Y, 1);
    s.sizeX = magX > 0 && resX > 0 ? 0.0254 / resX / magX / scale : 0;
    s.sizeY = magY > 0 && resY > 0 ? 0.0254 / resY / magY / scale : 0;
    char text[64];
    const std::string unit = unitText(s.exponent);
    std::snprintf(text, sizeof text, "%.2lf %s", s.sizeX * imgGetWidth(s.buffer), unit.c_str());
    SetDlgItemText(dialog, IDC_CAL_SIZE_X, text);
    std::snprintf(text, sizeof text, "%.2lf %s", s.sizeY * imgGetHeight(s.buffer), unit.c_str());
    SetDlgItemText(dialog, IDC_CAL_SIZE_Y, text);
    // A size of 0 marks unusable input, for instance an empty magnification, and keeps OK
    // disabled.
    EnableWindow(GetDlgItem(dialog, IDOK), s.sizeX > 0 && s.sizeY > 0);
}

void accept(HWND dialog, State& s)
{
    const bool fixed = IsDlgButtonChecked(dialog, IDC_CAL_FIXED) == BST_CHECKED;
    const double magX = fieldValue(dialog, IDC_CAL_MAG_X, 0), resX = fieldValue(dialog, IDC_CAL_RES_X, 1);
    const double magY = fieldValue(dialog, IDC_CAL_MAG_Y, 0), resY = fieldValue(dialog, IDC_CAL_RES_Y, 1);
    // Written as a negated comparison so that a value that is not a number is refused too. The Y
    // fields count only when the axes are separate.
    if (!(magX > 0) || resX == 0 || (!fixed && (!(magY > 0) || resY == 0))) {
        MessageBeep(0);
        return;
    }
    promote(s.magX, magX);
    // Resolutions are kept as whole numbers, matching how fillCombo shows them.
    promote(s.resX, std::trunc(resX));
    if (!fixed) {
        promote(s.magY, magY);
        promote(s.resY, std::trunc(resY));
    }
    KPXUNIT unit{KPX_UNIT_METRE, s.exponent, 1};
    imgSetUnit(s.buffer, 22, &unit);
    imgSetUnit(s.buffer, 23, &unit);
    // The sizes come from the last recompute, not from the values read above.
    imgSetScaleX(s.buffer, s.sizeX);
    imgSetScaleY(s.buffer, s.sizeY);
    writeList("MagnificationX", "MagnificationItemsX", s.magX);
    writeList("MagnificationY", "MagnificationItemsY", s.magY);
    writeList("ResolutionX", "ResolutionItemsX", s.resX);
    writeList("ResolutionY", "ResolutionItemsY", s.resY);
    // Stored inverted: 0 means the box was checked. A missing setting reads as 0, so the box
    // starts checked.
    appWriteProfileInt(kSection, "FixedAspect", fixed ? 0 : 1, zyltwain::kProfile);
    appWriteProfileString(kSection, "UnitX", unitText(s.exponent).c_str(), zyltwain::kProfile);
    appWriteProfileString(kSection, "UnitY", unitText(s.exponent).c_str(), zyltwain::kProfile);
    EndDialog(dialog, IDOK);
}

INT_PTR CALLBACK calibrationProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* s = reinterpret_cast<State*>(GetWindowLongPtr(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        // Later messages find the State through this slot, so it must be set before anything else
        // uses it.
        SetWindowLongPtr(dialog, DWLP_USER, lParam);
        s = reinterpret_cast<State*>(lParam);
        fillCombo(dialog, IDC_CAL_MAG_X, s->magX, true);
        fillCombo(dialog, IDC_CAL_MAG_Y, s->magY, true);
        fillCombo(dialog, IDC_CAL_RES_X, s->resX, false);
        fillCombo(dialog, IDC_CAL_RES_Y, s->resY, false);
        if (appGetProfileInt(kSection, "FixedAspect", 0, zyltwain::kProfile) == 0)
            CheckDlgButton(dialog, IDC_CAL_FIXED, BST_CHECKED);
        recompute(dialog, *s);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_CAL_MAG_X:
        case IDC_CAL_MAG_Y:
        case IDC_CAL_RES_X:
        case IDC_CAL_RES_Y:
            // The comparison relies on the control ids: the magnification fields must not lie
            // above IDC_CAL_MAG_Y, and the resolution fields must.
            if (HIWORD(wParam) == CBN_EDITCHANGE)
                filterTyping(dialog, LOWORD(wParam), LOWORD(wParam) <= IDC_CAL_MAG_Y);
            recompute(dialog, *s);
            return TRUE;
        case IDC_CAL_FIXED: {
            const BOOL separate = IsDlgButtonChecked(dialog, IDC_CAL_FIXED) != BST_CHECKED;
            EnableWindow(GetDlgItem(dialog, IDC_CAL_MAG_Y), separate);
            EnableWindow(GetDlgItem(dialog, IDC_CAL_RES_Y), separate);
            recompute(dialog, *s);
            return TRUE;
        }
        case IDC_CAL_UNIT: {
            // One unit for both axes: X's, as the user chooses it.
            KPXUNIT unit{KPX_UNIT_METRE, s->exponent, 1};
            // Units not based on the metre are dropped, since recompute starts from a length in
            // metres.
            if (untDialog(dialog, &unit, 0xF3FFFFFF) == IDOK && unit.kind == KPX_UNIT_METRE) {
                s->exponent = unit.exponent;
                recompute(dialog, *s);
            }
            return TRUE;
        }
        case IDHELP:
            ShowHelp(1, kHelp);
            return TRUE;
        case IDOK:
            accept(dialog, *s);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return FALSE;
}

}  // namespace

}  // namespace calibration_dialog

namespace zyltwain {

BOOL runCalibrationDialog(HWND parent, WORD buffer)
{
    using namespace calibration_dialog;
    State state{buffer, -3, {}, {}, {}, {}};
    KPXUNIT unit{};
    // A calibrated image keeps its unit; others take the unit last chosen,
    // or millimetres.
    char unitSetting[32] = "";
    appGetProfileString(calibration_dialog::kSection, "UnitX", "", unitSetting, sizeof unitSetting, kProfile);
    KPXUNIT chosen{};
    // The image's own unit wins over the stored one, and either counts only if it is based on the
    // metre; otherwise -3 stays.
    if (imgGetUnit(buffer, 22, &unit) && unit.kind == KPX_UNIT_METRE)
        state.exponent = unit.exponent;
    else if (untCvtFromString(&chosen, unitSetting) && chosen.kind == KPX_UNIT_METRE)
        state.exponent = chosen.exponent;
    state.magX = readList("MagnificationX", "MagnificationItemsX", 1.0);
    state.magY = readList("MagnificationY", "MagnificationItemsY", 1.0);
    state.resX = readList("ResolutionX", "ResolutionItemsX", 72);
    state.resY = readList("ResolutionY", "ResolutionItemsY", 72);
    HINSTANCE resources = libraryInstance();
    // Cancelling and a dialog that could not be created both give FALSE.
    return DialogBoxParam(resources, MAKEINTRESOURCE(1111), parent, &calibrationProc,
                          reinterpret_cast<LPARAM>(&state)) == IDOK;
}

}  // namespace zyltwain
