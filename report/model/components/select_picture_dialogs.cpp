/*
 * Fills a list box with entry titles and returns the source of the one picked. Each list item
 * carries its entry's index as item data, so the choice finds its entry even if the list box
 * orders the items differently. The source is stored before the base class ends the dialog, ready
 * for GetChosenSource.
 */
#include "select_picture_dialogs.h"

namespace {

constexpr UINT kSelectDiagramHelp = 44140, kSelectGraphHelp = 44141;

}  // namespace

BEGIN_MESSAGE_MAP(CRepSelectPictureDlg, CZylDialog)
    ON_CONTROL_RANGE(LBN_DBLCLK, kSelectDiagramList, kSelectGraphList, &CRepSelectPictureDlg::OnListDoubleClick)
END_MESSAGE_MAP()

CRepSelectPictureDlg::CRepSelectPictureDlg(UINT dialog, int list, UINT helpContext, std::vector<Entry> entries)
    : CZylDialog(dialog, nullptr, helpContext), m_list(list), m_entries(std::move(entries)) {}

BOOL CRepSelectPictureDlg::OnInitDialog() {
    CZylDialog::OnInitDialog();
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const LRESULT at =
            SendDlgItemMessage(m_list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m_entries[i].title.c_str()));
        if (at >= 0) SendDlgItemMessage(m_list, LB_SETITEMDATA, WPARAM(at), LPARAM(i));
    }
    SendDlgItemMessage(m_list, LB_SETCURSEL, 0, 0);
    return TRUE;
}

void CRepSelectPictureDlg::OnOK() {
    const LRESULT chosen = SendDlgItemMessage(m_list, LB_GETCURSEL, 0, 0);
    // Without a selection LB_GETCURSEL gives -1, and the dialog stays open.
    if (chosen < 0) return;
    const auto entry = size_t(SendDlgItemMessage(m_list, LB_GETITEMDATA, WPARAM(chosen), 0));
    if (entry >= m_entries.size()) return;
    m_chosen = m_entries[entry].source;
    CZylDialog::OnOK();
}

void CRepSelectPictureDlg::OnListDoubleClick(UINT list) {
    // The mapped id range runs from 461 to 465, so ids between the two lists would arrive here
    // too.
    if (int(list) == m_list) OnOK();
}

CDlgSelectDiagram::CDlgSelectDiagram(std::vector<Entry> diagrams)
    : CRepSelectPictureDlg(kSelectDiagramDialog, kSelectDiagramList, kSelectDiagramHelp, std::move(diagrams)) {}

CDlgSelectGraph::CDlgSelectGraph(std::vector<Entry> graphs)
    : CRepSelectPictureDlg(kSelectGraphDialog, kSelectGraphList, kSelectGraphHelp, std::move(graphs)) {}
