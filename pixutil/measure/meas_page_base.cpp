// The measurement pages' common ground: the template in the current
// language from the library's own resources, and help.
#include <pixutil/frame.h>
#include <zylutil/help.h>

#include "dialog_support.h"
#include "library.h"
#include "meas_windows.h"

namespace {

const void* pageTemplate(UINT templateBaseId) {
    const HINSTANCE module = pixutil::moduleInstance();
    HRSRC found = ::FindResource(module, MAKEINTRESOURCE(bmpxGetLangResId(templateBaseId)), RT_DIALOG);
    return found != nullptr ? ::LockResource(::LoadResource(module, found)) : nullptr;
}

}  // namespace

CPgMeasBase::CPgMeasBase(UINT templateBaseId, UINT helpContext) {
    m_nHelpContext = helpContext;
    ConstructIndirect(pageTemplate(templateBaseId));
}

BOOL CPgMeasBase::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (id == IDHELP || id == UINT(pixutil::kFrameworkHelpCommand)) {
        utlShowHelp(pixutil::kHelpShowTopic, m_nHelpContext, nullptr, 0);
        return TRUE;
    }
    return CZylPropertyPage::OnCommand(wParam, lParam);
}
