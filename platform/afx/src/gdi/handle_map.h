#pragma once
// Handle to wrapper maps. Attached wrappers are permanent; FromHandle on a
// handle that no wrapper owns makes a temporary one, which lives until the
// temporary map is emptied (at idle) and never frees the handle itself.
#include <unordered_map>

namespace orv_afx {

template <class Object, class Handle>
class HandleMap {
public:
    void attach(Handle h, Object* object) {
        if (h) m_permanent[h] = object;
    }
    void detach(Handle h) {
        if (h) m_permanent.erase(h);
    }
    Object* lookupPermanent(Handle h) const {
        auto it = m_permanent.find(h);
        return it == m_permanent.end() ? nullptr : it->second;
    }
    // The permanent wrapper or a temporary one; null for a null handle.
    // makeTemporary(h) returns a new wrapper pointing at h, not attached.
    template <class Make>
    Object* fromHandle(Handle h, Make makeTemporary) {
        if (!h) return nullptr;
        if (Object* o = lookupPermanent(h)) return o;
        auto it = m_temporary.find(h);
        if (it != m_temporary.end()) return it->second;
        Object* o = makeTemporary(h);
        m_temporary[h] = o;
        return o;
    }
    // releaseHandle(o) clears the wrapper's handle so deleting it keeps it.
    template <class Release>
    void deleteTemporary(Release releaseHandle) {
        auto temporary = std::move(m_temporary);
        m_temporary.clear();
        for (auto& [h, o] : temporary) {
            releaseHandle(o);
            delete o;
        }
    }

private:
    std::unordered_map<Handle, Object*> m_permanent;
    std::unordered_map<Handle, Object*> m_temporary;
};

}  // namespace orv_afx
