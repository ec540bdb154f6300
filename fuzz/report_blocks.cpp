// The report's blocks in its global data, as a file holds them: the page
// layout of the options (78 bytes of older reports, or a header and 90 or
// more bytes) followed by a time stamp (a header and 52 or more bytes, or
// nothing). A damaged block is refused with a report error; nothing is read
// beyond the file.
#include <afx/file.h>

#include "fuzz_support.h"
#include "report_errors.h"
#include "report_options.h"
#include "time_property.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = orvfuzz::writeScratchFile("globals.bin", data, size);
    CFile file(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    try {
        CZylReportOptions options;
        options.Serialize(ar);
        CODTimeProperty stamp(0x10037);
        stamp.Serialize(ar);
        struct tm local {};
        stamp.GetLocalTm(&local);
    } catch (CZylException* e) {
        e->Delete();
    } catch (CArchiveException* e) {
        e->Delete();
    }
    return 0;
}
