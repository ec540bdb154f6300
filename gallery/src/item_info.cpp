/*
 * Turns the numeric field id of an image buffer into a display text, an image index or a
 * double-click result. The three functions switch on the same ids, and an id without a case falls
 * to the default: an empty text or -1. No property is cached here, so asking a node again is
 * enough to pick up a change. Edits are not made here: infoNodeAction notifies the registered
 * window and its result tells the caller how much to refresh.
 */
#include "item_info.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "kpx/buffers.h"
#include "local_strings.h"
#include "zylbase/image_properties.h"
#include "zylgal/requests.h"
#include "zylutil/messages.h"
#include "zylutil/texts.h"

namespace zylgal {

namespace {

// Names of the image types, language strings 320 to 326.
std::string typeName(int type) {
    switch (type) {
    case 0: return localString(320);
    case 256: return localString(321);
    case 512: return localString(322);
    case 1024: return localString(323);
    case 1280: return localString(324);
    case 1536: return localString(325);
    case 2048: return localString(326);
    default: return "";
    }
}

// Image 6 covers every value without a case, including type 0, although typeName has a string for
// 0.
int typeImage(int type) {
    switch (type) {
    case 512: return 0;
    case 1280: return 1;
    case 2048: return 2;
    case 1024: return 3;
    case 1536: return 4;
    case 256: return 5;
    default: return 6;
    }
}

// The buffer starts as an empty string, so the title is empty if the call writes nothing.
std::string titleOf(WORD buffer) {
    char title[260] = "";
    imgGetPropStr(buffer, 1, title, sizeof(title));
    return title;
}

int labelled(char* text, int size, UINT label, long value) {
    return std::snprintf(text, static_cast<size_t>(size), "%s: %ld", localString(label).c_str(), value);
}

int labelledDouble(char* text, int size, UINT label, double value) {
    return std::snprintf(text, static_cast<size_t>(size), "%s: %0.6lf", localString(label).c_str(), value);
}

// The unit is cut to ten characters and a null unit prints as nothing, so 2.5 without a unit ends
// in "2.50 " with the space kept.
int calibratedLength(char* text, int size, UINT label, double length, const char* unit) {
    return std::snprintf(text, static_cast<size_t>(size), "%s: %0.2lf %.10s", localString(label).c_str(), length,
                         unit ? unit : "");
}

// The length that snprintf reports may exceed what fitted.
int fitted(int length, int size) { return length < 0 ? 0 : length < size ? length : size - 1; }

}  // namespace

int infoNodeText(WORD b, DWORD field, char* text, int size) {
    // Needs room for at least the terminator; from here on the text is valid and empty even for an
    // id without a case.
    if (!text || size <= 0) return 0;
    text[0] = '\0';
    SIZE dims{};
    const int bytes = bmpGetSize(b, &dims, 0);
    WORD width = 0, height = 0;
    bmpGetDimension(b, &width, &height);
    int n = 0;
    switch (field) {
    case 0: {
        // A nonzero property 2 is appended in brackets: buffer 3 titled "cell" with value 2 reads
        // " 3. cell [2]", the number padded to two places.
        const WORD index = imgGetPropWord(b, 2);
        n = index ? std::snprintf(text, static_cast<size_t>(size), "%2d. %s [%d]", b, titleOf(b).c_str(), index)
                  : std::snprintf(text, static_cast<size_t>(size), "%2d. %s", b, titleOf(b).c_str());
        break;
    }
    case 100: n = std::snprintf(text, static_cast<size_t>(size), "%s", localString(310).c_str()); break;
    case 101: n = std::snprintf(text, static_cast<size_t>(size), "%s", localString(400).c_str()); break;
    case 102: n = std::snprintf(text, static_cast<size_t>(size), "%s", localString(500).c_str()); break;
    case 200: n = std::snprintf(text, static_cast<size_t>(size), "%s", titleOf(b).c_str()); break;
    case 201: n = labelled(text, size, 311, dims.cx); break;
    case 202: n = labelled(text, size, 312, dims.cy); break;
    case 203: n = labelled(text, size, 313, 8L * bytes); break;
    case 204:
        n = std::snprintf(text, static_cast<size_t>(size), "%s: %s", localString(314).c_str(),
                          typeName(bmpGetType(b)).c_str());
        break;
    // Pixel count times the factor that field 302 shows: 640 pixels at 0.5 give "320.00". A
    // changed factor therefore alters the text of both nodes, and likewise for 301 and 303.
    case 300: n = calibratedLength(text, size, 401, width * imgGetPropDouble(b, 6), imgGetUnitXString(b)); break;
    case 301: n = calibratedLength(text, size, 402, height * imgGetPropDouble(b, 7), imgGetUnitYString(b)); break;
    case 302: n = labelledDouble(text, size, 403, imgGetPropDouble(b, 6)); break;
    case 303: n = labelledDouble(text, size, 404, imgGetPropDouble(b, 7)); break;
    case 304: n = labelledDouble(text, size, 405, imgGetPropDouble(b, 8)); break;
    case 305: n = labelledDouble(text, size, 406, imgGetPropDouble(b, 5)); break;
    // Writes straight into the caller's buffer; the result is taken as the length.
    case 400: n = imgGetPropStr(b, 16, text, size); break;
    case 401: {
        const std::time_t when = static_cast<std::time_t>(imgGetPropLong(b, 15));
        std::tm local{};
        // A zero time or a failed conversion leaves n at 0 and the text empty.
        if (when && localtime_r(&when, &local)) n = utlFormatDateTime(&local, text, static_cast<DWORD>(size), 1);
        break;
    }
    case 402: n = labelled(text, size, 503, imgGetPropWord(b, 9)); break;
    case 403: n = labelled(text, size, 504, imgGetPropWord(b, 14)); break;
    default: break;
    }
    // snprintf reports the length it wanted, not what it stored: a 30 character text in a buffer
    // of 20 gives n = 30 and is returned as 19. A negative result becomes 0.
    return fitted(n, size);
}

int infoNodeImage(WORD b, DWORD field) {
    switch (field) {
    // Protection changes only the buffer node's image, so that node must be asked again when it is
    // switched.
    case 0: return imgGetProtection(b) ? 27 : 7;
    case 100: return 8;
    case 101: return 9;
    case 102: return 11;
    case 103: return 16;
    case 200: return 26;
    case 201: return 17;
    case 202: return 18;
    case 203: return 19;
    case 204: return typeImage(bmpGetType(b));
    case 300: return 21;
    case 301: return 22;
    case 302: return 13;
    case 303: return 14;
    case 304: return 15;
    case 305: return 10;
    case 400: return 25;
    case 401: return 12;
    case 402: return 23;
    case 403: return 24;
    default: return -1;
    }
}

// Title, calibration and magnification are changed by the window registered
// with tbRegister; the answer says what to show again.
int infoNodeAction(WORD b, DWORD field) {
    switch (field) {
    // This id and 400 to 403 send no message and return the same numbers as infoNodeImage.
    case 103: return 16;
    case 400: return 25;
    case 401: return 12;
    case 402: return 23;
    case 403: return 24;
    case 200:
    case 304:
    case 305:
    case 300:
    case 301:
    case 302:
    case 303: {
        // Buffer and field share one value: buffer 3 and field 302 give 0x3012E. SendMessage
        // returns only after the window has handled the notice, so a refresh that follows reads
        // the values it left. Without a registered window the result is the same.
        if (HWND registered = tbGetRegisteredWnd())
            ::SendMessage(registered, WM_TBNOTIFY, TBN_ITEM, (static_cast<LPARAM>(b) << 16) | static_cast<LPARAM>(field));
        // Lengths and factors depend on each other, so 300 to 303 answer 4, for the whole group;
        // 200, 304 and 305 stand alone and answer 1.
        return field >= 300 && field <= 303 ? 4 : 1;
    }
    default: return -1;
    }
}

int showManagerWarning(HWND owner, UINT stringId, UINT style) {
    // Answers before any string is loaded, so callers see 1 without a box.
    if (!utlWarningsEnabled()) return 1;
    // Longer strings are cut to 19 and 79 characters.
    char caption[20], text[80];
    std::snprintf(caption, sizeof(caption), "%s", localString(0).c_str());
    std::snprintf(text, sizeof(text), "%s", localString(stringId).c_str());
    return utlWarningEx(0, owner, text, caption, style, 0);
}

}  // namespace zylgal
