#include "image_manager.h"

namespace host {

namespace {

HMODULE g_manager = nullptr;

template <class Proc>
Proc exported(HMODULE module, const char* name) {
    return module ? reinterpret_cast<Proc>(::GetProcAddress(module, name)) : nullptr;
}

}  // namespace

bool startImageManager(std::string& error) {
    HMODULE base = ::LoadLibrary("zylbase.dll");
    g_manager = ::LoadLibrary("zylgal.dll");
    auto init = exported<BOOL (*)(int, int, int)>(g_manager, "tbgInitGalleryDLL");
    auto count = exported<int (*)()>(base, "opGetImageCount");
    if (!init || !count) {
        error = "the image manager library does not load";
        return false;
    }
    // Items 1 to the count less one: the base library's buffers 1 to n.
    if (!init(count() + 1, 0, 0)) {
        error = "the image manager did not start";
        return false;
    }
    auto window = exported<HWND (*)()>(base, "baseGetManagerWindow");
    auto registerWindow = exported<BOOL (*)(int, HWND)>(g_manager, "tbRegister");
    if (window && registerWindow) registerWindow(0, window());
    return true;
}

void endImageManager() {
    if (auto exit = exported<BOOL (*)()>(g_manager, "tbgExitGalleryDLL")) exit();
    // The library stays loaded: the frame's windows may still call into it
    // until the core has ended.
    g_manager = nullptr;
}

}  // namespace host
