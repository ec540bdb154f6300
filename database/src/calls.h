#pragma once
// How every exported function runs: inside the utility library's scope
// guard, with engine errors caught, kept as the last error and returned.
#include <exception>
#include <string>

#include "zylutil/crt_saver.h"
#include "handles.h"

namespace zyldb {

// Keeps an engine error as the last error and returns its number.
int captureError(const CdbException& e);

// Runs the engine work; 0, or the captured engine error.
template <class Work>
int engineCall(Work&& work) {
    try {
        work();
        return 0;
    } catch (const CdbException& e) {
        return captureError(e);
    } catch (const std::exception& e) {
        return captureError(CdbException(dao::errGeneric, e.what()));
    }
}

inline std::string text(LPCSTR s) { return s ? s : ""; }

}  // namespace zyldb
