// The kind of a top-level window, from its styles and class.
#include "user/peer_kind.h"

namespace orv_user {

// Sorts a top-level window by style bits, class and owner; the first matching test wins, so an
// owned, captionless WS_POPUP window of a CS_DROPSHADOW class is a Popup, not a Dialog.
PeerKind peerKindOf(const Window* w) {
    bool popup = (w->style & WS_POPUP) != 0;
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME; a window with a border alone has no
    // caption.
    bool caption = (w->style & WS_CAPTION) == WS_CAPTION;
    if (popup && !caption && (w->cls->style & CS_DROPSHADOW)) return PeerKind::Popup;
    if (popup && !caption && (equalsIgnoreCase(w->cls->name, TOOLTIPS_CLASS) || (w->exStyle & WS_EX_NOACTIVATE)))
        return PeerKind::Tip;
    if (w->owner && (w->exStyle & WS_EX_TOOLWINDOW)) return PeerKind::Tool;
    if (w->owner) return PeerKind::Dialog;
    return PeerKind::Main;
}

bool peerActivates(PeerKind kind) { return kind != PeerKind::Popup && kind != PeerKind::Tip; }

bool peerFrameless(const Window* w) { return (w->style & WS_POPUP) && (w->style & WS_CAPTION) != WS_CAPTION; }

}  // namespace orv_user
