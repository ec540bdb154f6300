// Loading the documents of a workspace: closing what it does not list,
// opening and placing what it lists, and fitting the placed windows to
// today's client area.
#include <strings.h>

#include <cstdio>
#include <vector>

#include <afx/winapp.h>
#include <afx/wnd.h>
#include <zylbase/documents.h>
#include <zylutil/profile.h>

#include "bar_states_internal.h"
#include "core_internal.h"
#include "documents_internal.h"
#include "windowmodes_internal.h"
#include "workspace_internal.h"
#include "workspace_records.h"
#include "zylmain/documents.h"
#include "zylmain/workspaces.h"

namespace zylmain {
namespace workspace_placing {

constexpr const char* kDocumentsSection = "MDI-Documents";
// A bit above the three show states in a record's state: 12 is the command window (8), maximized
// (4).
constexpr DWORD kCommandWindowState = 8;
// Sent to the main window as WM_COMMAND to open the command window, which has no path to load.
constexpr UINT kCommandWindowCommand = 302;

// An open document window as a load sees it.
struct OpenDocument {
    // Becomes null once closeUnlisted has closed the window, so later passes skip it.
    HWND window;
    WORD type;
    std::string path;
    bool commandWindow;
    // Set when a record has claimed the window; a window serves one record at most.
    bool matched = false;
};

// Handles are gathered into the vector behind lParam first and worked on afterwards, so no window
// is closed during the enumeration. TRUE keeps it going.
BOOL CALLBACK collectWindow(HWND window, DWORD, LPARAM lParam) {
    reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(window);
    return TRUE;
}

BOOL CALLBACK collectSubDoc(HWND window, DWORD subDoc, LPARAM lParam) {
    reinterpret_cast<std::vector<std::pair<HWND, DWORD>>*>(lParam)->emplace_back(window, subDoc);
    return TRUE;
}

// Reads the key at the moment of the call, so the answer can change between two documents of one
// load.
bool shiftKeyDown() { return (::GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0; }

// Viewports and spectra match by type alone. Others need the same path, ignoring case, and two
// empty paths do not count as equal. The command window is recognised by its state bit.
bool matches(const OpenDocument& open, const WorkspaceDocument& record) {
    if (open.type != record.type) return false;
    if (open.type == DOCTYPE_VIEWPORT || open.type == DOCTYPE_SPECTRUM) return true;
    if (!open.path.empty() && !record.path.empty() && strcasecmp(open.path.c_str(), record.path.c_str()) == 0)
        return true;
    return open.commandWindow && (record.state & kCommandWindowState);
}

HWND activeDocumentWindow() {
    HWND client = mdiClient();
    return client ? reinterpret_cast<HWND>(::SendMessage(client, WM_MDIGETACTIVE, 0, 0)) : nullptr;
}

}  // namespace workspace_placing

// Filled by the constructor and then used in order by closeUnlisted, place and rescale. An index
// into records is also an index into windows.
struct WorkSpaceDocumentsLoad::State {
    std::string file;
    DWORD flags = 0;
    std::vector<WorkspaceDocument> records;
    std::vector<workspace_placing::OpenDocument> open;
    // Record index → its window once matched or opened.
    std::vector<HWND> windows;
    // Windows moved in normal state, with the rectangle they got.
    std::vector<std::pair<HWND, RECT>> placed;
};

WorkSpaceDocumentsLoad::WorkSpaceDocumentsLoad(const char* file, DWORD flags) : m_state(new State) {
    State& s = *m_state;
    s.file = file;
    s.flags = flags;
    // Leaves all lists empty, so the later steps find nothing to do with documents.
    if (flags & WSF_NODOCUMENTS) return;
    s.records = parseDocumentRecords(readSection(file, workspace_placing::kDocumentsSection));
    s.windows.assign(s.records.size(), nullptr);
    std::vector<HWND> windows;
    docEnum(workspace_placing::collectWindow, reinterpret_cast<LPARAM>(&windows), DOCTYPE_ANY, 0);
    const HWND commandWindow = commandWindowDocument();
    for (HWND window : windows) {
        const WORD type = docGetType(window);
        if (notListedInWorkSpaces(type)) continue;
        s.open.push_back({window, type, workSpaceDocumentPath(window, 0), window == commandWindow});
    }
    // Records are served in file order and take the first free window that fits: with two viewport
    // records and three viewports open, the first two are matched and the third stays unmatched.
    for (size_t r = 0; r < s.records.size(); ++r)
        for (workspace_placing::OpenDocument& open : s.open)
            if (!open.matched && workspace_placing::matches(open, s.records[r])) {
                open.matched = true;
                s.windows[r] = open.window;
                break;
            }
}

WorkSpaceDocumentsLoad::~WorkSpaceDocumentsLoad() { delete m_state; }

// Runs in two passes, first whole windows, then the sub-documents of viewports and spectra. A
// false return stops at once; what was closed before stays closed.
bool WorkSpaceDocumentsLoad::closeUnlisted() {
    State& s = *m_state;
    if (s.flags & (WSF_NODOCUMENTS | WSF_KEEPUNLISTED)) return true;
    for (workspace_placing::OpenDocument& open : s.open) {
        // Viewports and spectra are left to the second pass, which decides for each sub-document
        // by its file.
        if (open.matched || open.type == DOCTYPE_VIEWPORT || open.type == DOCTYPE_SPECTRUM) continue;
        // Holding Shift passes FALSE for the ask argument. A result other than 1 is accepted if
        // the window is gone anyway.
        if (docClose(open.window, !workspace_placing::shiftKeyDown(), 0, 0) != 1 && ::IsWindow(open.window)) return false;
        open.window = nullptr;
    }
    const DWORD saveAll = docGetSaveAllOptions();
    const struct {
        DWORD flag;
        WORD type;
        const char* section;
        DWORD askBit;
    } kinds[] = {{WSF_IMAGEFILES, DOCTYPE_VIEWPORT, "ImageFiles", DOCSAVE_VIEWPORTS},
                 {WSF_SPECTRUMFILES, DOCTYPE_SPECTRUM, "SpectraFiles", DOCSAVE_SPECTRA}};
    // A kind is handled only when its files belong to this load, so without WSF_IMAGEFILES the
    // viewports keep their sub-documents.
    for (const auto& kind : kinds) {
        if (!(s.flags & kind.flag)) continue;
        std::vector<std::pair<HWND, DWORD>> subDocs;
        docEnum(workspace_placing::collectSubDoc, reinterpret_cast<LPARAM>(&subDocs), kind.type, DOCENUM_SUBDOCS);
        for (const auto& [window, subDoc] : subDocs) {
            // The entry is found by number: sub-document 3 of a viewport is compared with File3 of
            // [ImageFiles]. It stays open only if the path is the same to the letter and not
            // empty.
            char listed[MAX_PATH] = "";
            appGetProfilePaths(kind.section, ("File" + std::to_string(subDoc)).c_str(), "", listed, sizeof listed,
                               s.file.c_str(), nullptr);
            if (workSpaceDocumentPath(window, subDoc) == listed && listed[0]) continue;
            const BOOL ask = (saveAll & kind.askBit) && !workspace_placing::shiftKeyDown();
            if (docClose(window, ask, 0, subDoc) != 1) return false;
        }
    }
    return true;
}

// Goes through the records once to find or open and position each window, then a second time to
// activate them. Activation waits until the batched moves are done.
void WorkSpaceDocumentsLoad::place(MissingFiles& missing) {
    State& s = *m_state;
    if (s.flags & WSF_NODOCUMENTS) return;
    // An active maximized document is restored first, since MDI passes the maximized state on to
    // the next child that is activated.
    if (HWND active = workspace_placing::activeDocumentWindow(); active && ::IsZoomed(active)) docRestore(active);
    bool opening = !(s.flags & WSF_ARRANGEONLY);
    std::vector<size_t> order;
    HDWP batch = ::BeginDeferWindowPos(int(s.records.size()));
    // Counts down from the last record to 0; testing before the decrement keeps the unsigned index
    // from wrapping, also with no records.
    for (size_t r = s.records.size(); r-- > 0;) {
        const WorkspaceDocument& record = s.records[r];
        HWND window = s.windows[r];
        bool newlyOpened = false;
        if (!window && (s.flags & WSF_TAKEOVER)) {
            // A window left open without a record may stand in for a record of the same type; the
            // command window is excluded.
            for (workspace_placing::OpenDocument& open : s.open)
                if (!open.matched && open.window && open.type == record.type && !open.commandWindow &&
                    ::IsWindow(open.window)) {
                    open.matched = true;
                    window = open.window;
                    opening = false;
                    break;
                }
        }
        if (!window && opening) {
            if (!record.path.empty()) {
                // docLoad's result is used only as success or failure, so the new window is
                // recognised by a change of the active document. If it did not change, window
                // stays null and the record is skipped below.
                const HWND before = workspace_placing::activeDocumentWindow();
                BOOL loaded;
                {
                    QuietLoads quiet;
                    loaded = docLoad(record.path.c_str(), 0);
                }
                const HWND after = workspace_placing::activeDocumentWindow();
                if (!loaded)
                    missing.emplace_back(record.path, record.number);
                else if (after && after != before)
                    window = after, newlyOpened = true;
            } else if (record.state & workspace_placing::kCommandWindowState) {
                // SendMessage returns after the command was handled, so the window can be looked
                // up right away.
                if (CWnd* main = liveMainWindow()) main->SendMessage(WM_COMMAND, workspace_placing::kCommandWindowCommand, 0);
                window = commandWindowDocument();
                newlyOpened = window != nullptr;
            }
        }
        if (!window || !::IsWindow(window)) continue;
        s.windows[r] = window;
        order.push_back(r);
        // A record without a position keeps its place in the activation order but is not moved.
        if (!record.hasPos) continue;
        // The low three bits hold the show state: 1 normal, 2 minimized, 4 maximized.
        const DWORD shown = record.state & 7;
        const RECT& rect = record.rect;
        // With WSF_NORMALRECTS a minimized or maximized document gets its rectangle too, as the
        // place it returns to when restored.
        const bool normalRect = !::IsRectEmpty(&rect) && (shown == 1 || (s.flags & WSF_NORMALRECTS));
        if (normalRect) {
            if (::IsIconic(window) || ::IsZoomed(window)) docRestore(window);
            const UINT how = SWP_NOZORDER | SWP_NOACTIVATE;
            // A window just opened is moved at once; those that were already open move together at
            // the end of the batch.
            if (newlyOpened || !batch)
                ::SetWindowPos(window, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, how);
            else
                batch = ::DeferWindowPos(batch, window, nullptr, rect.left, rect.top, rect.right - rect.left,
                                         rect.bottom - rect.top, how);
        }
        if (shown == 2)
            docMinimize(window);
        else if (shown == 4)
            docMaximize(window);
        else if (normalRect)
            s.placed.emplace_back(window, rect);
    }
    if (batch) ::EndDeferWindowPos(batch);
    // The order runs from the last record to the first, so with three records windows 2, 1, 0 are
    // activated and record 0 ends up on top and active.
    for (size_t r : order) {
        HWND window = s.windows[r];
        if (!::IsWindow(window)) continue;
        docSetActive(window, 0);
        const WORD type = docGetType(window);
        if (type == DOCTYPE_VIEWPORT || type == DOCTYPE_ARCHIVE) ::InvalidateRect(window, nullptr, TRUE);
        if (type == DOCTYPE_ARCHIVE) requestArchiveRepaint();
        const WorkspaceDocument& record = s.records[r];
        if (type == DOCTYPE_TEXT && record.hasTextInfo) {
            if (txtSetSel(window, record.textInfo[2], record.textInfo[3])) {
                HWND edit = txtGetControl(window);
                const auto first = LONG(::SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0));
                ::SendMessage(edit, EM_LINESCROLL, 0, LPARAM(LONG(record.textInfo[1]) - first));
            }
        }
    }
    // Unlisted windows that were kept are minimized without activation, so the document activated
    // last stays active.
    if ((s.flags & WSF_KEEPUNLISTED) && appGetProfileInt("GUI", "MinimizeUnmarkedDocs", 0, 0))
        for (const workspace_placing::OpenDocument& open : s.open)
            if (!open.matched && open.window && ::IsWindow(open.window)) ::ShowWindow(open.window, SW_SHOWMINNOACTIVE);
}

// Must follow place. Scales from the client size stored in the workspace to today's; without two
// valid stored numbers the placed rectangles stay.
void WorkSpaceDocumentsLoad::rescale() {
    State& s = *m_state;
    char text[64] = "";
    appGetProfileString(workspace_placing::kDocumentsSection, "ClientArea", "", text, sizeof text, s.file.c_str(), nullptr);
    long long stored[2]{};
    if (parseNumberList(text, 1, INT32_MAX, stored, 2) != 2) return;
    SIZE client{};
    // With no client area to fit to, scaling would shrink each rectangle to nothing.
    if (!mdiClientSize(&client) || client.cx <= 0 || client.cy <= 0) return;
    if (stored[0] == client.cx && stored[1] == client.cy) return;
    HDWP batch = ::BeginDeferWindowPos(int(s.placed.size()));
    for (auto& [window, placedRect] : s.placed) {
        // Activating documents may have changed a window's state since it was noted, so it is
        // checked again.
        if (!::IsWindow(window) || ::IsZoomed(window) || ::IsIconic(window)) continue;
        RECT rect = placedRect;
        // The product is formed in 64 bits before dividing. From 1000 by 800 to 1500 by 600, edges
        // 100,80,500,480 become 150,60,750,360.
        rect.left = LONG(rect.left * (long long)client.cx / stored[0]);
        rect.right = LONG(rect.right * (long long)client.cx / stored[0]);
        rect.top = LONG(rect.top * (long long)client.cy / stored[1]);
        rect.bottom = LONG(rect.bottom * (long long)client.cy / stored[1]);
        const SIZE minimum{40, 40};
        docMakeRectVisible(&rect, nullptr, &minimum);
        const UINT how = SWP_NOZORDER | SWP_NOACTIVATE;
        // Without a batch handle the remaining windows are moved one by one.
        if (batch)
            batch = ::DeferWindowPos(batch, window, nullptr, rect.left, rect.top, rect.right - rect.left,
                                     rect.bottom - rect.top, how);
        else
            ::SetWindowPos(window, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, how);
    }
    if (batch) ::EndDeferWindowPos(batch);
}

}  // namespace zylmain
