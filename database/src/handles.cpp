#include "handles.h"

namespace zyldb {

DWORD nextHandle() {
    static DWORD last = 0;
    return ++last;
}

Objects& objects() {
    static auto* all = new Objects;
    return *all;
}

}  // namespace zyldb
