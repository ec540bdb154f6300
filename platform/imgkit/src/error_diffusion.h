#pragma once
// Mapping RGB pages onto a palette, each pixel to its nearest entry, with
// or without error diffusion.
#include "raster.h"

#include <vector>

namespace imgkit {

// Error diffusion methods: the number in bits 16 to 19 of the colour
// resolution flags.
enum class Diffusion {
    None = 0,
    FloydSteinberg = 1,
    Stucki = 2,
    Burkes = 3,
    Sierra = 4,  // the three-row filter
    StevensonArce = 5,
    JarvisJudiceNinke = 6,
};

// The method the flags name; a number above 6 is KIT_ERR_BAD_PARAMETER.
Diffusion diffusionOf(DWORD flags);

// An index page of the RGB page on `palette` (1 to 256 entries). With a
// method, pixels are visited row by row from the left; the difference
// between a pixel (plus the error it received, clamped to 0–255) and its
// entry passes to the pixels not yet visited with the method's published
// weights.
Raster mapToPalette(const Raster& source, const std::vector<RGBQUAD>& palette, Diffusion method);

}  // namespace imgkit
