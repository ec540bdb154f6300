#pragma once
// KPX, the imaging engine: every family of its interface but the DIB
// functions (kpx/dib.h, which need the drawing declarations).
#include "kpx/arrays.h"
#include "kpx/averages.h"
#include "kpx/buffers.h"
#include "kpx/colour.h"
#include "kpx/lut.h"
#include "kpx/properties.h"
#include "kpx/regions.h"
#include "kpx/stacks.h"
#include "kpx/types.h"
