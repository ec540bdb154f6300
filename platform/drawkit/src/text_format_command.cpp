/*
 * Applies one text format change to a set of text components as an undoable step. Execute saves
 * each old format in set order and Unexecute puts them back by index, so the set must stay the
 * same between the two.
 */
#include "drawkit/text_format_command.h"

#include "drawkit/model.h"
#include "drawkit/text.h"

IMPLEMENT_DYNAMIC(CODTextFormatCommand, CODCommand)

CODTextFormatCommand::CODTextFormatCommand(CODModel* model, DWORD formatMask, DWORD format)
    : CODCommand(model, "Text format"), m_formatMask(formatMask), m_format(format & formatMask) {}

BOOL CODTextFormatCommand::Execute() {
    if (m_components.GetSize() == 0 || !m_formatMask) return FALSE;
    // Checking the whole set first means a refusal changes nothing, and makes the static casts
    // below valid.
    for (int i = 0; i < m_components.GetSize(); ++i)
        if (!DYNAMIC_DOWNCAST(CODTextComponent, m_components.GetAt(i))) return FALSE;
    m_before.clear();
    for (int i = 0; i < m_components.GetSize(); ++i) {
        auto* text = static_cast<CODTextComponent*>(m_components.GetAt(i));
        m_before.push_back(text->GetFormat());
        // With mask 0x0F and format 0x02, an old 0x35 becomes 0x32.
        text->SetFormat((text->GetFormat() & ~m_formatMask) | m_format);
        if (m_model) m_model->UpdateComponent(text);
    }
    m_done = true;
    return TRUE;
}

BOOL CODTextFormatCommand::Unexecute() {
    if (m_before.size() != size_t(m_components.GetSize())) return FALSE;
    for (int i = 0; i < m_components.GetSize(); ++i) {
        auto* text = static_cast<CODTextComponent*>(m_components.GetAt(i));
        text->SetFormat(m_before[size_t(i)]);
        if (m_model) m_model->UpdateComponent(text);
    }
    m_done = false;
    return TRUE;
}
