#pragma once
// The "Projection Plus" page's profile line "System"/"Visualize3DPlus".
#include <windows.h>

#include <string>

namespace pixutil::projection_plus {

struct Settings {
    DWORD kinds = 2;
    DWORD options = 0;
    double stereoAngle = 6.0;
    double border = 20.0;
    double range = 90.0;
    double step = 5.0;
    double tiltX = 0.0;
    double tiltZ = 0.0;
    double size = 100.0;
};

// The nine comma-separated values; the defaults unless all nine are read.
Settings parseSettings(const char* text);
std::string formatSettings(const Settings& settings);

Settings loadSettings();
void saveSettings(const Settings& settings);

}  // namespace pixutil::projection_plus
