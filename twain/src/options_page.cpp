// The "TWAIN" page of the host's Options sheet and the handler that puts it
// there.
#include "zyltwain.h"
#include "library.h"
#include "messages.h"

#include <hosa/hooks.h>
#include <hosa/option_events.h>
#include <zylutil/directory_dialog.h>
#include <zylutil/macro_recording.h>
#include <zylutil/property_sheets.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr UINT kOptionsHelp = 12136;

// Shows the settings of the one CAppTwain it refers to and writes them back in OnApply. A new
// directory or a restart of the numbering is held in members until then, so cancelling the sheet
// leaves the connection as it was.
class CTwainOptionsPage : public CZylPropertyPage {
public:
    // Looks up the template itself so that it can fall back to another language, then builds the
    // page from the loaded resource. When neither template exists, ConstructIndirect is not
    // called.
    explicit CTwainOptionsPage(CAppTwain& twain) : CZylPropertyPage(), m_twain(twain)
    {
        m_nHelpContext = kOptionsHelp;
        HINSTANCE resources = zyltwain::libraryInstance();
        // Each language has its own copy of the dialog at a fixed distance from TWDLG_OPTIONS; the
        // copy at 1000 serves when the user's language has none.
        UINT id = TWDLG_OPTIONS + UINT(m_twain.GetLanguageOffset());
        HRSRC found = FindResource(resources, MAKEINTRESOURCE(id), RT_DIALOG);
        if (found == nullptr)
            found = FindResource(resources, MAKEINTRESOURCE(TWDLG_OPTIONS + 1000), RT_DIALOG);
        char caption[64] = "TWAIN";
        if (found != nullptr)
            ConstructIndirect(LockResource(LoadResource(resources, found)), caption);
    }

    // The base call comes first, then the controls are filled from the connection. If TWAIN cannot
    // be activated, IsTwainActiv(TRUE) is asked to tell the user, and the page still opens.
    BOOL OnInitDialog() override
    {
        CZylPropertyPage::OnInitDialog();
        if (!m_twain.ActivateTwain())
            m_twain.IsTwainActiv(TRUE);
        m_directory = m_twain.m_szImagePath;
        // The radio buttons must have consecutive ids in the order of the TWSX values: native 0,
        // file 1, memory 2. OnApply relies on the same order.
        CheckDlgButton(IDC_TWAIN_NATIVE + m_twain.TWGetTransferMode(), BST_CHECKED);
        CheckDlgButton(IDC_TWAIN_CLOSE_END, m_twain.m_bCloseEnd ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_TWAIN_CALIBRATION, m_twain.m_bUserCalibration ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_TWAIN_AUTOFEED, m_twain.m_bAutofeedWanted ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_TWAIN_SERIES, m_twain.m_bSeries ? BST_CHECKED : BST_UNCHECKED);
        // With the next number already 1 there is nothing to restart.
        if (CWnd* newSeries = GetDlgItem(IDC_TWAIN_NEW_SERIES))
            newSeries->EnableWindow(m_twain.m_nNextImage != 1);
        SetDlgItemText(IDC_TWAIN_DIRECTORY, m_directory.c_str());
        SetDlgItemText(IDC_TWAIN_NAME, m_twain.m_szImageName);
        if (CWnd* name = GetDlgItem(IDC_TWAIN_NAME))
            name->SendMessage(EM_LIMITTEXT, 258, 0);
        return TRUE;
    }

    // Runs each time the page comes to the front. Without a loaded library all its controls are
    // greyed, but the page can still be looked at.
    BOOL OnSetActive() override
    {
        if (!m_twain.m_bLibraryLoaded)
            for (CWnd* child = GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT))
                child->EnableWindow(FALSE);
        return CZylPropertyPage::OnSetActive();
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        switch (LOWORD(wParam)) {
        case IDC_TWAIN_NEW_SERIES:
            // Only noted here; m_nNextImage goes back to 1 in OnApply. The button is greyed
            // because a second press would add nothing.
            m_restartNumbering = true;
            if (CWnd* newSeries = GetDlgItem(IDC_TWAIN_NEW_SERIES))
                newSeries->EnableWindow(FALSE);
            SetModified();
            return TRUE;
        case IDC_TWAIN_CHANGE_DIRECTORY: {
            char title[128] = "";
            m_twain.LoadStringA(TWSTR_DIRECTORY_TITLE, title, sizeof title);
            // The dialog starts from the directory shown and writes its choice into the same
            // array; an answer other than 1 leaves m_directory alone.
            char folder[MAX_PATH];
            std::snprintf(folder, sizeof folder, "%s", m_directory.c_str());
            if (dlgGetDir(m_hWnd, folder, sizeof folder, title) == 1) {
                m_directory = folder;
                SetDlgItemText(IDC_TWAIN_DIRECTORY, folder);
                SetModified();
            }
            return TRUE;
        }
        default:
            return CZylPropertyPage::OnCommand(wParam, lParam);
        }
    }

    // Copies the old values before writing any new one, since the macro recorder below is given
    // only what changed. The settings then go to the connection, to SetIni and, if possible, to
    // the open source.
    BOOL OnApply() override
    {
        CAppTwain& t = m_twain;
        const TW_UINT16 oldMode = t.TWGetTransferMode();
        const BOOL oldClose = t.m_bCloseEnd, oldSeries = t.m_bSeries, oldFeed = t.m_bAutofeedWanted,
                   oldCalibration = t.m_bUserCalibration;
        const std::string oldName = t.m_szImageName, oldDirectory = t.m_szImagePath;
        // The mode whose button is checked is passed to TWSetTransferMode; later lines ask
        // TWGetTransferMode for the mode in force.
        for (TW_UINT16 mode = TWSX_NATIVE; mode <= TWSX_MEMORY; ++mode)
            if (IsDlgButtonChecked(IDC_TWAIN_NATIVE + mode) == BST_CHECKED)
                t.TWSetTransferMode(mode);
        t.m_bUserCalibration = IsDlgButtonChecked(IDC_TWAIN_CALIBRATION) == BST_CHECKED;
        t.m_bCloseEnd = IsDlgButtonChecked(IDC_TWAIN_CLOSE_END) == BST_CHECKED;
        t.m_bSeries = IsDlgButtonChecked(IDC_TWAIN_SERIES) == BST_CHECKED;
        if (m_restartNumbering)
            t.m_nNextImage = 1;
        std::snprintf(t.m_szImagePath, sizeof t.m_szImagePath, "%s", m_directory.c_str());
        CString name;
        GetDlgItemText(IDC_TWAIN_NAME, name);
        // An empty name is replaced by "TWAIN", so that files and images do not end up with a bare
        // number.
        std::snprintf(t.m_szImageName, sizeof t.m_szImageName, "%s", name.IsEmpty() ? "TWAIN" : LPCSTR(name));
        t.SetIni();
        // TWAIN lets capabilities be set while a source is open but not yet enabled, so an enabled
        // source is not told the new mechanism here.
        if (t.m_bDSOpen && !t.m_bDSEnabled)
            t.TWXferMech(m_hWnd);
        if (recIsEnabled()) {
            static const char* const kMechanisms[] = {"TWAINMemoryTransfer", "TWAINFileTransfer",
                                                      "TWAINBitmapTransfer"};
            if (t.TWGetTransferMode() != oldMode)
                record("TWAINTransfer", REC_TYPE_TEXT, kMechanisms[t.TWGetTransferMode()]);
            recordFlag("TWAINCloseAfterAcquire", oldClose, t.m_bCloseEnd);
            recordFlag("TWAINAcquireSeries", oldSeries, t.m_bSeries);
            recordFlag("TWAINAutofeed", oldFeed, t.m_bAutofeedWanted);
            if (oldName != t.m_szImageName)
                record("TWAINImageFileName", REC_TYPE_TEXT, t.m_szImageName);
            if (oldDirectory != t.m_szImagePath)
                record("TWAINDirectory", REC_TYPE_TEXT, t.m_szImagePath);
            recordFlag("TWAINUserCalibration", oldCalibration, t.m_bUserCalibration);
            // A restart is recorded as an image count of 1, the value m_nNextImage was given
            // above.
            if (m_restartNumbering) {
                const WORD one = 1;
                record("TWAINImageCount", REC_TYPE_WORD, &one);
            }
        }
        // Cleared so that another Apply on the same open sheet does not restart the numbering
        // again.
        m_restartNumbering = false;
        return CZylPropertyPage::OnApply();
    }

private:
    // Writes one macro line of the form Option.key=value; and writes nothing if the value cannot
    // be turned into text. The value is passed by address, and type must match what it points to.
    static void record(LPCSTR key, int type, const void* value)
    {
        char text[300];
        if (recType2String(type, value, text, sizeof text))
            recPrintf("Option.%s=%s;\r\n", key, text);
    }
    // Compares truth and not numbers, since any nonzero BOOL counts as true: 1 and 2 are no
    // change.
    static void recordFlag(LPCSTR key, BOOL before, BOOL after)
    {
        if ((before != 0) == (after != 0))
            return;
        const WORD value = after ? 1 : 0;
        record(key, REC_TYPE_BOOL, &value);
    }

    // A reference, so the page must be destroyed before the connection.
    CAppTwain& m_twain;
    bool m_restartNumbering = false;
    std::string m_directory;
};

// Holds the single page between the opening and closing of the sheet. Empty means that no page is
// in the sheet, which the hook below tests in both phases.
std::unique_ptr<CTwainOptionsPage>& optionsPage()
{
    static std::unique_ptr<CTwainOptionsPage> page;
    return page;
}

}  // namespace

// The next handler is called first and its answer is returned on every path, so this page never
// hides what others decide. Sheets of another kind, and records without a sheet, are left alone.
extern "C" LRESULT CALLBACK stwOptionPropSheetHook(LPARAM hookRecord)
{
    LRESULT answer = zyltwain::optionHook() != nullptr ? menuCallNextHook(zyltwain::optionHook(), hookRecord) : 0;
    auto* record = reinterpret_cast<tagMHOPTIONSHEET*>(hookRecord);
    CAppTwain* twain = CAppTwain::Application();
    if (record == nullptr || record->nKind != OPTIONSHEET_OPTIONS || twain == nullptr || record->pSheet == nullptr)
        return answer;
    // The test for an existing page keeps a repeated open event from adding a second one.
    if (record->nPhase == OPTIONSHEET_OPEN && twain->m_bLibraryLoaded && !optionsPage()) {
        optionsPage() = std::make_unique<CTwainOptionsPage>(*twain);
        dlgAddPage(record->pSheet, optionsPage().get());
    } else if (record->nPhase == OPTIONSHEET_CLOSE && optionsPage()) {
        // The sheet holds a plain pointer to the page, so it must let go before the page is
        // destroyed.
        dlgRemovePage(record->pSheet, optionsPage().get());
        optionsPage().reset();
    }
    return answer;
}
