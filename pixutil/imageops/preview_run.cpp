// One run of a previewing dialog: its bitmaps and preview window.
#include "preview_run.h"

#include <pixutil/bridge.h>
#include <zylbase/image_buffers.h>
#include <zylutil/messages.h>

#include "preview_window.h"
#include "templates.h"

namespace pixutil {

// Keeps an unprocessed bitmap, a working copy and the preview document together for one dialog
// run. Prepare has to succeed first, because the preview is given a pointer to the working bitmap
// and Write converts that same bitmap. Release also runs from the destructor, so an early return
// needs no cleanup of its own.
PreviewRun::~PreviewRun() { Release(); }

bool PreviewRun::Prepare(unsigned source, unsigned destination)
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

HWND PreviewRun::OpenPreview()
{
    CDocBmpx* document = nullptr;
    HWND view = openPreviewWindow(&m_working, sourceBuffer(), &document);
    m_preview = document;
    return view;
}

bool PreviewRun::Write() { return bmpxConvertFromBitmapHandle(m_destination, &m_working, m_source) == 1; }

void PreviewRun::Display()
{
    if (destinationBuffer() < opGetImageCount())
        opSetDisplay(destinationBuffer());
}

bool PreviewRun::WriteBack()
{
    if (!Write())
        return false;
    Display();
    return true;
}

void PreviewRun::Release()
{
    // The preview view holds a bare pointer to the working bitmap, so its document closes before
    // the bitmap is freed.
    if (m_preview != nullptr && previewTemplate() != nullptr)
        previewTemplate()->CloseAllDocuments(FALSE);
    m_preview = nullptr;
    kitFreeBitmap(&m_working);
    kitFreeBitmap(&m_original);
}

}  // namespace pixutil
