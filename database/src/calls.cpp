#include "calls.h"

#include "last_error.h"

namespace zyldb {

int captureError(const CdbException& e) {
    setLastError(e.number(), CdbLastOLEError().GetDescription());
    return e.number();
}

int engineCall(const std::function<void()>& work) {
    try {
        work();
        return 0;
    } catch (const CdbException& e) {
        return captureError(e);
    } catch (const std::exception& e) {
        return captureError(CdbException(dao::errGeneric, e.what()));
    }
}

}  // namespace zyldb
