#pragma once
// The instance whose resources hold the module's texts and dialogs: the
// language library of the module's instance.
#include <windows.h>

#include <afx/module_state.h>

namespace arc {

HINSTANCE resourceInstance();
void setModuleInstance(HINSTANCE instance);

// Makes the module's resources current while it lives.
class ResourceScope : public CAfxResourceScope {
public:
    ResourceScope();
};

}  // namespace arc
