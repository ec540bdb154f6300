#pragma once
// What the parts of the bar-state files share: the active bar file, a bar
// file opened for saving or loading, reading and writing its sections, and
// the dock-state helpers of saving and loading.
#include <string>
#include <vector>

#include "zylmain/bar_states.h"

class CWinApp;

namespace zylmain {

// Dock bar ids.
constexpr UINT kDockTop = 59419;
constexpr UINT kDockLeft = 59420;
constexpr UINT kDockRight = 59421;
constexpr UINT kDockBottom = 59422;
constexpr UINT kDockFloat = 59423;
constexpr UINT kStatusBar = 59393;
constexpr UINT kPlaceholder = 0x10000;

// The bar file in use when none is named: set by barSetActiveProfile, else
// the default (the user profile with ".bar" for ".ini"; none without it).
std::string activeBarProfile();
void setActiveBarProfile(const std::string& file);
// The default again, as when the library loaded (each application starts so).
void forgetActiveBarProfile();
// The user profile's path with its ".ini" (in any case) replaced by
// `extension`; empty when the profile ends otherwise.
std::string profileWithExtension(const char* extension);

// A bar file opened for saving or loading: the framework application's
// profile name points at the file in use (the bar file, or a temporary
// copy for files on remote or removable media) until the session ends.
// A failure is written to the debug log.
class BarFileSession {
public:
    BarFileSession(const char* file, bool writing);
    ~BarFileSession();
    BarFileSession(const BarFileSession&) = delete;
    BarFileSession& operator=(const BarFileSession&) = delete;

    bool ok() const { return m_ok; }
    // The file read and written: the bar file or its copy.
    const char* path() const { return m_inUse.c_str(); }
    // A save succeeded: the copy goes back over the bar file at the end.
    void commit() { m_commit = true; }

private:
    bool open(const char* file);
    void fail(const std::string& message);
    void failNumber(unsigned number, const char* file);

    bool m_writing;
    bool m_ok = false;
    bool m_commit = false;
    CWinApp* m_app = nullptr;
    const char* m_previousProfileName = nullptr;
    bool m_activeSwitched = false;
    std::string m_previousActive;
    std::string m_file;     // the bar file
    std::string m_copy;     // the temporary copy, or empty
    std::string m_inUse;    // m_copy or m_file
};

// A section as lines "key=value".
using SectionLines = std::vector<std::string>;
// The whole section (empty when missing).
SectionLines readSection(const char* file, const char* section);
// The value of the first line whose key equals `key` without regard to
// case: the decimal number at the start of the rest (0 when there is none,
// limited to 32 bits); `defaultValue` without such a line.
int sectionInt(const SectionLines& lines, const char* key, int defaultValue);
// The text of that line; empty without it.
std::string sectionValue(const SectionLines& lines, const char* key);
void addLine(SectionLines& lines, const char* key, int value);
void addLine(SectionLines& lines, const char* key, const char* value);
bool writeSection(const char* file, const char* section, const SectionLines& lines);

// The key a bar's sections are named by: a tool bar's key, or the control
// id ("%u") of any other bar. Empty for a tool bar without key.
std::string barFileKey(CControlBar* bar);
// "<key>-Bar0" and "<key>-Bar1".
std::string barSection(const std::string& key, int index);

// A dock state's lines of one bar or dock bar; none for an empty, visible,
// docked dock bar without position.
void addInfoLines(SectionLines& lines, const CControlBarInfo& info);
// The state read from a section; FALSE when its "BarID" is 0.
bool readInfo(const SectionLines& lines, CControlBarInfo& info);
// A dock bar's id list without placeholders and runs of row ends, ending
// with a row end.
void cleanBarList(CPtrArray& ids);
UINT listEntry(const CPtrArray& ids, INT_PTR index);
void setListEntry(CPtrArray& ids, INT_PTR index, UINT id);
void insertListEntry(CPtrArray& ids, INT_PTR index, UINT id);

// Infos of a dock state.
CControlBarInfo* infoOfBar(const CDockState& state, UINT id);
// The dock bar info whose id list holds `id` (exactly, not as a placeholder).
CControlBarInfo* dockInfoHolding(const CDockState& state, UINT id);
// Moves an info out of `from` into `to` (which then owns it).
void moveInfo(CDockState& from, CControlBarInfo* info, CDockState& to);
CControlBarInfo* copyInfo(const CControlBarInfo& info);

// Inserts bar `id` into `newList` near the neighbours it has in `oldList`
// (for bars a bar file does not hold). `horizontal` is the dock bar's
// orientation; the remembered dock rectangles come from `placed` (the new
// state) or else `present`; `barInfo` (the bar's state in the new state)
// takes the position found.
void insertNearNeighbours(UINT id, const CPtrArray& oldList, CPtrArray& newList, bool horizontal,
                          CControlBarInfo* barInfo, const CDockState& placed, const CDockState& present);

// The document-type states of the main window's document windows (saving
// or loading through the open bar file).
BOOL saveOrLoadDocumentTypes(bool save, DWORD loadFlags);
// The walk over one document window's bars; `reference` (may be null) is
// another window of the same type whose visibility is copied.
BOOL documentBarsWalk(CWnd* window, bool save, const char* file, CWnd* reference);

// The default handler of MH_MDIBARSTATE.
LRESULT CALLBACK onMdiBarState(LPARAM record);

// The frame given, or the application's main window when null.
CFrameWnd* frameOrMainWindow(CFrameWnd* frame);
bool isMainWindow(CFrameWnd* frame);

// Lays out a frame unless refreshing is off or the frame is minimised.
void layOutFrame(CFrameWnd* frame);

}  // namespace zylmain
