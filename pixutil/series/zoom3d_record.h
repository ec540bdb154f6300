#pragma once
// The 3D resize record: its stored settings ("System"/"ZoomAffin3D"), its
// completion from itself or from the settings, the dialog's coupling of
// factors and sizes, and its reduction to what the user set.
#include <pixutil/zoom3d.h>

#include <string>

namespace pixutil {

// The settings the "Resize" dialog stores when it closes with OK.
struct Zoom3DSettings {
    DWORD interpolation = 0;
    DWORD size[3] = {0, 0, 0};  // X, Y, Z
    double factor[3] = {1.0, 1.0, 1.0};
    DWORD mode = BMPX_ZOOM3D_KEEP_XY;
    DWORD lastField = BMPX_ZOOM3D_SIZE_X;
    DWORD lastXYField = BMPX_ZOOM3D_SIZE_X;
    DWORD field[3] = {BMPX_ZOOM3D_SIZE_X, BMPX_ZOOM3D_SIZE_Y, BMPX_ZOOM3D_SIZE_Z};
};

// The settings in the profile's text form; false (settings untouched)
// unless the text gives all thirteen values.
bool readZoom3DSettings(const char* text, Zoom3DSettings* settings);
std::string formatZoom3DSettings(const Zoom3DSettings& settings);
// The stored settings, or the defaults for the record's source sizes.
Zoom3DSettings loadZoom3DSettings(const tagBMPX_ZOOMINFO3D& info);
void saveZoom3DSettings(const Zoom3DSettings& settings);
// The settings the record holds (after a dialog).
Zoom3DSettings settingsOfRecord(const tagBMPX_ZOOMINFO3D& info);

// Completes sizes, factors and mode; false when the record cannot be
// completed (then it may be partly changed).
bool completeZoom3D(tagBMPX_ZOOMINFO3D& info, const Zoom3DSettings& stored);
// The record set to no change: factors 1, the source sizes, axes
// independent, interpolation on.
void resetZoom3D(tagBMPX_ZOOMINFO3D& info);
// The other fields follow the field `id` the user set (sizes, factors and
// the per-axis fields, by the record's mode).
void coupleZoom3D(tagBMPX_ZOOMINFO3D& info, DWORD id);
// True when some factor differs from 1.
bool zoom3DChanges(const tagBMPX_ZOOMINFO3D& info);
// Keeps only what the user set in the dialog, with the flags of the axes
// given by their factors.
void reduceZoom3D(tagBMPX_ZOOMINFO3D& info);

}  // namespace pixutil
