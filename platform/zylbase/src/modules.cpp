// Macro programs by name.
#include "zylbase/modules.h"

extern "C" int modGetFullPath(LPCSTR, LPSTR, int) { return -1; }
