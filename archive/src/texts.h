#pragma once
// The instance whose resources hold the module's texts and dialogs.
#include <windows.h>

namespace arc {

HINSTANCE resourceInstance();
void setResourceInstance(HINSTANCE instance);

// Makes the module's resources current while it lives.
class ResourceScope {
public:
    ResourceScope();
    ~ResourceScope();
    ResourceScope(const ResourceScope&) = delete;
    ResourceScope& operator=(const ResourceScope&) = delete;

private:
    HINSTANCE previous_;
};

}  // namespace arc
