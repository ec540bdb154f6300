// Components dragged over the view's window: their outline follows the
// pointer as the move's does (snapped alike), and a drop puts them there.
// The drag's data is the press point on the page it came from (two 32-bit
// logical coordinates) followed by the components in the kit's stored form.
#include "drawkit/controller.h"

#include "drawkit/command.h"
#include "drawkit/model.h"

#include <afx/archive.h>
#include <afx/file.h>

#include <memory>

namespace {

// A page locked by its read-only switch takes nothing.
bool pageTakesDrops(const CODModel* model) {
    if (!model) return false;
    const CODEditProperties* edit = model->GetEditProperties();
    return !(edit && edit->IsReadOnly() && !model->GetEditFlag());
}

// Reads the drag's press point and components from the bytes.
CPoint readDragData(const std::vector<BYTE>& bytes, CODComponentSet& components) {
    std::vector<BYTE> copy = bytes;
    CMemFile file(copy.data(), UINT(copy.size()));
    CArchive ar(&file, CArchive::load);
    LONG x = 0, y = 0;
    ar >> x >> y;
    CODController::ReadComponents(ar, components);
    return CPoint(x, y);
}

}  // namespace

// The offered components are read once, for their bounds; bytes that hold
// no components are no offer.
bool CODController::readOffer(COleDataObject* data) {
    m_offer.clear();
    HGLOBAL block = data ? data->GetGlobalData(CLIPFORMAT(GetClipboardFormat())) : nullptr;
    if (!block) return false;
    if (const void* bytes = ::GlobalLock(block))
        m_offer.assign(static_cast<const BYTE*>(bytes), static_cast<const BYTE*>(bytes) + ::GlobalSize(block));
    ::GlobalUnlock(block);
    ::GlobalFree(block);
    CODComponentSet read;
    try {
        m_offerAnchor = readDragData(m_offer, read);
    } catch (CException* e) {
        e->Delete();
        m_offer.clear();
    }
    m_offerBounds = GetSetBounds(read);
    const bool offered = read.GetSize() > 0;
    for (int i = 0; i < read.GetSize(); ++i) delete read.GetAt(i);
    if (!offered) m_offer.clear();
    return offered;
}

DROPEFFECT CODController::dropEffect(DWORD keys) const {
    if (m_offer.empty() || !pageTakesDrops(GetKitModel())) return DROPEFFECT_NONE;
    return (keys & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

DROPEFFECT CODController::OnDragEnterPage(COleDataObject* data, DWORD keys, CPoint client) {
    EraseFeedback();
    readOffer(data);
    return OnDragOverPage(keys, client);
}

DROPEFFECT CODController::OnDragOverPage(DWORD keys, CPoint client) {
    m_offerKeys = keys;
    const DROPEFFECT effect = dropEffect(keys);
    if (effect == DROPEFFECT_NONE) {
        EraseFeedback();
        return effect;
    }
    // Near the edge the page scrolls as it does while moving.
    DROPEFFECT scrolled = 0;
    if (AutoScroll(client, keys)) {
        if (HWND window = GetWindow()) ::UpdateWindow(window);
        m_feedbackShown = false;
        scrolled = DROPEFFECT_SCROLL;
    }
    const CPoint delta = snappedDelta(m_offerAnchor, m_offerBounds, keys, client);
    POINT a = m_offerBounds.TopLeft(), b = m_offerBounds.BottomRight();
    a.x += delta.x, a.y += delta.y, b.x += delta.x, b.y += delta.y;
    LPtoDP(&a);
    LPtoDP(&b);
    CRect outline(a, b);
    outline.NormalizeRect();
    showFeedback(outline, false);
    return effect | scrolled;
}

void CODController::OnDragLeavePage() {
    EraseFeedback();
    m_offer.clear();
}

BOOL CODController::OnDropOnPage(COleDataObject*, DROPEFFECT effect, CPoint client) {
    EraseFeedback();
    CODModel* model = GetKitModel();
    if (m_offer.empty() || !model) return FALSE;
    const std::vector<BYTE> bytes = std::move(m_offer);
    m_offer.clear();
    const CPoint delta = snappedDelta(m_offerAnchor, m_offerBounds, m_offerKeys, client);
    auto command = std::make_unique<CODInsertCommand>(model);
    // The command owns what was read, also when reading fails half way.
    try {
        readDragData(bytes, command->GetComponents());
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    CODComponentSet& received = command->GetComponents();
    const bool samePage = model->GetDragSourceMark() != 0;
    if (samePage) model->SetSamePageMark(1);
    if (samePage && effect == DROPEFFECT_MOVE) {
        // The components themselves move, found by their identifiers.
        CODComponentSet moved;
        for (int i = 0; i < received.GetSize(); ++i)
            if (CODComponent* original = model->FindById(received.GetAt(i)->GetId()); original && original->GetParent() == model)
                moved.Add(original);
        command.reset();
        if (moved.GetSize() == 0) return FALSE;
        if (delta.x != 0 || delta.y != 0) MoveComponents(moved, delta.x, delta.y);
        return TRUE;
    }
    for (int i = 0; i < received.GetSize(); ++i) received.GetAt(i)->Translate(delta.x, delta.y);
    if (HWND window = GetWindow()) ::SetFocus(window);
    return PlaceReceivedComponents(command.release()) != nullptr;
}
