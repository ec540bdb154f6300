/*
 * Carries out and takes back edits of a model's components: inserting, deleting, restacking,
 * changing text, rotating, grouping and ungrouping. Execute returns FALSE when there is nothing to
 * do and otherwise records what Unexecute needs to go back, so the two must be called in turn. The
 * shared m_done flag tells on which side the components stand: destructors use it to delete what
 * the command holds outside the model and to leave alone what the model has.
 */
#include "drawkit/command.h"

#include "drawkit/model.h"
#include "drawkit/text.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CODCommand, CObject)
IMPLEMENT_DYNAMIC(CODInsertCommand, CODCommand)
IMPLEMENT_DYNAMIC(CODDeleteCommand, CODCommand)
IMPLEMENT_DYNAMIC(CODOrderCommand, CODCommand)
IMPLEMENT_DYNAMIC(CODTextCommand, CODCommand)
IMPLEMENT_DYNAMIC(CODRotateCommand, CODCommand)
IMPLEMENT_DYNAMIC(CODGroupCommand, CODCommand)
IMPLEMENT_DYNAMIC(CODUngroupCommand, CODCommand)

namespace {

// Components that the command holds out of the model are its own.
void deleteAll(CODComponentSet& set) {
    for (int i = 0; i < set.GetSize(); ++i) delete set.GetAt(i);
    set.RemoveAll();
}

}  // namespace

// ---- insert ----

CODInsertCommand::~CODInsertCommand() {
    // Before the first Execute and after an undo the components are outside the model, so the
    // command must delete them.
    if (!m_done) deleteAll(m_components);
}

BOOL CODInsertCommand::Execute() {
    if (m_components.GetSize() == 0) return FALSE;
    for (int i = 0; i < m_components.GetSize(); ++i)
        if (m_components.GetAt(i)->GetParent()) return FALSE;
    for (int i = 0; i < m_components.GetSize(); ++i) m_model->InsertComponent(m_components.GetAt(i));
    m_done = true;
    return TRUE;
}

BOOL CODInsertCommand::Unexecute() {
    for (int i = m_components.GetSize() - 1; i >= 0; --i) m_model->RemoveComponent(m_components.GetAt(i));
    m_done = false;
    return TRUE;
}

// ---- delete ----

CODDeleteCommand::~CODDeleteCommand() {
    if (m_done) deleteAll(m_components);
}

BOOL CODDeleteCommand::Execute() {
    // In list order, so that putting them back in the same order restores
    // every index.
    CODComponentSet ordered;
    for (int i = 0; i < m_model->GetComponentCount(); ++i)
        if (m_components.Find(m_model->GetComponent(i)) >= 0) ordered.Add(m_model->GetComponent(i));
    // A count that differs, for instance because one component is not a direct child of the model,
    // refuses the whole command; the ones found are not deleted either.
    if (ordered.GetSize() == 0 || ordered.GetSize() != m_components.GetSize()) return FALSE;
    m_components = ordered;
    m_indexes.clear();
    // All indexes are read before the first removal shifts the list, so they hold for the full
    // list.
    for (int i = 0; i < m_components.GetSize(); ++i) m_indexes.push_back(m_model->IndexOfChild(m_components.GetAt(i)));
    for (int i = m_components.GetSize() - 1; i >= 0; --i) m_model->RemoveComponent(m_components.GetAt(i));
    m_done = true;
    return TRUE;
}

BOOL CODDeleteCommand::Unexecute() {
    // Ascending order makes each stored index right at its turn: with B and D taken from A B C D,
    // the indexes are 1 and 3; B at 1 gives A B C, and then D fits at 3.
    for (int i = 0; i < m_components.GetSize(); ++i) m_model->InsertComponent(m_components.GetAt(i), m_indexes[size_t(i)]);
    m_done = false;
    return TRUE;
}

// ---- stacking order ----

BOOL CODOrderCommand::Execute() {
    std::vector<CODComponent*> list, chosen, others;
    for (int i = 0; i < m_model->GetComponentCount(); ++i) {
        CODComponent* c = m_model->GetComponent(i);
        list.push_back(c);
        (m_components.Find(c) >= 0 ? chosen : others).push_back(c);
    }
    if (chosen.empty()) return FALSE;
    std::vector<CODComponent*> order;
    switch (m_mode) {
        case ToFront:  // the end of the list is drawn last, on top
            order = others;
            order.insert(order.end(), chosen.begin(), chosen.end());
            break;
        case ToBack:
            order = chosen;
            order.insert(order.end(), others.begin(), others.end());
            break;
        case Forward:
            order = list;
            // Runs down from the last but one, so each chosen component rises one place at most
            // and neighbours stay together: A B C D with A and B chosen becomes A C B D, then C A
            // B D.
            for (size_t i = order.size() - 1; i-- > 0;)
                if (m_components.Find(order[i]) >= 0 && m_components.Find(order[i + 1]) < 0) std::swap(order[i], order[i + 1]);
            break;
        case Backward:
            order = list;
            // The mirror image, running upwards: with C and D chosen, A B C D becomes A C B D,
            // then A C D B.
            for (size_t i = 1; i < order.size(); ++i)
                if (m_components.Find(order[i]) >= 0 && m_components.Find(order[i - 1]) < 0) std::swap(order[i], order[i - 1]);
            break;
    }
    if (order == list) return FALSE;
    m_before = list;
    for (size_t i = 0; i < order.size(); ++i) m_model->MoveComponentTo(order[i], int(i));
    m_done = true;
    return TRUE;
}

BOOL CODOrderCommand::Unexecute() {
    for (size_t i = 0; i < m_before.size(); ++i) m_model->MoveComponentTo(m_before[i], int(i));
    m_done = false;
    return TRUE;
}

// ---- text ----

BOOL CODTextCommand::Execute() {
    std::vector<CODTextComponent*> texts;
    for (int i = 0; i < m_components.GetSize(); ++i)
        if (auto* text = DYNAMIC_DOWNCAST(CODTextComponent, m_components.GetAt(i))) texts.push_back(text);
    // One component that is not a text refuses the whole set, which is what lets Unexecute cast
    // without a check.
    if (texts.empty() || texts.size() != size_t(m_components.GetSize())) return FALSE;
    m_oldTexts.clear();
    m_oldRects.clear();
    for (CODTextComponent* text : texts) {
        m_oldTexts.push_back(text->GetText());
        // Kept as well because SetText may refit the rectangle of a text that sizes itself.
        m_oldRects.push_back(text->GetRect());
        text->SetText(m_text);
    }
    m_done = true;
    return TRUE;
}

BOOL CODTextCommand::Unexecute() {
    for (int i = 0; i < m_components.GetSize(); ++i) {
        auto* text = static_cast<CODTextComponent*>(m_components.GetAt(i));
        const BOOL autoSize = text->IsAutoSize();
        text->SetAutoSize(FALSE);  // the old rectangle as it was, not refitted
        text->SetText(m_oldTexts[size_t(i)]);
        text->SetRect(m_oldRects[size_t(i)]);
        text->SetAutoSize(autoSize);
    }
    m_done = false;
    return TRUE;
}

// ---- rotate ----

BOOL CODRotateCommand::Execute() {
    // Angles are tenths of a degree, so 3600 and -7200 are full turns that change nothing, while
    // 4500 goes through.
    if (m_components.GetSize() == 0 || m_angle % 3600 == 0) return FALSE;
    for (int i = 0; i < m_components.GetSize(); ++i) m_components.GetAt(i)->Rotate(m_angle, m_centreX, m_centreY);
    m_done = true;
    return TRUE;
}

BOOL CODRotateCommand::Unexecute() {
    for (int i = 0; i < m_components.GetSize(); ++i) m_components.GetAt(i)->Rotate(-m_angle, m_centreX, m_centreY);
    m_done = false;
    return TRUE;
}

// ---- group ----

CODGroupCommand::~CODGroupCommand() {
    if (!m_done) delete m_group;
}

BOOL CODGroupCommand::Execute() {
    std::vector<CODComponent*> before;
    for (int i = 0; i < m_model->GetComponentCount(); ++i) before.push_back(m_model->GetComponent(i));
    CODComponent* group = m_model->GroupComponents(m_components, m_group);
    if (!group) return FALSE;
    m_group = group;
    m_before = before;
    m_done = true;
    return TRUE;
}

BOOL CODGroupCommand::Unexecute() {
    if (!m_model->UngroupComponents(m_group)) return FALSE;
    // Components that left the page meanwhile are passed over.
    int at = 0;
    // Counting only successful moves leaves no gap: if B is gone from A B C, A goes to 0 and C to
    // 1.
    for (CODComponent* component : m_before)
        if (m_model->MoveComponentTo(component, at)) ++at;
    m_done = false;
    return TRUE;
}

// ---- ungroup ----

CODUngroupCommand::~CODUngroupCommand() {
    if (m_done) delete m_group;
}

BOOL CODUngroupCommand::Execute() {
    // The set is refilled with the children set free, which Unexecute needs to group them again.
    m_components.RemoveAll();
    if (!m_model->UngroupComponents(m_group, &m_components)) return FALSE;
    m_done = true;
    return TRUE;
}

BOOL CODUngroupCommand::Unexecute() {
    if (!m_model->GroupComponents(m_components, m_group)) return FALSE;
    m_done = false;
    return TRUE;
}
