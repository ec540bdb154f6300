#include "report_module.h"

#include <zylutil/messages.h>

#include <cstdio>

CZylReportModule& repGetModule() {
    static CZylReportModule module;
    return module;
}

LPCSTR repLoadString(UINT id) { return repGetModule().LoadString(id); }

HINSTANCE CZylReportModule::GetResourceHandle() const { return m_instance ? m_instance : GetModuleHandle(nullptr); }

LPCSTR CZylReportModule::LoadString(UINT id) {
    if (::LoadString(GetResourceHandle(), id, m_text, sizeof m_text) <= 0)
        std::snprintf(m_text, sizeof m_text, "Report message %u", id);
    return m_text;
}

int repMessageBox(WORD id, LPCSTR text, WORD style, WORD defaultAnswer) {
    if (!utlWarningsEnabled()) return defaultAnswer;
    if (!text && id == 0) return 0;
    CString shown = text ? CString(text) : CString(repLoadString(id));
    return ::MessageBox(nullptr, shown, "Report", style);
}
