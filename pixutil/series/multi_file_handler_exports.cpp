// The flat mfh exports over the multi-file handle; each answers its
// null-handle value without doing anything for a null handle.
#include "multi_file_handler.h"

#include <new>

namespace {

// Marks a null handle for the settings, where 0 would be an ordinary value, such as a delay of 0.
constexpr DWORD kNullGetter = 0xFFFFFFFF;

} // namespace

// The handle is the object itself. Null when its memory cannot be had; mfhFree takes it back.
extern "C" HMFH mfhAlloc(void) {
    return new (std::nothrow) CBmpxMultiFileHandler;
}

// Close a running save with mfhCloseSaveFile first, as the destructor does not call Finish.
extern "C" DWORD mfhFree(HMFH handle) {
    if (handle == nullptr) return 0;
    delete handle;
    return 1;
}

extern "C" DWORD mfhOpenSaveFile(HMFH handle, LPCSTR path, DWORD expectedFrames, DWORD flags) {
    return handle ? DWORD(handle->OpenSaveFile(path, expectedFrames, flags)) : 0;
}

// With a null handle no ownership passes: the buffer remains the caller's even if `owns` is set.
extern "C" DWORD mfhAppendFB(HMFH handle, WORD buffer, BOOL owns) {
    return handle ? DWORD(handle->AppendFB(buffer, owns)) : 0;
}

extern "C" DWORD mfhAppendDIB(HMFH handle, HGLOBAL dib, BOOL owns) {
    return handle ? DWORD(handle->AppendDIB(dib, owns)) : 0;
}

// Answers the first recorded error code, not a success flag as opening and appending do.
extern "C" DWORD mfhCloseSaveFile(HMFH handle, BOOL report) {
    return handle ? handle->CloseSaveFile(report) : 0;
}

extern "C" DWORD mfhGetDelay(HMFH handle) {
    return handle ? handle->GetDelay() : kNullGetter;
}

extern "C" DWORD mfhSetDelay(HMFH handle, DWORD delay) {
    return handle ? handle->SetDelay(delay) : kNullGetter;
}

extern "C" DWORD mfhGetAlpha(HMFH handle) {
    return handle ? handle->GetAlpha() : kNullGetter;
}

// Returns the previous alpha, so a caller can put it back later.
extern "C" DWORD mfhSetAlpha(HMFH handle, DWORD alpha) {
    return handle ? handle->SetAlpha(alpha) : kNullGetter;
}

extern "C" DWORD mfhSetEnableViewport(HMFH handle, BOOL on) {
    return handle ? handle->SetEnableViewport(on) : 0;
}

extern "C" DWORD mfhGetEnableViewport(HMFH handle) {
    // The handle is tested before its flags are read, and the bit is reduced to 0 or 1.
    return handle && (handle->GetFlags() & MFH_VIEWPORT_ENABLED) ? 1 : 0;
}

extern "C" DWORD mfhSetEnableEditViewport(HMFH handle, BOOL on) {
    return handle ? handle->SetEnableEditViewport(on) : 0;
}

extern "C" DWORD mfhGetEnableEditViewport(HMFH handle) {
    return handle && (handle->GetFlags() & MFH_VIEWPORT_EDITABLE) ? 1 : 0;
}

// 0 also comes back while the handle has no writer or its viewport is off.
extern "C" DWORD mfhSetViewport(HMFH handle, DWORD enabled, DWORD size, DWORD interpolation) {
    return handle ? handle->SetViewport(enabled, size, interpolation) : 0;
}

// The three targets are left untouched when the handle is null or has no writer.
extern "C" DWORD mfhGetViewport(HMFH handle, DWORD* enabled, DWORD* size, DWORD* interpolation) {
    return handle ? handle->GetViewport(enabled, size, interpolation) : 0;
}

extern "C" DWORD mfhGetFlags(HMFH handle) {
    return handle ? handle->GetFlags() : kNullGetter;
}

extern "C" DWORD mfhGetType(HMFH handle) {
    return handle ? handle->GetType() : kNullGetter;
}

// Succeeds at most once for each handle, and for option 14 alone.
extern "C" DWORD mfhSetProprietarySaveOptions(HMFH handle, int optionId, LPCSTR name, DWORD value) {
    return handle ? handle->SetProprietarySaveOptions(optionId, name, value) : 0;
}
