#pragma once
// The library's own module instance, for its resources, and its entry and
// exit steps.
#include <windows.h>

namespace pixutil {

HINSTANCE moduleInstance();

// Registers the library as an extension library and makes its document
// templates when the host application runs, else joins the host's
// registration event to make them then. False when neither worked.
bool attachLibrary(HINSTANCE instance);
// Ends the registration, leaves the host events the library joined and
// removes the templates.
void detachLibrary();

}  // namespace pixutil
