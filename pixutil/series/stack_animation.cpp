// The slice playing settings of section "ImageStack" and their "Options"
// dialog.
#include "stack_animation.h"

#include <pixutil/frame.h>
#include <pixutil/window_utils.h>
#include <zylutil/numeric_fields.h>
#include <zylutil/profile.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "dialog_support.h"
#include "library.h"

namespace pixutil {
namespace {

constexpr char kSection[] = "ImageStack";
constexpr char kLoops[] = "Loops";
constexpr char kTimes[] = "NbTimes";
constexpr char kOneWay[] = "Dir";
// Holds the milliseconds between two slices despite the key's name, so a larger number plays more
// slowly.
constexpr char kFrameRate[] = "FrameRate";

constexpr UINT kDialog = 51;
constexpr UINT kOneWayBitmap = 1017;
constexpr UINT kComeBackBitmap = 1018;
// CheckRadioButton clears a whole range of ids, so the two buttons of each pair, 263 and 264 as
// well as 265 and 266, must keep adjacent numbers.
constexpr int kPlay = 263;
constexpr int kRepeat = 264;
constexpr int kOneWayButton = 265;
constexpr int kComeBackButton = 266;
constexpr int kTimesField = 267;
constexpr int kPeriodField = 268;

// A setting as a whole number within its range. A line that holds no such
// number (other text, trailing text, a value out of range) reads as the
// default: a negative period would otherwise become a wait of weeks.
DWORD readKey(const char* key, long lowest, long highest, DWORD fallback) {
    char text[32] = "";
    appGetProfileString(kSection, key, "", text, sizeof text, 0, 0);
    char* end = text;
    // strtol sets errno on overflow but does not clear it on success; an old ERANGE would make a
    // good number read as the default.
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    while (std::isspace(static_cast<unsigned char>(*end))) ++end;
    // With "12 " the blank is skipped and 12 accepted; with "12ms" end stops at the "m" and the
    // default is returned. ERANGE needs its own test: on overflow strtol returns LONG_MAX, which
    // on Windows equals INT_MAX and would pass the range of kOneWay.
    if (end == text || *end != '\0' || errno == ERANGE || value < lowest || value > highest) return fallback;
    return DWORD(value);
}

}  // namespace

StackAnimation readStackAnimation() {
    const StackAnimation defaults;
    // The values are matched to the members by position, so this order must follow the declaration
    // of StackAnimation; all four are DWORD, and a swap would compile unnoticed.
    return {readKey(kLoops, 0, 1, defaults.loops), readKey(kTimes, 1, 100, defaults.times),
            readKey(kOneWay, INT_MIN, INT_MAX, defaults.oneWay), readKey(kFrameRate, 0, 100000, defaults.period)};
}

void writeStackAnimation(const StackAnimation& animation) {
    appWriteProfileInt(kSection, kLoops, int(animation.loops), 0, 0);
    appWriteProfileInt(kSection, kTimes, int(animation.times), 0, 0);
    appWriteProfileInt(kSection, kOneWay, int(animation.oneWay), 0, 0);
    writeStackFramePeriod(animation.period);
}

void writeStackFramePeriod(DWORD period) { appWriteProfileInt(kSection, kFrameRate, int(period), 0, 0); }

const void* languageDialogTemplate(UINT baseId) {
    const HINSTANCE module = moduleInstance();
    HRSRC found = ::FindResource(module, MAKEINTRESOURCE(bmpxGetLangResId(baseId)), RT_DIALOG);
    // Resource memory stays valid while the module is loaded, so the caller has nothing to free.
    return found != nullptr ? ::LockResource(::LoadResource(module, found)) : nullptr;
}

}  // namespace pixutil

CAnimateStackPropDlg::CAnimateStackPropDlg(CWnd* parent) {
    InitModalIndirect(pixutil::languageDialogTemplate(pixutil::kDialog), parent);
    m_oneWayImage = ::LoadBitmap(pixutil::moduleInstance(), MAKEINTRESOURCE(pixutil::kOneWayBitmap));
    m_comeBackImage = ::LoadBitmap(pixutil::moduleInstance(), MAKEINTRESOURCE(pixutil::kComeBackBitmap));
    m_values = pixutil::readStackAnimation();
}

CAnimateStackPropDlg::~CAnimateStackPropDlg() {
    // BM_SETIMAGE does not hand the bitmaps over to the buttons, so this object deletes them, and
    // it must outlive the window that shows them.
    if (m_oneWayImage != nullptr) ::DeleteObject(m_oneWayImage);
    if (m_comeBackImage != nullptr) ::DeleteObject(m_comeBackImage);
}

BOOL CAnimateStackPropDlg::OnInitDialog() {
    CZylDialog::OnInitDialog();
    using namespace pixutil;
    // Nothing here sets m_page; the caller does so before opening the dialog if it is to cover the
    // page.
    if (m_page != nullptr && m_page->m_hWnd != nullptr) {
        RECT page{};
        ::GetWindowRect(m_page->m_hWnd, &page);
        bmpxPlaceDialog(m_hWnd, &page);
    }
    // Copied before the fields are given pointers into m_values, so that OnCancel has the
    // untouched values to return to.
    m_opened = m_values;
    ::SendDlgItemMessage(m_hWnd, kOneWayButton, BM_SETIMAGE, IMAGE_BITMAP, LPARAM(m_oneWayImage));
    ::SendDlgItemMessage(m_hWnd, kComeBackButton, BM_SETIMAGE, IMAGE_BITMAP, LPARAM(m_comeBackImage));
    ::CheckRadioButton(m_hWnd, kPlay, kRepeat, m_values.loops != 0 ? kRepeat : kPlay);
    nedInitExDlgItem(m_hWnd, kTimesField, &m_values.times, 1, 100, 1, 10, 1, 0);
    ::CheckRadioButton(m_hWnd, kOneWayButton, kComeBackButton, m_values.oneWay != 0 ? kOneWayButton : kComeBackButton);
    nedInitExDlgItem(m_hWnd, kPeriodField, &m_values.period, 0, 100000, 10, 100, 1, 0);
    // Cleared last: a notice sent while the fields are being filled would otherwise select kPlay
    // and lose a stored loops of 1.
    m_opening = false;
    return TRUE;
}

BOOL CAnimateStackPropDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    using namespace pixutil;
    const int code = HIWORD(wParam);
    // Typing a number of times means playing that often.
    if (LOWORD(wParam) == kTimesField && !m_opening && (code == NEDN_TYPED || code == NEDN_CHANGED)) {
        ::CheckRadioButton(m_hWnd, kPlay, kRepeat, kPlay);
        return TRUE;
    }
    return CZylDialog::OnCommand(wParam, lParam);
}

void CAnimateStackPropDlg::OnOK() {
    using namespace pixutil;
    // The two fields work on m_values through the pointers given in OnInitDialog, so they are
    // brought up to date before the record is written; the radio buttons have no such link and are
    // read by hand.
    nedUpdateDlgItem(m_hWnd, kTimesField, TRUE);
    nedUpdateDlgItem(m_hWnd, kPeriodField, TRUE);
    m_values.loops = ::IsDlgButtonChecked(m_hWnd, kRepeat) == BST_CHECKED ? 1 : 0;
    m_values.oneWay = ::IsDlgButtonChecked(m_hWnd, kOneWayButton) == BST_CHECKED ? 1 : 0;
    writeStackAnimation(m_values);
    EndDialog(IDOK);
}

void CAnimateStackPropDlg::OnCancel() {
    // Undoes what the fields may already have put into m_values; the profile needs no undoing, as
    // only OnOK writes it.
    m_values = m_opened;
    EndDialog(IDCANCEL);
}
