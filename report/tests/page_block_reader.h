#pragma once
// Python that reads the report's stored blocks: the blocks in the order of
// the file as (schema, size), and the class records that name the report's
// classes with their schema (tag 0xFFFF, schema, name length, name).

namespace reptest {

inline constexpr const char* kPageBlockReader = R"(
import struct
MAGIC = 0x47110815
def blocks(b):
    found, at = [], b.find(struct.pack('<I', MAGIC))
    while at >= 0:
        found.append(struct.unpack_from('<2I', b, at + 4))
        at = b.find(struct.pack('<I', MAGIC), at + 12)
    return found
def class_schema(b, name):
    at = b.find(struct.pack('<H', len(name)) + name.encode())
    tag, schema = struct.unpack_from('<2H', b, at - 4)
    return schema if tag == 0xFFFF else None
)";

}  // namespace reptest
