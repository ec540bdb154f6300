#pragma once
// Images as tables of row pointers (top row first): resampling and
// blending. Element kinds: 2 one byte a pixel, 4 two bytes (unsigned), 9
// three bytes (each colour byte on its own). Areas are inclusive rectangles
// (left, top, right, bottom); a null area is the whole image.
#include <cstdint>

extern "C" {

struct MAT_AREA {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// Resamples the source area into the destination area: interpolation 0
// nearest pixel, 1 bilinear, 2 bicubic (values kept within the pixel's
// range). `bytesPerPixel` is 1, 2 or 3. Non-zero on success; 0 for bad
// arguments or an area outside its image.
int32_t matZoomImage(uint32_t sourceWidth, uint32_t sourceHeight, uint32_t bytesPerPixel, void** sourceRows,
                     const MAT_AREA* sourceArea, uint32_t destinationWidth, uint32_t destinationHeight,
                     void** destinationRows, const MAT_AREA* destinationArea, uint32_t interpolation);

// destination = weight × first + (1 − weight) × second, rounded to the
// nearest, over the smallest width and height of the three areas (each
// given, none null). `weight` from 0 to 1. Non-zero on success.
int32_t matBlendArraysROI2v(int32_t elementKind, void** first, const MAT_AREA* firstArea, void** second,
                            const MAT_AREA* secondArea, void** destination, const MAT_AREA* destinationArea,
                            double weight);

}  // extern "C"
