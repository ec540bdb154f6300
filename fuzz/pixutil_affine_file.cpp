// Transformation files (".afn") as the affine transformation reads them:
// the version, then the record. A file that is read writes back to the
// same bytes up to the name's end; a refused one leaves the record as it
// was.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "affine_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tagBMPX_AFFINTRAFO trafo;
    bmpxInitAffinTrafo(&trafo);
    uint8_t before[BMPX_TRAFO_FILE_BYTES], after[BMPX_TRAFO_FILE_BYTES];
    pixutil::encodeAffinTrafoFile(trafo, before);
    if (pixutil::decodeAffinTrafoFile(data, size, &trafo) < 0) {
        pixutil::encodeAffinTrafoFile(trafo, after);
        if (std::memcmp(before, after, sizeof before) != 0) std::abort();
        return 0;
    }
    if (!pixutil::affineRecordUsable(trafo) || std::strlen(trafo.fileName) >= sizeof trafo.fileName) std::abort();
    pixutil::encodeAffinTrafoFile(trafo, after);
    const size_t numbers = BMPX_TRAFO_FILE_BYTES - sizeof trafo.fileName;
    if (std::memcmp(data, after, numbers + std::strlen(trafo.fileName)) != 0) std::abort();
    return 0;
}
