#pragma once
// The host's stand-in for the outside import filter that drives the DICOM
// library: File menu commands that open the library's query/retrieve
// dialog on the server of the profile's "Dicom" section and send a file to
// it, and the storage receiver that runs while the dialog is open.
//
// Section "Dicom" of the user profile: "Address" (default 127.0.0.1),
// "Port" (104), "OwnAETitle" (ORVANTIX), "ServerAETitle" (our own title's
// peer), "ReceiverPort" (the port our receiver listens on; 0: none, the
// default) and "ReceiveTimeout" (seconds, 300).
#include <windows.h>

#include <string>

namespace host {

struct DicomServerSettings {
    std::string address, port, ownAeTitle, serverAeTitle, receiverPort;
};

DicomServerSettings dicomSettings();

// Opens the dialog on that server and starts the receiver when a receiver
// port is set. Empty when done, else why not.
std::string openDicomDialog(const DicomServerSettings& server);

// Sends a file with the check for its Instance Number: the library's result
// code and its meaning in words.
int sendDicomFile(const std::string& path, const DicomServerSettings& server, std::string& words);

// At the end of the program, while windows can still go: closes the dialog
// (the library would destroy it when unloaded, which the end of the process
// is too late for) and stops the receiver.
void endDicom();

// Registers the File menu commands with the plug-in host interface (their
// texts come from the host's string table, after registerHostCommands).
void registerDicomCommands();

}  // namespace host
