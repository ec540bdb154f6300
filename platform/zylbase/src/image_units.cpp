// The units of an image's axes as text.
#include "zylbase/image_properties.h"

#include "image_store.h"

#include <kpx/properties.h>

#include <string>

namespace zylbase {

namespace {

// The SI prefix of a decimal exponent, or null when it has none.
const char* siPrefix(LONG exponent)
{
    switch (exponent) {
    case -12: return "p";
    case -9: return "n";
    case -6: return "\xC2\xB5";  // µ
    case -3: return "m";
    case -2: return "c";
    case -1: return "d";
    case 0: return "";
    case 3: return "k";
    default: return nullptr;
    }
}

std::string unitText(const KPXUNIT& unit)
{
    if (unit.kind == KPX_UNIT_PIXEL)
        return "Pixel";
    if (unit.kind != KPX_UNIT_METRE)
        return {};
    const char* prefix = siPrefix(unit.exponent);
    // Exponent -3 gives "mm". Exponent 0 gives "m", because its prefix is empty but not null.
    // Exponent 2 has no prefix here and gives "10^2 m".
    std::string text = prefix != nullptr ? std::string(prefix) + "m" : "10^" + std::to_string(unit.exponent) + " m";
    if (unit.form == 2)
        text += "\xC2\xB2";  // ²
    else if (unit.form == 3)
        text += "\xC2\xB3";  // ³
    return text;
}

LPCSTR unitTextOf(WORD buffer, const char* name)
{
    // Keeps the characters alive after the return, one text per thread. The X and Y units share
    // it, so a caller must copy one before asking for the other on the same thread.
    thread_local std::string text;
    text = unitText(storedUnit(buffer, name));
    return text.c_str();
}

}  // namespace

}  // namespace zylbase

extern "C" LPCSTR imgGetUnitXString(WORD buffer)
{
    return zylbase::unitTextOf(buffer, KPX_PROPERTY_UNIT_X);
}

extern "C" LPCSTR imgGetUnitYString(WORD buffer)
{
    return zylbase::unitTextOf(buffer, KPX_PROPERTY_UNIT_Y);
}

extern "C" LPCSTR imgGetUnitZString(WORD buffer)
{
    // Separate from the text used for X and Y, so asking for the Z unit leaves their pointers
    // valid.
    thread_local std::string text;
    text = zylbase::storedText(buffer, "GreyUnit");
    return text.c_str();
}

extern "C" BOOL imgSetUnitZString(WORD buffer, LPCSTR unit)
{
    return zylbase::storeText(buffer, "GreyUnit", unit) ? TRUE : FALSE;
}
