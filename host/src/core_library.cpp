/*
 * Loads the application core and fills a table with the addresses of its entry points. The
 * bindings all run before the result is tested, and the caller gets either a complete table or a
 * reason.
 */
#include "core_library.h"

#include "named_exports.h"

namespace host {

bool loadCore(CoreLibrary& core, std::string& error) {
    // Clears pointers from an earlier load, so that none of them can survive into this one.
    core = CoreLibrary{};
    core.module = LoadLibrary("zylmain.dll");
    if (!core.module) {
        error = std::string("cannot load the application core (libzylmain.so in ") + winLibraryFolder() + ")";
        return false;
    }
    std::string missing;
    bindExport(core.module, "mainInit", core.mainInit, missing);
    bindExport(core.module, "mainExit", core.mainExit, missing);
    bindExport(core.module, "docEnum", core.docEnum, missing);
    bindExport(core.module, "docGetTitle", core.docGetTitle, missing);
    bindExport(core.module, "docGetType", core.docGetType, missing);
    bindExport(core.module, "docGetPathName", core.docGetPathName, missing);
    bindExport(core.module, "docSetPathName", core.docSetPathName, missing);
    bindExport(core.module, "docGetActive", core.docGetActive, missing);
    bindExport(core.module, "docActivate", core.docActivate, missing);
    bindExport(core.module, "docSave", core.docSave, missing);
    bindExport(core.module, "docClose", core.docClose, missing);
    bindExport(core.module, "docCloseAll", core.docCloseAll, missing);
    // On this failure the module and the pointers already bound stay in core. The return value,
    // not core.module, therefore tells whether the table may be used.
    if (!missing.empty()) {
        error = "the application core lacks " + missing;
        return false;
    }
    return true;
}

}  // namespace host
