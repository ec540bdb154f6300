#pragma once
// The 12-byte header that the module's own serialisations write after
// their base: magic, schema, size of the block including the header. A
// stream without the magic is an older one that carries no header.
#include <afx/archive.h>

#include <cstdint>

inline constexpr uint32_t kSerialBlockMagic = 0x47110815;
inline constexpr uint32_t kSerialBlockHeaderSize = 12;

void repWriteBlockHeader(CArchive& ar, uint32_t schema, uint32_t size);
// Reads the header where there is one. false, with nothing read, when the
// stream carries none.
bool repReadBlockHeader(CArchive& ar, uint32_t& schema, uint32_t& size);
// The bytes that the archive's file still holds behind what was read.
uint64_t repBytesLeft(CArchive& ar);
// Passes over `count` bytes of the stream.
void repSkipBytes(CArchive& ar, uint64_t count);
// Ends reading a block whose header said `size` after `known` bytes (header
// included) of the class's fields were read: a block shorter than its fields
// or longer than the stream is damaged (error 1001 at `location`); the bytes
// of a newer schema beyond the known ones are passed over.
void repCheckBlockSize(CArchive& ar, uint32_t size, uint32_t known, LONG location);
void repSkipBlockRest(CArchive& ar, uint32_t size, uint32_t known);
// The block of a class that has no fields of its own (header only): written
// as (magic, schema, 12); read where there is one, a longer block of a newer
// schema passed over, a damaged one refused with error 1001 at `location`.
void repSerializeEmptyBlock(CArchive& ar, uint32_t schema, LONG location);
