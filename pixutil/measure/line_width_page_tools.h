#pragma once
// The profile measurement pages' tool bars (line directions on the Profile
// page, distance tools on the Measure page) and the typing pause of their
// numeric fields.
#include <pixutil/controls.h>

#include <span>

namespace line_width_tools {

std::span<const tagMODE_TOOLBAR> directions();
std::span<const tagMODE_TOOLBAR> tools();

// Builds a page's bar (id 4000) over its placeholder, one row of buttons.
void build(CBmpxToolBarCtrl& bar, std::span<const tagMODE_TOOLBAR> entries, CDialog* page, UINT placeholderId,
           UINT bitmapId);
// While the operator types into the field with the focus the page waits a
// little before it reacts; fields the page fills itself need no pause.
void pauseWhileTyping(CWnd* page, int field);
// The sheet shows at once the pages the controller now allows (its timer
// would within a second).
void refreshSheet(CWnd* page);
// After a mouse tool in the image the operator is back on the page: its
// sheet is the active window again.
void returnToPage(CWnd* page);
// 1 when the box is checked.
BOOL checked(CWnd* page, int box);

}  // namespace line_width_tools
