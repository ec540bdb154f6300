// System metrics and parameters: the classic Windows values, fixed so that
// layouts are the same with and without a display (scaled on screens with
// more than 96 dots per inch); the screen is the primary Qt screen when
// there is one.
#include "user/display_scale.h"
#include "user/user_internal.h"
#include "win/dbcs.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The locale that decides the character set, as POSIX orders the variables.
std::string characterLocale() {
    // A variable set to the empty string counts as unset: with LC_ALL empty and LANG=ja_JP the
    // answer is ja_JP.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return "C";
}

// Whether a locale name ("ja_JP.eucJP", "zh_TW", "ko_KR.EUC-KR@euro")
// names a double-byte character set: its code set, or the one the C
// library gives the bare East Asian locales.
bool doubleByteLocale(const std::string& locale) {
    const size_t dot = locale.find('.'), at = locale.find('@');
    std::string codeSet;
    if (dot != std::string::npos) {
        // Keeps the letters and digits between the dot and any "@", in lower case, so spellings
        // compare equal: "ko_KR.EUC-KR@euro" has its dot at 5 and its "@" at 12, and the six
        // characters between them become "euckr".
        for (char c : locale.substr(dot + 1, at == std::string::npos ? std::string::npos : at - dot - 1))
            if (std::isalnum(static_cast<unsigned char>(c))) codeSet += char(std::tolower(static_cast<unsigned char>(c)));
        static const char* const kDoubleByte[] = {"eucjp", "ujis",  "sjis",   "shiftjis", "cp932",   "gb2312",
                                                  "euccn", "gbk",   "cp936",  "gb18030",  "big5",    "big5hkscs",
                                                  "cp950", "euctw", "euckr",  "cp949",    "uhc",     "johab"};
        // A code set that is written out decides alone: "ja_JP.UTF-8" becomes "utf8", which is not
        // in the list, so the language is not looked at.
        return std::any_of(std::begin(kDoubleByte), std::end(kDoubleByte),
                           [&](const char* name) { return codeSet == name; });
    }
    // The language ends at the first "_" or "@": "zh_TW" gives "zh". With neither, both positions
    // are npos and the whole name is taken, as for "ja".
    const std::string language = locale.substr(0, std::min(locale.find('_'), at));
    return language == "ja" || language == "zh" || language == "ko";
}

// The rectangle starts zeroed, so without Qt, or with a screen of no width, the size is 1280 by
// 1024.
SIZE screenSize() {
    RECT r{};
    if (orv_user::qtAvailable()) r = orv_user::qtScreenRect();
    if (r.right <= r.left) return {1280, 1024};
    return {r.right - r.left, r.bottom - r.top};
}

}  // namespace

// Screen extents come from screenSize() as they are, while most fixed sizes go through
// scaledMetric() and are written here for 96 dots per inch. An unknown index gives 0 and sets no
// error, so a caller cannot tell it from a metric that is 0.
int GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXSCREEN:
        case SM_CXFULLSCREEN:
        case SM_CXVIRTUALSCREEN: return screenSize().cx;
        case SM_CYSCREEN:
        case SM_CYVIRTUALSCREEN: return screenSize().cy;
        case SM_CYFULLSCREEN: return screenSize().cy - 19;
        // A maximised window is larger than the screen because its sizing frame lies beyond the
        // edges: 1288 by 1032 on the 1280 by 1024 fallback.
        case SM_CXMAXIMIZED: return screenSize().cx + 8;
        case SM_CYMAXIMIZED: return screenSize().cy + 8;
        // surfaceOf() makes the surface of a CS_OWNDC window at least this large. A client area
        // that outgrew it would need a new surface, and the window's own DC would be released with
        // the old one.
        case SM_CXMAXTRACK: return screenSize().cx + 12;
        case SM_CYMAXTRACK: return screenSize().cy + 12;
        // The one screen starts at 0,0, as monitorRect() also assumes.
        case SM_XVIRTUALSCREEN:
        case SM_YVIRTUALSCREEN: return 0;
        case SM_CMONITORS: return 1;
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
        case SM_CYVSCROLL:
        case SM_CXHSCROLL:
        case SM_CYVTHUMB:
        case SM_CXHTHUMB: return orv_user::scaledMetric(16);
        case SM_CYCAPTION: return orv_user::scaledMetric(19);
        case SM_CYMENU: return orv_user::scaledMetric(19);
        case SM_CXBORDER:
        case SM_CYBORDER: return 1;  // a line, at any DPI
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME: return orv_user::scaledMetric(3);
        case SM_CXFRAME:
        case SM_CYFRAME: return orv_user::scaledMetric(4);
        case SM_CXEDGE:
        case SM_CYEDGE: return orv_user::scaledMetric(2);
        case SM_CXICON:
        case SM_CYICON:
        case SM_CXCURSOR:
        case SM_CYCURSOR: return orv_user::scaledMetric(32);
        case SM_CXSMICON:
        case SM_CYSMICON: return orv_user::scaledMetric(16);
        case SM_CYSMCAPTION: return orv_user::scaledMetric(15);
        case SM_CXSIZE:
        case SM_CYSIZE: return orv_user::scaledMetric(18);
        case SM_CXSMSIZE:
        case SM_CYSMSIZE: return orv_user::scaledMetric(12);
        case SM_CXMENUSIZE:
        case SM_CYMENUSIZE: return orv_user::scaledMetric(18);
        case SM_CXMIN: return orv_user::scaledMetric(112);
        case SM_CYMIN: return orv_user::scaledMetric(27);
        case SM_CXMINTRACK: return orv_user::scaledMetric(112);
        case SM_CYMINTRACK: return orv_user::scaledMetric(27);
        case SM_CXMINIMIZED: return orv_user::scaledMetric(160);
        case SM_CYMINIMIZED: return orv_user::scaledMetric(24);
        case SM_CXICONSPACING:
        case SM_CYICONSPACING: return orv_user::scaledMetric(75);
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK:
        case SM_CXDRAG:
        case SM_CYDRAG: return orv_user::scaledMetric(4);
        case SM_CXMENUCHECK:
        case SM_CYMENUCHECK: return orv_user::scaledMetric(13);
        case SM_MOUSEWHEELPRESENT: return 1;
        case SM_SWAPBUTTON: return 0;
        // The environment is read again on each call, so nothing is cached.
        case SM_DBCSENABLED: return doubleByteLocale(characterLocale()) ? 1 : 0;
        default: return 0;
    }
}

// Answers queries only. A null pvParam fails without setting the last error; an action not handled
// here sets ERROR_INVALID_PARAMETER. The two unnamed parameters are ignored, so pvParam must point
// to the type that belongs to the action.
BOOL SystemParametersInfo(UINT action, UINT, PVOID pvParam, UINT) {
    switch (action) {
        case SPI_GETDRAGFULLWINDOWS:
            if (!pvParam) return FALSE;
            *static_cast<BOOL*>(pvParam) = TRUE;
            return TRUE;
        case SPI_GETBORDER:
            if (!pvParam) return FALSE;
            *static_cast<int*>(pvParam) = 1;
            return TRUE;
        case SPI_GETWHEELSCROLLLINES:
            if (!pvParam) return FALSE;
            *static_cast<UINT*>(pvParam) = 3;
            return TRUE;
        // The work area is the whole screen, with nothing taken off for a taskbar.
        // GetMonitorInfo() fills rcWork from here, so it equals rcMonitor.
        case SPI_GETWORKAREA: {
            if (!pvParam) return FALSE;
            SIZE s = screenSize();
            *static_cast<RECT*>(pvParam) = {0, 0, s.cx, s.cy};
            return TRUE;
        }
        case SPI_GETICONTITLELOGFONT: {
            if (!pvParam) return FALSE;
            auto* lf = static_cast<LOGFONT*>(pvParam);
            *lf = LOGFONT{};
            // A negative height asks for the character height without internal leading: 11 pixels
            // at 96 dots per inch is 11 * 72 / 96, about 8 points.
            lf->lfHeight = -11;
            lf->lfWeight = 400;
            std::strcpy(lf->lfFaceName, "Sans Serif");
            return TRUE;
        }
        case SPI_GETNONCLIENTMETRICS: {
            if (!pvParam) return FALSE;
            auto* m = static_cast<NONCLIENTMETRICS*>(pvParam);
            // Kept aside because the reset below clears the whole structure, the caller's size
            // included. The size is not compared with anything, so the buffer must hold a full
            // NONCLIENTMETRICS.
            UINT size = m->cbSize;
            *m = NONCLIENTMETRICS{};
            m->cbSize = size;
            m->iBorderWidth = 1;
            m->iScrollWidth = 16;
            m->iScrollHeight = 16;
            m->iCaptionWidth = 18;
            // One less than SM_CYCAPTION, which also counts a line: 18 against 19. The small
            // caption (14 against 15) and the menu (18 against 19) follow the same rule.
            m->iCaptionHeight = 18;
            m->iSmCaptionWidth = 12;
            m->iSmCaptionHeight = 14;
            m->iMenuWidth = 18;
            m->iMenuHeight = 18;
            LOGFONT base{};
            base.lfHeight = -11;
            base.lfWeight = 400;
            std::strcpy(base.lfFaceName, "Sans Serif");
            m->lfCaptionFont = base;
            // Only the captions are bold. The small caption copies this font, so the weight has to
            // be set before that line.
            m->lfCaptionFont.lfWeight = 700;
            m->lfSmCaptionFont = m->lfCaptionFont;
            m->lfMenuFont = base;
            m->lfStatusFont = base;
            m->lfMessageFont = base;
            return TRUE;
        }
        default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
    }
}
BOOL SystemParametersInfoA(UINT action, UINT uiParam, PVOID pvParam, UINT winIni) {
    return SystemParametersInfo(action, uiParam, pvParam, winIni);
}
