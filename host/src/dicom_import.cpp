/*
 * Drives the query/retrieve dialog and the file transfer of Dicom.dll, whose functions are looked
 * up by name when they are needed. The two menu handlers read the profile afresh through
 * dicomSettings and pass the result to openDicomDialog or sendDicomFile; trouble with the dialog,
 * or the outcome of a transfer, ends up in a message box. The storage receiver is the shared
 * state: openDicomDialog starts it before it asks for the dialog, and the watch procedure or
 * endDicom stops it.
 */
#include "dicom_import.h"

#include <memory>

#include "afx/commdlg.h"
#include "hosa/arguments.h"
#include "hosa/commands.h"
#include "host_commands.h"
#include "entry/dicom_settings.h"
#include "receiver/store_receiver.h"
#include "resource.h"
#include "zylutil/profile.h"

namespace host {
namespace {

constexpr WORD kDicomTag = 0x7A01;
constexpr UINT_PTR kReceiverWatch = 0x4443;

// Null while no receiver runs. openDicomDialog fills it only after Start succeeded, so a set
// pointer stands for a receiver that was started.
std::unique_ptr<CDicomStoreReceiver> g_receiver;

std::string profileText(LPCSTR key, LPCSTR fallback) {
    char value[260] = "";
    appGetProfileString("Dicom", key, fallback, value, sizeof value, 3);
    return value;
}

// The library's exports, bound by name as the import filter binds them.
template <typename Function>
Function dicomExport(LPCSTR name) {
    // Each function type has its own copy of this static, so the library is asked for once per
    // type. A failed load is remembered as well: later calls for that type return null without
    // another try, and callers have to check for it.
    static HMODULE module = ::LoadLibrary("Dicom.dll");
    return module ? reinterpret_cast<Function>(::GetProcAddress(module, name)) : nullptr;
}

void stopReceiver() {
    ::KillTimer(nullptr, kReceiverWatch);
    // Calling this without a receiver does no harm. With one, Stop runs before the object is
    // destroyed.
    if (g_receiver) g_receiver->Stop();
    g_receiver.reset();
}

// Stops the receiver once the dialog is closed.
void CALLBACK watchReceiver(HWND, UINT, UINT_PTR, DWORD) {
    auto isOpen = dicomExport<BOOL (*)()>("IsDialogRequestOpen");
    // A library without this export counts as having no open dialog, so the receiver is then
    // stopped at the first tick.
    if (isOpen && isOpen()) return;
    stopReceiver();
}

LRESULT CALLBACK onDicomQuery(tagHOSACMD* command) {
    // A question about the command's state is answered here, before anything is opened.
    if (command->nFlags & HOSACMD_QUERYSTATE) return HOSASTATE_ENABLED;
    const std::string problem = openDicomDialog(dicomSettings());
    if (!problem.empty()) ::MessageBox(nullptr, problem.c_str(), "DICOM", MB_OK | MB_ICONERROR);
    return problem.empty() ? 1 : 0;
}

LRESULT CALLBACK onDicomSend(tagHOSACMD* command) {
    if (command->nFlags & HOSACMD_QUERYSTATE) return HOSASTATE_ENABLED;
    // A path in the first argument skips the file chooser; a null or empty argument brings it up.
    std::string path = HOSAGetArgText(command, 0) ? HOSAGetArgText(command, 0) : "";
    if (path.empty()) {
        CFileDialog chooser(TRUE, "dcm", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                            "DICOM files (*.dcm;*.dic)|*.dcm;*.dic|All files (*.*)|*.*||");
        // Cancelling returns 2, which keeps it apart from 1 for a stored image and 0 for a
        // failure.
        if (chooser.DoModal() != IDOK) return 2;
        path = LPCSTR(chooser.GetPathName());
    }
    std::string words;
    const int result = sendDicomFile(path, dicomSettings(), words);
    ::MessageBox(nullptr, words.c_str(), "DICOM", MB_OK | (result == 0 ? MB_ICONINFORMATION : MB_ICONERROR));
    return result == 0 ? 1 : 0;
}

// The query/retrieve dialog: the top-level window with its four lists.
BOOL CALLBACK findDicomDialog(HWND window, LPARAM found) {
    // All four controls must exist in the window. TRUE lets EnumWindows go on to the next window;
    // FALSE ends the search once the handle is in the caller's variable.
    for (int list : {6009, 6037, 6010, 6011})
        if (!::GetDlgItem(window, list)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

}  // namespace

void endDicom() {
    auto isOpen = dicomExport<BOOL (*)()>("IsDialogRequestOpen");
    if (isOpen && isOpen()) {
        HWND dialog = nullptr;
        ::EnumWindows(&findDicomDialog, reinterpret_cast<LPARAM>(&dialog));
        // SendMessage returns only after the dialog has handled Cancel, so the receiver outlives
        // that handling.
        if (dialog) ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
    stopReceiver();
}

DicomServerSettings dicomSettings() {
    // The values must keep the order of the struct's fields: all five are strings, so a swapped
    // pair would still compile.
    return {profileText("Address", "127.0.0.1"), profileText("Port", "104"), profileText("OwnAETitle", "ORVANTIX"),
            profileText("ServerAETitle", "DICOMSERVER"), profileText("ReceiverPort", "0")};
}

std::string openDicomDialog(const DicomServerSettings& server) {
    auto request = dicomExport<BOOL (*)(LPCSTR, LPCSTR, LPCSTR, LPCSTR)>("DicomRequest");
    if (!request) return "The DICOM library cannot be loaded.";
    // A receiver that still runs from an earlier call is kept, even when the port setting has
    // changed since. An empty port counts as none, just like "0".
    if (!g_receiver && server.receiverPort != "0" && !server.receiverPort.empty()) {
        char folder[MAX_PATH] = "";
        ::GetTempPath(sizeof folder, folder);
        auto receiver = std::make_unique<CDicomStoreReceiver>();
        if (!receiver->Start({server.receiverPort, server.ownAeTitle, server.serverAeTitle, folder,
                              DicomReceiveTimeout()}))
            return "The DICOM receiver cannot listen on port " + server.receiverPort + ".";
        // Ownership moves to the global only now; on the early return above, the receiver that
        // failed to start is destroyed with the local pointer.
        g_receiver = std::move(receiver);
        ::SetTimer(nullptr, kReceiverWatch, 500, &watchReceiver);
    }
    // When the dialog does not open, a receiver started above keeps running until the watch
    // procedure finds no open dialog.
    if (!request(server.address.c_str(), server.port.c_str(), server.ownAeTitle.c_str(),
                 server.serverAeTitle.c_str()))
        return "The DICOM dialog cannot be opened.";
    return {};
}

int sendDicomFile(const std::string& path, const DicomServerSettings& server, std::string& words) {
    auto send = dicomExport<int (*)(LPCSTR, LPCSTR, LPCSTR, LPCSTR, LPCSTR, DWORD, DWORD)>("SendDicomImageToServer");
    if (!send) {
        words = "The DICOM library cannot be loaded.";
        // The same code as for an unreadable file below; only the words tell the two cases apart.
        return -1;
    }
    const int result = send(path.c_str(), server.address.c_str(), server.port.c_str(), server.ownAeTitle.c_str(),
                            server.serverAeTitle.c_str(), 0, 1);
    switch (result) {
    case 0: words = "The image was stored on the server."; break;
    case -1: words = "The file cannot be read as a DICOM file, or the server could not be asked about it."; break;
    case -2: words = "The server cannot be reached or refused the connection."; break;
    case -3: words = "The image could not be sent to the server."; break;
    case -4: words = "The server did not confirm that it stored the image."; break;
    case -5: words = "The server holds an image with this number in the series already; nothing was stored."; break;
    default: words = "The image could not be stored."; break;
    }
    return result;
}

void registerDicomCommands() {
    static const tagHOSAFUNC table[] = {
        {ID_FILE_DICOM_QUERY, 0, 0, IDS_DICOM_QUERY, kDicomTag, &onDicomQuery},
        {ID_FILE_DICOM_SEND, 0, 0, IDS_DICOM_SEND, kDicomTag, &onDicomSend},
    };
    HOSARegisterFuncs(&hostCommandTexts, table, UINT(std::size(table)), 0);
}

}  // namespace host
