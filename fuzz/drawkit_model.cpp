// The drawing kit's stored drawings: a model read from a file's bytes.
// Beyond the sanitizers: whatever loads stores, and what it stores loads
// again and stores the same bytes.
#include <drawkit/drawkit.h>

#include <afx/archive.h>
#include <afx/file.h>

#include "stored_bytes.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<CODModel> load(const uint8_t* data, size_t size) {
    std::vector<BYTE> copy(data, data + size);
    CMemFile file(copy.data(), UINT(copy.size()));
    CArchive ar(&file, CArchive::load);
    auto model = std::make_unique<CODModel>();
    model->Serialize(ar);
    return model;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<CODModel> model;
    try {
        model = load(data, size);
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
    const std::vector<uint8_t> first = orvfuzz::storedBytes(*model);
    const std::vector<uint8_t> second = orvfuzz::storedBytes(*load(first.data(), first.size()));
    if (first != second) __builtin_trap();
    return 0;
}
