/*
 * Loads the image utility library and keeps no handle to it.
 */
#include "image_library.h"

#include <windows.h>

namespace host {

bool loadImageLibrary() { return LoadLibrary("pixutil.dll") != nullptr; }

}  // namespace host
