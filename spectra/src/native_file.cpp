// The current native spectrum file: an 812-byte header with UTF-16 texts
// and the saved view, then comment, labels, history, information items,
// markers and values, each located by an absolute offset.
#include <afx/file.h>

#include <cmath>
#include <cstring>

#include "file_io.h"
#include "files.h"
#include "helpers.h"
#include "info.h"
#include "slots.h"

namespace spectra_native {

// Sizes in bytes. The earlier header lacks the last six bytes, the history's offset (4) and length
// (2): 806 + 6 = 812. A label is 20 + 16 + 2 + 4 + 200 = 242, a marker 4 + 8 + 8 + 4 + 4 = 28, and
// an item head is a 4-byte size with a 32-byte name.
constexpr size_t kHeader = 812, kEarlierHeader = 806, kLabel = 242, kMarker = 28, kItemHead = 36;
// The history's length field is 16 bits and counts the terminator.
constexpr size_t kMostHistory = 65534;

// Has to put out exactly kLabel bytes, because readSections steps through the labels by that size
// and takes each field from a fixed place. The label's id is not stored; the reader gives out a
// new one.
void writeLabel(SpcBytes& out, const tagSPCLABEL& l) {
    out.i32(l.absoluteX);
    out.i32(l.absoluteY);
    out.i32(l.xOffset);
    out.i32(l.yPosition);
    out.i32(l.anchor);
    for (LONG w : {l.textRect.left, l.textRect.top, l.textRect.right, l.textRect.bottom}) out.i32(w);
    out.u16(l.flags);
    // Four bytes the reader skips. They follow the flags at 36 and 37 and put the text at byte 42.
    out.u32(0);
    out.text16(l.text, 100);
}

// The order fixes the places that readSections uses: channel at 0, x at 4, factor at 12, logicalX
// at 20 and logicalY at 24.
void writeMarker(SpcBytes& out, const tagSPCMARKER& m) {
    out.i32(m.channel);
    out.f64(m.x);
    out.f64(m.factor);
    out.i32(m.logicalX);
    out.i32(m.logicalY);
}

// The header field by field; the section words are put in afterwards.
void writeHeader(SpcBytes& out, const tagSPCHEADER& h) {
    // Each field's place follows from the order of these calls alone, so a field added, dropped or
    // widened here shifts all later ones away from the offsets in readHeader.
    out.u32(h.magic);
    out.u32(h.version);
    for (double v : {h.dataMinimum, h.dataMaximum, h.xStart, h.xEnd, h.xStep, h.xSpan}) out.f64(v);
    out.u32(h.channels);
    out.u32(h.creatorVersion);
    // The texts have to fill bytes 64 to 743, since readHeader expects viewFirst at 744.
    out.headerTexts(h, true);
    out.i32(h.viewFirst);
    out.i32(h.viewLast);
    out.u32(h.viewCount);
    out.f64(h.viewYMinimum);
    out.f64(h.viewYMaximum);
    out.u16(h.viewLogMode);
    out.u16(h.flags);
    // Counts from the start of the buffer, so `out` must be empty on entry. After the flags 776
    // bytes are used; the 36 zeros hold room for the section words that vurWriteNativeFile fills
    // in by offset.
    out.zeros(kHeader - out.size());
}

// The texts and numbers of a file header; false for a text without its
// terminator.
bool readHeader(const uint8_t* b, tagSPCHEADER& h) {
    // Reads as far as byte 811, so the buffer must hold the full kHeader even for an earlier file.
    // The caller zeroes it first, which makes the history words 0 when the file has none.
    h.magic = spcU32(b);
    h.version = spcU32(b + 4);
    h.dataMinimum = spcF64(b + 8);
    h.dataMaximum = spcF64(b + 16);
    h.xStart = spcF64(b + 24);
    h.xEnd = spcF64(b + 32);
    h.xStep = spcF64(b + 40);
    h.xSpan = spcF64(b + 48);
    h.channels = spcU32(b + 56);
    h.creatorVersion = spcU32(b + 60);
    if (!spcHeaderTextFields(b + 64, h, true)) return false;
    // The cast keeps the sign, so a stored negative channel stays negative and is turned down in
    // sound().
    h.viewFirst = static_cast<LONG>(spcU32(b + 744));
    h.viewLast = static_cast<LONG>(spcU32(b + 748));
    h.viewCount = spcU32(b + 752);
    h.viewYMinimum = spcF64(b + 756);
    h.viewYMaximum = spcF64(b + 764);
    h.viewLogMode = spcU16(b + 772);
    h.flags = spcU16(b + 774);
    h.commentOffset = spcU32(b + 776);
    h.commentLength = spcU16(b + 780);
    h.labelsOffset = spcU32(b + 782);
    h.labelCount = spcU16(b + 786);
    h.infoOffset = spcU32(b + 788);
    h.infoCount = spcU32(b + 792);
    h.markersOffset = spcU32(b + 796);
    h.markerCount = spcU16(b + 800);
    h.valuesOffset = spcU32(b + 802);
    h.historyOffset = spcU32(b + 806);
    h.historyLength = spcU16(b + 810);
    return true;
}

// A calibration and a saved view that the slot can work with.
bool sound(const tagSPCHEADER& h) {
    // A negative step is accepted; only zero, infinities and NaN are refused.
    if (h.channels == 0 || !std::isfinite(h.xStart) || !std::isfinite(h.xStep) || h.xStep == 0) return false;
    // Without the flag the view fields carry no meaning and may hold anything.
    if (!(h.flags & SPCHDR_VIEWSTORED)) return true;
    // First and last are both inclusive: a view from 10 to 19 must have a count of 10, and with 20
    // channels the largest last is 19. The sign test on viewFirst comes first, so viewLast is
    // known not to be negative when it is cast to DWORD.
    return h.viewFirst >= 0 && h.viewFirst <= h.viewLast && static_cast<DWORD>(h.viewLast) < h.channels &&
           h.viewCount == static_cast<DWORD>(h.viewLast - h.viewFirst + 1) && std::isfinite(h.viewYMinimum) &&
           std::isfinite(h.viewYMaximum) && h.viewYMinimum < h.viewYMaximum && h.viewLogMode <= 3;
}

// A UTF-16 section of `units` units that ends with its terminator.
bool readWideSection(SpcFileReader& in, DWORD offset, size_t units, std::string& text) {
    // Gives one false for a section outside the file, a failed read and a missing terminator
    // alike. Callers that want to tell a short file from a bad one ask in.fits themselves.
    if (units == 0 || !in.fits(offset, units, 2) || !in.seek(offset)) return false;
    std::vector<uint8_t> raw(units * 2);
    if (!in.read(raw.data(), raw.size())) return false;
    std::u16string wide;
    for (size_t i = 0; i < units; ++i) wide += static_cast<char16_t>(spcU16(raw.data() + 2 * i));
    // Only the last unit has to be zero. It exists because zero units were refused above.
    if (wide.back() != 0) return false;
    // An earlier zero ends the text: the four units a, b, 0, 0 become a text of two.
    wide.resize(std::char_traits<char16_t>::length(wide.c_str()));
    text = winUtf8FromUtf16(wide);
    return true;
}

// Short means that a section or read goes past the file, Bad that the contents break a rule, and
// Memory that storing failed. The caller shows a message for the first two and returns FALSE
// without one for Memory.
enum class Result { Ok, Short, Bad, Memory };

// Expects slot.header to be filled already and works from its offsets and counts. Sections may lie
// in any order, since each is found by its own seek. On any result but Ok the slot is left half
// filled and the caller must clear it. The history is not read here but by vurReadNativeFile,
// after the reset.
Result readSections(SpcFileReader& in, tagSPCSLOT& slot) {
    tagSPCHEADER& h = slot.header;
    // Comment: at most 128 units with its terminator.
    if (h.commentOffset) {
        std::string comment;
        // The length is checked against the slot's limit before anything is read. A length of 0
        // with an offset set is also Bad, by way of readWideSection.
        if (h.commentLength > SPC_COMMENT) return Result::Bad;
        // Asked here as well as in readWideSection, so that a comment past the end counts as Short
        // and not as Bad.
        if (!in.fits(h.commentOffset, h.commentLength, 2)) return Result::Short;
        if (!readWideSection(in, h.commentOffset, h.commentLength, comment)) return Result::Bad;
        vurCopyText(slot.comment, comment.c_str());
    }
    // Labels.
    if (h.labelsOffset) {
        // The whole table is checked in one go, count times 242 bytes, before the first label is
        // stored.
        if (!in.fits(h.labelsOffset, h.labelCount, kLabel) || !in.seek(h.labelsOffset)) return Result::Short;
        const WORD count = h.labelCount;
        for (WORD i = 0; i < count; ++i) {
            uint8_t r[kLabel];
            if (!in.read(r, kLabel)) return Result::Short;
            tagSPCLABEL l{};
            l.absoluteX = static_cast<LONG>(spcU32(r));
            l.absoluteY = static_cast<LONG>(spcU32(r + 4));
            l.xOffset = static_cast<LONG>(spcU32(r + 8));
            l.yPosition = static_cast<LONG>(spcU32(r + 12));
            l.anchor = static_cast<LONG>(spcU32(r + 16));
            LONG* rect[4] = {&l.textRect.left, &l.textRect.top, &l.textRect.right, &l.textRect.bottom};
            for (int k = 0; k < 4; ++k) *rect[k] = static_cast<LONG>(spcU32(r + 20 + 4 * k));
            l.flags = spcU16(r + 36);
            // The text starts after the four skipped bytes and has 100 units.
            if (!spcWideField(r + 42, 100, l.text, sizeof l.text)) return Result::Bad;
            // The id is drawn from the labels stored so far, so each label must be pushed before
            // the next one asks.
            l.id = vurNextLabelID(slot.labels);
            slot.labels.push_back(l);
        }
    } else {
        // An offset of 0 means no labels, whatever the count says. The header count then agrees
        // with the empty list.
        h.labelCount = 0;
    }
    // Information items: each head and its data within the file, known
    // blocks at their size in the file.
    if (h.infoOffset && h.infoCount >= 1) {
        // Covers the heads only, as a lower bound; the data sizes become known one by one in the
        // loop. Head and data follow each other directly, so the loop needs no further seek.
        if (!in.fits(h.infoOffset, h.infoCount, kItemHead) || !in.seek(h.infoOffset)) return Result::Short;
        for (DWORD i = 0; i < h.infoCount; ++i) {
            uint8_t head[kItemHead];
            if (!in.read(head, kItemHead)) return Result::Short;
            const DWORD size = spcU32(head);
            const char* name = reinterpret_cast<const char*>(head + 4);
            // The name must end within its 32 bytes, because it is used as a C string from here
            // on, and it must not be empty.
            if (!std::memchr(name, 0, 32) || !*name) return Result::Bad;
            // Comes before the vector is made, so a damaged size word can't ask for up to 4 GB
            // that the file doesn't hold.
            if (!in.fits(in.position(), 1, size)) return Result::Short;
            std::vector<BYTE> data(size);
            if (!in.read(data.data(), size)) return Result::Short;
            const UINT kind = vurInfoKind(name);
            // Kind 0 is a block this code doesn't know; it is stored byte for byte as read.
            if (kind) {
                std::vector<BYTE> memory;
                // A known block has one fixed size in the file. The size must match before
                // vurNarrowBlock gets the bytes, as that call is not given a length.
                if (size != vurInfoFileSize(kind, 0) || !vurNarrowBlock(kind, data.data(), memory)) return Result::Bad;
                // From here data holds the form used in memory, and its size may differ from the
                // size in the file.
                data.swap(memory);
            }
            if (!vurStoreBlock(slot, name, data.data(), static_cast<DWORD>(data.size()))) return Result::Memory;
        }
    }
    // Markers.
    if (h.markersOffset) {
        if (!in.fits(h.markersOffset, h.markerCount, kMarker) || !in.seek(h.markersOffset)) return Result::Short;
        for (WORD i = 0; i < h.markerCount; ++i) {
            uint8_t r[kMarker];
            if (!in.read(r, kMarker)) return Result::Short;
            tagSPCMARKER m{};
            m.channel = static_cast<LONG>(spcU32(r));
            m.x = spcF64(r + 4);
            m.factor = spcF64(r + 12);
            m.logicalX = static_cast<LONG>(spcU32(r + 20));
            m.logicalY = static_cast<LONG>(spcU32(r + 24));
            slot.markers.push_back(m);
        }
    } else {
        // Same rule as for the labels: no offset, no markers.
        h.markerCount = 0;
    }
    // Values: one double per channel, all of them within the file.
    if (!in.fits(h.valuesOffset, h.channels, 8) || !in.seek(h.valuesOffset)) return Result::Short;
    if (!vurAllocValues(slot, h.channels)) return Result::Memory;
    if (!in.read(slot.values.data(), h.channels * sizeof(double))) return Result::Short;
    // One infinity or NaN turns down the whole file.
    for (double v : slot.values)
        if (!std::isfinite(v)) return Result::Bad;
    return Result::Ok;
}

}  // namespace spectra_native

// Builds the file in two buffers, header and sections, so that each section's offset is known
// before the header words are put in. The slot's own header is brought up to date on the way and
// afterwards describes the file as written.
BOOL vurWriteNativeFile(CFile& file, WORD index) {
    namespace sn = spectra_native;
    tagSPCSLOT* slot = vurSlotForWrite(index);
    if (!slot) return FALSE;
    tagSPCSLOT& s = *slot;
    tagSPCHEADER& h = s.header;
    h.flags |= SPCHDR_VIEWSTORED;
    h.magic = SPCNATIVE_MAGIC;
    h.version = SPCNATIVE_VERSION;
    // The current view goes into the header before writeHeader runs, which takes it from there.
    // With SPCHDR_VIEWSTORED set, the reader will check these fields.
    h.viewFirst = s.first;
    h.viewLast = s.last;
    h.viewCount = s.count;
    h.viewYMinimum = s.yMinimum;
    h.viewYMaximum = s.yMaximum;
    h.viewLogMode = s.logMode;

    SpcBytes out;
    sn::writeHeader(out, h);
    SpcBytes sections;
    // The offset in the finished file of the next byte added to `sections`. It must be taken
    // before the section's bytes are added: with 256 bytes already there the next section starts
    // at 812 + 256 = 1068.
    auto position = [&] { return static_cast<DWORD>(sn::kHeader + sections.size()); };
    // Comment.
    DWORD commentOffset = 0, commentLength = 0;
    if (s.comment[0]) {
        const std::u16string wide = winUtf16FromUtf8(s.comment);
        commentOffset = position();
        // Units with the terminator: 5 characters give 6, and 300 are cut to 127 + 1 = 128, the
        // most the reader accepts.
        commentLength = static_cast<DWORD>(std::min<size_t>(wide.size(), SPC_COMMENT - 1) + 1);
        sections.text16(s.comment, commentLength);
    }
    // Labels.
    DWORD labelsOffset = 0;
    // Keeps the index inside the vector even if the header's count is larger. With no labels the
    // offset stays 0, which the reader takes as "none".
    const WORD labelCount = static_cast<WORD>(std::min<size_t>(h.labelCount, s.labels.size()));
    if (labelCount) {
        labelsOffset = position();
        for (WORD i = 0; i < labelCount; ++i) sn::writeLabel(sections, s.labels[i]);
    }
    // History: a history too long for its length field is cut at a line end.
    DWORD historyOffset = 0, historyLength = 0;
    if (!s.history.empty()) {
        std::u16string wide = winUtf16FromUtf8(s.history);
        if (wide.size() > sn::kMostHistory) {
            // The search starts at index 65533, so keeping the line end itself gives at most 65534
            // units. A text without any line end is cut hard at that length. Only this copy is
            // shortened; the slot keeps its full history.
            size_t cut = wide.rfind(u'\n', sn::kMostHistory - 1);
            cut = cut == std::u16string::npos ? sn::kMostHistory : cut + 1;
            wide.resize(cut);
            vurWarningText(nullptr, SPCMSG_HISTORYCUT, vurFileName(file).c_str(), MB_OK | MB_ICONINFORMATION);
        }
        historyOffset = position();
        // One more for the terminator, so the largest value is 65535, which still fits 16 bits.
        historyLength = static_cast<DWORD>(wide.size() + 1);
        for (char16_t c : wide) sections.u16(static_cast<uint16_t>(c));
        sections.u16(0);
    }
    // Information items.
    DWORD infoOffset = 0, infoCount = 0;
    if (DWORD elements = lisGetElementCount(s.info)) {
        infoOffset = position();
        infoCount = elements;
        for (DWORD i = 0; i < elements; ++i) {
            const BYTE* element = static_cast<const BYTE*>(lisGetPointerToElement(s.info, i));
            // An element in the list starts with its data size and a 32-byte name, and its data
            // begins at LIS_HEADER_SIZE.
            const DWORD stored = spcU32(element);
            const char* name = reinterpret_cast<const char*>(element + 4);
            const UINT kind = vurInfoKind(name);
            // The size in the file, which for a known kind can differ from the stored one. It has
            // to equal the number of data bytes written below, or the reader would take the next
            // head from the wrong place.
            const DWORD size = vurInfoFileSize(kind, stored);
            sections.u32(size);
            sections.bytes(element + 4, 32);
            if (kind) {
                // The block is zero-filled at its full memory size, so an element stored shorter
                // is padded with zeros and a longer one is cut before vurWidenBlock reads it.
                std::vector<BYTE> memory(vurInfoMemorySize(kind), 0);
                std::memcpy(memory.data(), element + LIS_HEADER_SIZE, std::min<size_t>(stored, memory.size()));
                const std::vector<BYTE> widened = vurWidenBlock(kind, memory.data());
                sections.bytes(widened.data(), widened.size());
            } else {
                sections.bytes(element + LIS_HEADER_SIZE, stored);
            }
        }
    }
    // Markers.
    DWORD markersOffset = 0;
    const WORD markerCount = static_cast<WORD>(std::min<size_t>(h.markerCount, s.markers.size()));
    if (markerCount) {
        markersOffset = position();
        for (WORD i = 0; i < markerCount; ++i) sn::writeMarker(sections, s.markers[i]);
    }
    // Values.
    const DWORD valuesOffset = position();
    sections.bytes(s.values.data(), s.values.size() * sizeof(double));

    // The slot's header and the bytes in `out` get the same numbers. Keep both groups in step, and
    // the offsets equal to those in readHeader.
    h.commentOffset = commentOffset;
    h.commentLength = static_cast<WORD>(commentLength);
    h.labelsOffset = labelsOffset;
    h.labelCount = labelCount;
    h.infoOffset = infoOffset;
    h.infoCount = infoCount;
    h.markersOffset = markersOffset;
    h.markerCount = markerCount;
    h.valuesOffset = valuesOffset;
    h.historyOffset = historyOffset;
    h.historyLength = static_cast<WORD>(historyLength);
    out.put32(776, commentOffset);
    out.put16(780, static_cast<WORD>(commentLength));
    out.put32(782, labelsOffset);
    out.put16(786, labelCount);
    out.put32(788, infoOffset);
    out.put32(792, infoCount);
    out.put32(796, markersOffset);
    out.put16(800, markerCount);
    out.put32(802, valuesOffset);
    out.put32(806, historyOffset);
    out.put16(810, static_cast<WORD>(historyLength));
    // Must follow the header directly, because position() counted on exactly kHeader bytes before
    // the sections.
    out.bytes(sections.data.data(), sections.size());
    vurWriteBlock(file, out);
    vurSaveCompletion(s, index, file, 1);
    return TRUE;
}

// Reads the header into a local and checks it before the slot's header is replaced. From then on
// each failure clears the slot.
BOOL vurReadNativeFile(CFile& file, WORD index) {
    namespace sn = spectra_native;
    tagSPCSLOT* slot = vurSlotForRead(index);
    if (!slot) return FALSE;
    tagSPCSLOT& s = *slot;
    SpcFileReader in(file);
    // Zeroed because an earlier file fills only the first 806 bytes.
    uint8_t b[sn::kHeader] = {};
    // Reads just the part that both versions share; the version word in it tells whether six more
    // bytes belong to the header. An earlier file of exactly 806 bytes therefore gets past this
    // point.
    if (in.size() < sn::kEarlierHeader || !in.read(b, sn::kEarlierHeader)) return vurFileMessage(SPCMSG_SHORTREAD, file);
    const DWORD version = spcU32(b + 4);
    if (version == SPCNATIVE_VERSION && !in.read(b + sn::kEarlierHeader, sn::kHeader - sn::kEarlierHeader))
        return vurFileMessage(SPCMSG_SHORTREAD, file);
    if (spcU32(b) != SPCNATIVE_MAGIC || (version != SPCNATIVE_VERSION && version != SPCNATIVE_EARLIER))
        return vurFileMessage(SPCMSG_BADFORMAT, file);
    tagSPCHEADER h{};
    if (!sn::readHeader(b, h) || !sn::sound(h)) return vurFileMessage(SPCMSG_BADFORMAT, file);
    // An earlier file has section data or nothing where the history words would be. The version is
    // raised so that the slot holds a header of the current kind.
    if (version == SPCNATIVE_EARLIER) {
        h.historyOffset = 0;
        h.historyLength = 0;
        h.version = SPCNATIVE_VERSION;
    }
    // Has to come before readSections, which reads its offsets from the slot.
    s.header = h;
    const sn::Result result = sn::readSections(in, s);
    if (result != sn::Result::Ok) {
        vurClearSlot(s);
        if (result == sn::Result::Memory) return FALSE;
        return vurFileMessage(result == sn::Result::Short ? SPCMSG_SHORTREAD : SPCMSG_BADFORMAT, file);
    }
    vurResetAfterRead(s, index);
    // Uses the local header, which still has the offset and length as read from the file, whatever
    // the reset did to the slot.
    if (h.historyOffset) {
        std::string history;
        if (!sn::readWideSection(in, h.historyOffset, h.historyLength, history)) {
            vurClearSlot(s);
            // readWideSection gives no reason for its failure, so the range is asked again to
            // choose between a short and a bad file.
            return vurFileMessage(in.fits(h.historyOffset, h.historyLength, 2) ? SPCMSG_BADFORMAT : SPCMSG_SHORTREAD,
                                  file);
        }
        s.history = history;
    }
    s.locked = 0;
    s.xDomain = 0;
    s.generation = 0;
    vurLoadCompletion(s, index, file, (h.flags & SPCHDR_VIEWSTORED) != 0);
    return TRUE;
}
