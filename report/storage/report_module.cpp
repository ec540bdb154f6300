/*
 * Gives the storage layer one shared module object and, through it, the resource strings and a
 * printer device context. The free functions forward to that object, which is built on the first
 * call of repGetModule. The device context is made on demand and kept until it is released.
 */
#include "report_module.h"

#include "report_errors.h"

#include <zylbase/printing.h>
#include <zylutil/messages.h>


CZylReportModule& repGetModule() {
    static CZylReportModule module;
    return module;
}

CString repLoadString(UINT id) { return repGetModule().LoadString(id); }

CDC* repGetPrinterDC(BOOL create, BOOL allowNone) { return repGetModule().GetPrinterDC(create, allowNone); }

CDC* CZylReportModule::GetPrinterDC(BOOL create, BOOL allowNone) {
    constexpr LONG kNoPrinterDC = 5010241;
    if (create && !m_printerDC) {
        if (const HDC dc = prnGetDC(PRN_DEFAULT_PRINTER)) {
            m_printerDC = std::make_unique<CDC>();
            m_printerDC->Attach(dc);
            appSelectPrinter(nullptr, nullptr, 0);
        }
    }
    if (!m_printerDC && !allowNone) repThrowError(1001, kNoPrinterDC, "No printer device context could be made.");
    // The module keeps ownership; the pointer is valid only until FreePrinterDC.
    return m_printerDC.get();
}

void CZylReportModule::FreePrinterDC() {
    if (!m_printerDC) return;
    // Detached first, so that the CDC's destructor does not delete the same handle again.
    if (const HDC dc = m_printerDC->Detach()) ::DeleteDC(dc);
    m_printerDC.reset();
}

void repReleasePrinterDC(void) { repGetModule().FreePrinterDC(); }

HINSTANCE CZylReportModule::GetResourceHandle() const { return m_instance ? m_instance : GetModuleHandle(nullptr); }

CString CZylReportModule::LoadString(UINT id) const {
    // The longest text the module's resources hold fits.
    char text[520] = "";
    if (::LoadString(GetResourceHandle(), id, text, sizeof text) <= 0) return CString("NIL");
    return CString(text);
}

int repMessageBox(WORD id, LPCSTR text, WORD style, WORD defaultAnswer) {
    // Tested before the empty-message case, so with warnings off even a call without text or id
    // returns the default answer.
    if (!utlWarningsEnabled()) return defaultAnswer;
    if (!text && id == 0) return 0;
    CString shown = text ? CString(text) : CString(repLoadString(id));
    return ::MessageBox(nullptr, shown, "Report", style);
}
