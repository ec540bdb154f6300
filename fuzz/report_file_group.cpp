// A folder group of the report file dialogs as the profile section
// "Report Files" holds it ("title,path number,dialog kind,content kind"),
// up to the 520 characters the dialogs read.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "rep_file_group.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size < 519 ? size : 519);
    const RepFileGroup group = repParseFileGroup(text.c_str());
    if (group.title.size() > kMaxGroupTitle) std::abort();
    if (group.title.find(',') != std::string::npos) std::abort();
    return 0;
}
