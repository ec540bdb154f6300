// Caught framework exceptions reported and freed.
#include "zylutil/exceptions.h"

#include "zylutil/messages.h"

#include <cstdio>

int appHandleException(CException* exception) {
    if (exception == nullptr) return 0;
    char text[512] = "";
    if (!exception->GetErrorMessage(text, sizeof text)) std::snprintf(text, sizeof text, "An unexpected error occurred.");
    exception->Delete();
    return utlWarningEx(0, nullptr, text, nullptr, MB_OK | MB_ICONEXCLAMATION, 0);
}
