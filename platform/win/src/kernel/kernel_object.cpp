/*
 * Keeps a process-wide set of the addresses of live kernel objects: construction adds an address,
 * destruction removes it, and a handle becomes a pointer again only while its address is in the
 * set.
 */
#include "kernel/kernel_object.h"

#include <mutex>
#include <unordered_set>

#include "win/files.h"
#include "win/kernel.h"

namespace orv_win_detail {
namespace {
std::mutex g_objectsMutex;
std::unordered_set<const void*>& liveObjects() {
    static std::unordered_set<const void*> objects;
    return objects;
}
}  // namespace

KernelObject::KernelObject() {
    std::lock_guard lock(g_objectsMutex);
    liveObjects().insert(this);
}

KernelObject::~KernelObject() {
    std::lock_guard lock(g_objectsMutex);
    liveObjects().erase(this);
}

KernelObject* KernelObject::find(HANDLE handle) {
    std::lock_guard lock(g_objectsMutex);
    // The handle is compared as a plain address, so nothing is read through it before it is known
    // to be live.
    return liveObjects().count(handle) ? static_cast<KernelObject*>(handle) : nullptr;
}

void KernelObject::invalidHandle() { SetLastError(ERROR_INVALID_HANDLE); }

}  // namespace orv_win_detail

BOOL CloseHandle(HANDLE object) {
    auto* target = orv_win_detail::KernelObject::from<orv_win_detail::KernelObject>(object);
    if (!target) return FALSE;
    delete target;
    return TRUE;
}
