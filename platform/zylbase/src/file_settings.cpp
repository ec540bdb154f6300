// The file-format settings, kept in the user profile's "FileFormats".
#include "zylbase/file_settings.h"

#include "zylbase/file_option_sets.h"

#include <zylutil/profile.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

namespace {

std::mutex& setValuesLock()
{
    static std::mutex lock;
    return lock;
}

// The values that option objects gave keys for this process, over the
// user's profile (which they leave as it is).
std::map<std::string, int>& setValues()
{
    static std::map<std::string, int> values;
    return values;
}

// The top pushed set wins, then a value from setFileSetting, then the profile, which is handed the
// fallback for a missing key.
int setting(LPCSTR key, int fallback)
{
    // Sets hold doubles; the cast below cuts the fraction, so 80.9 would read as 80.
    double pushed = 0;
    if (zylbase::fileOptionOverride(key, &pushed))
        return int(pushed);
    {
        // The inner block ends the lock before the profile is read.
        std::lock_guard<std::mutex> hold(setValuesLock());
        const auto set = setValues().find(key);
        if (set != setValues().end())
            return set->second;
    }
    return appGetProfileInt("FileFormats", key, fallback, 3);
}

// The process values are integers and are not looked at here, so setFileSetting does not reach the
// keys read this way.
double realSetting(LPCSTR key, double fallback)
{
    double pushed = 0;
    if (zylbase::fileOptionOverride(key, &pushed))
        return pushed;
    char text[64] = {};
    // The empty default marks a missing key.
    appGetProfileString("FileFormats", key, "", text, sizeof text, 3);
    // strtod takes the leading number: "82.5" gives 82.5, and a text without one gives 0, not the
    // fallback.
    return text[0] != '\0' ? std::strtod(text, nullptr) : fallback;
}

}  // namespace

void zylbase::setFileSetting(LPCSTR key, int value)
{
    std::lock_guard<std::mutex> hold(setValuesLock());
    // A later value replaces the earlier one for the key, and nothing takes it out again before
    // the process ends.
    setValues()[key] = value;
}

extern "C" BOOL jpgGetEnableProgressive(void) { return setting("JpegProgressive", 0) != 0; }
extern "C" int jpgGetPasses(void) { return setting("JpegPasses", 3); }
extern "C" DWORD jpgGetCompressionMode(void) { return DWORD(setting(zylbase::kJpegModeKey, 1)); }
extern "C" int jpgGetQuality(void) { return setting(zylbase::kJpegQualityKey, 80); }
extern "C" DWORD jpgGetColorMode(void) { return DWORD(setting("JpegColorMode", 0)); }
extern "C" int tifGetJpegQuality(void) { return setting("TifJpegQuality", 90); }
// cmpSetQuality writes this same key into the top pushed set; the two spellings must stay alike or
// the pushed value is not found.
extern "C" int cmpGetQuality(void) { return setting("CmpQuality", 80); }
extern "C" BOOL j2kGetEnableColorTransform(void) { return setting("J2kColorTransform", 1) != 0; }
extern "C" DWORD j2kGetCompressionControl(void) { return DWORD(setting("J2kCompression", 0)); }
extern "C" double j2kGetCompressionControlValue(void) { return realSetting("J2kCompressionValue", 80); }
extern "C" DWORD j2kGetProgressControl(void) { return DWORD(setting("J2kProgress", 0)); }
extern "C" int j2kGetPasses(void) { return setting("J2kPasses", 0); }
extern "C" BOOL tifGetEnableJ2kColorTransform(void) { return setting("TifJ2kColorTransform", 1) != 0; }
extern "C" DWORD tifGetJ2kCompressionControl(void) { return DWORD(setting("TifJ2kCompression", 1)); }
extern "C" double tifGetJ2kCompressionControlValue(void) { return realSetting("TifJ2kCompressionValue", 80); }
extern "C" DWORD tifGetJ2kProgressControl(void) { return DWORD(setting("TifJ2kProgress", 0)); }
extern "C" int tifGetJ2kPasses(void) { return setting("TifJ2kPasses", 0); }
