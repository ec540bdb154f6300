// The language of the user interface.
#include "zylutil/messages.h"
#include "zylutil/profile.h"

DWORD locGetOrvLang(void) {
    return static_cast<DWORD>(appGetProfileInt("System", "Language", 1, 1));
}
