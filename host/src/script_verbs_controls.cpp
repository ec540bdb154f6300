// Script verbs for the controls of the active dialog or window, found by
// their id: press (a button, or a tool bar's button by its command), type (the text of an edit or combo box), text
// (prints the text a control shows) and
// pick (rows of a list, list view, tree, combo box or tabs, chosen by their
// text or as #INDEX from 0). Rows of lists, trees and tabs are clicked as a
// user clicks them (further rows with Ctrl), so the control tells its
// owner what a real click tells.
#include <windows.h>

#include <cstring>

#include "script_runner.h"
#include "script_verbs.h"

namespace host {
namespace {

std::string checkControlId(const ScriptCommand& command) {
    return parseScriptNumber(command.args[0], 1, 0xFFFF) ? std::string()
                                                         : "'" + command.args[0] + "' is not a control id (1 to 65535)";
}

struct ControlSearch {
    int id;
    HWND found;
};

BOOL findShownControl(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<ControlSearch*>(param);
    if (::GetDlgCtrlID(window) == search->id && ::IsWindowVisible(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// The shown control of that id in the window the script acts on (at any
// depth: tool bars and pages hold their own controls).
HWND findControl(ScriptRunner& runner, const ScriptCommand& command, HWND* top) {
    *top = runner.InputWindow();
    const int id = int(*parseScriptNumber(command.args[0], 1, 0xFFFF));
    if (!*top) return nullptr;
    ControlSearch search{id, nullptr};
    ::EnumChildWindows(*top, &findShownControl, reinterpret_cast<LPARAM>(&search));
    if (!search.found) {
        char caption[256] = "";
        ::GetWindowText(*top, caption, sizeof caption);
        runner.Fail("no control " + std::to_string(id) + " in \"" + caption + "\"");
    }
    return search.found;
}

std::string classOf(HWND window) {
    char name[64] = "";
    ::GetClassName(window, name, sizeof name);
    return name;
}

bool isClass(HWND window, const char* name) { return ::strcasecmp(classOf(window).c_str(), name) == 0; }

struct ToolButtonSearch {
    int command;
    HWND bar;
};

BOOL findToolButton(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<ToolButtonSearch*>(param);
    if (isClass(window, TOOLBARCLASSNAME) && ::IsWindowVisible(window) &&
        ::SendMessage(window, TB_COMMANDTOINDEX, WPARAM(search->command), 0) >= 0) {
        search->bar = window;
        return FALSE;
    }
    return TRUE;
}

// A button of a tool bar in the window the script acts on, clicked in its
// middle as a user clicks it: the bar tells its owner. False when no shown
// tool bar has a button of that command.
bool pressToolButton(ScriptRunner& runner, const ScriptCommand& command, HWND top, int id) {
    ToolButtonSearch search{id, nullptr};
    if (top) ::EnumChildWindows(top, &findToolButton, reinterpret_cast<LPARAM>(&search));
    if (!search.bar) return false;
    if (!::SendMessage(search.bar, TB_ISBUTTONENABLED, WPARAM(id), 0))
        return runner.Fail("tool button " + command.args[0] + " is disabled");
    RECT button{};
    ::SendMessage(search.bar, TB_GETRECT, WPARAM(id), reinterpret_cast<LPARAM>(&button));
    const LPARAM middle = MAKELPARAM((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    runner.Out() << command.text << ": pressed tool button " << id << "\n";
    ::SendMessage(search.bar, WM_LBUTTONDOWN, MK_LBUTTON, middle);
    ::SendMessage(search.bar, WM_LBUTTONUP, 0, middle);
    return runner.Settle() || runner.Fail("the application quit");
}

bool runPress(ScriptRunner& runner, const ScriptCommand& command) {
    const int id = int(*parseScriptNumber(command.args[0], 1, 0xFFFF));
    HWND top = runner.InputWindow();
    if (pressToolButton(runner, command, top, id)) return true;
    HWND control = findControl(runner, command, &top);
    if (!control) {
        // OK and Cancel of a dialog without such buttons: Enter and Escape.
        if (!top || (id != IDOK && id != IDCANCEL)) return false;
        runner.Out() << command.text << ": " << (id == IDOK ? "OK" : "Cancel") << " sent to the dialog\n";
        ::SendMessage(top, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
        return runner.Settle() || runner.Fail("the application quit");
    }
    if (!::IsWindowEnabled(control)) return runner.Fail("control " + command.args[0] + " is disabled");
    char text[256] = "";
    ::GetWindowText(control, text, sizeof text);
    runner.Out() << command.text << ": pressed \"" << text << "\"\n";
    if (isClass(control, "Button"))
        ::SendMessage(control, BM_CLICK, 0, 0);
    else
        ::SendMessage(::GetParent(control), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
    return runner.Settle() || runner.Fail("the application quit");
}

bool runType(ScriptRunner& runner, const ScriptCommand& command) {
    HWND top = nullptr;
    HWND control = findControl(runner, command, &top);
    if (!control) return false;
    if (!::IsWindowEnabled(control)) return runner.Fail("control " + command.args[0] + " is disabled");
    ::SetFocus(control);
    if (isClass(control, "ComboBox")) {
        // The text goes into the combo box's edit; it tells its owner so.
        ::SetWindowText(control, command.args[1].c_str());
        const int id = ::GetDlgCtrlID(control);
        ::SendMessage(::GetParent(control), WM_COMMAND, MAKEWPARAM(id, CBN_EDITUPDATE), reinterpret_cast<LPARAM>(control));
        ::SendMessage(::GetParent(control), WM_COMMAND, MAKEWPARAM(id, CBN_EDITCHANGE), reinterpret_cast<LPARAM>(control));
    } else {
        // An edit tells its owner of the change itself; the caret goes to
        // the end, where it is after typing.
        ::SetWindowText(control, command.args[1].c_str());
        if (isClass(control, "Edit")) ::SendMessage(control, EM_SETSEL, command.args[1].size(), command.args[1].size());
    }
    runner.Out() << command.text << ": typed into " << classOf(control) << " " << command.args[0] << "\n";
    return runner.Settle() || runner.Fail("the application quit");
}

// A row named by "#INDEX" (from 0): its index; -1 for a text.
int rowIndex(const std::string& row) {
    if (row.size() < 2 || row[0] != '#') return -1;
    const auto index = parseScriptNumber(row.substr(1), 0, 0x7FFFFFFF);
    return index ? int(*index) : -1;
}

std::string checkPick(const ScriptCommand& command) {
    const std::string id = checkControlId(command);
    if (!id.empty()) return id;
    for (size_t i = 1; i < command.args.size(); ++i)
        if (command.args[i].empty()) return "an empty row name";
    return {};
}

std::string treeItemText(HWND tree, HTREEITEM item) {
    char text[512] = "";
    TVITEM data{};
    data.mask = TVIF_TEXT;
    data.hItem = item;
    data.pszText = text;
    data.cchTextMax = sizeof text;
    ::SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&data));
    return text;
}

// A tree item by its text (anywhere) or by its place among the expanded rows.
HTREEITEM findTreeItem(HWND tree, const std::string& row) {
    const int index = rowIndex(row);
    HTREEITEM item = reinterpret_cast<HTREEITEM>(::SendMessage(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    if (index >= 0) {
        for (int i = 0; item && i < index; ++i)
            item = reinterpret_cast<HTREEITEM>(::SendMessage(tree, TVM_GETNEXTITEM, TVGN_NEXTVISIBLE, reinterpret_cast<LPARAM>(item)));
        return item;
    }
    // Depth first through every item.
    std::vector<HTREEITEM> pending;
    while (item || !pending.empty()) {
        if (!item) {
            item = pending.back();
            pending.pop_back();
            continue;
        }
        if (treeItemText(tree, item) == row) return item;
        const auto next = reinterpret_cast<HTREEITEM>(::SendMessage(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)));
        if (next) pending.push_back(next);
        item = reinterpret_cast<HTREEITEM>(::SendMessage(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
    }
    return nullptr;
}

// The rectangle (client coordinates) of a row of a list, list view, tree or
// tab control, scrolled into view; false when there is no such row.
bool rowRect(HWND control, const std::string& row, RECT* rect) {
    const int index = rowIndex(row);
    if (isClass(control, "ListBox")) {
        const LRESULT at = index >= 0 ? index : ::SendMessage(control, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(row.c_str()));
        if (at < 0 || at >= ::SendMessage(control, LB_GETCOUNT, 0, 0)) return false;
        const LRESULT top = ::SendMessage(control, LB_GETTOPINDEX, 0, 0);
        if (at < top) ::SendMessage(control, LB_SETTOPINDEX, WPARAM(at), 0);
        for (int tries = 0; tries < 2; ++tries) {
            ::SendMessage(control, LB_GETITEMRECT, WPARAM(at), reinterpret_cast<LPARAM>(rect));
            RECT client{};
            ::GetClientRect(control, &client);
            if (rect->bottom <= client.bottom) break;
            ::SendMessage(control, LB_SETTOPINDEX, WPARAM(at), 0);
        }
        return true;
    }
    if (isClass(control, WC_LISTVIEW)) {
        LRESULT at = index;
        if (index < 0) {
            LVFINDINFO find{};
            find.flags = LVFI_STRING;
            find.psz = row.c_str();
            at = ::SendMessage(control, LVM_FINDITEM, WPARAM(-1), reinterpret_cast<LPARAM>(&find));
        }
        if (at < 0 || at >= ::SendMessage(control, LVM_GETITEMCOUNT, 0, 0)) return false;
        ::SendMessage(control, LVM_ENSUREVISIBLE, WPARAM(at), FALSE);
        rect->left = LVIR_LABEL;
        return ::SendMessage(control, LVM_GETITEMRECT, WPARAM(at), reinterpret_cast<LPARAM>(rect)) != 0;
    }
    if (isClass(control, WC_TREEVIEW)) {
        const HTREEITEM item = findTreeItem(control, row);
        if (!item) return false;
        ::SendMessage(control, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
        *reinterpret_cast<HTREEITEM*>(rect) = item;
        return ::SendMessage(control, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(rect)) != 0;
    }
    if (isClass(control, WC_TABCONTROL)) {
        LRESULT at = index;
        const LRESULT count = ::SendMessage(control, TCM_GETITEMCOUNT, 0, 0);
        for (LRESULT i = 0; at < 0 && i < count; ++i) {
            char text[256] = "";
            TCITEM tab{};
            tab.mask = TCIF_TEXT;
            tab.pszText = text;
            tab.cchTextMax = sizeof text;
            ::SendMessage(control, TCM_GETITEM, WPARAM(i), reinterpret_cast<LPARAM>(&tab));
            if (row == text) at = i;
        }
        if (at < 0 || at >= count) return false;
        return ::SendMessage(control, TCM_GETITEMRECT, WPARAM(at), reinterpret_cast<LPARAM>(rect)) != 0;
    }
    return false;
}

bool pickInCombo(ScriptRunner& runner, const ScriptCommand& command, HWND combo) {
    if (command.args.size() != 2) return runner.Fail("a combo box shows one row at a time");
    const std::string& row = command.args[1];
    const int index = rowIndex(row);
    const LRESULT at = index >= 0 ? index : ::SendMessage(combo, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(row.c_str()));
    if (at < 0 || at >= ::SendMessage(combo, CB_GETCOUNT, 0, 0)) return runner.Fail("combo box " + command.args[0] + " has no row " + row);
    ::SetFocus(combo);
    ::SendMessage(combo, CB_SETCURSEL, WPARAM(at), 0);
    // A choice made in the drop-down list: the owner hears of it as then.
    const int id = ::GetDlgCtrlID(combo);
    ::SendMessage(::GetParent(combo), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    ::SendMessage(::GetParent(combo), WM_COMMAND, MAKEWPARAM(id, CBN_SELENDOK), reinterpret_cast<LPARAM>(combo));
    runner.Out() << command.text << ": picked row " << at << "\n";
    return runner.Settle() || runner.Fail("the application quit");
}

bool runPick(ScriptRunner& runner, const ScriptCommand& command) {
    HWND top = nullptr;
    HWND control = findControl(runner, command, &top);
    if (!control) return false;
    if (!::IsWindowEnabled(control)) return runner.Fail("control " + command.args[0] + " is disabled");
    if (isClass(control, "ComboBox")) return pickInCombo(runner, command, control);
    if (!isClass(control, "ListBox") && !isClass(control, WC_LISTVIEW) && !isClass(control, WC_TREEVIEW) &&
        !isClass(control, WC_TABCONTROL))
        return runner.Fail("control " + command.args[0] + " (" + classOf(control) + ") has no rows");
    for (size_t i = 1; i < command.args.size(); ++i) {
        RECT rect{};
        if (!rowRect(control, command.args[i], &rect))
            return runner.Fail(classOf(control) + " " + command.args[0] + " has no row " + command.args[i]);
        POINT point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        ::ClientToScreen(control, &point);
        // The first row alone, the others added to it as Ctrl adds them.
        if (i > 1) winQueueKeyState(VK_CONTROL, TRUE);
        winQueueMouseInput(top, point, WM_MOUSEMOVE);
        winQueueMouseInput(top, point, WM_LBUTTONDOWN);
        winQueueMouseInput(top, point, WM_LBUTTONUP);
        if (i > 1) winQueueKeyState(VK_CONTROL, FALSE);
        if (!runner.DeliverInput()) return false;
    }
    runner.Out() << command.text << ": picked " << command.args.size() - 1 << (command.args.size() == 2 ? " row" : " rows")
                 << " of " << classOf(control) << " " << command.args[0] << "\n";
    return runner.Settle() || runner.Fail("the application quit");
}

// The text a control shows; a status bar's panes one after another,
// joined by " | ".
std::string shownText(HWND control) {
    char text[1024] = "";
    if (classOf(control) != STATUSCLASSNAME) {
        ::GetWindowText(control, text, sizeof text);
        return text;
    }
    std::string panes;
    const int count = int(::SendMessage(control, SB_GETPARTS, 0, 0));
    for (int i = 0; i < count; ++i) {
        if (LOWORD(::SendMessage(control, SB_GETTEXTLENGTH, i, 0)) >= sizeof text) continue;
        text[0] = '\0';
        ::SendMessage(control, SB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        panes += (i ? " | " : "") + std::string(text);
    }
    return panes;
}

// `text ID`: prints the text a control shows (a label, a field, the panes
// of a status bar), so that a script can read back what a window holds.
bool runText(ScriptRunner& runner, const ScriptCommand& command) {
    HWND top = nullptr;
    HWND control = findControl(runner, command, &top);
    if (!control) return false;
    runner.Out() << "text " << command.args[0] << " \"" << shownText(control) << "\"\n";
    return true;
}

const bool kControlVerbsRegistered = addScriptVerbs({
    {"press", 1, 1, true, &checkControlId, &runPress},
    {"type", 2, 2, true, &checkControlId, &runType},
    {"pick", 2, -1, true, &checkPick, &runPick},
    {"text", 1, 1, true, &checkControlId, &runText},
});

}  // namespace
}  // namespace host
