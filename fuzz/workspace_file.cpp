// Fuzz target: a workspace file read as a load reads it: the document keys
// of [MDI-Documents], the monitor's grid and image list, and the focus.
// Damaged keys, numbers and lists must read without a crash or an
// allocation the file's size does not justify.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <win/profile.h>

#include "bar_states_internal.h"
#include "workspace_records.h"

namespace {

std::filesystem::path* folder = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/orvantix-fuzz-workspace-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) std::abort();
    setenv("ORVANTIX_HOME", made, 1);
    folder = new std::filesystem::path(made);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path input = *folder / "input.wos";
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    const std::string file = input.string();
    // Every listed record is looked at as a load does.
    size_t seen = 0;
    for (const zylmain::WorkspaceDocument& record :
         zylmain::parseDocumentRecords(zylmain::readSection(file.c_str(), "MDI-Documents")))
        seen += record.path.size() + record.number + record.type;
    char text[257] = "";
    ::GetPrivateProfileString("Monitor1", "MonProps", "", text, sizeof text, file.c_str());
    int columns = 0, rows = 0, views = 0;
    if (zylmain::parseMonitorProps(text, columns, rows, views)) {
        ::GetPrivateProfileString("Monitor1", "ImageList", "", text, sizeof text, file.c_str());
        seen += zylmain::parseImageList(text, views, 254).size();
    }
    ::GetPrivateProfileString("ImageFiles", "MonFocus", "", text, sizeof text, file.c_str());
    long long focus[2]{};
    seen += size_t(zylmain::parseNumberList(text, 0, 0xFFFF, focus, 2));
    return seen == SIZE_MAX ? 1 : 0;
}
