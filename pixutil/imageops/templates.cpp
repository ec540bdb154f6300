// The library's document templates.
#include "templates.h"

#include <afx/module_state.h>
#include <afx/winapp.h>
#include <zylmain/app.h>

#include "library.h"
#include "preview_window.h"
#include "row_display_window.h"

namespace pixutil {
namespace {

// Keeps the library's two document templates in module-wide pointers, made together and deleted
// together. The accessors return null until createTemplates has succeeded. Once removeTemplates
// has run through, they return null again and the templates can be made anew.
constexpr UINT kPreviewResource = 1;
constexpr UINT kRowDisplayResource = 2;

CMultiDocTemplate* gPreview = nullptr;
CMultiDocTemplate* gRowDisplay = nullptr;

}  // namespace

bool createTemplates()
{
    CWinApp* app = AfxGetApp();
    if (!app || !app->m_pDocManager) return false;
    CAfxResourceScope resources(moduleInstance());
    // A repeated call keeps the existing template, whose documents may be open.
    if (!gPreview)
        gPreview = new CMultiDocTemplate(kPreviewResource, RUNTIME_CLASS(CDocBmpx), RUNTIME_CLASS(CMdiBmpx),
                                         RUNTIME_CLASS(CViewBmpx));
    if (!gRowDisplay)
        gRowDisplay = new CMultiDocTemplate(kRowDisplayResource, RUNTIME_CLASS(CDocDspl), RUNTIME_CLASS(CMdiDspl),
                                            RUNTIME_CLASS(CViewDspl));
    return true;
}

void removeTemplates()
{
    CZylApp* app = mainGetZylApp();
    if (!app) return;
    // Goes through the pointers' addresses so that each can be cleared after its delete.
    for (CMultiDocTemplate** slot : {&gPreview, &gRowDisplay}) {
        if (!*slot) continue;
        app->RemoveDocTemplate(*slot);
        // A template deletes its documents with it: their windows go first.
        (*slot)->CloseAllDocuments(FALSE);
        delete *slot;
        *slot = nullptr;
    }
}

// The template stays owned here; a pointer kept by a caller dangles once removeTemplates has
// deleted it.
CMultiDocTemplate* previewTemplate() { return gPreview; }
CMultiDocTemplate* rowDisplayTemplate() { return gRowDisplay; }

}  // namespace pixutil
