// Shared parts of the spectrum file readers and writers.
#include "file_io.h"

#include <afx/file.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "document.h"
#include "helpers.h"
#include "module.h"
#include "slots.h"
#include "zylgal/requests.h"
#include "zylmain/documents.h"
#include "zylutil/messages.h"

// The size is taken once, and the later checks compare against it. The reader keeps a reference,
// so the CFile must outlive it, and moving the file pointer directly would put position_ out of
// step.
SpcFileReader::SpcFileReader(CFile& file) : file_(file), size_(file.GetLength()) { file_.SeekToBegin(); }

bool SpcFileReader::read(void* buffer, size_t bytes) {
    // The minimum keeps the unsigned subtraction from wrapping. In a file of 100 bytes at position
    // 90 a request for 10 goes through, while one for 11 fails without touching the file.
    if (bytes > size_ - std::min(position_, size_)) return false;
    const UINT got = bytes ? file_.Read(buffer, static_cast<UINT>(bytes)) : 0;
    // The position moves by what was really read, so it still matches the file after a short read.
    position_ += got;
    return got == bytes;
}

bool SpcFileReader::seek(ULONGLONG offset) {
    // An offset equal to the size is allowed: it is the end of the file, where only an empty read
    // succeeds.
    if (offset > size_) return false;
    position_ = file_.Seek(static_cast<LONGLONG>(offset), CFile::begin);
    return position_ == offset;
}

bool SpcFileReader::fits(ULONGLONG offset, ULONGLONG count, ULONGLONG bytes) const {
    if (offset > size_) return false;
    // Dividing the room left avoids a product of count and bytes that could overflow. With size
    // 100, offset 20 and 8-byte records, 80 / 8 = 10 records fit and an eleventh does not. Records
    // of 0 bytes fit at any valid offset.
    if (bytes && count > (size_ - offset) / bytes) return false;
    return true;
}

bool SpcFileReader::readAll(std::vector<char>& text) {
    if (!seek(0)) return false;
    try {
        // One zero byte more than the file holds keeps the text terminated for string functions,
        // even when the file is empty.
        text.assign(static_cast<size_t>(size_) + 1, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return read(text.data(), static_cast<size_t>(size_));
}

uint16_t spcU16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | (at[1] << 8)); }

uint32_t spcU32(const uint8_t* at) {
    uint32_t v;
    // Copying avoids an unaligned access, as a field may start at any byte. The bytes are taken in
    // the machine's own order, which is little-endian on Windows.
    std::memcpy(&v, at, 4);
    return v;
}

double spcF64(const uint8_t* at) {
    double v;
    std::memcpy(&v, at, 8);
    return v;
}

void SpcBytes::u16(uint16_t v) {
    data.push_back(static_cast<uint8_t>(v));
    data.push_back(static_cast<uint8_t>(v >> 8));
}

void SpcBytes::u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) data.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void SpcBytes::f64(double v) {
    uint8_t b[8];
    std::memcpy(b, &v, 8);
    data.insert(data.end(), b, b + 8);
}

void SpcBytes::bytes(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    data.insert(data.end(), b, b + n);
}

void SpcBytes::zeros(size_t n) { data.insert(data.end(), n, 0); }

void SpcBytes::text8(const char* utf8, size_t size) {
    std::string narrow = winCodePageFromUtf8(1252, utf8 ? utf8 : "");
    // One byte is kept for the NUL, so the field always ends with at least one. The size must not
    // be 0, because size - 1 would wrap. "abc" in a field of 8 becomes 3 bytes and 5 zeros.
    if (narrow.size() > size - 1) narrow.resize(size - 1);
    bytes(narrow.data(), narrow.size());
    zeros(size - narrow.size());
}

void SpcBytes::text16(const char* utf8, size_t units) {
    // The units start as zeros because the conversion writes nothing for an empty text and does
    // not pad a short one.
    std::vector<char16_t> field(units, 0);
    vurToWide(utf8, field.data(), units);
    for (char16_t c : field) u16(static_cast<uint16_t>(c));
}

void SpcBytes::headerTexts(const tagSPCHEADER& h, bool wide) {
    // Only read: the list serves readers and writers alike.
    for (const SpcHeaderText& t : vurHeaderTexts(const_cast<tagSPCHEADER&>(h))) {
        // The same count serves as bytes or as 16-bit units, so the nine fields take 340 bytes in
        // the narrow form and 680 in the wide one.
        if (wide)
            text16(t.text, t.units);
        else
            text8(t.text, t.units);
    }
}

size_t SpcBytes::placedText8(const char* utf8, size_t size, size_t offsetAt, size_t lengthAt) {
    SpcBytes text;
    // The scratch block lets text8 do the conversion and the cut; its padding is then left off.
    // "Ab" with size 40 is stored as 3 bytes, NUL included.
    text.text8(utf8, size);
    const size_t length = strnlen(reinterpret_cast<const char*>(text.data.data()), size - 1) + 1;
    // The offset is the block's size before the text is appended, so this must come before the
    // call to bytes. Both fields must already exist in the block.
    put32(offsetAt, static_cast<uint32_t>(data.size()));
    put16(lengthAt, static_cast<uint16_t>(length));
    bytes(text.data.data(), length);
    return length;
}

void SpcBytes::put32(size_t at, uint32_t v) {
    // This overwrites bytes that are already there and does not grow the block; at + 4 must not
    // exceed its size.
    for (int i = 0; i < 4; ++i) data[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

void SpcBytes::put16(size_t at, uint16_t v) {
    data[at] = static_cast<uint8_t>(v);
    data[at + 1] = static_cast<uint8_t>(v >> 8);
}

void vurToWide(const char* text, char16_t* buffer, size_t units) {
    // An empty text leaves the buffer as it was, without even a terminator, so the caller has to
    // clear it beforehand.
    if (!text || !*text || units == 0) return;
    std::u16string wide = winUtf16FromUtf8(text);
    if (wide.size() > units - 1) {
        wide.resize(units - 1);
        // Never half a surrogate pair at the end.
        if (!wide.empty() && wide.back() >= 0xD800 && wide.back() <= 0xDBFF) wide.pop_back();
    }
    std::memcpy(buffer, wide.data(), wide.size() * sizeof(char16_t));
    buffer[wide.size()] = 0;
}

void vurFromWide(const char16_t* text, size_t units, char* buffer, size_t bytes) {
    if (!text || units == 0 || !text[0] || bytes == 0) return;
    size_t n = 0;
    while (n < units && text[n]) ++n;
    // The length was bounded by the field, so the text needs no terminator of its own.
    vurCopyText(buffer, bytes, winUtf8FromUtf16(std::u16string_view(text, n)).c_str());
}

bool spcWideField(const uint8_t* at, size_t units, char* out, size_t bytes) {
    std::vector<char16_t> wide(units);
    for (size_t i = 0; i < units; ++i) wide[i] = static_cast<char16_t>(spcU16(at + 2 * i));
    size_t n = 0;
    while (n < units && wide[n]) ++n;
    // A field filled to its last unit without a NUL counts as damaged and leaves the output
    // untouched.
    if (n == units) return false;
    // An empty field makes vurFromWide write nothing, so the old text has to be cleared here.
    out[0] = 0;
    vurFromWide(wide.data(), units, out, bytes);
    return true;
}

bool spcNarrowField(const uint8_t* at, size_t bytes, char* out, size_t outBytes) {
    const void* end = std::memchr(at, 0, bytes);
    if (!end) return false;
    const size_t n = static_cast<size_t>(static_cast<const uint8_t*>(end) - at);
    vurCopyText(out, outBytes, winUtf8FromCodePage(1252, std::string_view(reinterpret_cast<const char*>(at), n)).c_str());
    return true;
}

tagSPCSLOT* vurSlotForRead(WORD index) {
    tagSPCSLOT* slot = vurSlot(index);
    // The slot is emptied before the file is looked at, so its former spectrum is gone even when
    // the read then fails.
    if (slot) vurClearSlot(*slot);
    return slot;
}

tagSPCSLOT* vurSlotForWrite(WORD index) {
    tagSPCSLOT* slot = vurSlot(index);
    return slot && slot->inUse ? slot : nullptr;
}

std::array<SpcHeaderText, 9> vurHeaderTexts(tagSPCHEADER& h) {
    // The entries point into the header passed in and are valid only as long as it is. Their order
    // and unit counts are the file layout: changing either one changes what existing files mean.
    return {{{h.xUnit, sizeof h.xUnit, 20},
             {h.yUnit, sizeof h.yUnit, 20},
             {h.title, sizeof h.title, 40},
             {h.date, sizeof h.date, 16},
             {h.time, sizeof h.time, 16},
             {h.text, sizeof h.text, 128},
             {h.readoutKey, sizeof h.readoutKey, 20},
             {h.further1, sizeof h.further1, 40},
             {h.further2, sizeof h.further2, 40}}};
}

bool spcHeaderTextFields(const uint8_t* at, tagSPCHEADER& h, bool wide) {
    for (const SpcHeaderText& t : vurHeaderTexts(h)) {
        // Reading stops at the first field without an end; the texts before it are already in the
        // header by then.
        if (!(wide ? spcWideField(at, t.units, t.text, t.size) : spcNarrowField(at, t.units, t.text, t.size)))
            return false;
        at += wide ? 2 * t.units : t.units;
    }
    return true;
}

std::string vurFileName(CFile& file) {
    const std::string& document = spectra::module().documentFile;
    return document.empty() ? std::string(file.GetFilePath().GetString()) : document;
}

std::string vurFileTitle(CFile& file) {
    std::string title = vurFileName(file);
    const size_t slash = title.find_last_of("/\\");
    if (slash != std::string::npos) title = title.substr(slash + 1);
    // The folder was cut off first, so a dot in a folder name does not count. Only the last dot
    // matters: run.1.spc gives run.1.
    const size_t dot = title.rfind('.');
    if (dot != std::string::npos) title.resize(dot);
    return title;
}

BOOL vurFileMessage(UINT stringId, CFile& file) {
    // A caller that reads the file only for a picture asks for quiet.
    const tagDOCLOADCONTEXT* context = docLoadGetContext();
    // Without a load context the message is shown; only a context with bit 0 set silences it.
    if (!context || !(context->dwFlags & 1))
        vurWarningText(nullptr, stringId, vurFileName(file).c_str(), MB_OK | MB_ICONSTOP);
    return FALSE;
}

bool vurAllocValues(tagSPCSLOT& slot, DWORD count, bool report) {
    try {
        slot.values.assign(count, 0.0);
        return true;
    } catch (const std::bad_alloc&) {
        slot.values.clear();
        if (report) OutOfMemoryError();
        return false;
    }
}

void vurResetAfterRead(tagSPCSLOT& slot, WORD index) {
    vurRemoveOverlayRefs(index);
    // The view is sized from the header, so its channel count must be filled in before this call.
    vurResetSlotView(slot, slot.header.channels);
    slot.locked = 0;
    slot.xDomain = 0;
    slot.generation = 0;
}

void vurLoadCompletion(tagSPCSLOT& slot, WORD index, CFile& file, bool restoreView) {
    slot.inUse = 1;
    slot.modified = 0;
    slot.saved = 1;
    vurUpdateRanges(slot, 1);
    // The saved view goes in after the ranges have been updated and before the ticks are
    // calculated, so that the ticks are worked out for the restored range.
    if (restoreView) {
        const tagSPCHEADER& h = slot.header;
        slot.first = h.viewFirst;
        slot.last = h.viewLast;
        slot.count = h.viewCount;
        slot.yMinimum = h.viewYMinimum;
        slot.yMaximum = h.viewYMaximum;
        slot.logMode = h.viewLogMode;
    }
    vurCalcTicks(slot, restoreView ? 11 : 3);
    // Slot indices start at 0, while the title and the image manager count from 1.
    const WORD number = static_cast<WORD>(index + 1);
    vurCopyText(slot.path, vurFileName(file).c_str());
    // The window shows only the active slot, so a load into another one leaves the title and
    // commands alone.
    if (index == vurActiveIndex()) {
        vurEnableViewCommands(true);
        vurCheckViewCommands(&slot);
        vurFillOverlayCombo(true);
        vurSetDocumentTitle(vurFormatFrameTitle(slot.header.title, number), nullptr);
    }
    vurSetFilledItem(number, slot, 1);
}

void vurSaveCompletion(tagSPCSLOT& slot, WORD index, CFile& file, DWORD itemFlag) {
    slot.modified = 0;
    slot.saved = 1;
    vurCopyText(slot.path, vurFileName(file).c_str());
    tbSetList(2, static_cast<BYTE>(index + 1), 110, slot.modified, itemFlag);
}

void vurWriteBlock(CFile& file, const SpcBytes& block) {
    if (block.size()) file.Write(block.data.data(), static_cast<UINT>(block.size()));
}

BOOL vurWriteWithValues(CFile& file, SpcBytes& out, size_t offsetAt, tagSPCSLOT& slot, WORD index, DWORD itemFlag) {
    // The offset is noted before the values are appended, so it points at the first of them: a
    // block of 512 bytes gets offset 512. The values follow as raw 8-byte doubles.
    out.put32(offsetAt, static_cast<uint32_t>(out.size()));
    out.bytes(slot.values.data(), slot.values.size() * sizeof(double));
    vurWriteBlock(file, out);
    vurSaveCompletion(slot, index, file, itemFlag);
    return TRUE;
}
