/*
 * Looks functions up by name in libraries already loaded into the process, without loading them or
 * holding a reference, and calls them with the signature stated here.
 */
#include "optional_calls.h"

namespace zylmain {
namespace {

template <class Proc>
Proc function(const char* module, const char* name) {
    HMODULE library = ::GetModuleHandle(module);
    return library ? reinterpret_cast<Proc>(::GetProcAddress(library, name)) : nullptr;
}

}  // namespace

void notifyViewportsMoved() {
    if (auto notify = function<void (*)()>("multiview", "mvpNotifyMove")) notify();
}

WORD imageManagerItemCount(WORD type) {
    auto count = function<WORD (*)(WORD)>("zylgal", "tbGetItemCount");
    return count ? count(type) : 0;
}

}  // namespace zylmain
