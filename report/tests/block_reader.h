#pragma once
// The serial block as an independent reader sees it, in Python: magic,
// schema and size including the header; strings in the archive's form (a
// byte below 255, else 0xFF and a word below 0xFFFF, else 0xFF, 0xFFFF and
// a double word). Tests put their own script behind it.
namespace reptest {

inline const char* const kBlockReader = R"(
import struct, sys
MAGIC = 0x47110815
def read_string(b, pos):
    n = b[pos]; pos += 1
    if n == 0xFF:
        n = struct.unpack_from('<H', b, pos)[0]; pos += 2
        if n == 0xFFFF:
            n = struct.unpack_from('<I', b, pos)[0]; pos += 4
    return b[pos:pos + n].decode('latin-1'), pos + n
def read_block(b, pos):
    magic, schema, size = struct.unpack_from('<3I', b, pos)
    if magic != MAGIC:
        return None
    return schema, size
)";

}  // namespace reptest
