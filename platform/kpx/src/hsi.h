#pragma once
// The HSI colour model of the engine (kpx/colour.h): one pixel at a time.
#include <cstdint>

namespace kpx {

struct Hsi {
    int hue;         // 0 to 767
    int saturation;  // 0 to 255
    int intensity;   // 0 to 255
};

// The current model (1 or 2, hsiSetModel).
int hsiModel();

Hsi rgbToHsi(int red, int green, int blue, int model);
// Hue is taken modulo 768; saturation and intensity are limited to 0..255.
void hsiToRgb(Hsi hsi, int model, uint8_t* red, uint8_t* green, uint8_t* blue);

}  // namespace kpx
