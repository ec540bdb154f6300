// Guards that keep parts of the user interface quiet for a while.
#include <kpx/overlays.h>
#include <kpx/views.h>
#include <pixutil/guards.h>
#include <zylbase/file_types.h>
#include <zylbase/image_events.h>
#include <zylbase/status.h>
#include <zylutil/messages.h>

// Each guard changes an interface setting in its constructor, keeps the value that call returned
// and passes it back in its destructor. The change thus lasts as long as the object, early returns
// and exceptions included.
CBmpxSilentImageIO::CBmpxSilentImageIO()
    : m_fileMenu(menuEnableFileMenu(FALSE)),
      m_invalidFileNameMode(imgSetInvalidFileNameMode(TRUE)),
      m_dialogFolderFrozen(sysDisableSetDlgDir(TRUE)) {}

CBmpxSilentImageIO::~CBmpxSilentImageIO() {
    sysDisableSetDlgDir(BOOL(m_dialogFolderFrozen));
    imgSetInvalidFileNameMode(BOOL(m_invalidFileNameMode));
    menuEnableFileMenu(BOOL(m_fileMenu));
}

CBmpxSilentStatusBar::CBmpxSilentStatusBar() : m_statusText(statusEnable(FALSE)), m_progress(statusEnableProgress(FALSE)) {}

CBmpxSilentStatusBar::~CBmpxSilentStatusBar() {
    statusEnable(BOOL(m_statusText));
    statusEnableProgress(BOOL(m_progress));
}

CBmpxSilentMessageBox::CBmpxSilentMessageBox() : m_warnings(utlEnableWarnings(FALSE)) {}

CBmpxSilentMessageBox::~CBmpxSilentMessageBox() { utlEnableWarnings(BOOL(m_warnings)); }

namespace {

void redrawAllViews() {
    viewInvalidate(0, KPX_INVALIDATE_ALL, 0);
    viewUpdate(0);
}

}  // namespace

// The value to restore is whatever ovlShowPlane(0) returned; redrawing here takes the planes off
// the views before the guarded work starts.
CBmpxHideOverlay::CBmpxHideOverlay() : m_planes(DWORD(ovlShowPlane(0))) { redrawAllViews(); }

CBmpxHideOverlay::~CBmpxHideOverlay() {
    // The planes are set back before the redraw, which would otherwise paint the views without
    // them.
    ovlShowPlane(int(m_planes));
    redrawAllViews();
}
