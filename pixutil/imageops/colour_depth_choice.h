#pragma once
// The colour depth choice the dialog previewed last, kept for the process.

namespace pixutil {

struct ColourDepthChoice {
    unsigned method = 0;
    unsigned dithering = 0;
    unsigned colours = 0;
};

void rememberColourDepthChoice(const ColourDepthChoice& choice);

}  // namespace pixutil
