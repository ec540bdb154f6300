// Data exchange between dialog controls and members, and validation.
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstdlib>
#include <string>

#include "afx/dialog.h"
#include "afx/exception.h"
#include "wnd/window_text.h"

namespace {

// Tells the user what is wrong with the last prepared control.
void tell(CDataExchange* dx, const char* text) {
    ::MessageBox(dx->m_pDlgWnd ? dx->m_pDlgWnd->m_hWnd : nullptr, text, nullptr, MB_OK | MB_ICONEXCLAMATION);
}

// Shows the message first, then lets Fail return the focus to the control and throw. Code after a
// call may therefore rely on the value being valid.
[[noreturn]] void failWith(CDataExchange* dx, const char* text) {
    tell(dx, text);
    dx->Fail();
}

CString trimmed(HWND hwnd) {
    // Trimming lets " 12 " pass, as the parsers below reject anything left after the number,
    // trailing blanks included.
    CString text = orv_afx::windowText(hwnd);
    text.Trim();
    return text;
}

// Whole-text integer parsing; FALSE for empty text, junk or overflow.
BOOL parseSigned(const CString& text, long long minValue, long long maxValue, long long& out) {
    if (text.IsEmpty()) return FALSE;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text, &end, 10);
    // *end catches both "12a" and a lone "+", where nothing was converted. Overflow of long long
    // shows in errno, and narrower types are held by the limits. out is written only on success.
    if (errno || *end || v < minValue || v > maxValue) return FALSE;
    out = v;
    return TRUE;
}

BOOL parseUnsigned(const CString& text, unsigned long long maxValue, unsigned long long& out) {
    // strtoull accepts a minus sign and wraps the value around, so "-18446744073709551615" would
    // otherwise be read as 1.
    if (text.IsEmpty() || text[0] == '-') return FALSE;
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(text, &end, 10);
    if (errno || *end || v > maxValue) return FALSE;
    out = v;
    return TRUE;
}

BOOL parseReal(const CString& text, double& out) {
    if (text.IsEmpty()) return FALSE;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text, &end);
    if (errno == ERANGE || *end) return FALSE;
    out = v;
    return TRUE;
}

// Shared by the signed integer fields. The limits must fit T, which is what makes the cast T(v)
// lossless. On failure failWith throws before value is touched.
template <class T>
void exchangeSigned(CDataExchange* dx, int id, T& value, long long minValue, long long maxValue,
                    const char* failure) {
    HWND control = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate) {
        long long v = 0;
        if (!parseSigned(trimmed(control), minValue, maxValue, v)) failWith(dx, failure);
        value = T(v);
    } else {
        ::SetWindowText(control, std::to_string(static_cast<long long>(value)).c_str());
    }
}

template <class T>
void exchangeUnsigned(CDataExchange* dx, int id, T& value, unsigned long long maxValue, const char* failure) {
    HWND control = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate) {
        unsigned long long v = 0;
        if (!parseUnsigned(trimmed(control), maxValue, v)) failWith(dx, failure);
        value = T(v);
    } else {
        ::SetWindowText(control, std::to_string(static_cast<unsigned long long>(value)).c_str());
    }
}

void exchangeReal(CDataExchange* dx, int id, double& value, int digits) {
    HWND control = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate) {
        // parseReal writes only on success, so it can be given the member itself.
        if (!parseReal(trimmed(control), value)) failWith(dx, AFX_IDP_PARSE_REAL);
    } else {
        CString text;
        text.Format("%.*g", digits, value);
        ::SetWindowText(control, text);
    }
}

template <class T>
void checkRange(CDataExchange* dx, T value, T minValue, T maxValue, const char* format) {
    // Ranges are checked only while saving; both limits are inclusive.
    if (!dx->m_bSaveAndValidate || (value >= minValue && value <= maxValue)) return;
    CString text;
    // The format must take two values of type T, which is why the callers pair %ld with long and
    // widen short, BYTE and float first.
    text.Format(format, minValue, maxValue);
    failWith(dx, text);
}

}  // namespace

// ---- CDataExchange ---------------------------------------------------------

HWND CDataExchange::PrepareCtrl(int id) {
    HWND control = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, id) : nullptr;
    // Throws before the last control is recorded, so a wrong id does not alter what Fail would
    // focus.
    if (!control) AfxThrowNotSupportedException();
    m_hWndLastControl = control;
    // Cleared for each control; PrepareEditCtrl sets it again afterwards, so its order of call and
    // assignment matters.
    m_bEditLastControl = FALSE;
    return control;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
    HWND control = PrepareCtrl(id);
    m_bEditLastControl = TRUE;
    return control;
}

// Acts on the control prepared last. A range check therefore belongs directly after the exchange
// of its own control, or the focus goes to a different one. This call ends by throwing.
void CDataExchange::Fail() {
    if (m_bSaveAndValidate && m_hWndLastControl) {
        ::SetFocus(m_hWndLastControl);
        // From 0 to -1 selects the entire text, so typing replaces the rejected entry.
        if (m_bEditLastControl) ::SendMessage(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

// ---- text ------------------------------------------------------------------

void DDX_Text(CDataExchange* dx, int id, CString& value) {
    HWND control = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate)
        value = orv_afx::windowText(control);
    else
        ::SetWindowText(control, value);
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
    exchangeSigned(dx, id, value, INT_MIN, INT_MAX, AFX_IDP_PARSE_INT);
}
void DDX_Text(CDataExchange* dx, int id, long& value) {
    // Our long is the platform's; the framework's long is 32-bit.
    exchangeSigned(dx, id, value, INT_MIN, INT_MAX, AFX_IDP_PARSE_INT);
}
void DDX_Text(CDataExchange* dx, int id, short& value) {
    exchangeSigned(dx, id, value, SHRT_MIN, SHRT_MAX, AFX_IDP_PARSE_INT);
}
void DDX_Text(CDataExchange* dx, int id, UINT& value) {
    exchangeUnsigned(dx, id, value, UINT_MAX, AFX_IDP_PARSE_UINT);
}
// Parsed as a wide unsigned number first, so 256 is refused instead of wrapping to 0.
void DDX_Text(CDataExchange* dx, int id, BYTE& value) { exchangeUnsigned(dx, id, value, 255, AFX_IDP_PARSE_BYTE); }
void DDX_Text(CDataExchange* dx, int id, double& value) { exchangeReal(dx, id, value, DBL_DIG); }
void DDX_Text(CDataExchange* dx, int id, float& value) {
    // Goes through a double so the float member changes only after the range check; 1e39 parses as
    // a double but is refused. FLT_DIG shows 0.1f as 0.1 rather than 0.100000001490116.
    double v = value;
    exchangeReal(dx, id, v, FLT_DIG);
    if (dx->m_bSaveAndValidate) {
        if (v > FLT_MAX || v < -FLT_MAX) failWith(dx, AFX_IDP_PARSE_REAL);
        value = float(v);
    }
}

// ---- buttons ---------------------------------------------------------------

void DDX_Check(CDataExchange* dx, int id, int& value) {
    HWND control = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate)
        value = int(::SendMessage(control, BM_GETCHECK, 0, 0));
    else
        ::SendMessage(control, BM_SETCHECK, WPARAM(value), 0);
}

void DDX_Radio(CDataExchange* dx, int id, int& value) {
    HWND control = dx->PrepareCtrl(id);
    // Stays -1 if no button in the group is checked. In the other direction, -1 matches no index
    // and unchecks them all.
    if (dx->m_bSaveAndValidate) value = -1;
    // The group runs from the first button to the next window with the
    // group style; only radio buttons count.
    int index = 0;
    for (HWND h = control; h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        // The first button normally carries WS_GROUP itself, so it is exempt from the test that
        // ends the group.
        if (h != control && (::GetWindowLong(h, GWL_STYLE) & WS_GROUP)) break;
        // Skipping before ++index keeps labels and other controls out of the numbering: radio,
        // static, radio gives the indexes 0 and 1.
        if (!(::SendMessage(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) continue;
        if (dx->m_bSaveAndValidate) {
            if (::SendMessage(h, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
        } else {
            ::SendMessage(h, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++index;
    }
}

// ---- lists and combos ----------------------------------------------------------

namespace {

// List boxes and combo boxes offer the same operations under different message numbers; these
// tables let one routine serve both.
struct ListMessages {
    UINT getCurSel, setCurSel, getTextLen, getText, selectString, findStringExact;
};
constexpr ListMessages kListBox{LB_GETCURSEL, LB_SETCURSEL, LB_GETTEXTLEN, LB_GETTEXT, LB_SELECTSTRING,
                                LB_FINDSTRINGEXACT};
constexpr ListMessages kComboBox{CB_GETCURSEL, CB_SETCURSEL, CB_GETLBTEXTLEN, CB_GETLBTEXT, CB_SELECTSTRING,
                                 CB_FINDSTRINGEXACT};

// No selection is read as -1, and writing -1 clears the selection.
void exchangeIndex(CDataExchange* dx, int id, int& index, const ListMessages& m) {
    HWND control = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate)
        index = int(::SendMessage(control, m.getCurSel, 0, 0));
    else
        ::SendMessage(control, m.setCurSel, WPARAM(index), 0);
}

CString itemText(HWND control, int index, const ListMessages& m) {
    CString text;
    int length = int(::SendMessage(control, m.getTextLen, WPARAM(index), 0));
    // Covers an empty item and the negative error result, either of which gives empty text.
    if (length <= 0) return text;
    ::SendMessage(control, m.getText, WPARAM(index), reinterpret_cast<LPARAM>(text.GetBuffer(length + 1)));
    // The length reported excludes the terminator, hence the extra byte requested above. This cuts
    // it off again: for "Green", 6 becomes 5.
    text.ReleaseBuffer();
    return text;
}

BOOL comboHasEdit(HWND control) {
    // The low two style bits hold the combo type; of the three types, only the drop-down list has
    // no edit.
    return (::GetWindowLong(control, GWL_STYLE) & 0x3) != CBS_DROPDOWNLIST;
}

void exchangeString(CDataExchange* dx, int id, CString& value, const ListMessages& m, BOOL exact, BOOL combo) {
    HWND control = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate) {
        // The edit may hold text that is not in the list, so it is read in preference to the
        // selected item.
        if (combo && comboHasEdit(control)) {
            value = orv_afx::windowText(control);
            return;
        }
        int index = int(::SendMessage(control, m.getCurSel, 0, 0));
        value = index >= 0 ? itemText(control, index, m) : CString();
        return;
    }
    // Starting at -1 searches the whole list. The non-exact message matches by prefix and selects
    // in one step, so "Gr" picks "Green"; the exact one merely finds, and the selection follows
    // below.
    LRESULT found = exact ? ::SendMessage(control, m.findStringExact, WPARAM(-1), reinterpret_cast<LPARAM>(
                                                                                      value.GetString()))
                          : ::SendMessage(control, m.selectString, WPARAM(-1),
                                          reinterpret_cast<LPARAM>(value.GetString()));
    if (exact && found >= 0) ::SendMessage(control, m.setCurSel, WPARAM(found), 0);
    // Text without a matching item can still be shown where there is an edit. Other controls keep
    // the selection they had.
    if (found < 0 && combo && comboHasEdit(control)) ::SetWindowText(control, value);
}

}  // namespace

void DDX_LBIndex(CDataExchange* dx, int id, int& index) { exchangeIndex(dx, id, index, kListBox); }
void DDX_CBIndex(CDataExchange* dx, int id, int& index) { exchangeIndex(dx, id, index, kComboBox); }
void DDX_LBString(CDataExchange* dx, int id, CString& value) { exchangeString(dx, id, value, kListBox, FALSE, FALSE); }
void DDX_LBStringExact(CDataExchange* dx, int id, CString& value) {
    exchangeString(dx, id, value, kListBox, TRUE, FALSE);
}
void DDX_CBString(CDataExchange* dx, int id, CString& value) {
    exchangeString(dx, id, value, kComboBox, FALSE, TRUE);
}
void DDX_CBStringExact(CDataExchange* dx, int id, CString& value) {
    exchangeString(dx, id, value, kComboBox, TRUE, TRUE);
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    // Attaches once, whichever way the exchange runs; later exchanges find the handle set and do
    // nothing.
    if (control.m_hWnd) return;
    HWND hwnd = dx->PrepareCtrl(id);
    if (!control.SubclassWindow(hwnd)) AfxThrowNotSupportedException();
}

// ---- validation --------------------------------------------------------------------

void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars) {
    if (dx->m_bSaveAndValidate) {
        // Text of exactly maxChars is accepted.
        if (value.GetLength() <= maxChars) return;
        CString text;
        text.Format("Please enter no more than %d characters.", maxChars);
        failWith(dx, text);
    }
    // Filling the controls: the edit takes no more than that.
    if (dx->m_hWndLastControl && dx->m_bEditLastControl)
        ::SendMessage(dx->m_hWndLastControl, EM_LIMITTEXT, WPARAM(maxChars), 0);
}

void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue) {
    checkRange(dx, value, minValue, maxValue, "Please enter an integer between %d and %d.");
}
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minValue, UINT maxValue) {
    checkRange(dx, value, minValue, maxValue, "Please enter an integer between %u and %u.");
}
void DDV_MinMaxLong(CDataExchange* dx, long value, long minValue, long maxValue) {
    checkRange(dx, value, minValue, maxValue, "Please enter an integer between %ld and %ld.");
}
void DDV_MinMaxShort(CDataExchange* dx, short value, short minValue, short maxValue) {
    // The int casts give checkRange a single type that agrees with %d.
    checkRange(dx, int(value), int(minValue), int(maxValue), "Please enter an integer between %d and %d.");
}
void DDV_MinMaxByte(CDataExchange* dx, BYTE value, BYTE minValue, BYTE maxValue) {
    checkRange(dx, int(value), int(minValue), int(maxValue), "Please enter an integer between %d and %d.");
}
void DDV_MinMaxDouble(CDataExchange* dx, const double& value, double minValue, double maxValue) {
    checkRange(dx, value, minValue, maxValue, "Please enter a number between %.15g and %.15g.");
}
void DDV_MinMaxFloat(CDataExchange* dx, const float& value, float minValue, float maxValue) {
    checkRange(dx, double(value), double(minValue), double(maxValue), "Please enter a number between %g and %g.");
}
