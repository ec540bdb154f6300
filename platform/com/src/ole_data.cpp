/*
 * Connects the COM data and drag-and-drop interfaces to classes that embed an interface object
 * with a pointer back to its owner. A COleDataSource holds one storage medium per format and gives
 * out copies; its DoDragDrop first waits in OnBeginDrag until the pointer leaves a start
 * rectangle, then hands over to the global ::DoDragDrop. On the receiving side a COleDropTarget
 * registers for a window, wraps the incoming data object in m_data and turns the interface calls
 * into OnDragEnter, OnDragOver, OnDragLeave and OnDrop. CSharedFile moves bytes between a memory
 * file and a global memory block.
 */
#include "com/ole_data.h"

#include <cstring>

namespace {

// A refusal clears the result, so the caller finds null there and not a stale pointer.
HRESULT answer(void* self, REFIID iid, const IID& own, void** object) {
    if (!object) return E_POINTER;
    *object = iid == own || iid == IID_IUnknown ? self : nullptr;
    return *object ? S_OK : E_NOINTERFACE;
}

// Makes an independent block of the same size, so that both owners can free their own. Null means
// that the allocation failed.
HGLOBAL copyBlock(HGLOBAL block) {
    const SIZE_T size = ::GlobalSize(block);
    HGLOBAL copy = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (!copy) return nullptr;
    const void* from = ::GlobalLock(block);
    void* to = ::GlobalLock(copy);
    if (from && to && size) std::memcpy(to, from, size);
    ::GlobalUnlock(copy);
    ::GlobalUnlock(block);
    return copy;
}

}  // namespace

// ---- drop source ----

COleDropSource::COleDropSource() : m_interface(this) {}

HRESULT COleDropSource::Interface::QueryInterface(REFIID iid, void** object) {
    return answer(static_cast<IDropSource*>(this), iid, IID_IDropSource, object);
}

// Runs its own message loop until the press becomes a drag or ends. TRUE means that the pointer
// left the rectangle, which is in screen coordinates; a release, Escape or a quit gives FALSE.
BOOL COleDropSource::OnBeginDrag(const RECT& start) {
    for (;;) {
        MSG msg;
        // GetMessage has taken the quit message out of the queue, so it is posted again; otherwise
        // the outer loop would miss it and go on.
        if (::GetMessage(&msg, nullptr, 0, 0) <= 0) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return FALSE;
        }
        if (msg.message == WM_MOUSEMOVE) {
            // A move without a button held: the release went elsewhere.
            if (!(msg.wParam & (MK_LBUTTON | MK_RBUTTON))) return FALSE;
            // The halves are signed: to the left of the origin 0xFFFB has to become -5, not 65531.
            POINT p{static_cast<SHORT>(LOWORD(msg.lParam)), static_cast<SHORT>(HIWORD(msg.lParam))};
            if (msg.hwnd) ::ClientToScreen(msg.hwnd, &p);
            if (!::PtInRect(&start, p)) return TRUE;
            continue;
        }
        if (msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONUP) return FALSE;
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) return FALSE;
        // The remaining mouse messages are swallowed, so no window reacts to them while the press
        // is undecided.
        if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// Either button keeps the drag going: MK_LBUTTON | MK_CONTROL gives S_OK, MK_CONTROL alone gives
// the drop. Escape is tested first and wins over a release.
HRESULT COleDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState) {
    if (escapePressed) return DRAGDROP_S_CANCEL;
    return keyState & (MK_LBUTTON | MK_RBUTTON) ? S_OK : DRAGDROP_S_DROP;
}

HRESULT COleDropSource::GiveFeedback(DROPEFFECT) { return DRAGDROP_S_USEDEFAULTCURSORS; }

// ---- data source ----

COleDataSource::COleDataSource() : m_interface(this) {}

COleDataSource::~COleDataSource() { Empty(); }

HRESULT COleDataSource::Interface::QueryInterface(REFIID iid, void** object) {
    return answer(static_cast<IDataObject*>(this), iid, IID_IDataObject, object);
}

void COleDataSource::Empty() {
    for (Entry& entry : m_entries) ReleaseStgMedium(&entry.medium);
    m_entries.clear();
}

// Takes over the medium: the handle is stored without a copy and released by this object later, so
// the caller must not free it. An entry of the same format is released and removed first, which
// keeps formats unique in the list.
void COleDataSource::CacheData(CLIPFORMAT format, STGMEDIUM* medium) {
    if (!medium) return;
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (it->format == format) {
            ReleaseStgMedium(&it->medium);
            m_entries.erase(it);
            break;
        }
    m_entries.push_back({format, *medium});
}

void COleDataSource::CacheGlobalData(CLIPFORMAT format, HGLOBAL block) {
    STGMEDIUM medium{};
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = block;
    CacheData(format, &medium);
}

// The requested tymed is a set of bits and one shared bit is enough: TYMED_HGLOBAL | TYMED_ENHMF
// finds an entry of either kind. Aspect and index are not compared.
const COleDataSource::Entry* COleDataSource::find(const FORMATETC* format) const {
    if (!format) return nullptr;
    for (const Entry& entry : m_entries)
        if (entry.format == format->cfFormat && (entry.medium.tymed & format->tymed)) return &entry;
    return nullptr;
}

// The receiver gets a copy, so it can release its medium while the cached one stays for later
// requests. The cleared medium has no pUnkForRelease, which leaves freeing the handle to the
// receiver.
HRESULT COleDataSource::getData(FORMATETC* format, STGMEDIUM* medium) {
    if (!medium) return E_POINTER;
    const Entry* entry = find(format);
    if (!entry) return DV_E_FORMATETC;
    *medium = STGMEDIUM{};
    medium->tymed = entry->medium.tymed;
    if (entry->medium.tymed == TYMED_HGLOBAL)
        medium->hGlobal = copyBlock(entry->medium.hGlobal);
    else if (entry->medium.tymed == TYMED_ENHMF)
        medium->hEnhMetaFile = ::CopyEnhMetaFile(entry->medium.hEnhMetaFile, nullptr);
    else
        return DV_E_TYMED;
    // The handles share a union in STGMEDIUM, so this test covers a failed metafile copy too.
    return medium->hGlobal ? S_OK : E_OUTOFMEMORY;
}

DROPEFFECT COleDataSource::DoDragDrop(DWORD effects, LPCRECT startRect, COleDropSource* dropSource) {
    COleDropSource standard;
    COleDropSource* source = dropSource ? dropSource : &standard;
    RECT start{};
    if (startRect) {
        start = *startRect;
    } else {
        POINT at{};
        ::GetCursorPos(&at);
        const int cx = ::GetSystemMetrics(SM_CXDRAG), cy = ::GetSystemMetrics(SM_CYDRAG);
        // PtInRect leaves out the right and bottom edges, hence the 1. With cx = 4 and the pointer
        // at x = 100 the rectangle runs from 96 to 105, so 96 to 104 still count as no movement, 4
        // pixels each way.
        start = RECT{at.x - cx, at.y - cy, at.x + cx + 1, at.y + cy + 1};
    }
    if (!source->OnBeginDrag(start)) return DROPEFFECT_NONE;
    DWORD effect = DROPEFFECT_NONE;
    if (::DoDragDrop(GetInterface(), source->GetInterface(), effects, &effect) != DRAGDROP_S_DROP) return DROPEFFECT_NONE;
    return effect;
}

// ---- data object ----

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT format, DWORD tymed) const {
    FORMATETC wanted{format, nullptr, DVASPECT_CONTENT, -1, tymed};
    return m_data && m_data->QueryGetData(&wanted) == S_OK;
}

// The block is not released here but passes to the caller. Null means no data object or no such
// format.
HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT format) const {
    FORMATETC wanted{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    if (!m_data || m_data->GetData(&wanted, &medium) != S_OK) return nullptr;
    return medium.hGlobal;
}

HENHMETAFILE COleDataObject::GetEnhMetaFile() const {
    FORMATETC wanted{CF_ENHMETAFILE, nullptr, DVASPECT_CONTENT, -1, TYMED_ENHMF};
    STGMEDIUM medium{};
    if (!m_data || m_data->GetData(&wanted, &medium) != S_OK) return nullptr;
    return medium.hEnhMetaFile;
}

// ---- drop target ----

COleDropTarget::COleDropTarget() : m_interface(this) {}

// The registration points to m_interface, a member of this object, so it has to end before the
// members go.
COleDropTarget::~COleDropTarget() { Revoke(); }

HRESULT COleDropTarget::Interface::QueryInterface(REFIID iid, void** object) {
    return answer(static_cast<IDropTarget*>(this), iid, IID_IDropTarget, object);
}

// A target serves one window at a time; a second call fails until Revoke. The members are set
// after the registration succeeds, so Revoke does nothing after a failed call.
BOOL COleDropTarget::Register(CWnd* window) {
    if (!window || m_window) return FALSE;
    if (FAILED(::RegisterDragDrop(window->GetSafeHwnd(), &m_interface))) return FALSE;
    m_window = window;
    m_hwnd = window->GetSafeHwnd();
    return TRUE;
}

// By the handle registered: the window may be gone already, and no drag
// may reach this target after it.
void COleDropTarget::Revoke() {
    if (!m_window) return;
    ::RevokeDragDrop(m_hwnd);
    m_window = nullptr;
    m_hwnd = nullptr;
}

CPoint COleDropTarget::clientPoint(POINTL screen) const {
    CPoint point(screen.x, screen.y);
    if (m_window) m_window->ScreenToClient(&point);
    return point;
}

// These defaults refuse a drag; a target that accepts data replaces them.
DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
void COleDropTarget::OnDragLeave(CWnd*) {}
BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }

// The effect comes in as what the source allows and goes out cut down to what the target takes:
// copy and move (3) with an answer of move (2) leaves 2. The data stays attached for the DragOver
// calls that follow.
HRESULT COleDropTarget::Interface::DragEnter(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) {
    owner->m_data.Attach(data);
    *effect &= owner->OnDragEnter(owner->m_window, &owner->m_data, keys, owner->clientPoint(point));
    return S_OK;
}

HRESULT COleDropTarget::Interface::DragOver(DWORD keys, POINTL point, DWORD* effect) {
    *effect &= owner->OnDragOver(owner->m_window, &owner->m_data, keys, owner->clientPoint(point));
    return S_OK;
}

HRESULT COleDropTarget::Interface::DragLeave() {
    owner->OnDragLeave(owner->m_window);
    owner->m_data.Attach(nullptr);
    return S_OK;
}

// OnDrop gets a single effect, picked in the order move, copy, link: if both sides accept copy and
// move, it is a move. With nothing in common OnDrop is not called and the effect is none.
HRESULT COleDropTarget::Interface::Drop(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) {
    owner->m_data.Attach(data);
    const CPoint at = owner->clientPoint(point);
    // The effect the target would take decides what the drop is.
    DROPEFFECT chosen = *effect & owner->OnDragOver(owner->m_window, &owner->m_data, keys, at);
    if (chosen & DROPEFFECT_MOVE)
        chosen = DROPEFFECT_MOVE;
    else if (chosen & DROPEFFECT_COPY)
        chosen = DROPEFFECT_COPY;
    else if (chosen & DROPEFFECT_LINK)
        chosen = DROPEFFECT_LINK;
    *effect = chosen && owner->OnDrop(owner->m_window, &owner->m_data, chosen, at) ? chosen : DROPEFFECT_NONE;
    owner->m_data.Attach(nullptr);
    return S_OK;
}

// ---- shared memory file ----

HGLOBAL CSharedFile::Detach() {
    // An empty file still gets a block of one byte, so that null can stand for a failed
    // allocation. In that case the file stays open with its content; on success it is closed and
    // the block belongs to the caller.
    const SIZE_T size = static_cast<SIZE_T>(GetLength());
    HGLOBAL block = ::GlobalAlloc(m_allocFlags, size ? size : 1);
    if (!block) return nullptr;
    void* to = ::GlobalLock(block);
    SeekToBegin();
    if (size) Read(to, static_cast<UINT>(size));
    ::GlobalUnlock(block);
    Close();
    return block;
}

// Replaces the file's content with a copy of the block, which stays with the caller. The position
// goes back to the start so that reading begins at the first byte.
void CSharedFile::SetHandle(HGLOBAL block) {
    Close();
    const SIZE_T size = ::GlobalSize(block);
    const void* from = ::GlobalLock(block);
    if (from && size) Write(from, static_cast<UINT>(size));
    ::GlobalUnlock(block);
    SeekToBegin();
}
