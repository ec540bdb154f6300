#pragma once
// The bytes that an object's Serialize stores, for the targets that check
// that what loads stores again the same way.
#include <afx/archive.h>
#include <afx/file.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace orvfuzz {

inline std::vector<uint8_t> storedBytes(CObject& object) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        object.Serialize(ar);
        ar.Close();
    }
    const auto size = size_t(file.GetLength());
    BYTE* data = file.Detach();
    std::vector<uint8_t> bytes(data, data + size);
    std::free(data);
    return bytes;
}

}  // namespace orvfuzz
