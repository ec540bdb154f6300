// Drops from other programs: only local files, and only onto windows that
// accept them (DragAcceptFiles), as WM_DROPFILES.
#include "user/peer_drop.h"

#include "user/user_internal.h"
#include "win/uri_list.h"

#include <QMimeData>

namespace orv_user {

namespace {

// The window under the point (in the peer's own window) that accepts
// files, itself or an ancestor.
Window* acceptingWindow(HWND top, QPoint screen) {
    POINT p{screen.x(), screen.y()};
    Window* topWindow = fromHandle(top);
    Window* w = fromHandle(WindowFromPoint(p));
    if (!w || !topWindow || topLevelOf(w) != topWindow) w = topWindow;
    while (w && !w->acceptFiles) w = w->parent;
    return w;
}

std::vector<std::string> droppedFiles(const QMimeData* data) {
    if (!data || !data->hasFormat("text/uri-list")) return {};
    return winLocalPathsOfUriList(data->data("text/uri-list").toStdString());
}

}  // namespace

bool peerDropTarget(HWND top, QPoint screen, const QMimeData* data) {
    return acceptingWindow(top, screen) && !droppedFiles(data).empty();
}

bool peerDrop(HWND top, QPoint screen, const QMimeData* data) {
    Window* target = acceptingWindow(top, screen);
    std::vector<std::string> files = droppedFiles(data);
    if (!target || files.empty()) return false;
    std::vector<const char*> paths;
    for (const std::string& f : files) paths.push_back(f.c_str());
    POINT client{screen.x(), screen.y()};
    ScreenToClient(target->handle, &client);
    return winDropFiles(target->handle, paths.data(), static_cast<UINT>(paths.size()), client) != FALSE;
}

}  // namespace orv_user
