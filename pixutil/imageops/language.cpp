// Language-relative ids and the library's texts.
#include <pixutil/frame.h>
#include <zylbase/application.h>

#include "library.h"

// Adds an offset chosen by the low 16 bits of the application's language, 13000 for unlisted ones;
// bmpxLoadString loads that id into one static buffer, which its next call overwrites.
extern "C" UINT bmpxGetLangResId(UINT baseId)
{
    switch (appGetLanguage() & 0xFFFF) {
    case 0: return baseId + 10000;
    case 2: return baseId + 16000;
    case 4: return baseId + 19000;
    case 5: return baseId + 22000;
    default: return baseId + 13000;
    }
}

extern "C" LPCSTR bmpxLoadString(UINT baseId)
{
    static char text[500];
    text[0] = '\0';
    LoadString(pixutil::moduleInstance(), bmpxGetLangResId(baseId), text, sizeof text);
    return text;
}
