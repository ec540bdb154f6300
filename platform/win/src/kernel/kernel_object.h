#pragma once
// The objects behind the kernel part's HANDLEs. A handle is the object's
// address; only live objects are recognised, so a stale or foreign handle
// fails with ERROR_INVALID_HANDLE instead of being used.
#include "win/types.h"

namespace orv_win_detail {

class KernelObject {
public:
    KernelObject(const KernelObject&) = delete;
    KernelObject& operator=(const KernelObject&) = delete;
    virtual ~KernelObject();

    HANDLE handle() { return this; }
    // The live object of that type behind the handle, else null with
    // ERROR_INVALID_HANDLE set.
    template <typename T>
    static T* from(HANDLE handle) {
        T* object = dynamic_cast<T*>(find(handle));
        if (!object) invalidHandle();
        return object;
    }

protected:
    KernelObject();

private:
    static KernelObject* find(HANDLE handle);
    static void invalidHandle();
};

}  // namespace orv_win_detail
