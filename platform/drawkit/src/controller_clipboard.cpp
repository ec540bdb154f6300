// Copy and paste of components through the clipboard in the kit's stored
// form: the number of components, then each with its class tag.
#include "drawkit/controller.h"

#include "drawkit/link.h"
#include "drawkit/model.h"
#include "stored_form.h"

#include <afx/archive.h>
#include <afx/file.h>

#include <cstring>
#include <memory>

namespace {

// Logical units a copy moves aside when it would cover its original.
constexpr int kPasteOffset = 50;

// The clipboard's block under the format, copied; empty when none.
std::vector<BYTE> clipboardBytes(HWND owner, UINT format) {
    std::vector<BYTE> bytes;
    if (!::OpenClipboard(owner)) return bytes;
    if (HANDLE data = ::GetClipboardData(format)) {
        const SIZE_T size = ::GlobalSize(data);
        if (const void* block = ::GlobalLock(data)) {
            bytes.assign(static_cast<const BYTE*>(block), static_cast<const BYTE*>(block) + size);
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return bytes;
}

// Whether the page holds a component of the same kind exactly where the
// component lies.
bool coversOriginal(const CODModel& model, const CODComponent& component) {
    const CRect bounds = component.GetBounds();
    for (int i = 0; i < model.GetComponentCount(); ++i) {
        const CODComponent* other = model.GetComponent(i);
        if (other->GetRuntimeClass() == component.GetRuntimeClass() && other->GetBounds() == bounds) return true;
    }
    return false;
}

}  // namespace

UINT CODController::GetClipboardFormat() {
    static const UINT format = ::RegisterClipboardFormat("Orvantix Drawing Components");
    return format;
}

void CODController::StoreComponents(CArchive& ar, const CODComponentSet& components) {
    ar.WriteCount(DWORD_PTR(components.GetSize()));
    for (int i = 0; i < components.GetSize(); ++i) drawkit::writeComponent(ar, components.GetAt(i));
}

std::vector<BYTE> CODController::StoreComponents(const CODComponentSet& components) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        StoreComponents(ar, components);
    }
    const UINT length = UINT(file.GetLength());
    std::vector<BYTE> bytes(length);
    file.SeekToBegin();
    if (length) file.Read(bytes.data(), length);
    return bytes;
}

void CODController::ReadComponents(const std::vector<BYTE>& bytes, CODComponentSet& components) {
    std::vector<BYTE> copy = bytes;
    CMemFile file(copy.data(), UINT(copy.size()));
    CArchive ar(&file, CArchive::load);
    ReadComponents(ar, components);
}

void CODController::ReadComponents(CArchive& ar, CODComponentSet& components) {
    std::vector<std::unique_ptr<CODComponent>> read;
    // Each component takes at least its class tag.
    const DWORD count = drawkit::readCount(ar, 2);
    for (DWORD i = 0; i < count; ++i) read.emplace_back(drawkit::readComponent(ar));
    for (auto& component : read) components.Add(component.release());
}

BOOL CODController::CopySelection() {
    if (m_selection.GetSize() == 0) return FALSE;
    // The components in their page order, so that a paste stacks them alike.
    CODComponentSet ordered;
    if (const CODModel* model = GetKitModel())
        for (int i = 0; i < model->GetComponentCount(); ++i)
            if (IsSelected(model->GetComponent(i))) ordered.Add(model->GetComponent(i));
    if (ordered.GetSize() == 0) return FALSE;
    const std::vector<BYTE> bytes = StoreComponents(ordered);
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!block) return FALSE;
    std::memcpy(::GlobalLock(block), bytes.data(), bytes.size());
    ::GlobalUnlock(block);
    if (!::OpenClipboard(GetWindow())) {
        ::GlobalFree(block);
        return FALSE;
    }
    ::EmptyClipboard();
    const BOOL placed = ::SetClipboardData(GetClipboardFormat(), block) != nullptr;
    ::CloseClipboard();
    if (!placed) ::GlobalFree(block);
    return placed;
}

CODCommand* CODController::PasteComponents() {
    CODModel* model = GetKitModel();
    if (!model) return nullptr;
    const std::vector<BYTE> bytes = clipboardBytes(GetWindow(), GetClipboardFormat());
    if (bytes.empty()) return nullptr;
    auto command = std::make_unique<CODInsertCommand>(model);
    // The command owns what was read, also when reading fails half way.
    ReadComponents(bytes, command->GetComponents());
    CODComponentSet& received = command->GetComponents();
    if (received.GetSize() == 0) return nullptr;
    if (coversOriginal(*model, *received.GetAt(0)))
        for (int i = 0; i < received.GetSize(); ++i) received.GetAt(i)->Translate(kPasteOffset, kPasteOffset);
    return PlaceReceivedComponents(command.release());
}

CODCommand* CODController::PlaceReceivedComponents(CODInsertCommand* command) {
    CODComponentSet& received = command->GetComponents();
    InsertReceivedComponents(received);
    const CODComponentSet pasted = received;
    CODCommand* done = ExecuteCommand(command);
    if (!done) return nullptr;
    ClearSelection();
    for (int i = 0; i < pasted.GetSize(); ++i) m_selection.Add(pasted.GetAt(i));
    OnSelectionChange(pasted);
    return done;
}

// Links among the received components are bound by the ids they came with.
void CODController::InsertReceivedComponents(CODComponentSet& received) {
    auto find = [&received](DWORD id) -> CODComponent* {
        for (int i = 0; i < received.GetSize(); ++i)
            if (id != 0 && received.GetAt(i)->GetId() == id) return received.GetAt(i);
        return nullptr;
    };
    for (int i = 0; i < received.GetSize(); ++i) {
        auto* link = dynamic_cast<CODLinkComponent*>(received.GetAt(i));
        if (!link || link->GetSource() || link->GetTarget()) continue;
        CODComponent* source = find(link->GetSourceId());
        CODComponent* target = find(link->GetTargetId());
        if (source && target) link->Connect(source, target, FALSE);
    }
}
