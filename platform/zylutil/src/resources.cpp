// Resource instances of the modules.
#include "zylutil/resources.h"

#include "afx/module_state.h"

// Chooses resource modules: null selects the module containing this code, and setting the
// framework's handle returns the previous one for restoring.
HINSTANCE locGetInst(HINSTANCE module) {
    return module ? module : winModuleFromAddress(reinterpret_cast<const void*>(&locGetInst));
}

HINSTANCE utlSetResourceHandle(HINSTANCE instance) {
    const HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(instance);
    return previous;
}
