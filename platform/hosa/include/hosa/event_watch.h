#pragma once
// The host program learns when another library defines an event, so that it
// can join an event that is defined and raised within one call into that
// library (the core's start-up events).
#include <windows.h>

namespace hosa {

// Runs `action` once, right after `id` is next defined (menuInitHook). A
// later call for the same event replaces an action that has not run; a null
// action withdraws it.
void whenEventDefined(UINT id, void (*action)());

}  // namespace hosa
