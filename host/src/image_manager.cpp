#include "image_manager.h"

#include "named_exports.h"

namespace host {

namespace {

HMODULE g_manager = nullptr;

}  // namespace

bool startImageManager(std::string& error) {
    HMODULE base = ::LoadLibrary("zylbase.dll");
    g_manager = ::LoadLibrary("zylgal.dll");
    std::string missing;
    BOOL (*init)(int, int, int) = nullptr;
    int (*count)() = nullptr;
    bindExport(g_manager, "tbgInitGalleryDLL", init, missing);
    bindExport(base, "opGetImageCount", count, missing);
    if (!missing.empty()) {
        error = "the image manager library does not load";
        return false;
    }
    // Items 1 to the count less one: the base library's buffers 1 to n.
    if (!init(count() + 1, 0, 0)) {
        error = "the image manager did not start";
        return false;
    }
    HWND (*window)() = nullptr;
    BOOL (*registerWindow)(int, HWND) = nullptr;
    bindExport(base, "baseGetManagerWindow", window, missing);
    bindExport(g_manager, "tbRegister", registerWindow, missing);
    if (window && registerWindow) registerWindow(0, window());
    return true;
}

void endImageManager() {
    std::string missing;
    BOOL (*exit)() = nullptr;
    bindExport(g_manager, "tbgExitGalleryDLL", exit, missing);
    if (exit) exit();
    // The library stays loaded: the frame's windows may still call into it
    // until the core has ended.
    g_manager = nullptr;
}

}  // namespace host
