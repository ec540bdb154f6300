// The picture of an image frame as a page file holds it: the kit's data of
// its shape, then its block (or, in older pages, the image key alone).
// Damage is an error, never a crash or a read beyond the bytes; what loads
// stores, loads and stores the same bytes again.
#include <afx/archive.h>
#include <afx/file.h>
#include <zylutil/messages.h>

#include "image_component.h"
#include "stored_bytes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<CZylReportImageComponent> load(const uint8_t* data, size_t size) {
    std::vector<BYTE> copy(data, data + size);
    CMemFile file(copy.data(), UINT(copy.size()));
    CArchive ar(&file, CArchive::load);
    auto component = std::make_unique<CZylReportImageComponent>();
    component->Serialize(ar);
    return component;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    utlEnableWarnings(FALSE);
    std::unique_ptr<CZylReportImageComponent> component;
    try {
        component = load(data, size);
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
    const std::vector<uint8_t> first = orvfuzz::storedBytes(*component);
    const std::vector<uint8_t> second = orvfuzz::storedBytes(*load(first.data(), first.size()));
    if (first != second) __builtin_trap();
    return 0;
}
