#pragma once
// The clipboard shared with other programs of the desktop (with a display).
#include "user/user_internal.h"

#include <utility>
#include <vector>

namespace orv_user {

// There is a desktop clipboard to share.
bool desktopClipboardActive();
// Offers the formats the workbench's clipboard now holds (CloseClipboard
// after a change); their data is read when another program asks.
void desktopClipboardOffer(const std::vector<UINT>& formats);
// When another program changed the desktop's clipboard since, its content
// as clipboard formats with global memory (empty: it was cleared) and true.
bool desktopClipboardTake(std::vector<std::pair<UINT, HANDLE>>& formats);
// The workbench empties the clipboard to fill it: what other programs had
// there is not taken any more.
void desktopClipboardTakenOver();
// Whether the workbench's clipboard is open now (implemented with it).
bool clipboardIsOpen();

}  // namespace orv_user
