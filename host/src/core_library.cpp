#include "core_library.h"

namespace host {
namespace {

template <class Fn>
void bind(HMODULE module, const char* name, Fn& fn, std::string& missing) {
    fn = reinterpret_cast<Fn>(GetProcAddress(module, name));
    if (!fn) missing += missing.empty() ? name : std::string(", ") + name;
}

}  // namespace

bool loadCore(CoreLibrary& core, std::string& error) {
    core = CoreLibrary{};
    core.module = LoadLibrary("zylmain.dll");
    if (!core.module) {
        error = std::string("cannot load the application core (libzylmain.so in ") + winLibraryFolder() + ")";
        return false;
    }
    std::string missing;
    bind(core.module, "mainInit", core.mainInit, missing);
    bind(core.module, "mainExit", core.mainExit, missing);
    bind(core.module, "docEnum", core.docEnum, missing);
    bind(core.module, "docGetTitle", core.docGetTitle, missing);
    bind(core.module, "docGetType", core.docGetType, missing);
    bind(core.module, "docGetPathName", core.docGetPathName, missing);
    bind(core.module, "docSetPathName", core.docSetPathName, missing);
    bind(core.module, "docGetActive", core.docGetActive, missing);
    bind(core.module, "docActivate", core.docActivate, missing);
    bind(core.module, "docSave", core.docSave, missing);
    bind(core.module, "docClose", core.docClose, missing);
    bind(core.module, "docCloseAll", core.docCloseAll, missing);
    if (!missing.empty()) {
        error = "the application core lacks " + missing;
        return false;
    }
    return true;
}

}  // namespace host
