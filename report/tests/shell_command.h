#pragma once
// A command record handed to a handler of the report shell: asking for the
// command's state or carrying it out.
#include <hosa/records.h>

namespace reptest {

inline LRESULT runShellCommand(HOSACMDPROC handler, UINT id, bool askState) {
    tagHOSACMD command{};
    command.nID = id;
    command.nFlags = askState ? HOSACMD_QUERYSTATE : 0;
    return handler(&command);
}

}  // namespace reptest
