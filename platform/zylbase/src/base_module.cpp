/*
 * Finds the library's module handle from a code address inside it, once.
 */
#include "base_module.h"

namespace zylbase {

HINSTANCE baseInstance() {
    static const HINSTANCE instance = winModuleFromAddress(reinterpret_cast<const void*>(&baseInstance));
    return instance;
}

}  // namespace zylbase
