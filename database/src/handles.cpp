/*
 * Numbers handles of every kind from one counter, and walks a list in creation order when its
 * inline check misses.
 */
#include "handles.h"

#include "zylutil/crt_saver.h"

namespace zyldb {

DWORD nextHandle() {
    // Handles start at 1, which leaves 0 free to mean none.
    static DWORD last = 0;
    return ++last;
}

template <class T>
T* HandleList<T>::findListed(DWORD handle) const {
    CUtlCrtSaver guard(0, -1);
    for (const auto& [h, object] : entries_) {
        if (h != handle) continue;
        lastHandle_ = handle;
        lastObject_ = object.get();
        return lastObject_;
    }
    return nullptr;
}

template class HandleList<CdbDBEngine>;
template class HandleList<CdbWorkspace>;
template class HandleList<CdbDatabase>;
template class HandleList<CdbRecordset>;

Objects& processObjects = *new Objects;

}  // namespace zyldb
