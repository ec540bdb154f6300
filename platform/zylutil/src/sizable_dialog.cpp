// The resizable dialog base.
#include "zylutil/sizable_dialog.h"

IMPLEMENT_DYNAMIC(CZylSizableDlg, CDialog)

BEGIN_MESSAGE_MAP(CZylSizableDlg, CDialog)
ON_WM_SIZE()
END_MESSAGE_MAP()

void CZylSizableDlg::SetSizeItem(UINT id) { m_sizeItem = id; }

// The list ends at a zero id. Each call adds one more group and replaces none; OnInitDialog turns
// the groups into places, so they have to be set before it runs.
void CZylSizableDlg::SetMoveItems(const UINT* ids) {
    std::vector<UINT> group;
    for (; ids != nullptr && *ids != 0; ++ids) group.push_back(*ids);
    m_groups.push_back(group);
}

// Gives the item's rectangle in the dialog's client coordinates, the ones MoveWindow takes for a
// child, or an all-zero rectangle when there is no such item.
RECT CZylSizableDlg::ItemRect(UINT id) const {
    RECT rect{};
    if (CWnd* item = GetDlgItem(int(id))) {
        item->GetWindowRect(&rect);
        ScreenToClient(&rect);
    }
    return rect;
}

BOOL CZylSizableDlg::OnInitDialog() {
    BOOL result = CDialog::OnInitDialog();
    RECT client{};
    GetClientRect(&client);
    m_initialClient = {client.right, client.bottom};
    const RECT sizing = ItemRect(m_sizeItem);
    m_places.clear();
    if (m_sizeItem != 0) m_places.push_back({m_sizeItem, sizing, false, false});
    // A group moves right when it stands right of the sizing item, down when
    // it stands below it; both for a group in the corner.
    for (const auto& group : m_groups) {
        for (UINT id : group) {
            RECT rect = ItemRect(id);
            m_places.push_back({id, rect, rect.left >= sizing.right, rect.top >= sizing.bottom});
        }
    }
    return result;
}

const CZylSizableDlg::Place* CZylSizableDlg::InitialPlace(UINT id) const {
    for (const auto& place : m_places)
        if (place.id == id) return &place;
    return nullptr;
}

void CZylSizableDlg::OnSize(UINT, int width, int height) {
    // WM_SIZE already arrives while the dialog is being created, before OnInitDialog has recorded
    // the places.
    if (m_places.empty()) return;
    const int dx = width - m_initialClient.cx, dy = height - m_initialClient.cy;
    for (const auto& place : m_places) {
        CWnd* item = GetDlgItem(int(place.id));
        if (item == nullptr) continue;
        // Starts from the recorded rectangle, not the current one, so repeated resizing does not
        // add up. If the client was 200 wide at first and is 260 now, dx is 60 however many steps
        // led there.
        RECT r = place.rect;
        if (place.id == m_sizeItem) {
            r.right += dx;
            r.bottom += dy;
        } else {
            OffsetRect(&r, place.right ? dx : 0, place.down ? dy : 0);
        }
        item->MoveWindow(&r);
    }
}
