#pragma once
// The list view control's state and its geometry, shared by the message
// procedure, the layout of the four views and the painting.
//
// Coordinates: items have places in view coordinates; the client area
// shows the view from `origin` on (client = view - origin). In the report
// view the header stays at the top and item rows start below it.
#include "user/control_common.h"
#include "user/type_ahead.h"

#include <string>
#include <vector>

namespace orv_user::listview {

struct Item {
    std::vector<std::string> texts{std::string()};
    int image = 0;
    UINT state = 0;
    LPARAM param = 0;
    int indent = 0;
    // A place set with LVM_SETITEMPOSITION in the icon views; without it
    // the item takes its place in the grid.
    bool placed = false;
    POINT position{};
    int labelWidth = -1;  // measured once, until the text or font changes
};

struct Column {
    std::string text;
    int cx = 60;
    int fmt = LVCFMT_LEFT;
};

struct State : FontHolder {
    std::vector<Item> items;
    std::vector<Column> columns;
    DWORD extended = 0;
    int selectionMark = -1;
    HIMAGELIST images[3] = {};
    COLORREF background = CLR_DEFAULT;
    COLORREF textColor = CLR_DEFAULT;
    POINT origin{};            // view coordinates of the client area's top left
    SIZE iconSpacing{};        // LVM_SETICONSPACING; 0: the default
    int listColumnWidth = 0;   // the list view's column width; 0: from the labels
    int editItem = -1;         // the item whose label is being edited
    bool clickMayEdit = false;  // the last click was on the label of the focused item
    TypeAhead typed;
    bool settingBars = false;
    bool barsDue = false;  // items or sizes changed: the scroll bars follow before the next paint
};

int viewOf(HWND hwnd);
bool valid(const State* s, int i);
const std::string& labelOf(const State* s, int i);

// Sizes that the layout of every view is made of.
struct Metrics {
    int view = LVS_ICON;
    SIZE client{};
    int header = 0;      // header height (report view)
    int rowHeight = 0;   // a row of the report, list and small-icon views
    int lineHeight = 0;  // a line of label text
    SIZE icon{};         // images of LVSIL_NORMAL
    SIZE smallIcon{};    // images of LVSIL_SMALL (0 wide without a list)
    SIZE cell{};         // a place of the grid (icon and small-icon views) or a column of the list view
    bool alignLeft = false;
};
Metrics metricsOf(HWND hwnd, State* s);
// The grid cell of a view (LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT).
SIZE cellOf(HWND hwnd, State* s, const Metrics& m, int view);

// Items in a grid row (icon views, aligned to the top) or a column (list
// view, icon views aligned to the left).
int perLine(const Metrics& m);
// The place of item `i` in view coordinates when it keeps no place of its own.
POINT gridPosition(const Metrics& m, int i);
POINT itemPosition(const Metrics& m, const State* s, int i);
// A part of item `i` (LVIR_BOUNDS, LVIR_ICON, LVIR_LABEL, LVIR_SELECTBOUNDS)
// in client coordinates.
RECT itemRect(HWND hwnd, State* s, const Metrics& m, int i, int part);
// The item under a client point (-1: none), with the LVHT_ flags.
int hitTest(HWND hwnd, State* s, const Metrics& m, POINT client, UINT& flags);
// The rectangle in view coordinates that holds every item.
RECT viewRect(HWND hwnd, State* s, const Metrics& m);

// The width of a text, and of item i's label, in the control's font.
int textWidth(HWND hwnd, State* s, const std::string& text);
int labelWidth(HWND hwnd, State* s, int i);

// Scrolling: origin kept inside the view, the scroll bars set to match.
void updateScrollBars(HWND hwnd, State* s);
void scrollTo(HWND hwnd, State* s, POINT origin);
void ensureVisible(HWND hwnd, State* s, int i);
// WM_HSCROLL/WM_VSCROLL.
void scrollByBar(HWND hwnd, State* s, bool vertical, int code);

void paint(HWND hwnd, State* s);

}  // namespace orv_user::listview
