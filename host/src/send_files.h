#pragma once
// File > Send: the files of the windows the user chooses (the selected
// records of an image database, say) handed to the user's mail program.
namespace host {

// Registers the send command (File menu) with the plug-in host interface.
void registerSendCommand();

}  // namespace host
