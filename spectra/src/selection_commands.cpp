// The four commands on the selected or on all spectra: delete the
// selected, delete all, toggle the write protection of the selected,
// remove every write protection.
#include "hosa/arguments.h"
#include "hosa/records.h"
#include "selection.h"
#include "slots.h"
#include "spectra/spectra.h"
#include "zylbase/properties.h"
#include "zylgal/requests.h"
#include "zylutil/recorder.h"

namespace spectra_selection_commands {

// Shift at the last menu or tool-bar update of the command.
bool g_shift = false;

constexpr DWORD kUpdate = 0x4, kNoShift1 = 0x40, kShiftAsked = 0x200000, kNoShift2 = 0x20000000;

// Samples Shift for a state query from a menu or tool-bar update; true
// when the query came from such an update.
bool sampleShift(const tagHOSACMD* c) {
    if (!(c->nFlags & kUpdate)) {
        g_shift = false;
        return false;
    }
    if ((c->nFlags & kShiftAsked) && !(c->nFlags & (kNoShift1 | kNoShift2)))
        g_shift = (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
    return (c->nFlags & kShiftAsked) && !(c->nFlags & (kNoShift1 | kNoShift2));
}

int protectionOfSelection(int property) {
    const DWORD one = 1;
    return vurGetPropertyOfSelection(property, const_cast<DWORD*>(&one));
}

}  // namespace spectra_selection_commands

bool vurAllSpectraMode() { return spectra_selection_commands::g_shift; }

LRESULT vurCmdDeleteAll(tagHOSACMD* command) {
    if (command->nFlags & HOSACMD_QUERYSTATE) return HOSASTATE_ENABLED;
    LONG_PTR argument = 0xFFFFFFFF;
    const bool given = HOSAGetArgInt(command, 0, &argument) && static_cast<DWORD>(argument) != 0xFFFFFFFFu;
    const bool protectedToo = given && argument != 0;
    vurDeleteAllSlots(protectedToo);
    menuSetRepeatID(7550);
    recApiFunction(256, 7550, given ? static_cast<DWORD>(argument) : 0xFFFFFFFFu);
    return 1;
}

LRESULT vurCmdRemoveProtections(tagHOSACMD* command) {
    if (command->nFlags & HOSACMD_QUERYSTATE) return HOSASTATE_ENABLED;
    for (WORD n = 1; n <= vurSlotCount(); ++n) tbSetList(TBTYPE_GRAPH, static_cast<BYTE>(n), TBPROP_PROTECTION, 0, 1);
    recApiFunction(256, 7551, 0xFFFFFFFFu);
    return 1;
}

LRESULT vurCmdDeleteSelected(tagHOSACMD* command) {
    namespace ssc = spectra_selection_commands;
    if (command->nFlags & HOSACMD_QUERYSTATE) {
        ssc::sampleShift(command);
        if (ssc::g_shift) return vurCmdDeleteAll(command);
        return ssc::protectionOfSelection(14) != 0 || ssc::protectionOfSelection(8) != 0 ? HOSASTATE_DISABLED
                                                                                          : HOSASTATE_ENABLED;
    }
    if (ssc::g_shift) {
        ssc::g_shift = false;
        return vurCmdDeleteAll(command);
    }
    // The selected spectra, none of them protected (checked again here: a
    // macro may run the command without asking its state).
    for (WORD n = vurGetFirstSelectedLB(); n != 0xFFFF; n = vurGetNextSelectedLB())
        if (!vurIsProtected(n)) vurDeleteSlot(static_cast<WORD>(n - 1));
    recSpectraMultiSelection(FALSE);
    return 1;
}

LRESULT vurCmdToggleProtection(tagHOSACMD* command) {
    namespace ssc = spectra_selection_commands;
    if (command->nFlags & HOSACMD_QUERYSTATE) {
        const bool update = ssc::sampleShift(command);
        if (ssc::g_shift) return vurCmdRemoveProtections(command) | (update ? HOSASTATE_UNCHECKED : 0);
        const int all14 = ssc::protectionOfSelection(14), all8 = ssc::protectionOfSelection(8);
        if (all14 == 2 || all8 == 2) return HOSASTATE_DISABLED | HOSASTATE_UNCHECKED;
        if (all14 == 1) return HOSASTATE_ENABLED | HOSASTATE_CHECKED;
        return HOSASTATE_ENABLED | HOSASTATE_UNCHECKED;
    }
    if (ssc::g_shift) {
        ssc::g_shift = false;
        menuSetRepeatID(7551);
        return vurCmdRemoveProtections(command);
    }
    menuSetRepeatID(7543);
    for (WORD n = vurGetFirstSelectedLB(); n != 0xFFFF; n = vurGetNextSelectedLB()) {
        const DWORD now = vurIsProtected(n);
        tbSetList(TBTYPE_GRAPH, static_cast<BYTE>(n), TBPROP_PROTECTION, now ? 0 : 1, 0);
        tbSetList(TBTYPE_GRAPH, static_cast<BYTE>(n), TBPROP_REFRESH, 0, 1);
    }
    recSpectraMultiSelection(FALSE);
    return 1;
}
