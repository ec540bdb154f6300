#pragma once
// The geometric measurement pages' tool bars: point modes, kinds and
// coordinate systems, each entry {tool tip, value, image, command}.
#include <pixutil/controls.h>

#include <cstdint>
#include <span>

namespace geo_tools {

std::span<const tagMODE_TOOLBAR> pointModes();
std::span<const tagMODE_TOOLBAR> kinds();
std::span<const tagMODE_TOOLBAR> systems();

// The entry of a value; null when the bar has none (the entry of a command:
// bmpxToolOfCommand).
const tagMODE_TOOLBAR* byValue(std::span<const tagMODE_TOOLBAR> bar, UINT value);

// Builds the bar over its placeholder on the page.
void build(CBmpxToolBarCtrl& bar, std::span<const tagMODE_TOOLBAR> entries, CDialog* page, UINT barId,
           UINT placeholderId, UINT bitmapId, UINT rows);
// Shows the button of `value` pressed and every other one released.
void check(CBmpxToolBarCtrl& bar, std::span<const tagMODE_TOOLBAR> entries, UINT value);
// The tool tip of a command of the bar into the notification's text.
bool tip(std::span<const tagMODE_TOOLBAR> entries, LPARAM notification, const char* suffix = "");

// "collected/needed" into a text of the page; "collected" alone for a need
// below 0 (any number of points).
void showCount(CWnd* page, int id, int32_t collected, int32_t needed);
// Enables or disables a control of the page.
void enable(CWnd* page, int id, bool on);

}  // namespace geo_tools
