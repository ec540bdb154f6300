/*
 * Runs two modal dialogs, one for page settings and one for the constant, and reports the outcome
 * to the caller. Each run function keeps a record on its stack and passes the address through
 * DialogBoxParam; the dialog procedure stores it in DWLP_USER on WM_INITDIALOG and reads it back
 * for later messages. The page dialog writes its settings on OK, while the constant dialog edits a
 * copy that reaches the caller's variables only after OK.
 */
#include "properties_dialogs.h"

#include <afx/module_state.h>

#include "local_strings.h"
#include "zylbase/properties.h"
#include "zylutil/numeric_fields.h"
#include "zylutil/property_sheets.h"

namespace zylgal {

namespace {

constexpr int kOperandsBox = 10003, kIconsBox = 10004, kFirstSizeRadio = 1000, kHelpButton = 9;
constexpr int kConstantField = 260, kFirstBaseRadio = 250;

struct PropertiesRun {
    PageSettings* settings;
    bool thumbnails;
};

void hideControl(HWND dialog, int id) {
    HWND control = ::GetDlgItem(dialog, id);
    ::ShowWindow(control, SW_HIDE);
    ::EnableWindow(control, FALSE);
}

INT_PTR CALLBACK propertiesProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null for messages that arrive before WM_INITDIALOG, such as WM_SETFONT; those take the
    // default case, which does not use it.
    auto* run = reinterpret_cast<PropertiesRun*>(::GetWindowLongPtr(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        ::SetWindowLongPtr(dialog, DWLP_USER, lParam);
        run = reinterpret_cast<PropertiesRun*>(lParam);
        ::CheckDlgButton(dialog, kOperandsBox, run->settings->showOperands ? BST_CHECKED : BST_UNCHECKED);
        ::CheckDlgButton(dialog, kIconsBox, run->settings->showIcons ? BST_CHECKED : BST_UNCHECKED);
        // The size radios are 1000 to 1002: index 1 checks 1001, and an index above 2 checks 1000.
        if (run->thumbnails)
            ::CheckRadioButton(dialog, kFirstSizeRadio, kFirstSizeRadio + 2,
                               kFirstSizeRadio + static_cast<int>(run->settings->sizeIndex > 2 ? 0 : run->settings->sizeIndex));
        // Switched off by the application: not offered.
        const bool iconsOff = appGetProp(64982) != 0, operandsOff = iconsOff || appGetProp(64975) != 0;
        // Property 64982 hides both boxes, because operandsOff includes iconsOff; 64975 hides only
        // the operands box. A hidden box keeps its check mark, so OK still reads the value it was
        // given above.
        if (iconsOff) hideControl(dialog, kIconsBox);
        if (operandsOff) hideControl(dialog, kOperandsBox);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: {
            // Starts from the current settings so that sizeIndex survives when the dialog has no
            // size radios.
            PageSettings chosen = *run->settings;
            chosen.showOperands = ::IsDlgButtonChecked(dialog, kOperandsBox) == BST_CHECKED;
            chosen.showIcons = ::IsDlgButtonChecked(dialog, kIconsBox) == BST_CHECKED;
            if (run->thumbnails)
                for (DWORD i = 0; i < 3; ++i)
                    if (::IsDlgButtonChecked(dialog, kFirstSizeRadio + static_cast<int>(i)) == BST_CHECKED) chosen.sizeIndex = i;
            // Must be worked out before the old settings are overwritten below.
            const bool changed = chosen.showOperands != run->settings->showOperands ||
                                 chosen.showIcons != run->settings->showIcons ||
                                 (run->thumbnails && chosen.sizeIndex != run->settings->sizeIndex);
            *run->settings = chosen;
            ::EndDialog(dialog, changed ? 1 : 0);
            return TRUE;
        }
        case IDCANCEL: ::EndDialog(dialog, 0); return TRUE;
        case kHelpButton: ShowHelp(1, run->thumbnails ? 31201 : 31200); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

struct ConstantRun {
    WORD value;  // edited by the field
    int base;
};

INT_PTR CALLBACK constantProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* run = reinterpret_cast<ConstantRun*>(::GetWindowLongPtr(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        ::SetWindowLongPtr(dialog, DWLP_USER, lParam);
        run = reinterpret_cast<ConstantRun*>(lParam);
        // The field is given the address of run->value, so the record must live as long as the
        // dialog; the modal call in runConstantDialog sees to that.
        nedInit(::GetDlgItem(dialog, kConstantField), &run->value, 0, 65535);
        nedSetPropWord(::GetDlgItem(dialog, kConstantField), NED_PROP_BASE, static_cast<WORD>(run->base));
        ::CheckRadioButton(dialog, kFirstBaseRadio, kFirstBaseRadio + 3, kFirstBaseRadio + run->base);
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        HWND field = ::GetDlgItem(dialog, kConstantField);
        if (id >= kFirstBaseRadio && id <= kFirstBaseRadio + 3) {
            // The value typed so far keeps across a change of base.
            nedUpdate(field, TRUE);
            // Radios 250 to 253 stand for bases 0 to 3, so 252 gives 2.
            run->base = id - kFirstBaseRadio;
            nedSetPropWord(field, NED_PROP_BASE, static_cast<WORD>(run->base));
            return TRUE;
        }
        if (id == IDOK) {
            if (!nedUpdate(field, TRUE)) {
                ::SetFocus(field);
                // The dialog stays open, with the focus in the field, until the value is accepted
                // or the user cancels.
                return TRUE;
            }
            ::EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (id == IDCANCEL) {
            ::EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        if (id == kHelpButton) {
            ShowHelp(1, 31202);
            return TRUE;
        }
        return FALSE;
    }
    default: return FALSE;
    }
}

HWND dialogOwner(HWND owner) { return owner ? owner : ::GetActiveWindow(); }

}  // namespace

int runPageProperties(HWND owner, PageSettings& settings, bool thumbnails) {
    CAfxResourceScope resources(libraryInstance());
    PropertiesRun run{&settings, thumbnails};
    const INT_PTR result =
        ::DialogBoxParam(libraryInstance(), MAKEINTRESOURCE(languageOffset() + (thumbnails ? 201 : 200)),
                         dialogOwner(owner), &propertiesProc, reinterpret_cast<LPARAM>(&run));
    // DialogBoxParam gives -1 when the dialog cannot be created, so only an exact 1 counts as a
    // change.
    return result == 1 ? 1 : 0;
}

BOOL runConstantDialog(WORD* value, WORD* base) {
    if (!value || !base) return FALSE;
    CAfxResourceScope resources(libraryInstance());
    // Works on copies, so Cancel leaves the caller's values alone. A base above 3 has no radio and
    // opens as 1, decimal.
    ConstantRun run{*value, *base <= 3 ? *base : 1};
    const INT_PTR result = ::DialogBoxParam(libraryInstance(), MAKEINTRESOURCE(languageOffset() + 202), dialogOwner(nullptr),
                                            &constantProc, reinterpret_cast<LPARAM>(&run));
    if (result != IDOK) return FALSE;
    *value = run.value;
    *base = static_cast<WORD>(run.base);
    return TRUE;
}

}  // namespace zylgal
