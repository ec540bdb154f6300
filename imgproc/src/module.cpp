/*
 * Finds the module that holds this code from the address of one of its own functions, and loads
 * strings through the instance locGetInst returns for it.
 */
#include "threshold_internal.h"

namespace imgproc {

HINSTANCE moduleInstance()
{
    static const HINSTANCE instance = winModuleFromAddress(reinterpret_cast<const void*>(&moduleInstance));
    return instance;
}

HINSTANCE languageInstance()
{
    return locGetInst(moduleInstance());
}

int loadLanguageString(UINT id, char* buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    buffer[0] = 0;
    return LoadString(languageInstance(), id, buffer, size);
}

}  // namespace imgproc

extern "C" DWORD RequiredResourceDllVersion(void)
{
    return 0x10001;
}
