// The error codes' texts, shown once through the utility library's box.
#include "amv_library.h"

#include <zylutil/messages.h>
#include <windows.h>

namespace avimaker {
namespace {

// The text id of a code; 0 for codes that show nothing.
UINT errorTextId(DWORD code) {
    static const UINT ids[] = {0,   418, 401, 419, 403, 404, 405, 427, 426, 0,   409, 410, 411,
                               412, 413, 414, 415, 416, 417, 420, 421, 422, 423, 418, 424, 425,
                               429, 430, 431, 428, 418, 432, 433, 434, 435, 438, 439, 440};
    return code < sizeof ids / sizeof ids[0] ? ids[code] : 418;
}

}  // namespace
}  // namespace avimaker

extern "C" DWORD amvShowError(DWORD code, BOOL exclamation) {
    const UINT id = avimaker::errorTextId(code);
    if (id == 0) return code;
    utlWarningEx(0, nullptr, avimaker::text(id).c_str(), nullptr, MB_OK | (exclamation ? MB_ICONEXCLAMATION : MB_ICONSTOP),
                 0);
    return code;
}
