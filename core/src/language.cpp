// The core's messages exist in every language of the user interface, each
// language in a block of its own string ids.
#include <zylbase/application.h>

#include "core_internal.h"

namespace zylmain {

UINT languageRelativeId(UINT baseId) {
    switch (appGetLanguage() & 0xFFFF) {
    case 0: return baseId;          // German
    case 2: return baseId + 2000;   // French
    case 4: return baseId + 3000;   // Japanese
    case 5: return baseId + 4000;   // Chinese
    default: return baseId + 1000;  // English, also for codes without a block of their own
    }
}

}  // namespace zylmain
