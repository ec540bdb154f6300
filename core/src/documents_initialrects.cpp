// The store of initial rectangles: where the next document window of a
// type opens (where the last one of its type was).
#include <algorithm>
#include <vector>

#include <zylutil/profile.h>

#include "core_internal.h"
#include "documents_internal.h"
#include "zylmain/documents.h"

using namespace zylmain;

namespace {

// One record per type at most, in the order the types were first stored.
// The array grows by an eighth of its size, by 4 records at least and by
// 1024 at most.
class InitialRectStore {
public:
    InitialRect* find(DWORD type) {
        auto it = std::find_if(m_records.begin(), m_records.end(),
                               [type](const InitialRect& r) { return r.type == type; });
        return it == m_records.end() ? nullptr : &*it;
    }

    void store(const InitialRect& record) {
        if (InitialRect* existing = find(record.type)) {
            *existing = record;
            return;
        }
        if (m_records.size() == m_records.capacity())
            m_records.reserve(m_records.size() + std::clamp<size_t>(m_records.size() / 8, 4, 1024));
        m_records.push_back(record);
    }

    bool remove(DWORD type) {
        InitialRect* existing = find(type);
        if (!existing) return false;
        m_records.erase(m_records.begin() + (existing - m_records.data()));
        return true;
    }

    void clear() { m_records.clear(); }

private:
    std::vector<InitialRect> m_records;
};

InitialRectStore& store() {
    static InitialRectStore instance;
    return instance;
}

bool neverStored(WORD type) { return type == DOCTYPE_ANY || type == DOCTYPE_USER || type == DOCTYPE_NONE; }

// Whether another open document window already has exactly this normal
// rectangle.
struct SameRect {
    RECT rect;
    bool found = false;
};

BOOL CALLBACK compareNormalRect(HWND window, DWORD, LPARAM lParam) {
    auto* same = reinterpret_cast<SameRect*>(lParam);
    RECT normal;
    if (docGetNormalRect(window, &normal) && ::EqualRect(&normal, &same->rect)) {
        same->found = true;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

namespace zylmain {

bool initialRectsRestored() {
    static const bool restoreDocSize = appGetProfileInt("GUI", "RestoreDocSize", 1, 0) != 0;
    if (!restoreDocSize) return false;
    return !startupRestorationDone() || hostStateRestore() != 0;
}

const InitialRect* findInitialRect(DWORD type) { return store().find(type); }
void storeInitialRect(const InitialRect& record) { store().store(record); }
BOOL removeInitialRect(DWORD type) { return store().remove(type) ? TRUE : FALSE; }
void clearInitialRects() { store().clear(); }

}  // namespace zylmain

extern "C" {

BOOL docGetInitialRect(WORD type, RECT* rect, SIZE* clientSize, DWORD) {
    const InitialRect* record = initialRectsRestored() ? findInitialRect(type) : nullptr;
    if (!record) return FALSE;
    if (rect) *rect = record->rect;
    if (clientSize) *clientSize = record->clientSize;
    return TRUE;
}

BOOL docSetInitialRect(WORD type, const RECT* rect, const SIZE* clientSize, DWORD) {
    if (!initialRectsRestored()) return FALSE;
    if (!rect) return removeInitialRect(type);
    if (neverStored(type)) return FALSE;
    InitialRect record{type, *rect, {0, 0}};
    if (clientSize)
        record.clientSize = *clientSize;
    else
        mdiClientSize(&record.clientSize);
    storeInitialRect(record);
    return TRUE;
}

BOOL docGetInitialRectScaled(WORD type, RECT* rect) {
    const InitialRect* record = initialRectsRestored() ? findInitialRect(type) : nullptr;
    SIZE client;
    if (!record || !mdiClientSize(&client)) return FALSE;
    RECT placed = record->rect;
    if (startupRestorationDone()) docScaleRect(&placed, &record->clientSize, &client);
    docMakeRectVisible(&placed, &client, nullptr);
    // A second window of the type must not cover the first.
    SameRect same{placed};
    docEnum(compareNormalRect, reinterpret_cast<LPARAM>(&same), DOCTYPE_ANY, 0);
    if (same.found) return FALSE;
    if (rect) *rect = placed;
    return TRUE;
}

}  // extern "C"
