/*
 * Registers the host's commands with the plug-in host interface and answers requests for their
 * texts. Each table row ties a command id to a string id and a handler. The handlers here serve
 * two purposes: with HOSACMD_QUERYSTATE set they only report a state, otherwise they carry out the
 * switch. registerHostCommands stores the resource handle before it hands over the text callback,
 * which loads its strings through that handle.
 */
#include "host_commands.h"

#include <cstring>
#include <string>

#include "afx/wnd.h"
#include "afx/winapp.h"
#include "hosa/commands.h"
#include "hosa/host.h"
#include "movie_command.h"
#include "resource.h"
#include "zylmain/windowmodes.h"

namespace host {
namespace {

constexpr UINT kTopMostMenu = 40001;
constexpr WORD kHostTag = 0x7A00;

HINSTANCE g_resources = nullptr;

HWND mainWindow() {
    CWinApp* app = AfxGetApp();
    return app && app->m_pMainWnd ? app->m_pMainWnd->m_hWnd : nullptr;
}

LRESULT stateOf(bool checked) { return HOSASTATE_ENABLED | (checked ? HOSASTATE_CHECKED : HOSASTATE_UNCHECKED); }

LRESULT CALLBACK onFullScreen(tagHOSACMD* command) {
    if (command->nFlags & HOSACMD_QUERYSTATE) return stateOf(appIsFullScreen());
    appShowFullScreen(-1, 0);
    return 1;
}

LRESULT CALLBACK onTopMost(tagHOSACMD* command) {
    if (command->nFlags & HOSACMD_QUERYSTATE) return stateOf(appIsTopMost());
    appShowTopMost(-1, 0);
    return 1;
}

LRESULT CALLBACK onWindowTopMost(tagHOSACMD* command) {
    HWND window = mainWindow();
    // Read from the window's style on each call, so no separate flag can go stale; without a main
    // window it counts as off.
    const bool on = window && (::GetWindowLong(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    if (command->nFlags & HOSACMD_QUERYSTATE) return stateOf(on);
    if (!window) return 0;
    ::SetWindowPos(window, on ? HWND_NOTOPMOST : HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return 1;
}

}  // namespace

LRESULT answerCommandText(tagHOSASTRREQ* request, const std::string& whole) {
    // Only the first newline splits: "A\nB\nC" gives "A" for kind 0 and "B\nC" for another kind.
    // Without a newline the whole text is the label and the rest is empty, which answers 0.
    const size_t split = whole.find('\n');
    const std::string part = request->params[1] == 0 ? whole.substr(0, split)
                             : split == std::string::npos ? std::string()
                                                          : whole.substr(split + 1);
    auto* buffer = reinterpret_cast<char*>(request->params[2]);
    const size_t size = request->params[3];
    if (!buffer || size == 0 || part.empty()) return 0;
    std::strncpy(buffer, part.c_str(), size - 1);
    // strncpy writes no terminator when it truncates: with size 4, "Label" becomes "Lab" plus this
    // zero.
    buffer[size - 1] = '\0';
    return 1;
}

// A command's string: "label\ndescription\ntip". Kind 0 asks for the
// label, kind 2 for the description with its tip.
LRESULT CALLBACK hostCommandTexts(tagHOSASTRREQ* request) {
    if (request->nRequest != HOSA_REQ_TEXT) return 0;
    char text[512] = "";
    if (!::LoadString(g_resources, UINT(request->params[0]), text, sizeof text)) return 0;
    return answerCommandText(request, text);
}

void registerHostCommands(HINSTANCE resources) {
    g_resources = resources;
    // Static, so the rows outlive this call.
    static const tagHOSAFUNC table[] = {
        {ID_VIEW_FULLSCREEN, 0, 0, IDS_FULLSCREEN, kHostTag, &onFullScreen},
        {ID_VIEW_TOPMOST, 0, 0, IDS_TOPMOST, kHostTag, &onTopMost},
        {ID_HOST_TOPMOST, 0, 0, IDS_HOST_TOPMOST, kHostTag, &onWindowTopMost},
        {ID_FILE_MOVIE, 0, 0, IDS_FILE_MOVIE, kHostTag, &onWriteMovie},
    };
    HOSARegisterFuncs(&hostCommandTexts, table, UINT(std::size(table)), 0);
    hosa::setNamedCommand(kTopMostMenu, "TopMost", ID_HOST_TOPMOST);
}

}  // namespace host
