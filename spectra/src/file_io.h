#pragma once
// What every spectrum file reader and writer shares: reading a file that
// cannot be trusted (every offset, length and count checked against the
// file before use), little-endian fields, text conversions at the file's
// boundary, the messages of the formats, and the load and save completions.
#include <windows.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "slot_types.h"

class CFile;

// Module strings of the file messages.
#define SPCMSG_SHORTREAD 3002
#define SPCMSG_BADFORMAT 3003
#define SPCMSG_NOVALUES 3004
#define SPCMSG_STAMPEDSIZE 3005
#define SPCMSG_EMSASIZE 3007
#define SPCMSG_HISTORYCUT 3030
#define SPCMSG_SHEETSIZE 3041

// A file of outside origin, read through bounds-checked calls.
class SpcFileReader {
public:
    explicit SpcFileReader(CFile& file);
    ULONGLONG size() const { return size_; }
    // Whole reads only; false at a short read.
    bool read(void* buffer, size_t bytes);
    // False when the offset lies past the end.
    bool seek(ULONGLONG offset);
    ULONGLONG position() const { return position_; }
    // True when `count` records of `bytes` each fit between the offset and
    // the end of the file.
    bool fits(ULONGLONG offset, ULONGLONG count, ULONGLONG bytes) const;
    // The whole file, read from its start (false at a short read).
    bool readAll(std::vector<char>& text);

private:
    CFile& file_;
    ULONGLONG size_;
    ULONGLONG position_ = 0;
};

// Little-endian fields of a byte block.
uint16_t spcU16(const uint8_t* at);
uint32_t spcU32(const uint8_t* at);
double spcF64(const uint8_t* at);

// A block built field by field.
class SpcBytes {
public:
    void u16(uint16_t v);
    void u32(uint32_t v);
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void f64(double v);
    void bytes(const void* data, size_t n);
    void zeros(size_t n);
    // An 8-bit text field of `size` bytes (Windows-1252, NUL-padded).
    void text8(const char* utf8, size_t size);
    // A UTF-16 text field of `units` units (NUL-padded).
    void text16(const char* utf8, size_t units);
    // The nine texts of the header one after another, 8-bit or UTF-16.
    void headerTexts(const tagSPCHEADER& h, bool wide);
    // Appends an 8-bit text with its NUL (at most `size` bytes), puts its
    // offset and length into the u32 and u16 fields at the given places and
    // answers the length.
    size_t placedText8(const char* utf8, size_t size, size_t offsetAt, size_t lengthAt);
    void put32(size_t at, uint32_t v);
    void put16(size_t at, uint16_t v);
    size_t size() const { return data.size(); }
    std::vector<uint8_t> data;
};

// Text conversions: memory texts are UTF-8; the current native file keeps
// UTF-16, the other binary files Windows-1252. Each writes at most its
// field (units or bytes, terminator included); an empty text writes
// nothing.
void vurToWide(const char* text, char16_t* buffer, size_t units);
void vurFromWide(const char16_t* text, size_t units, char* buffer, size_t bytes);
// A UTF-16 field of the file as a memory text; false when no NUL ends it
// within the field.
bool spcWideField(const uint8_t* at, size_t units, char* out, size_t bytes);
// A Windows-1252 field as a memory text; false when no NUL ends it.
bool spcNarrowField(const uint8_t* at, size_t bytes, char* out, size_t outBytes);

// The nine texts of the header in the order the binary files keep them,
// with the characters (bytes or UTF-16 units) each field holds there.
struct SpcHeaderText {
    char* text;
    size_t size;
    size_t units;
};
std::array<SpcHeaderText, 9> vurHeaderTexts(tagSPCHEADER& h);
// Reads the nine texts from the header block, from `at` on; false when a
// field is not ended by a NUL.
bool spcHeaderTextFields(const uint8_t* at, tagSPCHEADER& h, bool wide);

// The file's name for the messages.
std::string vurFileName(CFile& file);
// The file's name without folder and extension (the title of a spectrum
// whose file has none).
std::string vurFileTitle(CFile& file);
// Shows a file message (stop icon), unless the load in progress was asked
// to be quiet (bit 0 of the core's load context), and answers 0.
BOOL vurFileMessage(UINT stringId, CFile& file);

// The steps that end a successful read: in use, not modified, saved,
// ranges, ticks (mode 3; with `restoreView` the view saved in the header
// is put back first and the ticks keep its y range), the window and
// document for the active slot, the image manager's texts, the slot's path.
void vurLoadCompletion(tagSPCSLOT& slot, WORD index, CFile& file, bool restoreView = false);
// After a successful write: not modified, saved, the slot's path, the
// image manager's modified flag (flag word as the writer gives it).
void vurSaveCompletion(tagSPCSLOT& slot, WORD index, CFile& file, DWORD itemFlag);
// The slot a reader fills, emptied first; null for a wrong index.
tagSPCSLOT* vurSlotForRead(WORD index);
// The slot a writer writes; null for a wrong index or an empty slot.
tagSPCSLOT* vurSlotForWrite(WORD index);
// Allocates the values of a slot (zero-filled); false (with the
// out-of-memory message when `report`) when memory runs out.
bool vurAllocValues(tagSPCSLOT& slot, DWORD count, bool report = true);
// The state of a spectrum just read or made: overlays of others on the
// slot removed, the view reset for the channels, not locked, direct x
// domain, generation 0.
void vurResetAfterRead(tagSPCSLOT& slot, WORD index);

// Writes a byte block to the file (its exceptions propagate).
void vurWriteBlock(CFile& file, const SpcBytes& block);
// The end of a binary writer: the slot's values appended, their offset put
// into the u32 field at `offsetAt`, the block written, the save completion.
BOOL vurWriteWithValues(CFile& file, SpcBytes& out, size_t offsetAt, tagSPCSLOT& slot, WORD index, DWORD itemFlag);
