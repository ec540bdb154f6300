// The filter dialog.
#include "ui/filter_dialog.h"

#include "entry/dicom_language.h"
#include "query/match_records.h"
#include "res/resource.h"

#include <zylutil/property_sheets.h>

#include <cstdio>
#include <cstdlib>

// Lets the user choose no filter, a name, or a birth or creation date, and keeps the choice in
// these two globals. OnInitDialog turns them back into buttons and fields, the click handlers
// change only m_type and what is enabled, and OnOK writes both globals. DicomFilterDescription
// reads them too, so all three must agree on the text's form: a name ends with "^*", and a date
// text of more than nine characters is a range.
DicomFilterType g_filterType = dfNone;
std::string g_filterText;

namespace dicom_filter_dialog {

// The two dates of a range text ("start - end"): split at blanks, hyphens
// and line feeds.
void splitRange(const std::string& text, std::string& start, std::string& end) {
    // "20240101 - 20240131" gives "20240101" and "20240131". With a single date the second piece
    // stays empty, and anything after two pieces is ignored.
    std::string pieces[2];
    int count = 0;
    size_t i = 0;
    while (i < text.size() && count < 2) {
        size_t from = text.find_first_not_of(" -\n", i);
        if (from == std::string::npos) break;
        size_t to = text.find_first_of(" -\n", from);
        pieces[count++] = text.substr(from, to == std::string::npos ? std::string::npos : to - from);
        i = to == std::string::npos ? text.size() : to;
    }
    start = pieces[0];
    end = pieces[1];
}

// Fills a pattern that may hold up to three %s; arguments it does not use are ignored. The result
// is cut at 1023 characters.
std::string format(const char* pattern, const std::string& a, const std::string& b = {},
                   const std::string& c = {}) {
    char text[1024];
    std::snprintf(text, sizeof text, pattern, a.c_str(), b.c_str(), c.c_str());
    return text;
}

}  // namespace dicom_filter_dialog

IMPLEMENT_DYNAMIC(CFilterDlg, CDialog)

BEGIN_MESSAGE_MAP(CFilterDlg, CDialog)
ON_BN_CLICKED(IDC_TYPE_NONE, &CFilterDlg::OnTypeNone)
ON_BN_CLICKED(IDC_TYPE_NAME, &CFilterDlg::OnTypeName)
ON_BN_CLICKED(IDC_TYPE_BIRTHDAY, &CFilterDlg::OnTypeBirthday)
ON_BN_CLICKED(IDC_TYPE_CREATION, &CFilterDlg::OnTypeCreation)
ON_BN_CLICKED(IDC_DATE_RANGE, &CFilterDlg::OnRange)
ON_BN_CLICKED(IDC_DATE_EXACT, &CFilterDlg::OnExact)
ON_BN_CLICKED(IDHELP, &CFilterDlg::OnHelp)
END_MESSAGE_MAP()

CFilterDlg::CFilterDlg() : CDialog(DicomResId(IDD_FILTER)) {}

void CFilterDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_TYPE_NONE, m_none);
    DDX_Control(dx, IDC_TYPE_NAME, m_name);
    DDX_Control(dx, IDC_TYPE_BIRTHDAY, m_birthday);
    DDX_Control(dx, IDC_TYPE_CREATION, m_creation);
    DDX_Control(dx, IDC_DATE_RANGE, m_range);
    DDX_Control(dx, IDC_DATE_EXACT, m_exact);
    DDX_Control(dx, IDC_FAMILY_NAME, m_familyName);
    DDX_Control(dx, IDC_START_DATE, m_start);
    DDX_Control(dx, IDC_EXACT_DATE, m_exactDate);
    DDX_Control(dx, IDC_END_DATE, m_end);
}

void CFilterDlg::EnableDates(bool enable) {
    for (UINT id : {IDC_START_DATE, IDC_START_LABEL, IDC_END_DATE, IDC_END_LABEL, IDC_EXACT_DATE})
        GetDlgItem(int(id))->EnableWindow(enable);
}

// The two modes exclude each other: a range enables the start and end dates with their labels, an
// exact date only its own picker.
void CFilterDlg::ApplyDateMode(bool range) {
    for (UINT id : {IDC_START_DATE, IDC_START_LABEL, IDC_END_DATE, IDC_END_LABEL})
        GetDlgItem(int(id))->EnableWindow(range);
    m_exactDate.EnableWindow(!range);
}

// For a date type this reads the range button to decide which pickers to enable, so the buttons
// must be set before the call.
void CFilterDlg::ApplyType(DicomFilterType type) {
    m_type = type;
    const bool dates = type == dfBirthday || type == dfCreationDate;
    m_familyName.EnableWindow(type == dfName);
    m_range.EnableWindow(dates);
    m_exact.EnableWindow(dates);
    if (dates)
        ApplyDateMode(m_range.GetCheck() == BST_CHECKED);
    else
        EnableDates(false);
}

void CFilterDlg::OnTypeNone() { ApplyType(dfNone); }
void CFilterDlg::OnTypeName() { ApplyType(dfName); }
void CFilterDlg::OnTypeBirthday() { ApplyType(dfBirthday); }
void CFilterDlg::OnTypeCreation() { ApplyType(dfCreationDate); }
void CFilterDlg::OnRange() { ApplyDateMode(true); }
void CFilterDlg::OnExact() { ApplyDateMode(false); }
void CFilterDlg::OnHelp() { ShowHelp(1, 39602); }

void CFilterDlg::SetDateControl(UINT id, const std::string& date) {
    SYSTEMTIME time{};
    time.wYear = WORD(std::atoi(date.substr(0, 4).c_str()));
    // substr throws when it starts past the end, so the start is held to the text's length.
    // "20240105" gives 2024, 1 and 5; "2024" gives month and day 0.
    time.wMonth = WORD(std::atoi(date.substr(date.size() > 4 ? 4 : date.size(), 2).c_str()));
    time.wDay = WORD(std::atoi(date.substr(date.size() > 6 ? 6 : date.size(), 2).c_str()));
    HWND picker = GetDlgItem(int(id))->GetSafeHwnd();
    ::SendMessage(picker, DTM_SETSYSTEMTIME, GDT_VALID, LPARAM(&time));
    ::SendMessage(picker, DTM_SETFORMAT, 0, LPARAM("dd' 'MMM' 'yyy"));
}

BOOL CFilterDlg::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches the control members; before it they have
    // no window to act on.
    CDialog::OnInitDialog();
    m_familyName.EnableWindow(FALSE);
    EnableDates(false);
    m_range.EnableWindow(FALSE);
    m_exact.EnableWindow(FALSE);
    // An exact date is the default; only a kept range changes it below.
    m_exact.SetCheck(BST_CHECKED);
    for (UINT id : {IDC_START_DATE, IDC_END_DATE, IDC_EXACT_DATE})
        ::SendMessage(GetDlgItem(int(id))->GetSafeHwnd(), DTM_SETFORMAT, 0, LPARAM("dd' 'MMM' 'yyy"));
    std::string text = g_filterText;
    switch (g_filterType) {
    case dfNone:
        m_none.SetCheck(BST_CHECKED);
        ApplyType(dfNone);
        break;
    case dfName:
        // Takes off the ending that OnOK adds. Otherwise "Doe^*" would be shown as typed and
        // become "Doe^*^*" at the next OK.
        if (text.size() >= 2 && text.compare(text.size() - 2, 2, "^*") == 0) text.erase(text.size() - 2);
        m_familyName.SetWindowText(text.c_str());
        m_name.SetCheck(BST_CHECKED);
        ApplyType(dfName);
        break;
    case dfBirthday:
    case dfCreationDate:
        (g_filterType == dfBirthday ? m_birthday : m_creation).SetCheck(BST_CHECKED);
        // A single date has 8 characters, a range 8 + 3 + 8 = 19, so the length tells them apart.
        if (text.size() <= 9) {
            SetDateControl(IDC_EXACT_DATE, text);
        } else {
            // SetCheck on one button does not clear the other, so both are set, and before
            // ApplyType reads the range button.
            m_exact.SetCheck(BST_UNCHECKED);
            m_range.SetCheck(BST_CHECKED);
            std::string start, end;
            dicom_filter_dialog::splitRange(text, start, end);
            SetDateControl(IDC_START_DATE, start);
            SetDateControl(IDC_END_DATE, end);
        }
        ApplyType(g_filterType);
        break;
    }
    return TRUE;
}

// The type and the text become the filter together, and only here: a type
// chosen and then cancelled leaves the filter as it was.
void CFilterDlg::OnOK() {
    switch (m_type) {
    case dfNone: g_filterText.clear(); break;
    case dfName: {
        CString name;
        m_familyName.GetWindowText(name);
        // The name is cut to 257 characters, so the filter text has at most 259. An empty name
        // leaves just "^*".
        g_filterText = std::string(LPCSTR(name)).substr(0, 257) + "^*";
        break;
    }
    case dfBirthday:
    case dfCreationDate: {
        // Switches the picker to a format of digits only and reads its window text, which gives
        // the date in the kept form. The display format is not put back, as the dialog closes
        // next.
        auto digits = [this](UINT id) {
            HWND picker = GetDlgItem(int(id))->GetSafeHwnd();
            ::SendMessage(picker, DTM_SETFORMAT, 0, LPARAM("yyyMMdd"));
            char text[32] = {};
            ::GetWindowText(picker, text, sizeof text);
            return std::string(text);
        };
        // The " - " consists of characters at which splitRange divides, so the range can be taken
        // apart again.
        g_filterText = m_exact.GetCheck() == BST_CHECKED ? digits(IDC_EXACT_DATE)
                                                         : digits(IDC_START_DATE) + " - " + digits(IDC_END_DATE);
        break;
    }
    }
    g_filterType = m_type;
    // Comes last because it closes the dialog, and the fields had to be read while their windows
    // existed.
    CDialog::OnOK();
}

std::string DicomFilterDescription() {
    using namespace dicom_filter_dialog;
    switch (g_filterType) {
    case dfName: {
        std::string name = g_filterText;
        // The ending is part of the query's text, not of the name, so the description leaves it
        // out.
        if (name.size() >= 2 && name.compare(name.size() - 2, 2, "^*") == 0) name.erase(name.size() - 2);
        return format(DicomLoadString(1023), name);
    }
    case dfBirthday:
    case dfCreationDate: {
        const std::string label = DicomLoadString(g_filterType == dfBirthday ? 1024 : 1025);
        if (g_filterText.size() <= 9) return label + " : " + FormatDicomDate(g_filterText);
        std::string start, end;
        splitRange(g_filterText, start, end);
        return format(DicomLoadString(1026), label, FormatDicomDate(start), FormatDicomDate(end));
    }
    // With no filter the description is empty.
    default: return {};
    }
}
