#pragma once
// Where a module's texts, dialogs and menus come from.
#include <windows.h>

extern "C" {

// The language resource library of a module. Each module carries its
// resources in the user's language itself, so that is the module; NULL
// asks for the utility library's own.
HINSTANCE locGetInst(HINSTANCE module);
// Makes the instance the one whose resources the framework and the
// utility library's loaders use when no instance is named; the one before.
HINSTANCE utlSetResourceHandle(HINSTANCE instance);

}  // extern "C"
