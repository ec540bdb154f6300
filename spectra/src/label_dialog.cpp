// The label dialog: one new label (template 10001) or every label of the
// spectrum (template 10002). Each change goes into the slot at once and
// the graph follows; the commands undo it on Cancel.
#include <afx/view.h>

#include <algorithm>
#include <string>

#include "graph_tools.h"
#include "helpers.h"
#include "labels.h"
#include "markers.h"
#include "module.h"
#include "slots.h"
#include "spc_dialog.h"
#include "zylutil/numeric_fields.h"

namespace {

// Edits labels in place in the slot's vector, either one new label or the whole list. OnCommand
// and OnFieldChanged take the user's input, change the label at current_ and invalidate the graph;
// show then copies that label into the controls, and enable decides which of them can be used.
// label() gives null when current_ lies outside the vector, and the handlers rely on this once
// labels are deleted. While showing_ is set, changes to the fields come from the dialog itself and
// are not written to the label.
constexpr int kText = 200, kAbsolute = 201, kAnchorX = 202, kLine = 203, kPlace = 204, kPickAnchor = 205,
              kCentred = 206, kUnit = 208, kDelete = 209, kList = 210, kHint = 213, kDeleteAll = 215,
              kResetOffset = 217, kArrow = 218;

// A mouse loop of the dialog; the view ignores its own mouse tools meanwhile.
template <typename Loop>
auto withViewMouseOff(Loop loop) {
    DWORD& flag = vurPickModeFlag();
    // The former value is kept and put back, rather than simply cleared, so a flag that was
    // already set survives the loop.
    const DWORD before = flag;
    flag = 1;
    const auto result = loop();
    flag = before;
    return result;
}

class CVurLabelDlg : public CSpcDialog {
public:
    CVurLabelDlg(tagSPCSLOT& slot, WORD id, LONG current)
        : CSpcDialog(id, id == 10001 ? 7000 : 7001, id == 10001 ? 31021 : 31045), slot_(slot), editing_(id == 10002),
          current_(current) {}

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        showing_ = true;  // the fields' first texts change nothing
        ::SendDlgItemMessage(m_hWnd, kText, EM_LIMITTEXT, SPC_LABELTEXT - 1, 0);
        SetDlgItemText(kUnit, slot_.header.xUnit);
        const double low = vurChannelToX(slot_.header, slot_.first), high = vurChannelToX(slot_.header, slot_.last);
        // X may fall as the channel rises, so the values of the first and last channel are sorted
        // before they become the field's limits.
        nedInit(::GetDlgItem(m_hWnd, kAnchorX), &anchorX_, std::min(low, high), std::max(low, high));
        nedSetPropDouble(::GetDlgItem(m_hWnd, kAnchorX), NED_PROP_INCREMENT, slot_.header.xStep);
        showing_ = false;
        if (editing_) fillList();
        select(current_);
        RestoreData();
        return TRUE;
    }

    void OnFieldChanged(int id, bool taken) override {
        tagSPCLABEL* l = label();
        if (!l || showing_) return;
        if (id == kText) {
            ::GetDlgItemText(m_hWnd, kText, l->text, SPC_LABELTEXT);
            // The list shows the labels' texts, so it is filled again to follow the typing.
            if (editing_) fillList();
        } else if (id == kAnchorX && taken) {
            // With 1024 channels the result is kept between 0 and 1023, a valid channel even if
            // the conversion falls outside.
            l->anchor = std::clamp<LONG>(vurXToChannel(slot_.header, anchorX_), 0,
                                         static_cast<LONG>(slot_.header.channels) - 1);
        }
        enable();
        vurInvalidateGraph(0);
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        const int id = LOWORD(wParam);
        tagSPCLABEL* l = label();
        if (id == kList && HIWORD(wParam) == CBN_SELCHANGE) {
            select(static_cast<LONG>(::SendDlgItemMessage(m_hWnd, kList, CB_GETCURSEL, 0, 0)));
        } else if (id == kDelete && l) {
            // The pointer l must not be used after this, since the erase moves or ends the label
            // it refers to.
            slot_.labels.erase(slot_.labels.begin() + current_);
            slot_.header.labelCount = static_cast<WORD>(slot_.labels.size());
            fillList();
            // The label that moved up takes the selection. After deleting the last of three, index
            // 2 becomes 1; after deleting the sole label it becomes -1, meaning none.
            select(std::min<LONG>(current_, static_cast<LONG>(slot_.labels.size()) - 1));
        } else if (id == kDeleteAll) {
            vurClearLabels(slot_);
            fillList();
            select(-1);
        } else if (l && (id == kAbsolute || id == kLine || id == kCentred || id == kArrow || id == kResetOffset)) {
            flagClicked(*l, id);
            show();
        } else if (l && id == kPlace) {
            placeWithMouse(*l);
            show();
        } else if (l && id == kPickAnchor) {
            chooseAnchor(*l);
            show();
        } else {
            // Other commands go to the base class and return its answer without a redraw here.
            return CSpcDialog::OnCommand(wParam, lParam);
        }
        vurInvalidateGraph(0);
        return TRUE;
    }

    void OnOK() override {
        // The selection mark serves the dialog and must not stay in the slot after OK.
        if (tagSPCLABEL* l = label()) l->flags &= ~SPCLABEL_SELECTED;
        CSpcDialog::OnOK();
    }

private:
    tagSPCLABEL* label() {
        return current_ >= 0 && current_ < static_cast<LONG>(slot_.labels.size()) ? &slot_.labels[current_] : nullptr;
    }
    double unitsPerChannel() const { return vurXUnitsPerChannel(slot_); }
    // The anchor's place in the graph's logical units, the units in which offsets and absolute
    // places are kept.
    LONG anchorLogX(const tagSPCLABEL& l) const { return vurChannelToLogX(slot_, l.anchor, unitsPerChannel()); }
    LONG anchorLogY(const tagSPCLABEL& l) const {
        double value = 0;
        vurGetValue(slot_, static_cast<DWORD>(l.anchor), &value);
        return vurValueToLogY(value, slot_, vurYUnitsPerValue(slot_));
    }

    void flagClicked(tagSPCLABEL& l, int id) {
        const bool on = IsDlgButtonChecked(id) == BST_CHECKED;
        // The offset is turned into a place: an anchor at 3000 with offset 200 gives absoluteX
        // 3200, and the branch below reverses it. Line and arrow are dropped because they lead to
        // an anchor, which an absolute label does not use.
        if (id == kAbsolute && on) {
            l.absoluteX = anchorLogX(l) + l.xOffset;
            l.absoluteY = anchorLogY(l) + l.yPosition;
            l.flags = static_cast<WORD>((l.flags | SPCLABEL_ABSOLUTE) & ~(SPCLABEL_LINE | SPCLABEL_ARROW));
        } else if (id == kAbsolute) {
            l.xOffset = l.absoluteX - anchorLogX(l);
            l.yPosition = l.absoluteY - anchorLogY(l);
            l.flags &= ~SPCLABEL_ABSOLUTE;
        } else if (id == kLine) {
            // Line and arrow exclude each other, so setting one clears the other; clearing one
            // leaves the other as it is.
            l.flags = static_cast<WORD>(on ? (l.flags | SPCLABEL_LINE) & ~SPCLABEL_ARROW : l.flags & ~SPCLABEL_LINE);
        } else if (id == kArrow) {
            l.flags = static_cast<WORD>(on ? (l.flags | SPCLABEL_ARROW) & ~SPCLABEL_LINE : l.flags & ~SPCLABEL_ARROW);
        } else if (id == kCentred) {
            l.flags = static_cast<WORD>(on ? l.flags | SPCLABEL_CENTRED : l.flags & ~SPCLABEL_CENTRED);
        } else {
            // The reset button puts the text back over its anchor sideways; its height stays.
            l.xOffset = 0;
        }
    }

    // The text rectangle as the graph shows it now, moved with the mouse
    // while the dialog is off the screen.
    void placeWithMouse(tagSPCLABEL& l) {
        HWND view = spectra::module().view ? spectra::module().view->m_hWnd : nullptr;
        if (!view) return;
        // The redraw comes before textRect is read, so the mouse loop starts from the rectangle
        // now on the screen.
        vurInvalidateGraph(0);
        ::UpdateWindow(view);
        const bool absolute = l.flags & SPCLABEL_ABSOLUTE;
        RECT text = l.textRect;
        RECT placed{};
        ::GetWindowRect(m_hWnd, &placed);
        ::SetWindowPos(m_hWnd, nullptr, -32000, -32000, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        const BOOL moved = withViewMouseOff([&] { return vurTrackLabelRect(&text, !absolute); });
        ::SetWindowPos(m_hWnd, nullptr, placed.left, placed.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // By now the dialog is back in its place, so an abandoned move leaves both dialog and
        // label as they were.
        if (!moved) return;
        // A centred label stands on the middle of its text.
        const LONG x = (l.flags & SPCLABEL_CENTRED) ? text.left + (text.right - text.left) / 2 : text.left;
        if (absolute) {
            // The same limits that labelFromArguments applies to macro calls, but here the place
            // is moved to the nearest limit instead of being refused.
            l.absoluteX = std::clamp<LONG>(x, SPCLABEL_MIN_X, SPCLABEL_MAX_X);
            l.absoluteY = std::clamp<LONG>(text.top, SPCLABEL_MIN_Y, SPCLABEL_MAX_Y);
        } else {
            l.xOffset = x - anchorLogX(l);
            l.yPosition = static_cast<LONG>((text.top - anchorLogY(l)) / vurMarkerFactorAt(slot_, l.anchor));
        }
    }

    // A new anchor channel chosen on the graph; the text keeps its place.
    void chooseAnchor(tagSPCLABEL& l) {
        const RECT text = l.textRect;
        // The pick starts from the middle of the text's lower edge.
        const POINT from{text.left + (text.right - text.left) / 2, text.bottom};
        const LONG channel = withViewMouseOff([&] { return vurPickAnchor(slot_, from); });
        // A negative channel means that none was chosen; the label keeps its old anchor.
        if (channel < 0) return;
        // Worked out before the anchor changes. With the anchor at 3000 and offset 200 the text
        // stands at 3200; a new anchor at 3500 then gets offset -300.
        const LONG textX = anchorLogX(l) + l.xOffset;
        l.anchor = channel;
        l.xOffset = textX - anchorLogX(l);
        l.yPosition = text.top - anchorLogY(l);
    }

    // The labels' texts, line breaks as blanks, shortened with "..." to the box.
    void fillList() {
        HWND box = ::GetDlgItem(m_hWnd, kList);
        ::SendMessage(box, CB_RESETCONTENT, 0, 0);
        RECT r{};
        ::GetClientRect(box, &r);
        HDC dc = ::GetDC(box);
        // The box's own font must be selected, or the widths would be measured in another one. The
        // former object goes back before the context is released.
        HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessage(box, WM_GETFONT, 0, 0)));
        for (const tagSPCLABEL& l : slot_.labels) {
            std::string text = l.text;
            std::replace_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
            std::string shown = text;
            SIZE size{};
            auto width = [&](const std::string& t) {
                ::GetTextExtentPoint32(dc, t.c_str(), static_cast<int>(t.size()), &size);
                return size.cx;
            };
            // Drops one character at a time from the end: "Carbon" is tried as "Carbo...", then
            // "Carb...", until it fits with 20 pixels to spare or no character is left.
            while (!text.empty() && width(shown) > r.right - r.left - 20) {
                text.pop_back();
                shown = text + "...";
            }
            ::SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
        }
        ::SelectObject(dc, old);
        ::ReleaseDC(box, dc);
        ::SendMessage(box, CB_SETCURSEL, current_, 0);
    }

    void select(LONG index) {
        // The mark comes off the former label while current_ still points to it; the order
        // matters.
        if (tagSPCLABEL* former = label()) former->flags &= ~SPCLABEL_SELECTED;
        current_ = index;
        if (tagSPCLABEL* l = label()) {
            // Just the list dialog marks a label, since the dialog for one new label has nothing
            // to tell apart.
            if (editing_) l->flags |= SPCLABEL_SELECTED;
            ::SendDlgItemMessage(m_hWnd, kList, CB_SETCURSEL, current_, 0);
        }
        show();
    }

    // Copies the current label into the controls, or blanks and clears them when there is none.
    void show() {
        showing_ = true;
        const tagSPCLABEL* l = label();
        SetDlgItemText(kText, l ? l->text : "");
        const WORD f = l ? l->flags : 0;
        CheckDlgButton(kAbsolute, (f & SPCLABEL_ABSOLUTE) ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(kLine, (f & SPCLABEL_LINE) ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(kCentred, (f & SPCLABEL_CENTRED) ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(kArrow, (f & SPCLABEL_ARROW) ? BST_CHECKED : BST_UNCHECKED);
        // The number field is bound to this variable by nedInit, so the value is set first and
        // then redisplayed.
        anchorX_ = l ? vurChannelToX(slot_.header, l->anchor) : 0;
        Redisplay(kAnchorX);
        showing_ = false;
        // Called explicitly, because OnFieldChanged returned early while showing_ was set.
        enable();
    }

    void enable() {
        const tagSPCLABEL* l = label();
        const bool any = l != nullptr;
        const bool absolute = any && (l->flags & SPCLABEL_ABSOLUTE);
        // An absolute label always counts as in view. An anchored one does so when its channel
        // lies between the first and last shown, both included: with 100 to 300 shown, an anchor
        // at 300 is in view and one at 301 is not.
        const bool inView = any && (absolute || (l->anchor >= slot_.first && l->anchor <= slot_.last));
        char text[SPC_LABELTEXT] = "";
        ::GetDlgItemText(m_hWnd, kText, text, sizeof text);
        ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), !any || !vurIsBlank(text));
        ::EnableWindow(::GetDlgItem(m_hWnd, kPlace), inView && !vurIsBlank(text));
        for (int id : {kText, kCentred}) ::EnableWindow(::GetDlgItem(m_hWnd, id), any);
        for (int id : {kList, kDelete, kDeleteAll}) ::EnableWindow(::GetDlgItem(m_hWnd, id), any);
        ::EnableWindow(::GetDlgItem(m_hWnd, kAbsolute),
                       inView && (!absolute || (l->absoluteX >= 0 && l->absoluteX <= 10000 && l->absoluteY >= 0 &&
                                                l->absoluteY <= 10000)));
        // These controls work on the anchor, so they are off for an absolute label and for an
        // anchor outside the view.
        for (int id : {kLine, kArrow, kAnchorX, kResetOffset, kPickAnchor})
            ::EnableWindow(::GetDlgItem(m_hWnd, id), inView && !absolute);
        ::ShowWindow(::GetDlgItem(m_hWnd, kHint), any && !inView ? SW_SHOW : SW_HIDE);
        // With no label left, the control that had the focus, such as the delete button, may just
        // have been disabled and would get no more keys.
        if (!any && editing_) ::SetFocus(::GetDlgItem(m_hWnd, IDOK));
    }

    // Held by reference, so the slot must stay in place while the dialog runs.
    tagSPCSLOT& slot_;
    bool editing_;
    LONG current_;
    // nedInit receives the address of this member, so the number field reads and writes it
    // directly.
    double anchorX_ = 0;
    bool showing_ = false;
};

}  // namespace

INT_PTR vurRunLabelDialog(tagSPCSLOT& slot, WORD dialogId, LONG current) {
    CVurLabelDlg dialog(slot, dialogId, current);
    return dialog.DoModal();
}
