// Calls into the macro language, which does not exist yet.
#include "zylbase/macros.h"

DWORD QRNMessage(LPCSTR, double, double*) { return 1; }
