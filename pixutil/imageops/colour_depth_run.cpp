// The colour depth change of an image buffer: its run and the dialog's
// bitmaps and preview window.
#include "colour_depth_run.h"

#include <afx/module_state.h>
#include <pixutil/bridge.h>
#include <pixutil/colour_depth.h>
#include <pixutil/guards.h>
#include <pixutil/windows.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>
#include <zylutil/messages.h>

#include "colour_depth_dialog.h"
#include "library.h"
#include "preview_window.h"
#include "templates.h"

namespace pixutil {
namespace {

constexpr int kMinimiseActiveImage = 1;
constexpr int kLeaveActiveImage = 3;

WORD bufferOf(unsigned reference) { return WORD(reference & 0xFF); }

}  // namespace

CBmpxColorDepth::~CBmpxColorDepth() { Release(); }

bool CBmpxColorDepth::Prepare(unsigned source, unsigned destination)
{
    kitFreeBitmap(&m_working);
    kitFreeBitmap(&m_original);
    m_source = source;
    m_destination = destination;
    if (bmpxConvertToBitmapHandle(source, &m_original) != 1)
        return false;
    if (kitCopyBitmap(&m_working, &m_original) != KIT_SUCCESS) {
        OutOfMemoryError();
        return false;
    }
    return true;
}

HWND CBmpxColorDepth::OpenPreview()
{
    CDocBmpx* document = nullptr;
    HWND view = openPreviewWindow(&m_working, WORD(m_source), &document);
    m_preview = document;
    return view;
}

bool CBmpxColorDepth::WriteBack()
{
    if (bmpxConvertFromBitmapHandle(m_destination, &m_working, m_source) != 1)
        return false;
    if (bufferOf(m_destination) < opGetImageCount())
        opSetDisplay(bufferOf(m_destination));
    return true;
}

void CBmpxColorDepth::Release()
{
    if (m_preview != nullptr && previewTemplate() != nullptr)
        previewTemplate()->CloseAllDocuments(FALSE);
    m_preview = nullptr;
    kitFreeBitmap(&m_working);
    kitFreeBitmap(&m_original);
}

}  // namespace pixutil

extern "C" int bmpxChangeColorDepthDlg(unsigned source, unsigned destination, HWND previewWindow)
{
    using namespace pixutil;
    CAfxResourceScope resources(moduleInstance());
    CBmpxSaveWindowState windowState(previewWindow != nullptr ? kLeaveActiveImage : kMinimiseActiveImage);
    CBmpxColorDepth conversion;
    if (!conversion.Prepare(source, destination))
        return 0;
    HWND preview = previewWindow != nullptr ? previewWindow : conversion.OpenPreview();
    if (preview == nullptr)
        return 0;
    CBmpxColorDepthDlg dialog(&conversion, preview);
    const INT_PTR result = dialog.DoModal();
    if (result != IDOK)
        return result == IDCANCEL ? IDCANCEL : 0;
    return conversion.WriteBack() ? 1 : 0;
}
