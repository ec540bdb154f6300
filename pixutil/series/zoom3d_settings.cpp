// The 3D "Resize" dialog's settings in the profile ("System"/"ZoomAffin3D").
#include <zylutil/profile.h>

#include <cmath>
#include <cstdio>

#include "zoom3d_record.h"

namespace pixutil {
namespace zoom3d_settings_local {

// Keeps the dialog's settings as one comma-separated line in the profile. Loading starts from
// defaults with the record's source sizes and replaces them only when the line gives all values
// and each passes the checks, so a damaged line never mixes with the defaults. Saving formats the
// same values in the same order, and settingsOfRecord gathers them from a record. Reader and
// writer must change together.
constexpr LPCSTR kSection = "System";
constexpr LPCSTR kKey = "ZoomAffin3D";
constexpr int kReadBothProfiles = 3;
constexpr int kUserProfile = 1;
constexpr DWORD kLargestSize = 65536;

// A factor equal to the unset marker would count as not given when the record is completed.
bool usableFactor(double f) { return std::isfinite(f) && f > 0 && f != BMPX_ZOOM3D_UNSET_FACTOR; }
bool usableSize(DWORD s) { return s >= 1 && s <= kLargestSize; }
// The test relies on the numeric order of the ids between these two bounds; 1705 is refused
// separately.
bool isField(DWORD id) { return id >= BMPX_ZOOM3D_FACTOR_Y && id <= BMPX_ZOOM3D_SIZE_Z && id != 1705; }
bool isXYField(DWORD id)
{
    return id == BMPX_ZOOM3D_FACTOR_X || id == BMPX_ZOOM3D_FACTOR_Y || id == BMPX_ZOOM3D_SIZE_X ||
        id == BMPX_ZOOM3D_SIZE_Y;
}

// Values a resize cannot use count as a malformed line.
bool usable(const Zoom3DSettings& s)
{
    for (int a = 0; a < 3; ++a)
        if (!usableFactor(s.factor[a]) || !usableSize(s.size[a]))
            return false;
    // Each axis field must name the factor or the size of its own axis, because takeStoredAxis
    // treats anything but the axis's factor id as its size.
    return s.interpolation <= 1 && s.mode <= BMPX_ZOOM3D_HOMOGENEOUS && isField(s.lastField) &&
        isXYField(s.lastXYField) && (s.field[0] == BMPX_ZOOM3D_FACTOR_X || s.field[0] == BMPX_ZOOM3D_SIZE_X) &&
        (s.field[1] == BMPX_ZOOM3D_FACTOR_Y || s.field[1] == BMPX_ZOOM3D_SIZE_Y) &&
        (s.field[2] == BMPX_ZOOM3D_FACTOR_Z || s.field[2] == BMPX_ZOOM3D_SIZE_Z);
}

}  // namespace zoom3d_settings_local

bool readZoom3DSettings(const char* text, Zoom3DSettings* settings)
{
    using namespace zoom3d_settings_local;
    // The scan fills a local copy, so a line that breaks off halfway leaves the caller's settings
    // untouched.
    Zoom3DSettings r;
    if (text == nullptr ||
        std::sscanf(text, "%u , %u , %u , %u , %lf , %lf , %lf , %u , %u , %u , %u , %u , %u", &r.interpolation,
            &r.size[0], &r.size[1], &r.size[2], &r.factor[0], &r.factor[1], &r.factor[2], &r.mode, &r.lastField,
            &r.lastXYField, &r.field[2], &r.field[1], &r.field[0]) != 13 ||
        !usable(r))
        return false;
    *settings = r;
    return true;
}

std::string formatZoom3DSettings(const Zoom3DSettings& s)
{
    char text[400];
    // The axis fields are written Z, Y, X, unlike the sizes and factors, and the reader expects
    // that order. Factors keep six decimals: one third comes back as 0.333333.
    std::snprintf(text, sizeof text, "%u,%u,%u,%u,%lf,%lf,%lf,%u,%u,%u,%u,%u,%u", s.interpolation, s.size[0], s.size[1],
        s.size[2], s.factor[0], s.factor[1], s.factor[2], s.mode, s.lastField, s.lastXYField, s.field[2], s.field[1],
        s.field[0]);
    return text;
}

Zoom3DSettings loadZoom3DSettings(const tagBMPX_ZOOMINFO3D& info)
{
    using namespace zoom3d_settings_local;
    Zoom3DSettings settings;
    // The defaults must be in place before the read, whose result can be ignored because a failure
    // changes nothing.
    settings.size[0] = info.sourceWidth;
    settings.size[1] = info.sourceHeight;
    settings.size[2] = info.sourceFrames;
    char text[400] = "";
    appGetProfileString(kSection, kKey, "", text, sizeof text, kReadBothProfiles);
    readZoom3DSettings(text, &settings);
    return settings;
}

void saveZoom3DSettings(const Zoom3DSettings& settings)
{
    using namespace zoom3d_settings_local;
    appWriteProfileString(kSection, kKey, formatZoom3DSettings(settings).c_str(), kUserProfile);
}

Zoom3DSettings settingsOfRecord(const tagBMPX_ZOOMINFO3D& r)
{
    Zoom3DSettings s;
    s.interpolation = r.interpolation;
    s.size[0] = r.sizeX;
    s.size[1] = r.sizeY;
    s.size[2] = r.sizeZ;
    s.factor[0] = r.factorX;
    s.factor[1] = r.factorY;
    s.factor[2] = r.factorZ;
    s.mode = r.zoomMode;
    s.lastField = r.lastField;
    s.lastXYField = r.lastXYField;
    s.field[0] = r.fieldX;
    s.field[1] = r.fieldY;
    s.field[2] = r.fieldZ;
    return s;
}

}  // namespace pixutil
