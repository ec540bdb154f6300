// The "Apply Filters" dialog.
#include "filter_sequence_dialog.h"

#include <pixutil/channels.h>
#include <pixutil/frame.h>
#include <pixutil/windows.h>
#include <zylutil/file_io.h>
#include <zylutil/help.h>
#include <zylutil/numeric_fields.h>

#include <strings.h>

#include "dialog_support.h"
#include "filter_sequence_engine.h"
#include "filter_sequence_table.h"
#include "resource.h"

namespace pixutil {
namespace apply_filters {

constexpr DWORD kHelpContext = 28600;
constexpr int kChannelCount = 4;
// Degrees per emboss direction: the record holds the direction as a multiple of this, so 90 in the
// field is stored as 2 and shown again as 90.
constexpr double kDirectionStep = 45;
// Beyond a full turn either way, so that a step from 315 to 360 or from 0 to -45 stays within the
// field's limits and reaches normalisedAngle in valueChanged.
constexpr double kDirectionLimit = 1000;
// The record holds gamma times this: 1.5 in the field is stored as 150 and divided back in
// showCurrentStep.
constexpr double kGammaScale = 100;
constexpr DWORD kTypingPause = 200;  // ms after each change of a field's text
// Load, with the title given, asking the user; saving as well once a step
// was tried.
constexpr unsigned kLoadFlags = DLGFIO_ASK | DLGFIO_LOAD | DLGFIO_TITLE;

// All zero until the first close, which bmpxPlaceDialog takes as a request to centre the dialog.
RECT g_place{};  // where the dialog was last closed

}  // namespace apply_filters

CBmpxApplyFiltersDlg::CBmpxApplyFiltersDlg(CBmpxFilterSequence* sequence, HWND previewWindow, CWnd* parent)
    : CDialog(bmpxGetLangResId(IDD_PIX_APPLY_FILTERS), parent), m_previewWindow(previewWindow), m_sequence(sequence)
{
}

BOOL CBmpxApplyFiltersDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The preview window is given the address of the sequence's own bitmap member, which stays the
    // same while Prepare and the filters replace its contents.
    if (m_previewWindow != nullptr)
        ::SendMessage(m_previewWindow, BMPX_PREVIEW_SETBITMAP, 0, reinterpret_cast<LPARAM>(&m_sequence->working()));
    bmpxPlaceDialog(m_hWnd, &apply_filters::g_place);
    fillList();
    // Setting the selection from code sends no LBN_SELCHANGE, so what OnCommand does for a new
    // selection is done here by hand. Where selectFromList or appendStep fails, the dialog has
    // already been ended and the rest is skipped.
    if (!selectFromList())
        return TRUE;
    showFilter();
    if (!appendStep())
        return TRUE;
    drawPreview();
    updateButtons();
    return TRUE;
}

void CBmpxApplyFiltersDlg::fillList()
{
    for (const FilterEntry& entry : kFilters)
        ::SendDlgItemMessage(m_hWnd, kFilterList, LB_ADDSTRING, 0,
                             reinterpret_cast<LPARAM>(bmpxLoadString(IDS_PIX_FILTER_NAME_BASE + entry.id)));
    ::SendDlgItemMessage(m_hWnd, kFilterList, LB_SETCURSEL, 0, 0);
    m_entry = 0;
}

bool CBmpxApplyFiltersDlg::selectFromList()
{
    LRESULT row = ::SendDlgItemMessage(m_hWnd, kFilterList, LB_GETCURSEL, 0, 0);
    if (row < 0)
        row = 0;
    char text[128] = "";
    ::SendDlgItemMessage(m_hWnd, kFilterList, LB_GETTEXT, WPARAM(row), reinterpret_cast<LPARAM>(text));
    // The match goes by text, not by row number, so the order of the list need not be that of
    // kFilters.
    for (int i = 0; i < kFilterCount; ++i)
        if (strcasecmp(text, bmpxLoadString(IDS_PIX_FILTER_NAME_BASE + kFilters[i].id)) == 0) {
            m_entry = i;
            return true;
        }
    endWith(0);
    return false;
}

void CBmpxApplyFiltersDlg::selectRowOf(const FilterEntry& entry)
{
    const LRESULT row =
        ::SendDlgItemMessage(m_hWnd, kFilterList, LB_FINDSTRINGEXACT, WPARAM(-1),
                             reinterpret_cast<LPARAM>(bmpxLoadString(IDS_PIX_FILTER_NAME_BASE + entry.id)));
    ::SendDlgItemMessage(m_hWnd, kFilterList, LB_SETCURSEL, WPARAM(row < 0 ? 0 : row), 0);
}

void CBmpxApplyFiltersDlg::show(int control, bool visible)
{
    ::ShowWindow(::GetDlgItem(m_hWnd, control), visible ? SW_SHOW : SW_HIDE);
}

// The field is bound to the address of `value`: executeCurrent and valueChanged read the member
// without asking the control, and code that changes the member has to update the field to show it.
void CBmpxApplyFiltersDlg::bindValue(int field, double* value, double minimum, double maximum, double step)
{
    HWND edit = ::GetDlgItem(m_hWnd, field);
    nedInit(edit, value, minimum, maximum);
    nedSetPropDouble(edit, NED_PROP_INCREMENT, step);
    nedSetPropDouble(edit, NED_PROP_PAGE, step);
    nedUpdate(edit);
}

void CBmpxApplyFiltersDlg::showFilter()
{
    const FilterEntry& entry = kFilters[m_entry];
    // Filling the fields can raise change notifications; while this is set valueChanged ignores
    // them, so no filter runs on half-filled fields.
    m_showing = true;
    selectRowOf(entry);
    ::SetDlgItemText(m_hWnd, kRange, rangeTextOf(entry).c_str());
    const bool emboss = entry.id == BMPX_FILTER_EMBOSS;
    const bool noisify = entry.id == BMPX_FILTER_NOISIFY;
    // Relies on the numbering of the filter ids: those up to BMPX_FILTER_NOISIFY take a value,
    // those above it show no value field.
    const bool withValue = entry.id <= BMPX_FILTER_NOISIFY;
    if (withValue) {
        m_value1 = entry.initial;
        bindValue(kValue1, &m_value1, entry.minimum, entry.maximum, entry.step);
        ::SetDlgItemText(m_hWnd, kValue1Label,
                         bmpxLoadString(emboss || noisify ? IDS_PIX_FILTER_DEPTH : IDS_PIX_FILTER_VALUE));
    }
    if (emboss) {
        m_value2 = 0;
        bindValue(kValue2, &m_value2, -apply_filters::kDirectionLimit, apply_filters::kDirectionLimit,
                  apply_filters::kDirectionStep);
        ::SetDlgItemText(m_hWnd, kValue2Label, bmpxLoadString(IDS_PIX_FILTER_DIRECTION));
    }
    if (noisify) {
        ::SetDlgItemText(m_hWnd, kValue2Label, bmpxLoadString(IDS_PIX_FILTER_CHANNEL));
        ::SendDlgItemMessage(m_hWnd, kChannels, CB_RESETCONTENT, 0, 0);
        // Row i is channel number i, which executeCurrent stores in value2 and showCurrentStep
        // selects again, so the order of these strings matters.
        for (int i = 0; i < apply_filters::kChannelCount; ++i)
            ::SendDlgItemMessage(m_hWnd, kChannels, CB_ADDSTRING, 0,
                                 reinterpret_cast<LPARAM>(bmpxLoadString(IDS_PIX_NOISE_ALL + i)));
        ::SendDlgItemMessage(m_hWnd, kChannels, CB_SETCURSEL, 0, 0);
    }
    show(kValue1Label, withValue);
    show(kValue1, withValue);
    show(kValue2Label, emboss || noisify);
    show(kValue2, emboss);
    show(kChannels, noisify);
    m_showing = false;
}

void CBmpxApplyFiltersDlg::showCurrentStep()
{
    BMPX_FILTER_RECORD step{};
    if (!m_sequence->GetCurrentStep(&step))
        return;
    const int index = filterIndexOf(step.id);
    // An id that is not in the table falls back to the first filter.
    selectRowOf(kFilters[index < 0 ? 0 : index]);
    if (!selectFromList())
        return;
    // This sets the initial values and clears m_showing at its end, so the step's own values are
    // put in afterwards, with the flag set again.
    showFilter();
    m_showing = true;
    const DWORD id = kFilters[m_entry].id;
    m_value1 = id == BMPX_FILTER_GAMMA ? step.value1 / apply_filters::kGammaScale : step.value1;
    nedUpdateDlgItem(m_hWnd, kValue1);
    if (id == BMPX_FILTER_EMBOSS) {
        m_value2 = step.value2 * apply_filters::kDirectionStep;
        nedUpdateDlgItem(m_hWnd, kValue2);
    }
    if (id == BMPX_FILTER_NOISIFY)
        ::SendDlgItemMessage(m_hWnd, kChannels, CB_SETCURSEL, WPARAM(int(step.value2)), 0);
    m_showing = false;
}

// Tries the current filter with the values of the fields. The step starts from the unprocessed
// copy, so trying again replaces the earlier result instead of adding to it; a failure beeps and
// leaves the stored record as it was.
void CBmpxApplyFiltersDlg::executeCurrent()
{
    BeginWaitCursor();
    const FilterEntry& entry = kFilters[m_entry];
    BMPX_FILTER_RECORD record{};
    record.value1 = entry.id == BMPX_FILTER_GAMMA ? m_value1 * apply_filters::kGammaScale : m_value1;
    if (entry.id == BMPX_FILTER_EMBOSS)
        record.value2 = m_value2 / apply_filters::kDirectionStep;
    if (entry.id == BMPX_FILTER_NOISIFY) {
        LRESULT channel = ::SendDlgItemMessage(m_hWnd, kChannels, CB_GETCURSEL, 0, 0);
        if (channel < 0) {
            channel = 0;
            ::SendDlgItemMessage(m_hWnd, kChannels, CB_SETCURSEL, 0, 0);
        }
        record.value2 = double(channel);
    }
    record.id = entry.id;
    if (!m_sequence->ExecuteStep(record, true))
        MessageBeep(0);
    drawPreview();
    updateButtons();
    EndWaitCursor();
}

bool CBmpxApplyFiltersDlg::appendStep()
{
    if (m_sequence->AppendStep())
        return true;
    endWith(0);
    return false;
}

void CBmpxApplyFiltersDlg::loadOrSave()
{
    const unsigned flags = apply_filters::kLoadFlags | (m_sequence->CanGoBack() ? DLGFIO_SAVE : 0);
    if (!m_sequence->SequenceFileDialog(m_hWnd, flags)) {
        updateButtons();
        return;
    }
    if (!m_sequence->PrepareAgain()) {
        endWith(0);
        return;
    }
    // Runs from 0 to the current index, which a load leaves on the last step: 0 to 2 for a file of
    // three steps. The source has to be read anew before this, because the working bitmap still
    // holds the earlier steps.
    if (m_sequence->ExecuteRange(0, -1, true) == -1) {
        bmpxFormatErrorMessage(IDS_PIX_BAD_FILTER_FILE, reinterpret_cast<DWORD_PTR>(m_sequence->fileName()), DWORD(-1),
                               MB_ICONSTOP);
        endWith(0);
        return;
    }
    drawPreview();
    // The last loaded step has to count as tried, since AppendStep would otherwise give it up and
    // reuse its place.
    m_sequence->SetExecuted();
    if (appendStep())
        updateButtons();
}

void CBmpxApplyFiltersDlg::valueChanged(int field, int code)
{
    const DWORD id = kFilters[m_entry].id;
    const bool angle = field == kValue1 ? id == BMPX_FILTER_HUE : id == BMPX_FILTER_EMBOSS;
    if (m_showing || (code != NEDN_TYPED && code != NEDN_CHANGED))
        return;
    double& value = field == kValue1 ? m_value1 : m_value2;
    // The normalised angle is written back to the bound member and shown with m_showing set, so
    // that a notification from this update does not come back in here and run the filter a second
    // time.
    if (angle) {
        const double kept = normalisedAngle(value, field == kValue2);
        if (kept != value) {
            value = kept;
            m_showing = true;
            nedUpdateDlgItem(m_hWnd, field);
            m_showing = false;
        }
    }
    // Typing only waits; the filter runs when the field reports NEDN_CHANGED.
    if (code == NEDN_TYPED)
        Sleep(apply_filters::kTypingPause);  // the user types; the fields set here need no pause
    else
        executeCurrent();
}

void CBmpxApplyFiltersDlg::drawPreview() { bmpxDrawBitmapToWindow(m_previewWindow, &m_sequence->working()); }

// Both buttons are off only while the first step is open and untried.
void CBmpxApplyFiltersDlg::updateButtons()
{
    const BOOL back = m_sequence->CanGoBack();
    ::EnableWindow(::GetDlgItem(m_hWnd, kBack), back);
    ::EnableWindow(::GetDlgItem(m_hWnd, kReinitialize), back);
}

BOOL CBmpxApplyFiltersDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    switch (id) {
    case kFilterList:
        // Picking a filter keeps a tried step and opens the next: with step 0 tried, the new one
        // is step 1. Another pick before anything is tried stays at step 1, because AppendStep
        // reuses an untried step.
        if (code == LBN_SELCHANGE && selectFromList()) {
            showFilter();
            if (appendStep())
                updateButtons();
        }
        return TRUE;
    case kChannels:
        if (code == CBN_SELCHANGE)
            executeCurrent();
        return TRUE;
    case kValue1:
    case kValue2:
        valueChanged(id, code);
        return TRUE;
    case kExecute:
        executeCurrent();
        return TRUE;
    case kBack:
        BeginWaitCursor();
        m_sequence->Back();
        showCurrentStep();
        drawPreview();
        updateButtons();
        EndWaitCursor();
        return TRUE;
    case kReinitialize:
        BeginWaitCursor();
        if (m_sequence->Reinitialize()) {
            drawPreview();
            updateButtons();
        } else {
            endWith(0);
        }
        EndWaitCursor();
        return TRUE;
    case kFile:
        loadOrSave();
        return TRUE;
    case kHelp:
        utlShowHelp(pixutil::kHelpShowTopic, apply_filters::kHelpContext, nullptr, 0);
        return TRUE;
    case pixutil::kFrameworkHelpCommand:
        endWith(pixutil::kFrameworkHelpCommand);
        return TRUE;
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
}

// The place is read while the window still exists, for the next opening. The result is 0 when the
// dialog had to give up, otherwise IDOK, IDCANCEL or the framework's help command.
void CBmpxApplyFiltersDlg::endWith(INT_PTR result)
{
    ::GetWindowRect(m_hWnd, &apply_filters::g_place);
    EndDialog(int(result));
}

void CBmpxApplyFiltersDlg::OnOK() { endWith(IDOK); }

void CBmpxApplyFiltersDlg::OnCancel() { endWith(IDCANCEL); }

}  // namespace pixutil
