#pragma once
// Worker threads inside one call: the drawing layer's bands of rows.
#include <win/row_bands.h>

namespace kpx {

using winbands::forEachRowBand;

}  // namespace kpx
