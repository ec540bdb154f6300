#include "handles.h"

#include "zylutil/crt_saver.h"

namespace zyldb {

DWORD nextHandle() {
    static DWORD last = 0;
    return ++last;
}

template <class T>
T* HandleList<T>::find(DWORD handle) const {
    CUtlCrtSaver guard(0, -1);
    for (const auto& [h, object] : entries_)
        if (h == handle) return object.get();
    return nullptr;
}

template class HandleList<CdbDBEngine>;
template class HandleList<CdbWorkspace>;
template class HandleList<CdbDatabase>;
template class HandleList<CdbRecordset>;

Objects& objects() {
    static auto* all = new Objects;
    return *all;
}

}  // namespace zyldb
