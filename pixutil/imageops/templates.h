#pragma once
// The library's two document templates: the preview documents (resource
// id 1: CDocBmpx, CMdiBmpx, CViewBmpx; preview_window.h) and the row
// display documents (id 2: CDocDspl, CMdiDspl, CViewDspl;
// row_display_window.h). They are in no application's template list: the
// library opens documents through them (an untitled document) and closes
// them (all documents of the template) itself.
#include <afx/doctemplate.h>

namespace pixutil {

// Makes the templates that do not exist yet; false, with nothing made,
// unless the application object exists with its document manager.
bool createTemplates();
// Closes the templates' documents and deletes the templates, when the
// application core's application object exists.
void removeTemplates();

// The templates; null while they do not exist.
CMultiDocTemplate* previewTemplate();
CMultiDocTemplate* rowDisplayTemplate();

}  // namespace pixutil
