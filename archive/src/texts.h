#pragma once
// The instance whose resources hold the module's texts and dialogs.
#include <windows.h>

#include <afx/module_state.h>

namespace arc {

HINSTANCE resourceInstance();
void setResourceInstance(HINSTANCE instance);

// Makes the module's resources current while it lives.
class ResourceScope : public CAfxResourceScope {
public:
    ResourceScope();
};

}  // namespace arc
