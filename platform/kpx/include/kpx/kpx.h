#pragma once
// KPX, the imaging engine: every family of its interface but those that
// need the window system's declarations (kpx/dib.h, kpx/display.h,
// kpx/views.h, kpx/monitors.h, kpx/overlays.h, kpx/mouse.h).
#include "kpx/arrays.h"
#include "kpx/averages.h"
#include "kpx/blobs.h"
#include "kpx/buffers.h"
#include "kpx/camera.h"
#include "kpx/colour.h"
#include "kpx/filters.h"
#include "kpx/images.h"
#include "kpx/lut.h"
#include "kpx/morphology.h"
#include "kpx/networks.h"
#include "kpx/particles.h"
#include "kpx/programmes.h"
#include "kpx/properties.h"
#include "kpx/regions.h"
#include "kpx/stacks.h"
#include "kpx/threads.h"
#include "kpx/types.h"
