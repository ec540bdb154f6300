// The processing history of slots: the exports, the command map, the
// recording hook and the settings in the profile.
#include "history.h"

#include <algorithm>
#include <cstring>

#include "hosa/commands.h"
#include "hosa/hooks.h"
#include "hosa/module_calls.h"
#include "hosa/option_events.h"
#include "module.h"
#include "slots.h"
#include "spectra/spectra.h"
#include "zylbase/properties.h"
#include "zylmain/app.h"
#include "zylutil/profile.h"
#include "zylutil/recorder.h"

namespace spectra_history {

// Collects the command lines that the recorder reports and adds them to the history of slots. At
// application start the settings are read, the map of commands is built and the recorder hook is
// set, in that order. Each recorded line is looked up in the map; a line of an assigned command is
// added to the pending text, which goes to the slots whose history flag is set, or else is handled
// by the unassignment setting. The module's exit removes the hooks, writes the assignments back
// and resets the state.
constexpr const char* kSection = "SpectraHistory";
// The map key under which lines without a command number are looked up.
constexpr DWORD kTypedLine = 22000;
// These commands never get a map entry as internals, so a line of theirs counts as unassigned and
// clears the slots' flags.
constexpr UINT kSkipped[] = {22005, 22010, 22015, 22025, 22035, 22040, 22045, 22050, 22055,
                             22060, 22065, 22070, 22075, 22080, 22085, 22100, 22105, 22110,
                             22115, 22116, 22130, 22131, 22132, 22134, 22135};

HHOSAHOOK g_startHook = nullptr, g_recorderHook = nullptr;

tagSPCSLOT* slotOf(WORD number) {
    // Numbers start at 1 and indexes at 0, so number 1 is index 0 and vurSlotCount() + 1 is the
    // highest number accepted.
    if (number == 0 || number > vurSlotCount() + 1) return nullptr;
    return vurSlot(static_cast<WORD>(number - 1));
}

// Either property stops both the reading of the settings at start and the writing at exit.
bool settingsLocked() { return appGetProp(APPPROP_LOCKED_SETTINGS) || appGetProp(APPPROP_NO_PROFILE); }

// TRUE continues the walk, also for rows left out. The first row of an ID wins. An entry's name is
// its key in the profile as well, so one without a name starts unassigned and is not written at
// exit.
BOOL CALLBACK addInternal(UINT id, const tagHOSAFUNC* row, LPCSTR, LPARAM) {
    if (row && (row->nFlags & 0x10000)) return TRUE;
    for (UINT skipped : kSkipped)
        if (id == skipped) return TRUE;
    auto& map = vurHistory().commands;
    if (map.count(id)) return TRUE;
    char name[260] = "";
    HOSALoadIDF(id, 4, name, sizeof name);
    HistoryEntry e;
    e.key = id;
    e.name = name;
    e.assigned = name[0] ? static_cast<DWORD>(appGetProfileInt(kSection, name, 0, 0)) : 0;
    map[id] = e;
    return TRUE;
}

// State carried through one walk of the custom functions: the next map key, counted from 0, and
// the file title seen last.
struct CustomWalk {
    DWORD next = 0;
    std::string previous;
};

std::string fileTitle(LPCSTR path) {
    std::string s = path ? path : "";
    // Folder and last extension are cut off: "mac/smooth.v2.txt" gives "smooth.v2".
    const size_t slash = s.find_last_of("/\\");
    if (slash != std::string::npos) s = s.substr(slash + 1);
    const size_t dot = s.rfind('.');
    return dot == std::string::npos ? s : s.substr(0, dot);
}

BOOL CALLBACK addCustom(UINT, const tagHOSAFUNC*, LPCSTR path, LPARAM lParam) {
    auto* walk = reinterpret_cast<CustomWalk*>(lParam);
    const std::string name = fileTitle(path);
    // Rows that follow each other with the same file title share one entry, so the assignment
    // belongs to the file and not to its single functions. Only the row just before is compared.
    if (name == walk->previous) return TRUE;
    walk->previous = name;
    HistoryEntry e;
    e.key = walk->next++;
    e.name = name;
    e.assigned = static_cast<DWORD>(appGetProfileInt(kSection, name.c_str(), 0, 0));
    vurHistory().commands[e.key] = e;
    return TRUE;
}

struct CustomFind {
    UINT id;
    std::string name;
};

BOOL CALLBACK findCustom(UINT id, const tagHOSAFUNC*, LPCSTR path, LPARAM lParam) {
    auto* find = reinterpret_cast<CustomFind*>(lParam);
    if (id != find->id) return TRUE;
    find->name = fileTitle(path);
    // FALSE ends the walk at the first match. If there is none, `name` stays empty, which the
    // caller tests.
    return FALSE;
}

// The slots with channels whose recording flag is set take the text.
bool distribute(const std::string& text, bool everyone) {
    // Slots are visited up to the first number without one. Taking the text clears the slot's
    // flag, so it must be set again before the next text is accepted. `everyone` ignores the flag
    // but still leaves out slots without channels. The result tells the caller whether the text
    // found a place.
    bool taken = false;
    for (WORD n = 1; n <= 255; ++n) {
        tagSPCSLOT* s = slotOf(n);
        if (!s) break;
        if (s->header.channels == 0 || !(everyone || s->historyFlag)) continue;
        s->history += text;
        s->historyFlag = 0;
        taken = true;
    }
    return taken;
}

LRESULT CALLBACK onAppStarted(LPARAM argument) {
    // The other hooks run first, and their result is returned unchanged.
    const LRESULT result = menuCallNextHook(g_startHook, argument);
    HistoryState& h = vurHistory();
    // Must be set before vurEnableHistoryRecording is called, which does nothing while it is
    // false.
    h.available = HOSAGetModuleState(893);
    if (!settingsLocked()) {
        h.enabled = appGetProfileInt(kSection, "Enabled", 0, 0) != 0;
        h.unassignment = static_cast<DWORD>(appGetProfileInt(kSection, "Unassignment", 4, 0));
        if (h.enabled && h.available) {
            // The map must exist before the recorder hook is set, as lines are looked up in it.
            vurBuildCommandMap();
            vurEnableHistoryRecording(h.enabled);
        }
    } else {
        h.enabled = FALSE;
        h.unassignment = 4;
    }
    return result;
}

}  // namespace spectra_history

HistoryState& vurHistory() {
    static auto* state = new HistoryState;  // written by the module's exit
    return *state;
}

void vurBuildCommandMap() {
    HistoryState& h = vurHistory();
    // Later calls change nothing, so assignments changed since then are not overwritten from the
    // profile.
    if (h.built) return;
    HOSADoInternals(&spectra_history::addInternal, 0);
    spectra_history::CustomWalk walk;
    HOSADoCustoms(&spectra_history::addCustom, reinterpret_cast<LPARAM>(&walk));
    h.built = true;
}

// Called for each recorder line while the hook is set; on every path the line is passed on to the
// next hook. Null and empty lines leave flags and pending text alone.
LRESULT CALLBACK vurOnRecorderLine(LPARAM argument) {
    const auto* line = reinterpret_cast<const tagRECLINE*>(argument);
    if (!line || !line->pszLine || !*line->pszLine) return menuCallNextHook(spectra_history::g_recorderHook, argument);
    HistoryState& h = vurHistory();
    const HistoryEntry* entry = nullptr;
    bool assigned = false;
    if (line->nCommand == 0) {
        auto it = h.commands.find(spectra_history::kTypedLine);
        entry = it == h.commands.end() ? nullptr : &it->second;
        // Of the lines without a command number, only those starting with "docLoad" are kept, and
        // only when the typed-line entry is assigned.
        assigned = entry && entry->assigned && std::strlen(line->pszLine) >= 7 &&
                   std::strncmp(line->pszLine, "docLoad", 7) == 0;
    } else {
        tagHOSAFUNC row{};
        // Internal commands are found by the ID in their row. Others are custom functions, whose
        // map keys are just running numbers, so they are found by their file title.
        if (HOSAGetFuncInfo(line->nCommand, &row)) {
            auto it = h.commands.find(row.nID);
            entry = it == h.commands.end() ? nullptr : &it->second;
        } else {
            spectra_history::CustomFind find{line->nCommand, {}};
            HOSADoCustoms(&spectra_history::findCustom, reinterpret_cast<LPARAM>(&find));
            for (const auto& [key, e] : h.commands)
                if (!find.name.empty() && e.name == find.name) entry = &e;
        }
        assigned = entry && entry->assigned;
    }
    if (assigned) {
        // If no flagged slot takes the text, setting 4 gives it to all slots with channels and 2
        // drops it. With another setting it stays pending and grows: "a" and then "b" reach the
        // next flagged slot as "ab".
        h.pending += line->pszLine;
        if (spectra_history::distribute(h.pending, false)) {
            h.pending.clear();
        } else if (h.unassignment == 4) {
            spectra_history::distribute(h.pending, true);
            h.pending.clear();
        } else if (h.unassignment == 2) {
            h.pending.clear();
        }
    } else {
        // An unassigned command clears all flags, so that a flag set before it does not draw in
        // the line of a later command.
        for (WORD n = 1; n <= 255; ++n)
            if (tagSPCSLOT* s = spectra_history::slotOf(n)) s->historyFlag = 0;
    }
    return menuCallNextHook(spectra_history::g_recorderHook, argument);
}

// The recorder hook is not set here; that waits for the start hook or a call of
// vurEnableHistoryRecording.
void vurHistoryInit() {
    vurHistory().sheetHook = menuSetHook(MH_OPTIONSHEET, &vurOnHistorySheet);
    spectra_history::g_startHook = menuSetHook(MH_APPSTARTED, &spectra_history::onAppStarted);
}

void vurHistoryExit() {
    // Pointers to the handles, so that each is cleared where it is kept and a second call removes
    // nothing twice.
    for (HHOSAHOOK* hook : {&vurHistory().sheetHook, &spectra_history::g_recorderHook, &spectra_history::g_startHook}) {
        if (*hook) menuRemoveHook(*hook);
        *hook = nullptr;
    }
    HistoryState& h = vurHistory();
    // Without a built map there are no assignments to write, and the stored settings stay as they
    // are.
    if (h.built && !spectra_history::settingsLocked()) {
        for (const auto& [key, e] : h.commands)
            if (!e.name.empty()) appWriteProfileInt(spectra_history::kSection, e.name.c_str(), static_cast<int>(e.assigned), 0);
        appWriteProfileInt(spectra_history::kSection, "Enabled", h.enabled ? 1 : 0, 0);
        appWriteProfileInt(spectra_history::kSection, "Unassignment", static_cast<int>(h.unassignment), 0);
    }
    // Last, because the writes above still read this state.
    h = HistoryState{};
}

BOOL vurSetHistory(WORD number, const char* text, BOOL append) {
    tagSPCSLOT* s = spectra_history::slotOf(number);
    if (!s) return FALSE;
    // A null text leaves the history as it is when appending, but empties it when replacing.
    if (append) {
        if (text) s->history += text;
    } else {
        s->history = text ? text : "";
    }
    return TRUE;
}

INT vurGetHistory(WORD number, char* buffer, DWORD size) {
    tagSPCSLOT* s = spectra_history::slotOf(number);
    if (!s) {
        if (buffer && size) buffer[0] = 0;
        return -1;
    }
    // A null buffer asks for the length, without the NUL, so the caller needs one byte more.
    // Otherwise the count of copied bytes is returned: 10 characters into a buffer of 8 give 7 and
    // a NUL. -1 means no such slot.
    if (!buffer) return static_cast<INT>(s->history.size());
    if (size == 0) return 0;
    const size_t n = std::min<size_t>(s->history.size(), size - 1);
    std::memcpy(buffer, s->history.data(), n);
    buffer[n] = 0;
    return static_cast<INT>(n);
}

BOOL vurSetHistoryFlag(WORD number, BOOL flag) {
    tagSPCSLOT* s = spectra_history::slotOf(number);
    if (!s) return FALSE;
    const BOOL previous = static_cast<BOOL>(s->historyFlag);
    // Only the value 1 sets the flag; other non-zero values clear it. The previous flag is
    // returned, and FALSE also when there is no such slot.
    s->historyFlag = flag == 1 ? 1 : 0;
    return previous;
}

BOOL vurGetHistoryFlag(WORD number) {
    tagSPCSLOT* s = spectra_history::slotOf(number);
    return s ? static_cast<BOOL>(s->historyFlag) : FALSE;
}

BOOL vurEnableHistoryRecording(BOOL on) {
    HistoryState& h = vurHistory();
    const BOOL previous = h.enabled;
    // While unavailable, neither the setting nor the hook changes. Otherwise the hook is set at
    // most once, however often recording is turned on.
    if (!h.available) return previous;
    h.enabled = on;
    HHOSAHOOK& hook = spectra_history::g_recorderHook;
    if (on && !hook) hook = menuSetHook(MH_RECORDERLINE, &vurOnRecorderLine);
    if (!on && hook) {
        menuRemoveHook(hook);
        hook = nullptr;
    }
    return previous;
}
