/*
 * Stores a caught engine error for dbGetLastError and returns its number.
 */
#include "calls.h"

#include "last_error.h"

namespace zyldb {

int captureError(const CdbException& e) {
    setLastError(e.number(), CdbLastOLEError().GetDescription());
    return e.number();
}

}  // namespace zyldb
