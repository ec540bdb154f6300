// The stamped spectrum file: a binary form (the stamp, a 952-byte header
// with the calibration and the main numbers of the energy-filter,
// microscope and stage blocks, the comment, the values) that is read and
// written, and a text form that is read.
#include <afx/file.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "blocks.h"
#include "file_io.h"
#include "files.h"
#include "helpers.h"
#include "info.h"
#include "slots.h"
#include "stamped.h"

namespace spectra_stamped {

// The last field, the offset of the values, stands at 948 and takes 4 bytes, which gives 952.
constexpr size_t kHeader = 952;
// This limits writing; the reader takes any nonzero 16-bit channel count.
constexpr DWORD kMostChannels = 4096;

// memcpy is needed because offsets such as 550 are not aligned for a double. The buffer must
// already reach past the field; the writer first fills the whole header with zeros.
void putDouble(SpcBytes& b, size_t at, double v) { std::memcpy(b.data.data() + at, &v, 8); }
void putBytes(SpcBytes& b, size_t at, const void* p, size_t n) { std::memcpy(b.data.data() + at, p, n); }
void putText(SpcBytes& b, size_t at, const char* utf8, size_t size) {
    SpcBytes t;
    t.text8(utf8, size);
    putBytes(b, at, t.data.data(), size);
}

// An 8-bit text field of a block in memory from a text of the file.
void blockText(BYTE* block, size_t offset, size_t size, const uint8_t* file) {
    char text[SPC_TEXT + 1] = "";
    // If spcNarrowField refuses the bytes, the text is read as Windows-1252 instead, from at most
    // size - 1 bytes and ending at the first zero.
    if (!spcNarrowField(file, size, text, sizeof text)) {
        std::string cut(reinterpret_cast<const char*>(file), size - 1);
        vurCopyText(text, winUtf8FromCodePage(1252, cut.c_str()).c_str());
    }
    vurCopyText(reinterpret_cast<char*>(block + offset), size, text);
}

void defaultMicroTexts(BYTE* micro) {
    const UINT strings[3] = {1300, 1310, 1320};
    for (int i = 0; i < 3; ++i)
        if (!micro[64 * i]) vurCopyText(reinterpret_cast<char*>(micro + 64 * i), 64, vurLoadString(strings[i]));
}

void defaultEftemNumbers(BYTE* eftem) {
    if (vurBlockDouble(eftem, 360) < 1e-10) vurSetBlockDouble(eftem, 360, 293.0);
    if (vurBlockDouble(eftem, 384) < 1e-10) vurSetBlockDouble(eftem, 384, 0.025);
}

// Units, further texts, time text and read-out of a stamped spectrum.
void stampedTexts(tagSPCSLOT& s, CFile& file) {
    vurCopyText(s.header.xUnit, vurLoadString(1200));
    vurCopyText(s.header.yUnit, vurLoadString(1201));
    vurCopyText(s.header.further1, vurLoadString(1202));
    vurCopyText(s.header.further2, vurLoadString(1203));
    vurFileTimeText(vurFileName(file).c_str(), s.header.time);
}

// The buffers are shared, so a reader must have filled or cleared all three before this call. The
// first failure stops the chain, and both readers then clear the slot.
bool storeThreeBlocks(tagSPCSLOT& s) {
    SpcBlockBuffers& b = vurBlocks();
    return vurStoreBlock(s, vurInfoName(SPCINFO_EFTEM).c_str(), b.eftem, sizeof b.eftem) &&
           vurStoreBlock(s, vurInfoName(SPCINFO_MICRO).c_str(), b.micro, sizeof b.micro) &&
           vurStoreBlock(s, vurInfoName(SPCINFO_STAGE).c_str(), b.stage, sizeof b.stage);
}

}  // namespace spectra_stamped

// The header is built in memory and goes out together with the values at the end. Where the slot
// lacks an energy-filter, microscope or stage block, matching numbers are taken from the mas block
// if there is one; other fields stay 0 or get defaults.
BOOL vurWriteStampedFile(CFile& file, WORD index) {
    namespace st = spectra_stamped;
    tagSPCSLOT* slot = vurSlotForWrite(index);
    if (!slot) return FALSE;
    tagSPCSLOT& s = *slot;
    const tagSPCHEADER& h = s.header;
    if (h.channels > st::kMostChannels) return vurFileMessage(SPCMSG_STAMPEDSIZE, file);
    BYTE* mas = vurGetMasInfo(s);
    SpcBytes out;
    out.zeros(st::kHeader);
    out.put32(0, SPCSTAMP_MAGIC);
    size_t at = 4;
    // The expression advances at and yields its old value, so the six doubles go to 4, 12, 20, 28,
    // 36 and 44 and end at 52, where the channel count follows.
    for (double v : {h.dataMinimum, h.dataMaximum, h.xStart, h.xEnd, h.xStep, h.xSpan}) st::putDouble(out, (at += 8) - 8, v);
    out.put16(52, static_cast<WORD>(h.channels));
    out.put32(54, h.creatorVersion);
    st::putText(out, 60, h.date, 16);
    st::putText(out, 76, h.text, 128);
    st::putText(out, 204, h.readoutKey, 20);
    char title[20];
    vurCopyText(title, h.title);
    st::putText(out, 928, title, 20);
    if (BYTE* eftem = vurGetEftemInfo(s)) {
        const std::string first = vurBlockText(eftem, 0);
        // The text becomes a code: 1 for string 1251, 2 for string 1252, else 0. The reader turns
        // it back by adding it to 1250.
        const WORD mode = first.find(vurString(1251)) != std::string::npos   ? 1
                          : first.find(vurString(1252)) != std::string::npos ? 2
                                                                              : 0;
        out.put16(58, mode);
        st::putText(out, 224, vurBlockText(eftem, 80), 128);
        st::putText(out, 352, vurBlockText(eftem, 208), 128);
        st::putBytes(out, 480, eftem + 336, 16);
        st::putBytes(out, 542, eftem + 352, 16);
        st::putBytes(out, 904, eftem + 368, 24);
    } else if (mas) {
        st::putDouble(out, 480, vurBlockDouble(mas, 0));
        st::putDouble(out, 488, vurBlockDouble(mas, 32));
        // The scaled number shares its place with the one at 384 in the energy-filter block: a
        // stored 25 is written as 0.025.
        st::putDouble(out, 920, vurBlockDouble(mas, 114) * 0.001);
    }
    // Offsets 550 and 920 are where the numbers at 360 and 384 of the energy-filter block land
    // (542 + 8 and 904 + 16). They get the same defaults as in defaultEftemNumbers, whichever
    // block they came from.
    if (spcF64(out.data.data() + 550) < 1e-10) st::putDouble(out, 550, 293.0);
    if (spcF64(out.data.data() + 920) < 1e-10) st::putDouble(out, 920, 0.025);
    // 346 bytes end with the 40-byte text at 306, the last microscope field the file holds.
    // Working on a copy lets the default texts go into the file without changing the slot's block.
    BYTE micro[346] = {};
    if (BYTE* m = vurGetMicroInfo(s)) {
        std::memcpy(micro, m, sizeof micro);
    } else if (mas) {
        std::memcpy(micro + 240, mas + 8, 8);
        const std::string operating = vurBlockText(mas, 48);
        const WORD mode = operating == vurString(2851) ? 1 : 0;
        std::memcpy(micro + 300, &mode, 2);
        vurCopyText(reinterpret_cast<char*>(micro + 306), 40, vurBlockText(mas, 130));
    }
    st::defaultMicroTexts(micro);
    for (int i = 0; i < 3; ++i) st::putText(out, 558 + 64 * i, reinterpret_cast<const char*>(micro + 64 * i), 64);
    st::putBytes(out, 750, micro + 192, 104);
    st::putBytes(out, 854, micro + 296, 10);
    st::putText(out, 864, reinterpret_cast<const char*>(micro + 306), 40);
    if (BYTE* stage = vurGetStageInfo(s)) {
        st::putBytes(out, 502, stage, 40);
    } else if (mas) {
        st::putDouble(out, 502, vurBlockDouble(mas, 82));
        st::putDouble(out, 510, vurBlockDouble(mas, 90));
        st::putDouble(out, 518, vurBlockDouble(mas, 98));
        st::putDouble(out, 526, vurBlockDouble(mas, 66));
    }
    // Offset and length of the comment go to 496 and 500. Without a comment both stay 0, and the
    // reader takes a zero offset as no comment.
    if (s.comment[0]) out.placedText8(s.comment, SPC_COMMENT, 496, 500);
    return vurWriteWithValues(file, out, 948, s, index, 1);
}

BOOL vurReadStampedFile(CFile& file, WORD index) {
    namespace st = spectra_stamped;
    tagSPCSLOT* slot = vurSlot(index);
    if (!slot) return FALSE;
    SpcFileReader in(file);
    // Zeroed so that a file shorter than the header leaves defined bytes for the stamp test.
    uint8_t b[st::kHeader] = {};
    const bool whole = in.read(b, st::kHeader);
    // The stamp is tested before the length, because a short file without a stamp may be a valid
    // text form. A file that has the stamp but not the whole header is a short read.
    if (spcU32(b) != SPCSTAMP_MAGIC || in.size() < 4) return vurReadStampedText(file, index);
    if (!whole) return vurFileMessage(SPCMSG_SHORTREAD, file);
    tagSPCSLOT& s = *slot;
    vurClearSlot(s);
    tagSPCHEADER& h = s.header;
    h.dataMinimum = spcF64(b + 4);
    h.dataMaximum = spcF64(b + 12);
    h.xStart = spcF64(b + 20);
    h.xEnd = spcF64(b + 28);
    h.xStep = spcF64(b + 36);
    h.xSpan = spcF64(b + 44);
    h.channels = spcU16(b + 52);
    h.creatorVersion = spcU32(b + 54);
    // Later failures go through here so that no half-read spectrum stays in the slot.
    auto fail = [&](UINT message) {
        vurClearSlot(s);
        return vurFileMessage(message, file);
    };
    if (h.channels == 0 || !std::isfinite(h.xStart) || !std::isfinite(h.xStep) || h.xStep == 0) return fail(SPCMSG_BADFORMAT);
    bool texts = spcNarrowField(b + 928, 20, h.title, SPC_TITLE) && spcNarrowField(b + 60, 16, h.date, SPC_DATE) &&
                 spcNarrowField(b + 76, 128, h.text, SPC_TEXT) && spcNarrowField(b + 204, 20, h.readoutKey, SPC_KEY);
    if (!texts) return fail(SPCMSG_BADFORMAT);
    st::stampedTexts(s, file);
    const DWORD commentOffset = spcU32(b + 496), valuesOffset = spcU32(b + 948);
    const WORD commentLength = spcU16(b + 500);
    if (commentOffset) {
        // The length must be checked before the read, since it decides how many bytes go into the
        // fixed local buffer.
        if (commentLength == 0 || commentLength > SPC_COMMENT) return fail(SPCMSG_BADFORMAT);
        uint8_t comment[SPC_COMMENT];
        if (!in.fits(commentOffset, commentLength, 1) || !in.seek(commentOffset) || !in.read(comment, commentLength))
            return fail(SPCMSG_SHORTREAD);
        if (!spcNarrowField(comment, commentLength, s.comment, SPC_COMMENT)) return fail(SPCMSG_BADFORMAT);
    }
    // The count is checked against the file before memory is allocated for it.
    if (!in.fits(valuesOffset, h.channels, 8) || !in.seek(valuesOffset)) return fail(SPCMSG_SHORTREAD);
    if (!vurAllocValues(s, h.channels)) {
        vurClearSlot(s);
        return FALSE;
    }
    if (!in.read(s.values.data(), h.channels * sizeof(double))) return fail(SPCMSG_SHORTREAD);
    for (double v : s.values)
        if (!std::isfinite(v)) return fail(SPCMSG_BADFORMAT);
    SpcBlockBuffers& blocks = vurBlocks();
    // The shared buffers may still hold another spectrum's data; cleared, the fields that the file
    // does not hold read as 0.
    std::memset(blocks.eftem, 0, sizeof blocks.eftem);
    std::memset(blocks.micro, 0, sizeof blocks.micro);
    // Codes above 2 are taken as 2, so a stored 7 gives string 1252.
    vurCopyText(reinterpret_cast<char*>(blocks.eftem), 80, vurLoadString(1250 + std::min<WORD>(spcU16(b + 58), 2)));
    st::blockText(blocks.eftem, 80, 128, b + 224);
    st::blockText(blocks.eftem, 208, 128, b + 352);
    // These copies reverse the offsets of vurWriteStampedFile: 480 to 336, 542 to 352 and 904 to
    // 368.
    std::memcpy(blocks.eftem + 336, b + 480, 16);
    std::memcpy(blocks.eftem + 352, b + 542, 16);
    std::memcpy(blocks.eftem + 368, b + 904, 24);
    for (int i = 0; i < 3; ++i) st::blockText(blocks.micro, 64 * i, 64, b + 558 + 64 * i);
    std::memcpy(blocks.micro + 192, b + 750, 104);
    std::memcpy(blocks.micro + 296, b + 854, 10);
    st::blockText(blocks.micro, 306, 40, b + 864);
    std::memcpy(blocks.stage, b + 502, 40);
    if (!st::storeThreeBlocks(s)) {
        vurClearSlot(s);
        return FALSE;
    }
    vurResetAfterRead(s, index);
    vurLoadCompletion(s, index, file);
    return TRUE;
}
