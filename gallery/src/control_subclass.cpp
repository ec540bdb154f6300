#include "control_subclass.h"

#include "zylutil/drag_service.h"

namespace zylgal {

// Puts an object's procedure in front of a system control's; the property is set first, so the new
// procedure finds its object from the first message.
WNDPROC subclassControl(HWND control, const char* name, void* object, WNDPROC proc) {
    ::SetProp(control, name, object);
    return reinterpret_cast<WNDPROC>(::SetWindowLongPtr(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc)));
}

void* subclassedObject(HWND control, const char* name) { return ::GetProp(control, name); }

void destroySubclassedControl(HWND control, const char* name, WNDPROC original) {
    // The original procedure returns before DestroyWindow, so the destruction messages no longer
    // reach the object.
    if (!::IsWindow(control)) return;
    dragUnregister(control);
    ::RemoveProp(control, name);
    ::SetWindowLongPtr(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    ::DestroyWindow(control);
}

}  // namespace zylgal
