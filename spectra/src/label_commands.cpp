// The label commands of the spectrum window: add a label (7521), edit the
// labels (7545), delete them all (7572) and copy them to another spectrum
// (7577).
#include "label_commands.h"

#include <hosa/arguments.h>
#include <hosa/records.h>

#include "helpers.h"
#include "labels.h"
#include "processing.h"
#include "slots.h"
#include "spectra/spectra.h"
#include "zylgal/requests.h"

namespace {

// The active spectrum when it is in use and not write protected.
tagSPCSLOT* writableActive() {
    tagSPCSLOT* s = vurActiveSlot();
    // vurActiveIndex counts from 0, vurIsProtected from 1.
    return s && s->inUse && !vurIsProtected(vurActiveIndex() + 1) ? s : nullptr;
}

// Adds the demand for at least one label, so editing and deleting answer a state query as not
// possible on a spectrum without labels.
tagSPCSLOT* activeWithLabels() {
    tagSPCSLOT* s = writableActive();
    return s && !s->labels.empty() ? s : nullptr;
}

// Takes an index counted from 0. The graph shows the active spectrum, so another one needs just
// its item refreshed.
void labelsShown(WORD index) {
    if (index == vurActiveIndex()) vurInvalidateGraph(16);
    vurRefreshItem(static_cast<WORD>(index + 1));
}

LONG intArgument(const tagHOSACMD* command, UINT index, LONG fallback) {
    LONG_PTR value = 0;
    return HOSAGetArgInt(command, index, &value) ? static_cast<LONG>(value) : fallback;
}

// The new label of a macro call; false (message 3001 shown) for a place
// outside the graph's limits.
bool labelFromArguments(const tagHOSACMD* command, const tagSPCSLOT& slot, tagSPCLABEL& label) {
    // Without a text argument the label's text stays empty, which makes vurCmdAddLabel open the
    // dialog.
    if (const char* text = HOSAGetArgText(command, 0)) vurCopyText(label.text, text);
    // This argument decides what arguments 4 and 5 mean: a place in the graph, 5000 and 5000 by
    // default, or an offset and height relative to the anchor channel in argument 6, by default 0
    // and 1000.
    const bool absolute = intArgument(command, 1, 1) != 0;
    label.flags = 0;
    if (intArgument(command, 2, 1)) label.flags |= SPCLABEL_CENTRED;
    bool inside = true;
    if (absolute) {
        label.flags |= SPCLABEL_ABSOLUTE;
        label.absoluteX = intArgument(command, 4, 5000);
        label.absoluteY = intArgument(command, 5, 5000);
        inside = label.absoluteX >= SPCLABEL_MIN_X && label.absoluteX <= SPCLABEL_MAX_X &&
                 label.absoluteY >= SPCLABEL_MIN_Y && label.absoluteY <= SPCLABEL_MAX_Y;
    } else {
        if (intArgument(command, 3, 0)) label.flags |= SPCLABEL_LINE;
        label.xOffset = intArgument(command, 4, 0);
        label.yPosition = intArgument(command, 5, 1000);
        label.anchor = intArgument(command, 6, 0);
        // The anchor is a channel counted from 0, so with 1024 channels 1023 is the last one
        // accepted.
        inside = label.anchor >= 0 && label.anchor < static_cast<LONG>(slot.header.channels);
    }
    if (!inside) vurWarningText(nullptr, 3001, "AddLabel", MB_OK | MB_ICONSTOP);
    return inside;
}

WORD operand(const tagHOSACMD* command, UINT index, WORD role) {
    // A missing argument and an explicit 65535 both select the slot that holds the given role.
    const LONG given = intArgument(command, index, 65535);
    return given == 65535 ? vurRoleSlot(role) : static_cast<WORD>(given);
}

}  // namespace

LRESULT CALLBACK vurCmdAddLabel(tagHOSACMD* command) {
    tagSPCSLOT* s = writableActive();
    if (vurIsStateQuery(command)) return vurStateAnswer(s != nullptr);
    if (!s) return 0;
    const WORD index = vurActiveIndex();
    tagSPCLABEL label{};
    label.flags = SPCLABEL_ABSOLUTE | SPCLABEL_CENTRED;
    label.absoluteX = label.absoluteY = 5000;
    // The middle of the shown channels: first 100 and last 300 give 200. It is set for an absolute
    // label too, so that clearing the absolute box in the dialog finds an anchor in view.
    label.anchor = s->first + (s->last - s->first) / 2;
    const bool macro = HOSAGetArgCount(command) > 0;
    if (macro && !labelFromArguments(command, *s, label)) return 0;
    // A macro call opens the dialog when it brings no text or when bit 0 of nArgFlags is set; a
    // call without arguments does so in each case.
    const bool dialog = !macro || !label.text[0] || (command->nArgFlags & 1);
    // The label joins the slot before the dialog runs, because the dialog edits labels in place by
    // index. On Cancel it is taken out again by its id.
    const DWORD id = vurAppendLabel(*s, label);
    LRESULT result = 1;
    if (dialog) {
        vurActivateFrame();
        if (vurRunLabelDialog(*s, 10001, static_cast<LONG>(s->labels.size()) - 1) != IDOK) {
            vurDeleteLabelByID(static_cast<WORD>(index + 1), id);
            result = 2;
        }
    }
    labelsShown(index);
    return result;
}

LRESULT CALLBACK vurCmdEditLabels(tagHOSACMD* command) {
    tagSPCSLOT* s = activeWithLabels();
    if (vurIsStateQuery(command)) return vurStateAnswer(s != nullptr);
    if (!s) return 0;
    // The dialog changes the slot directly, so Cancel needs this full copy. labelCount must be put
    // back with it, since it mirrors the size of the vector.
    const std::vector<tagSPCLABEL> before = s->labels;
    const INT_PTR answer = vurRunLabelDialog(*s, 10002, 0);
    if (answer != IDOK) {
        s->labels = before;
        s->header.labelCount = static_cast<WORD>(before.size());
    }
    labelsShown(vurActiveIndex());
    return answer == IDOK ? 1 : 2;
}

LRESULT CALLBACK vurCmdDeleteAllLabels(tagHOSACMD* command) {
    tagSPCSLOT* s = activeWithLabels();
    if (vurIsStateQuery(command)) return vurStateAnswer(s != nullptr);
    if (!s) return 0;
    // No is the default button; an answer other than Yes leaves the labels alone and returns 2.
    if (vurWarningText(nullptr, 1522, s->header.title, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return 2;
    vurClearLabels(*s);
    labelsShown(vurActiveIndex());
    return 1;
}

LRESULT CALLBACK vurCmdCopyLabels(tagHOSACMD* command) {
    const WORD source = operand(command, 0, TBROLE_SRC), target = operand(command, 1, TBROLE_DEST);
    // Numbers count from 1; 0 or a number beyond the slot count gives null, which makes the copy
    // impossible.
    const tagSPCSLOT* from = source >= 1 && source <= vurSlotCount() ? vurSlot(source - 1) : nullptr;
    tagSPCSLOT* to = target >= 1 && target <= vurSlotCount() ? vurSlot(target - 1) : nullptr;
    const bool possible = from && to && from != to && vurCanCopyLabels(*to, *from);
    if (vurIsStateQuery(command)) return vurStateAnswer(possible);
    if (!possible) return 0;
    vurCopyLabels(*to, *from);
    labelsShown(static_cast<WORD>(target - 1));
    return 1;
}

LRESULT CALLBACK vurCmdOverlays(tagHOSACMD* command) {
    if (vurIsStateQuery(command)) return vurStateAnswer(vurCanOverlayActive());
    // Tested again because the command can be run without a state query before it.
    if (!vurCanOverlayActive()) return 0;
    return vurRunOverlayDialog() == IDOK ? 1 : 2;
}
