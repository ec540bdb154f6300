// The drawing kit's components on the clipboard: a list of components read
// from the clipboard's bytes. Beyond the sanitizers: whatever is read is
// stored again, and what that stores reads back to the same bytes.
#include <drawkit/drawkit.h>

#include <afx/exception.h>

#include <cstdint>
#include <vector>

namespace {

std::vector<BYTE> roundTrip(const std::vector<BYTE>& bytes) {
    CODComponentSet read;
    CODController::ReadComponents(bytes, read);
    std::vector<BYTE> stored = CODController::StoreComponents(read);
    for (int i = 0; i < read.GetSize(); ++i) delete read.GetAt(i);
    return stored;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<BYTE> first;
    try {
        first = roundTrip(std::vector<BYTE>(data, data + size));
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
    if (roundTrip(first) != first) __builtin_trap();
    return 0;
}
