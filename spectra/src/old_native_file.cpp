// The older native spectrum file: a 426-byte header with 8-bit texts, the
// comment, labels in the older coordinate model, the information list as
// one storage block, and the values.
#include <afx/file.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "file_io.h"
#include "files.h"
#include "helpers.h"
#include "slots.h"

namespace spectra_old_native {

// Half-width texts make this header shorter: they take bytes 60 to 399, and the section words run
// from 402 to 425. A label is 46 bytes of fields and 100 of text.
constexpr size_t kHeader = 426, kLabel = 146;

// Stored label flags.
constexpr WORD kAbsolute0 = 0x01, kAbsolute1 = 0x02, kAnchored = 0x04, kOption = 0x08, kLogicalY = 0x40;

void writeLabel(SpcBytes& out, const tagSPCLABEL& l, const tagSPCSLOT& s) {
    const size_t start = out.size();
    out.zeros(kLabel);
    WORD flags = 0;
    if (l.flags & SPCLABEL_ABSOLUTE) {
        out.put32(start + 0, static_cast<uint32_t>(l.absoluteX));
        out.put32(start + 8, static_cast<uint32_t>(l.absoluteY));
        flags |= kAbsolute0 | kAbsolute1;
    } else {
        const double u = vurXUnitsPerChannel(s);
        out.put32(start + 24, static_cast<uint32_t>(l.anchor));
        // The older model stores the text's own channel and not an offset from the anchor. So the
        // anchor is turned into logical x, the offset added, and the sum turned back. The result
        // is a whole channel, so finer parts of the offset are lost.
        const LONG x = vurLogXToChannel(s, vurChannelToLogX(s, l.anchor, u) + l.xOffset, u);
        out.put32(start + 4, static_cast<uint32_t>(x));
        out.put32(start + 20, static_cast<uint32_t>(l.yPosition));
        // kLogicalY says that the height is the logical one at byte 20 and not a data value at
        // byte 12.
        flags |= kAnchored | kLogicalY;
    }
    if (l.flags & SPCLABEL_LINE) flags |= kOption;
    out.put16(start + 44, flags);
    SpcBytes text;
    text.text8(l.text, 100);
    // The text is built in a buffer of its own and copied over the zeros; appending it to `out`
    // would put it behind the record. The pointer is taken after the last growth of `out`.
    std::memcpy(out.data.data() + start + 46, text.data.data(), 100);
}

// A stored label in the current model; false for a label to drop.
bool readLabel(const uint8_t* r, tagSPCSLOT& s, tagSPCLABEL& l) {
    // Turns the stored position, which comes in several forms, into either an absolute place or an
    // anchor with offsets. It uses the slot's scales and values, so both must be ready. The id is
    // left for the caller to set.
    l = tagSPCLABEL{};
    if (!spcNarrowField(r + 46, 100, l.text, sizeof l.text)) return false;
    if (!l.text[0]) return false;
    const WORD stored = spcU16(r + 44);
    if (stored & kOption) l.flags |= SPCLABEL_LINE;
    if (stored & kAnchored) l.flags |= SPCLABEL_CENTRED;
    const LONG f0 = static_cast<LONG>(spcU32(r)), f4 = static_cast<LONG>(spcU32(r + 4));
    const LONG f8 = static_cast<LONG>(spcU32(r + 8)), f20 = static_cast<LONG>(spcU32(r + 20));
    const LONG f24 = static_cast<LONG>(spcU32(r + 24));
    const double f12 = spcF64(r + 12);
    // Limit for each channel taken from the file. valueAt casts to DWORD, where a negative channel
    // would become a huge index, so channels are clamped before it is called.
    const LONG last = static_cast<LONG>(s.header.channels) - 1;
    const double u = vurXUnitsPerChannel(s), uy = vurYUnitsPerValue(s);
    auto valueAt = [&](LONG channel) {
        double v = 0;
        vurGetValue(s, static_cast<DWORD>(channel), &v);
        return v;
    };
    // The two low flags are separate: 0x01 concerns x and 0x02 concerns y. Only both together make
    // a label absolute in the current model; one alone is converted to an anchored label.
    if ((stored & kAbsolute0) && (stored & kAbsolute1)) {
        l.flags |= SPCLABEL_ABSOLUTE;
        l.absoluteX = std::clamp<LONG>(f0, 0, 10000);
        l.absoluteY = std::clamp<LONG>(f8, 0, 10000);
    } else if (stored & kAbsolute0) {
        // f0 is in ten-thousandths of the width: with 2048 channels, 5000 gives channel 1024, and
        // 10000 gives 2048, which the next line brings down to 2047. The product is formed in 64
        // bits, as a million channels times 10000 doesn't fit 32.
        l.anchor = static_cast<LONG>(static_cast<long long>(s.header.channels) * std::clamp<LONG>(f0, 0, 10000) / 10000);
        l.anchor = std::clamp<LONG>(l.anchor, 0, last);
        // f12 is a height in data units. The curve's value at the anchor is taken off first, as
        // the current model measures from the curve.
        l.yPosition = vurValueToLogY(f12 - valueAt(l.anchor), s, uy);
    } else {
        const LONG c4 = std::clamp<LONG>(f4, 0, last), c24 = std::clamp<LONG>(f24, 0, last);
        if (stored & kAbsolute1) {
            l.anchor = c4;
            // Here f8 is already logical, so the curve's value is converted and the subtraction is
            // done in logical units.
            l.yPosition = f8 - vurValueToLogY(valueAt(c4), s, uy);
        } else if (stored & kAnchored) {
            l.anchor = c24;
            // Reverses the step in writeLabel: the text's channel f4 and the anchor f24 both go to
            // logical x, and their difference is the offset.
            l.xOffset = vurChannelToLogX(s, c4, u) - vurChannelToLogX(s, c24, u);
            l.yPosition = (stored & kLogicalY) ? f20 : vurValueToLogY(f12 - valueAt(c24), s, uy);
        } else {
            l.anchor = c4;
            l.yPosition = vurValueToLogY(f12 - valueAt(c4), s, uy);
        }
    }
    return true;
}

}  // namespace spectra_old_native

// Appends the sections straight to the header, so out.size() is at each point the file offset of
// what comes next. Each offset must be stored before its section is added. Markers, history and
// the saved view have no place in this format and are not written.
BOOL vurWriteOldNativeFile(CFile& file, WORD index) {
    namespace so = spectra_old_native;
    tagSPCSLOT* slot = vurSlotForWrite(index);
    if (!slot) return FALSE;
    tagSPCSLOT& s = *slot;
    const tagSPCHEADER& h = s.header;
    SpcBytes out;
    out.u32(SPCOLD_MAGIC);
    for (double v : {h.dataMinimum, h.dataMaximum, h.xStart, h.xEnd, h.xStep, h.xSpan}) out.f64(v);
    out.u32(h.channels);
    out.u32(h.creatorVersion);
    out.headerTexts(h, false);
    // Only the lowest flag bit is kept, and the reader masks the word in the same way.
    out.u16(static_cast<WORD>(h.flags & 1));
    // Leaves 24 zero bytes, 402 to 425, for the section words. Those of a section that isn't
    // written stay 0, which the reader takes as absent.
    out.zeros(so::kHeader - out.size());
    // Comment.
    if (s.comment[0]) out.placedText8(s.comment, SPC_COMMENT, 402, 406);
    // Labels.
    const WORD labelCount = static_cast<WORD>(std::min<size_t>(h.labelCount, s.labels.size()));
    if (labelCount) {
        out.put32(408, static_cast<DWORD>(out.size()));
        out.put16(412, labelCount);
        for (WORD i = 0; i < labelCount; ++i) so::writeLabel(out, s.labels[i], s);
    }
    // The information list's storage block, whole.
    if (const DWORD size = lisGetTotalSize(s.info)) {
        out.put32(414, static_cast<DWORD>(out.size()));
        out.put32(418, size);
        out.bytes(lisGetBlock(s.info), size);
    }
    // 422 is the header's place for the offset of the values, which come last.
    return vurWriteWithValues(file, out, 422, s, index, 0);
}

// Fills the slot's header directly, without a local copy, so each failure after the magic test has
// to clear the slot. Labels are read last, though their words stand before those of the
// information list.
BOOL vurReadOldNativeFile(CFile& file, WORD index) {
    namespace so = spectra_old_native;
    tagSPCSLOT* slot = vurSlotForRead(index);
    if (!slot) return FALSE;
    tagSPCSLOT& s = *slot;
    SpcFileReader in(file);
    uint8_t b[so::kHeader];
    if (!in.read(b, so::kHeader)) return vurFileMessage(SPCMSG_SHORTREAD, file);
    if (spcU32(b) != SPCOLD_MAGIC) return vurFileMessage(SPCMSG_BADFORMAT, file);
    tagSPCHEADER& h = s.header;
    h.dataMinimum = spcF64(b + 4);
    h.dataMaximum = spcF64(b + 12);
    h.xStart = spcF64(b + 20);
    h.xEnd = spcF64(b + 28);
    h.xStep = spcF64(b + 36);
    h.xSpan = spcF64(b + 44);
    h.channels = spcU32(b + 52);
    h.creatorVersion = spcU32(b + 56);
    // The numbers are tested first; the texts are read only if these pass.
    const bool sound = h.channels > 0 && std::isfinite(h.xStart) && std::isfinite(h.xStep) && h.xStep != 0 &&
                       spcHeaderTextFields(b + 60, h, false);
    if (!sound) {
        vurClearSlot(s);
        return vurFileMessage(SPCMSG_BADFORMAT, file);
    }
    h.flags = spcU16(b + 400) & 1;
    // The section words are kept in locals. The slot's header doesn't take them over, apart from
    // the label count, which is worked out below.
    const DWORD commentOffset = spcU32(b + 402), infoOffset = spcU32(b + 414), infoSize = spcU32(b + 418);
    const DWORD labelsOffset = spcU32(b + 408), valuesOffset = spcU32(b + 422);
    const WORD commentLength = spcU16(b + 406), labelCount = spcU16(b + 412);
    // For failures with a message. Running out of memory for the values clears the slot too, but
    // returns without one.
    auto fail = [&](UINT message) {
        vurClearSlot(s);
        return vurFileMessage(message, file);
    };
    if (commentOffset) {
        // The upper limit also protects the fixed buffer below, which holds SPC_COMMENT bytes.
        if (commentLength == 0 || commentLength > SPC_COMMENT) return fail(SPCMSG_BADFORMAT);
        uint8_t comment[SPC_COMMENT];
        if (!in.fits(commentOffset, commentLength, 1) || !in.seek(commentOffset) || !in.read(comment, commentLength))
            return fail(SPCMSG_SHORTREAD);
        if (!spcNarrowField(comment, commentLength, s.comment, SPC_COMMENT)) return fail(SPCMSG_BADFORMAT);
    }
    if (infoOffset) {
        if (!in.fits(infoOffset, 1, infoSize) || !in.seek(infoOffset)) return fail(SPCMSG_SHORTREAD);
        std::vector<BYTE> block(infoSize);
        if (!in.read(block.data(), infoSize)) return fail(SPCMSG_SHORTREAD);
        // The block becomes a list only when it holds whole elements.
        s.info = lisCreateFromBlock(block.data(), infoSize);
        // No list from an empty block is accepted; no list from a block with bytes in it means
        // that the block is damaged.
        if (!s.info && infoSize) return fail(SPCMSG_BADFORMAT);
    }
    if (!in.fits(valuesOffset, h.channels, 8) || !in.seek(valuesOffset)) return fail(SPCMSG_SHORTREAD);
    if (!vurAllocValues(s, h.channels)) {
        vurClearSlot(s);
        return FALSE;
    }
    if (!in.read(s.values.data(), h.channels * sizeof(double))) return fail(SPCMSG_SHORTREAD);
    for (double v : s.values)
        if (!std::isfinite(v)) return fail(SPCMSG_BADFORMAT);
    vurResetAfterRead(s, index);
    s.inUse = 1;
    s.modified = 0;
    s.saved = 1;
    // readLabel converts through scales and values, so the values must be loaded and the ranges
    // and ticks worked out before the first label.
    vurUpdateRanges(s, 1);
    vurCalcTicks(s, 3);
    // Labels last: their conversion needs the view's scales.
    h.labelCount = 0;
    if (labelsOffset) {
        if (!in.fits(labelsOffset, labelCount, so::kLabel) || !in.seek(labelsOffset)) return fail(SPCMSG_SHORTREAD);
        for (WORD i = 0; i < labelCount; ++i) {
            uint8_t r[so::kLabel];
            if (!in.read(r, so::kLabel)) return fail(SPCMSG_SHORTREAD);
            // readLabel resets the label at its start, so nothing carries over from the record
            // before.
            tagSPCLABEL l;
            if (!so::readLabel(r, s, l)) continue;  // an empty text drops the label
            l.id = vurNextLabelID(s.labels);
            s.labels.push_back(l);
        }
        // The number kept, not the number stored: 5 records of which 2 have no text give 3.
        h.labelCount = static_cast<WORD>(s.labels.size());
    }
    vurLoadCompletion(s, index, file);
    return TRUE;
}
