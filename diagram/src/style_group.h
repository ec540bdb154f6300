#pragma once
// The chart-type radios and x/y style check boxes that the options page
// and the diagram's type page share: the style is offered only for x/y
// charts, one style box always stays checked, and type 4 keeps its radios
// disabled.
#include <windows.h>

namespace dgm {

class StyleGroup {
public:
    StyleGroup(int bar, int area, int xy, int lines, int symbols, int sticks)
        : radios_{bar, area, xy}, boxes_{lines, symbols, sticks} {}

    void init(HWND page, WORD type, WORD style) const {
        const int checked = type >= 1 && type <= 3 ? radios_[type - 1] : radios_[2];
        CheckRadioButton(page, radios_[0], radios_[2], checked);
        for (int radio : radios_) EnableWindow(GetDlgItem(page, radio), type != 4);
        if (!(style & 7)) style = 1;
        for (int i = 0; i < 3; ++i) CheckDlgButton(page, boxes_[i], (style >> i) & 1 ? BST_CHECKED : BST_UNCHECKED);
        enableStyle(page, type == 3 || type == 4);
    }

    // Handles a click of the group's controls; false for other controls.
    bool onCommand(HWND page, int id) const {
        for (int i = 0; i < 3; ++i) {
            if (id == radios_[i]) {
                enableStyle(page, i == 2);
                return true;
            }
            if (id == boxes_[i]) {
                if (!style(page)) CheckDlgButton(page, id, BST_CHECKED);
                return true;
            }
        }
        return false;
    }

    // The chosen type; type 4 stays.
    WORD type(HWND page, WORD current) const {
        if (current == 4) return 4;
        for (int i = 0; i < 3; ++i)
            if (IsDlgButtonChecked(page, radios_[i])) return WORD(i + 1);
        return current;
    }

    WORD style(HWND page) const {
        WORD bits = 0;
        for (int i = 0; i < 3; ++i)
            if (IsDlgButtonChecked(page, boxes_[i])) bits |= WORD(1 << i);
        return bits;
    }

private:
    void enableStyle(HWND page, bool on) const {
        for (int box : boxes_) EnableWindow(GetDlgItem(page, box), on);
    }

    int radios_[3];
    int boxes_[3];
};

}  // namespace dgm
