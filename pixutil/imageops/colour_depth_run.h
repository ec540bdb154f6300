#pragma once
// One run of the colour depth change: the source read into a kit bitmap
// (the unprocessed copy), the working bitmap the dialog converts into, and
// the preview window opened for the run.
#include "preview_run.h"

namespace pixutil {

class CBmpxColorDepth : public PreviewRun {};

}  // namespace pixutil
