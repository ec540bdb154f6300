#pragma once
// Files dropped onto a window from other programs (XDND through Qt): the
// text/uri-list of a drag becomes WM_DROPFILES with the local paths for the
// window under the pointer, or its nearest ancestor, that accepts files.
#include <windows.h>

#include <QPoint>

class QMimeData;

namespace orv_user {

// Whether a drop at the screen point would reach a window that accepts
// files, with at least one local file.
bool peerDropTarget(HWND top, QPoint screen, const QMimeData* data);
// Hands the drop's local files to that window; false when nothing was taken.
bool peerDrop(HWND top, QPoint screen, const QMimeData* data);

}  // namespace orv_user
