// The kit filters by filter id, and filter records.
#include "kit_filters.h"

#include <imgkit/filters.h>
#include <pixutil/channels.h>

#include <climits>
#include <cmath>

namespace kit_filters {

// Picks one kit call by filter id and passes the two values on in the order that call takes. A
// record's doubles come in through bmpxExecuteFilter, which refuses null pointers, cuts both
// values to int with truncated, puts them in kit order and turns the kit's result into TRUE or
// FALSE. Equalize, stretch intensity and invert ignore both values, and all but emboss and noisify
// ignore the second.
int run(KITBITMAP* bitmap, DWORD id, int first, int second)
{
    switch (id) {
    case BMPX_FILTER_HUE: return kitChangeBitmapHue(bitmap, first);
    case BMPX_FILTER_SATURATION: return kitChangeBitmapSaturation(bitmap, first);
    case BMPX_FILTER_INTENSITY: return kitChangeBitmapIntensity(bitmap, first);
    case BMPX_FILTER_CONTRAST: return kitChangeBitmapContrast(bitmap, first);
    case BMPX_FILTER_GAMMA: return kitGammaCorrectBitmap(bitmap, first);
    case BMPX_FILTER_SHARPEN: return kitSharpenBitmap(bitmap, first);
    case BMPX_FILTER_SOLARIZE: return kitSolarizeBitmap(bitmap, first);
    case BMPX_FILTER_OILIFY: return kitOilifyBitmap(bitmap, first);
    case BMPX_FILTER_POSTERIZE: return kitPosterizeBitmap(bitmap, first);
    case BMPX_FILTER_MOSAIC: return kitMosaicBitmap(bitmap, first);
    case BMPX_FILTER_REMOVE_NOISE: return kitMedianFilterBitmap(bitmap, first);
    case BMPX_FILTER_AVERAGE: return kitAverageFilterBitmap(bitmap, first);
    case BMPX_FILTER_HISTO_CONTRAST: return kitHistoContrastBitmap(bitmap, first);
    case BMPX_FILTER_EMBOSS: return kitEmbossBitmap(bitmap, first, second);
    case BMPX_FILTER_NOISIFY: return kitAddNoiseBitmap(bitmap, first, second);
    case BMPX_FILTER_HISTO_EQUALIZE: return kitHistoEqualizeBitmap(bitmap);
    case BMPX_FILTER_STRETCH_INTENSITY: return kitStretchIntensityBitmap(bitmap);
    case BMPX_FILTER_INVERT: return kitInvertBitmap(bitmap);
    default: return 0;
    }
}


// Toward zero; values beyond the integers saturate and NaN counts as 0, so
// that a record read from a file cannot make the conversion undefined.
int truncated(double value)
{
    if (std::isnan(value)) return 0;
    if (value >= double(INT_MAX)) return INT_MAX;
    if (value <= double(INT_MIN)) return INT_MIN;
    // Only the fraction is lost here, since the range is already settled: 2.9 gives 2 and -2.9
    // gives -2.
    return int(value);
}

}  // namespace kit_filters

extern "C" BOOL bmpxExecuteFilter(KITBITMAP* bitmap, const BMPX_FILTER_RECORD* record)
{
    if (bitmap == nullptr || record == nullptr) return FALSE;
    const int value1 = kit_filters::truncated(record->value1);
    const int value2 = kit_filters::truncated(record->value2);
    // Emboss takes its direction (the second value) first.
    const bool emboss = record->id == BMPX_FILTER_EMBOSS;
    // An emboss record with value1 3 and value2 5 calls run with first 5 and second 3; other ids
    // keep the record's order. Only KIT_SUCCESS becomes TRUE.
    return kit_filters::run(bitmap, record->id, emboss ? value2 : value1, emboss ? value1 : value2) == KIT_SUCCESS;
}
