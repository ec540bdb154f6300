#include "zylutil/crt_saver.h"

#include <cerrno>

CUtlCrtSaver::CUtlCrtSaver(int flags, int restoreMask) : errno_(errno), restore_(flags == 0 && restoreMask != 0) {
    std::fegetenv(&environment_);
}

CUtlCrtSaver::~CUtlCrtSaver() {
    if (!restore_) return;
    std::fesetenv(&environment_);
    errno = errno_;
}
