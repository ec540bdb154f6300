#pragma once
// The request record of the host's commands 800 and 122, which the module
// answers while the spectrum window or the image manager's graph tab is in
// front: a command request (word 0 the request, word 5 the command, then
// its words) followed by further flags at byte 136.
#include <cstddef>

#include "hosa/records.h"

#define SPC_HOSTREQ_RUN 14000

struct tagSPCHOSTCOMMAND {
    tagHOSASTRREQ request;  // for 14000 params[0] holds the run flags
    DWORD_PTR reserved[6];
    DWORD nFurtherFlags;
};
static_assert(offsetof(tagSPCHOSTCOMMAND, nFurtherFlags) == 136);
