// The labels of a spectrum: the exported functions for other modules and
// macros, the label id, and copying labels between spectra.
#include "labels.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "helpers.h"
#include "markers.h"
#include "slots.h"
#include "spectra/spectra.h"

namespace {

// The slot of an exported function's number (0 the active one) when it is
// in use; null otherwise.
tagSPCSLOT* usedSlot(WORD number) {
    // Number 0 stands for the active slot and passes the count check below; number 3 becomes index
    // 2. Either way the slot must also be in use.
    const WORD index = number == 0 ? vurActiveIndex() : static_cast<WORD>(number - 1);
    if (number > vurSlotCount()) return nullptr;
    tagSPCSLOT* s = vurSlot(index);
    return s && s->inUse ? s : nullptr;
}

// Finds the slot by its address, not its content, so a copy of a slot is not found and gives
// 0xFFFF.
WORD indexOf(const tagSPCSLOT& slot) {
    for (WORD i = 0; i <= vurSlotCount(); ++i)
        if (vurSlot(i) == &slot) return i;
    return 0xFFFF;
}

// Asks for a redraw only when the changed slot is the active one.
void labelsChanged(tagSPCSLOT& slot) {
    if (indexOf(slot) == vurActiveIndex()) vurInvalidateGraph(16);
}

bool absoluteInside(LONG x, LONG y) {
    return x >= SPCLABEL_MIN_X && x <= SPCLABEL_MAX_X && y >= SPCLABEL_MIN_Y && y <= SPCLABEL_MAX_Y;
}

bool channelInside(const tagSPCSLOT& slot, LONG channel) {
    return channel >= 0 && channel < static_cast<LONG>(slot.header.channels);
}

const tagSPCLABEL* labelAt(WORD number, WORD index) {
    const tagSPCSLOT* s = usedSlot(number);
    // The index must lie below both the header's count and the vector's size, so a header count
    // that is too large cannot lead past the stored labels.
    if (!s || index >= s->header.labelCount || index >= s->labels.size()) return nullptr;
    return &s->labels[index];
}

}  // namespace

// Tries 1, 2, 3 and so on against the whole list: ids 1, 2 and 4 give 3, an empty list gives 1.
// The id of a deleted label can therefore be given out again.
DWORD vurNextLabelID(const std::vector<tagSPCLABEL>& labels) {
    for (DWORD id = 1;; ++id) {
        bool used = false;
        for (const tagSPCLABEL& l : labels) used = used || l.id == id;
        if (!used) return id;
    }
}

// Works on its own copy of the label, so the new id and the forced final NUL do not reach the
// caller's record. Growing the vector can move its elements: don't keep a pointer from labelAt
// across this call.
DWORD vurAppendLabel(tagSPCSLOT& slot, tagSPCLABEL label) {
    label.id = vurNextLabelID(slot.labels);
    label.text[SPC_LABELTEXT - 1] = 0;
    slot.labels.push_back(label);
    slot.header.labelCount = static_cast<WORD>(slot.labels.size());
    return label.id;
}

void vurClearLabels(tagSPCSLOT& slot) {
    slot.labels.clear();
    slot.header.labelCount = 0;
}

bool vurCanCopyLabels(const tagSPCSLOT& target, const tagSPCSLOT& source) {
    // The 0-based index is kept for the last test, where t + 1 is the slot number; the 0xFFFF
    // check comes first so that no number is formed for a slot that was not found.
    const WORD t = indexOf(target);
    return target.inUse && source.inUse && !source.labels.empty() &&
           strcasecmp(target.header.xUnit, source.header.xUnit) == 0 &&
           strcasecmp(target.header.yUnit, source.header.yUnit) == 0 && t != 0xFFFF && !vurIsProtected(t + 1);
}

// Carries anchored labels over by their x value, since the same channel can mean another x in the
// target. The tests of vurCanCopyLabels are not repeated here, so callers must make them first.
void vurCopyLabels(tagSPCSLOT& target, const tagSPCSLOT& source) {
    const double first = target.header.xStart;
    const double end = vurChannelToX(target.header, static_cast<LONG>(target.header.channels));
    const LONG channels = static_cast<LONG>(target.header.channels);
    for (tagSPCLABEL label : source.labels) {
        bool present = false;
        if (label.flags & SPCLABEL_ABSOLUTE) {
            // Only the place decides whether an absolute label is already present; a different
            // text at the same place is not added. Labels appended earlier in this loop count too.
            for (const tagSPCLABEL& l : target.labels)
                present = present || ((l.flags & SPCLABEL_ABSOLUTE) && l.absoluteX == label.absoluteX &&
                                      l.absoluteY == label.absoluteY);
        } else {
            const double x = vurChannelToX(source.header, label.anchor);
            // The range includes the first x but not the end, which is the x one channel past the
            // last. The test for channels also keeps the clamp and the division below valid.
            if (channels <= 0 || x < first || x >= end) continue;
            const LONG anchor = std::clamp<LONG>(vurXToChannel(target.header, x), 0, channels - 1);
            // Where the text would start on a plot 10000 units wide: anchor 500 of 1000 channels
            // with offset 300 gives 5300. The wide type is needed because an anchor above 214748
            // times 10000 no longer fits a LONG.
            const long long at = static_cast<long long>(anchor) * 10000 / channels + label.xOffset;
            if (at < 0 || at > 9999) continue;
            label.anchor = anchor;
            for (const tagSPCLABEL& l : target.labels)
                present = present || (!(l.flags & SPCLABEL_ABSOLUTE) && l.anchor == label.anchor &&
                                      l.xOffset == label.xOffset && l.yPosition == label.yPosition);
        }
        if (!present) vurAppendLabel(target, label);
    }
}

extern "C" {

DWORD vurGetLabelCount(WORD slot, WORD* count) {
    const tagSPCSLOT* s = usedSlot(slot);
    if (!s || !count) return 0;
    *count = s->header.labelCount;
    return 1;
}

// Every output pointer may be null. The x and y results are the place of an absolute label but the
// offset from the curve of an anchored one, so callers need the flags to read them.
DWORD vurGetLabelData(WORD slot, WORD index, char* text, DWORD* absoluteX, DWORD* absoluteY, DWORD* centred,
                      DWORD* line, DWORD* anchored, double* x, double* y, double* anchorX) {
    const tagSPCLABEL* l = labelAt(slot, index);
    if (!l) return 0;
    // labelAt has already found this slot in use, so the second lookup cannot give null.
    const tagSPCSLOT& s = *usedSlot(slot);
    const bool absolute = l->flags & SPCLABEL_ABSOLUTE;
    // The caller's buffer holds the label's 99 characters and the NUL.
    if (text) vurCopyText(text, SPC_LABELTEXT, l->text);
    if (absoluteX) *absoluteX = absolute;
    if (absoluteY) *absoluteY = absolute;
    if (centred) *centred = (l->flags & SPCLABEL_CENTRED) != 0;
    if (line) *line = (l->flags & SPCLABEL_LINE) != 0;
    if (anchored) *anchored = !absolute;
    if (x) *x = absolute ? l->absoluteX : l->xOffset;
    if (y) *y = absolute ? l->absoluteY : l->yPosition;
    if (anchorX) *anchorX = vurChannelToX(s.header, l->anchor);
    return 1;
}

INT vurGetLabelDataEx(WORD slot, WORD index, char* text, DWORD* flags, LONG* x, LONG* y, LONG* anchor) {
    const tagSPCLABEL* l = labelAt(slot, index);
    if (!l) return 0;
    const bool absolute = l->flags & SPCLABEL_ABSOLUTE;
    if (text) vurCopyText(text, SPC_LABELTEXT, l->text);
    // The stored flags are translated one by one into the SPCLABELEX bits, so callers do not
    // depend on the values used inside the record.
    if (flags) {
        *flags = (absolute ? SPCLABELEX_ABSOLUTE : 0) | ((l->flags & SPCLABEL_CENTRED) ? SPCLABELEX_CENTRED : 0) |
                 ((l->flags & SPCLABEL_LINE) ? SPCLABELEX_LINE : 0) | ((l->flags & SPCLABEL_ARROW) ? SPCLABELEX_ARROW : 0);
    }
    if (x) *x = absolute ? l->absoluteX : l->xOffset;
    if (y) *y = absolute ? l->absoluteY : l->yPosition;
    if (anchor) *anchor = l->anchor;
    return 1;
}

DWORD vurAddLabel(WORD slot, const char* text, DWORD absoluteX, DWORD absoluteY, DWORD centred, DWORD line, DWORD,
                  double x, double y, double anchorX) {
    tagSPCSLOT* s = usedSlot(slot);
    if (!s || !text) return 0;
    tagSPCLABEL label{};
    // Both absolute arguments must be nonzero; with only one set, the label is anchored.
    if (absoluteX && absoluteY) {
        const LONG ax = vurTruncate(x), ay = vurTruncate(y);
        if (!absoluteInside(ax, ay)) return 0;
        label.flags = SPCLABEL_ABSOLUTE;
        label.absoluteX = ax;
        label.absoluteY = ay;
    } else {
        // A channel that passes the check also proves that the slot has channels, which the
        // division below relies on.
        const LONG channel = vurXToChannel(s->header, anchorX);
        if (!channelInside(*s, channel)) return 0;
        label.anchor = channel;
        const LONG channels = static_cast<LONG>(s->header.channels);
        // With a line, x is a value on the x axis and becomes an offset in plot units: anchor
        // channel 200, x at channel 250 and 1000 channels give 50 * 10000 / 1000 = 500. Without a
        // line, x already is the offset.
        label.xOffset = (line & 1) ? static_cast<LONG>((static_cast<long long>(vurXToChannel(s->header, x)) - channel) *
                                                       10000 / channels)
                                   : vurTruncate(x);
        label.yPosition = vurTruncate(y);
        if (line & 1) label.flags |= SPCLABEL_LINE;
    }
    if (centred & 1) label.flags |= SPCLABEL_CENTRED;
    vurCopyText(label.text, text);
    vurAppendLabel(*s, label);
    labelsChanged(*s);
    return 1;
}

// Takes channel and offsets directly, without the x axis conversion of vurAddLabel. The id is
// written only on success.
DWORD vurAddLabelEx(WORD slot, const char* text, BYTE flags, LONG x, LONG y, LONG anchor, DWORD* id) {
    tagSPCSLOT* s = usedSlot(slot);
    if (!s || !text) return 0;
    tagSPCLABEL label{};
    if (flags & SPCLABELEX_ABSOLUTE) {
        if (!absoluteInside(x, y)) return 0;
        label.flags = SPCLABEL_ABSOLUTE;
        label.absoluteX = x;
        label.absoluteY = y;
    } else {
        if (!channelInside(*s, anchor)) return 0;
        label.anchor = anchor;
        label.xOffset = x;
        label.yPosition = y;
        // The arrow wins when both bits are given, so a label never gets both from here; an
        // absolute label gets neither.
        if (flags & SPCLABELEX_ARROW) label.flags |= SPCLABEL_ARROW;
        else if (flags & SPCLABELEX_LINE) label.flags |= SPCLABEL_LINE;
    }
    if (flags & SPCLABELEX_CENTRED) label.flags |= SPCLABEL_CENTRED;
    vurCopyText(label.text, text);
    const DWORD newId = vurAppendLabel(*s, label);
    if (id) *id = newId;
    labelsChanged(*s);
    return 1;
}

INT vurDeleteLabelByID(WORD slot, DWORD id) {
    tagSPCSLOT* s = usedSlot(slot);
    if (!s) return 0;
    const auto it = std::find_if(s->labels.begin(), s->labels.end(), [id](const tagSPCLABEL& l) { return l.id == id; });
    if (it == s->labels.end()) return 0;
    // Later labels move down by one index but keep their ids, so an index read before this call
    // may now mean another label.
    s->labels.erase(it);
    s->header.labelCount = static_cast<WORD>(s->labels.size());
    labelsChanged(*s);
    return 1;
}

}  // extern "C"
