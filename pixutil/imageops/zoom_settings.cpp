// The "Resize" dialog's settings in the profile.
#include "zoom_settings.h"

#include <zylutil/profile.h>

#include <cstdio>

namespace pixutil {
namespace zoom_settings_local {

// Keeps the resize settings as one comma-separated text of seven values in a profile entry. Saving
// prints the fields in the order in which reading scans them, so the two format strings must
// change together. Loading starts from defaults sized to the source and lets only a fully valid
// text replace them.
constexpr LPCSTR kSection = "System";
constexpr LPCSTR kKey = "ZoomAffin";
constexpr int kReadBothProfiles = 3;
constexpr int kUserProfile = 1;
bool knownField(unsigned id)
{
    return id == kZoomFieldX || id == kZoomFieldY || id == kZoomFieldWidth || id == kZoomFieldHeight;
}

}  // namespace zoom_settings_local

bool readZoomSettings(const char* text, ZoomSettings* settings)
{
    using namespace pixutil::zoom_settings_local;
    // Scanned into a local first, since sscanf may fill some fields before it fails.
    ZoomSettings read;
    if (std::sscanf(text, "%u , %u , %u , %lf , %lf , %d , %u", &read.interpolation, &read.width, &read.height,
            &read.zoomX, &read.zoomY, &read.keepRatio, &read.lastField) != 7)
        return false;
    if (read.interpolation > 2 || !usableZoomSize(read.width) || !usableZoomSize(read.height) ||
        !usableZoomFactor(read.zoomX) || !usableZoomFactor(read.zoomY) || !knownField(read.lastField))
        return false;
    *settings = read;
    return true;
}

ZoomSettings loadZoomSettings(DWORD width, DWORD height)
{
    using namespace pixutil::zoom_settings_local;
    ZoomSettings settings;
    settings.width = unsigned(width);
    settings.height = unsigned(height);
    char text[260] = "";
    appGetProfileString(kSection, kKey, "", text, sizeof text, kReadBothProfiles);
    // With an empty text sscanf gives EOF rather than 7, so the defaults above stay.
    readZoomSettings(text, &settings);
    return settings;
}

void saveZoomSettings(const ZoomSettings& s)
{
    using namespace pixutil::zoom_settings_local;
    char text[260];
    // %lf writes six decimals: a factor of 1/3 comes back as 0.333333.
    std::snprintf(text, sizeof text, "%u,%u,%u,%lf,%lf,%d,%u", s.interpolation, s.width, s.height, s.zoomX, s.zoomY,
        s.keepRatio, s.lastField);
    appWriteProfileString(kSection, kKey, text, kUserProfile);
}

}  // namespace pixutil
