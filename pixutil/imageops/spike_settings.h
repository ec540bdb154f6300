#pragma once
// The parameters of spike and overflow removal and their text in the
// profile ("System", "DustAndScratches": flags, width, depth, detection
// step, lower and upper threshold, angle increment, preview).
#include <windows.h>

#include <pixutil/spikes.h>

#include <string>

namespace pixutil {

struct SpikeParameters {
    DWORD upper = 255;
    DWORD lower = 0;
    DWORD angleIncrement = 15;
    int width = 0;
    int depth = 32;
    int detectionStep = 45;
    DWORD flags = BMPX_SPIKES_DIALOG;
    int preview = 0;
};

// The defaults the dialog's "&Reset" falls back to: the widest band, width
// 1, detection step 30, spike detection on and overflow detection off (the
// other flags and the preview kept).
void SetSpikeDefaults(SpikeParameters* values);

// The profile's text of the eight values.
std::string FormatSpikeSettings(const SpikeParameters& values);
// Takes the eight values of such a text (blanks around the commas
// allowed); false with `values` untouched when any is missing.
bool ParseSpikeSettings(const char* text, SpikeParameters* values);

// The profile's values: true when all eight were read; otherwise false
// after SetSpikeDefaults.
bool LoadSpikeSettings(SpikeParameters* values);
void SaveSpikeSettings(const SpikeParameters& values);

}  // namespace pixutil
