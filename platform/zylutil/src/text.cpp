// Numbers as the user reads them.
#include "zylutil/text.h"

#include "zylutil/profile.h"

char utlGetDecimalSeparator(void) {
    char text[8] = "";
    appGetProfileString("System", "DecimalSeparator", ".", text, sizeof text, 0);
    return text[0] ? text[0] : '.';
}
