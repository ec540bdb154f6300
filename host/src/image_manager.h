#pragma once
// The image manager beside the host: its library is started once the main
// frame exists (the manager docks its bar there) and ended before the core
// ends. Starting after the registration events, it registers its commands
// and menus as it starts.
#include <windows.h>

#include <string>

namespace host {

// Loads the manager library, starts it with the base library's buffer
// count, makes the base library's window the receiver of the manager's
// notifications. False with
// the reason when the manager could not start.
bool startImageManager(std::string& error);
// Ends the manager (its bar and events) when it was started.
void endImageManager();

}  // namespace host
