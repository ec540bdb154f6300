#pragma once
// The base of the manager's tab pages: a child window of the tab display
// holding the items of one item type in an item table, the operand
// settings, the current and the dragged item and the action icons'
// texts, and answering the request protocol for them.
#include <windows.h>

#include <array>
#include <string>

#include "item_table.h"
#include "operand_state.h"
#include "zylgal/requests.h"

namespace zylgal {

enum PageStyle : WORD { kListPage = 1, kGalleryPage = 2, kInfoPage = 3 };

class GalleryPage {
public:
    GalleryPage(WORD style, WORD type, WORD subtype, DWORD iconMask, int itemCount);
    virtual ~GalleryPage();
    GalleryPage(const GalleryPage&) = delete;
    GalleryPage& operator=(const GalleryPage&) = delete;

    // Creates the page window hidden and disabled, as a child of `parent`
    // filling `rect`.
    HWND create(HWND parent, const RECT& rect);
    HWND window() const { return window_; }
    static GalleryPage* fromWindow(HWND window);

    WORD style() const { return style_; }
    WORD type() const { return type_; }
    WORD subtype() const { return subtype_; }
    int itemCount() const { return table_.count(); }
    ItemTable& table() { return table_; }
    OperandState& operands() { return operands_; }
    WORD currentItem() const { return current_; }  // 0-based
    WORD dragItem() const { return drag_; }        // 0-based, 0xFFFF none
    // The page's tab is the visible one (visible type and subtype are its own).
    bool isVisiblePage() const;

    // Action icons 1000 to 1003: present by the icon mask (1, 2, 4, 8).
    bool hasIcon(WORD id) const;
    bool iconDisabled(WORD id) const;
    void setIconDisabled(WORD id, bool disabled);
    // 1 when the page has that icon.
    int setIconText(WORD id, const char* text);
    int iconText(WORD id, char* buffer, size_t size) const;

    // The notification that an item of the page's list was dropped on a
    // window with drag id `dragId` (8 or an action icon's id); with
    // `iconsOnly`, only while the page has that icon enabled.
    void reportDrop(DWORD dragId, WORD item, bool iconsOnly = true);

    HWND operandWindow() const { return operandWindow_; }
    HWND actionIcon(WORD id) const;
    // Places the operand window and the action icons in a client area of
    // cx x cy and narrows `list` to what is left: with the operands shown
    // the list starts 1.5 operand heights lower, with icons it ends
    // `iconRoom` pixels higher.
    void placeOperandsAndIcons(int cx, int cy, RECT& list, int iconRoom);
    // Shows or hides the operand window and the action icons (not what the
    // application switched off) and lays the page out again.
    void applyShow(bool operands, bool icons);
    // Runs the page's properties dialog and applies it; TRUE on a change.
    virtual BOOL runProperties();
    bool showOperands() const { return showOperands_; }
    bool showIcons() const { return showIcons_; }
    int iconSize() const { return iconSize_; }

    // The list window (none for the base) and its drag auto-scroll zone.
    virtual HWND listWindow() const { return nullptr; }
    virtual int scrollZone() const { return 0; }
    // The item (1-based) under a screen point; 0xFFFF none.
    virtual WORD itemFromPoint(int x, int y) const;

protected:
    // After the page window exists: the page makes its list and children.
    virtual void onCreated() {}
    virtual void layout(int cx, int cy) { (void)cx, (void)cy; }
    virtual LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT onRequest(tagTBREQUEST& r);
    virtual LRESULT onListRequest(tagTBLISTREQUEST& r);
    // Makes a 0-based item the current one and shows it in the list.
    virtual void selectCurrent(WORD item);
    // Repaints an item's place (the item table changed it).
    virtual void repaintItem(int index, bool invalidate, bool now);
    // Width a title has, in pixels.
    virtual DWORD titleWidth(int index) const;
    virtual void refreshList() {}
    virtual bool takeFocus();
    virtual void setDragItem(WORD item) { (void)item; }
    void setCurrent(WORD item) { current_ = item; }
    void setIconSize(int index) { iconSize_ = index; }
    void setDrag(WORD item) { drag_ = item; }

    // Section of the page's own settings, "ImageManager_<type>_<subtype>".
    std::string settingsSection() const;

private:
    static LRESULT CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT answerRole(tagTBREQUEST& r, bool set);
    LRESULT answerOperand(tagTBREQUEST& r);
    LRESULT answerProtectionQuery(tagTBREQUEST& r);
    LRESULT answerShowInfo(tagTBREQUEST& r);

    WORD style_, type_, subtype_;
    DWORD iconMask_;
    HWND window_ = nullptr;
    ItemTable table_;
    OperandState operands_;
    WORD current_ = 0;
    WORD drag_ = 0xFFFF;
    std::array<std::string, 4> iconTexts_;
    std::array<bool, 4> iconDisabled_{};
    HWND operandWindow_ = nullptr;
    HWND icons_[4] = {};
    bool showOperands_ = true, showIcons_ = true;
    bool operandsForced_ = false, iconsForced_ = false;
    int iconSize_ = 0;
};

}  // namespace zylgal
