// The report's page files and its "globals.bin" as the page model reads
// them; the first byte chooses which (even: a page file). Damage is a
// report error, never a crash or an allocation beyond the bytes there; a
// page that loads stores, loads and stores the same bytes again.
#include <afx/archive.h>
#include <afx/file.h>
#include <zylutil/messages.h>

#include "report_errors.h"
#include "report_model.h"

#include "stored_bytes.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void loadPage(CZylReportModel& model, const uint8_t* data, size_t size) {
    std::vector<BYTE> copy(data, data + size);
    CMemFile file(copy.data(), UINT(copy.size()));
    CArchive ar(&file, CArchive::load);
    model.ReadPageArchive(ar, CZylPageRecord(1), REP_READ_PAGE);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    utlEnableWarnings(FALSE);
    const bool globals = data[0] & 1;
    ++data;
    --size;
    CZylReportModel model;
    try {
        if (globals) {
            std::vector<BYTE> copy(data, data + size);
            CMemFile file(copy.data(), UINT(copy.size()));
            CArchive ar(&file, CArchive::load);
            model.ReadGlobals(ar);
            return 0;
        }
        loadPage(model, data, size);
    } catch (CZylException* e) {
        e->Delete();
        return 0;
    }
    const std::vector<uint8_t> first = orvfuzz::storedBytes(model);
    CZylReportModel again;
    loadPage(again, first.data(), first.size());
    if (orvfuzz::storedBytes(again) != first) __builtin_trap();
    return 0;
}
