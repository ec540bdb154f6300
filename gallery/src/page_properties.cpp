// The pages' properties: what a page shows, and the thumbnail size of a
// gallery page with the bar sized to it.
#include "gallery_bar.h"
#include "operand_window.h"
#include "page_kinds.h"
#include "properties_dialogs.h"
#include "thumb_list.h"
#include "zylgal/tab_container.h"

namespace zylgal {

void GalleryPage::applyShow(bool operands, bool icons) {
    if (!operandsForced_) showOperands_ = operands;
    if (!iconsForced_) showIcons_ = icons;
    if (operandWindow_) ::ShowWindow(operandWindow_, showOperands_ ? SW_SHOW : SW_HIDE);
    for (HWND icon : icons_)
        if (icon) {
            ::ShowWindow(icon, showIcons_ ? SW_SHOW : SW_HIDE);
            ::EnableWindow(icon, showIcons_);
        }
    RECT client;
    ::GetClientRect(window_, &client);
    layout(client.right, client.bottom);
    ::InvalidateRect(window_, nullptr, TRUE);
}

BOOL GalleryPage::runProperties() {
    PageSettings settings{showOperands_, showIcons_, 0};
    if (!runPageProperties(window_, settings, false)) return FALSE;
    applyShow(settings.showOperands != 0, settings.showIcons != 0);
    return TRUE;
}

// A new thumbnail size makes the bar as wide as the page wants at least.
BOOL ImagePage::runProperties() {
    PageSettings settings{showOperands(), showIcons(), static_cast<DWORD>(iconSize())};
    if (!runPageProperties(window(), settings, true)) return FALSE;
    setIconSize(static_cast<int>(settings.sizeIndex));
    if (list_) list_->setThumbSize(iconSize());
    applyShow(settings.showOperands != 0, settings.showIcons != 0);
    tagTBREQUEST limits{};
    limits.hSender = containerWindow();
    limits.dwMagic = TBREQUEST_MAGIC;
    limits.dwOpcode = 23;
    limits.wType = type();
    ::SendMessage(window(), WM_TBREQUEST, TBREQUEST_MAGIC, reinterpret_cast<LPARAM>(&limits));
    RECT client;
    ::GetClientRect(window(), &client);
    resizeBar(static_cast<int>(limits.dwValue), client.bottom);
    return TRUE;
}

BOOL runVisiblePageProperties() {
    const TabPage* tab = visibleTab();
    return tab && tab->page ? tab->page->runProperties() : FALSE;
}

}  // namespace zylgal
