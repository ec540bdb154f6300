#include "report_text_command.h"

#include "report_property_ids.h"

BOOL CZylReportTextCommand::Execute() {
    std::vector<Settings> old;
    for (int i = 0; i < m_components.GetSize(); ++i) {
        Settings s{-1, 0};
        m_components.GetAt(i)->GetValue(REP_PROP_AUTO_TEXT_KIND, s.kind);
        m_components.GetAt(i)->GetValue(REP_PROP_AUTO_TEXT_MODE, s.mode);
        old.push_back(s);
    }
    if (!CODTextCommand::Execute()) return FALSE;
    m_old = std::move(old);
    for (int i = 0; i < m_components.GetSize(); ++i) {
        m_components.GetAt(i)->SetValue(REP_PROP_AUTO_TEXT_KIND, m_kind);
        m_components.GetAt(i)->SetValue(REP_PROP_AUTO_TEXT_MODE, m_mode);
    }
    return TRUE;
}

BOOL CZylReportTextCommand::Unexecute() {
    if (!CODTextCommand::Unexecute()) return FALSE;
    for (int i = 0; i < m_components.GetSize() && size_t(i) < m_old.size(); ++i) {
        m_components.GetAt(i)->SetValue(REP_PROP_AUTO_TEXT_KIND, m_old[size_t(i)].kind);
        m_components.GetAt(i)->SetValue(REP_PROP_AUTO_TEXT_MODE, m_old[size_t(i)].mode);
    }
    return TRUE;
}
