// The numbered image properties and the functions named after them.
#include "zylbase/image_events.h"
#include "zylbase/image_properties.h"

#include "image_store.h"

#include <kpx/buffers.h>
#include <kpx/properties.h>

#include <cmath>
#include <ctime>
#include <string>

namespace zylbase {

namespace {

// How a numbered property is stored and turned into a number. Unit answers the kind of a unit and
// Exponent the exponent of the X unit, so numbers 10 and 22 read two parts of the same stored
// value.
enum class PropertyKind { Integer, Double, Text, Unit, Exponent };

struct NumberedProperty {
    UINT number;
    const char* name;
    PropertyKind kind;
    // The answer for a Double that is not stored; the other kinds do not use it.
    double fallback;
};

// The names under which the engine keeps the numbered properties; X and Y
// calibration use the names the engine reads itself.
constexpr NumberedProperty kNumberedProperties[] = {
    {1, "Title", PropertyKind::Text, 0},
    {2, "Index", PropertyKind::Integer, 0},
    {4, "OffsetZ", PropertyKind::Double, 0},
    {5, "Magnification", PropertyKind::Double, 1},
    {6, KPX_PROPERTY_SCALE_X, PropertyKind::Double, 1},
    {7, KPX_PROPERTY_SCALE_Y, PropertyKind::Double, 1},
    {8, "ScaleZ", PropertyKind::Double, 1},
    {9, "InputDevice", PropertyKind::Integer, 0},
    {10, KPX_PROPERTY_UNIT_X, PropertyKind::Exponent, 0},
    {13, "GreyName", PropertyKind::Text, 0},
    {14, "Series", PropertyKind::Integer, 0},
    {15, "Time", PropertyKind::Integer, 0},
    {16, "Description", PropertyKind::Text, 0},
    {17, "Modified", PropertyKind::Integer, 0},
    {18, "Memo", PropertyKind::Text, 0},
    {22, KPX_PROPERTY_UNIT_X, PropertyKind::Unit, 0},
    {23, KPX_PROPERTY_UNIT_Y, PropertyKind::Unit, 0},
    {25, "GreyCalibrated", PropertyKind::Integer, 0},
};

// Null for a number without an entry, such as 3, which makes the getters answer 0 and the setters
// fail.
const NumberedProperty* numbered(UINT number)
{
    for (const NumberedProperty& p : kNumberedProperties)
        if (p.number == number)
            return &p;
    return nullptr;
}

// A property of a buffer number that exists (0 to 254).
const NumberedProperty* numberedOf(WORD buffer, UINT number)
{
    if (buffer == KPX_NO_BUFFER || kpxBufferOf(buffer) == 0xFF)
        return nullptr;
    return numbered(number);
}

double numberValue(WORD buffer, const NumberedProperty& p)
{
    switch (p.kind) {
    case PropertyKind::Integer: return double(storedInteger(buffer, p.name, 0));
    case PropertyKind::Double: return storedDouble(buffer, p.name, p.fallback);
    // A text answers its length, so the title "Cell" read as a number gives 4.
    case PropertyKind::Text: return double(storedText(buffer, p.name).size());
    case PropertyKind::Exponent: return storedUnit(buffer, KPX_PROPERTY_UNIT_X).exponent;
    case PropertyKind::Unit: return storedUnit(buffer, p.name).kind;
    }
    return 0;
}

bool setNumber(WORD buffer, UINT number, double value)
{
    const NumberedProperty* p = numberedOf(buffer, number);
    // NaN and infinity are refused first, because converting them to an integer below would be
    // undefined.
    if (p == nullptr || !std::isfinite(value))
        return false;
    switch (p->kind) {
    // The fraction is cut off toward zero: 2.9 is stored as 2.
    case PropertyKind::Integer: return storeInteger(buffer, p->name, static_cast<long long>(value));
    case PropertyKind::Double: return storeDouble(buffer, p->name, value);
    case PropertyKind::Exponent: {
        // Setting the exponent also replaces the unit kind on both axes with metres, although
        // reading takes the X axis alone. If storing Y fails, X has already changed.
        KPXUNIT metres{KPX_UNIT_METRE, LONG(value), 1};
        return storeUnit(buffer, KPX_PROPERTY_UNIT_X, metres) && storeUnit(buffer, KPX_PROPERTY_UNIT_Y, metres);
    }
    // Texts and units have no single number to store; they are set through imgSetPropStr and
    // imgSetUnit.
    default: return false;
    }
}

// The axis is given by its property number, 22 for X and 23 for Y; others give null.
const char* unitName(UINT axis)
{
    return axis == 22 ? KPX_PROPERTY_UNIT_X : axis == 23 ? KPX_PROPERTY_UNIT_Y : nullptr;
}

}  // namespace

}  // namespace zylbase

extern "C" LONG imgGetPropLong(WORD buffer, UINT property)
{
    const zylbase::NumberedProperty* p = zylbase::numberedOf(buffer, property);
    // Fractions are lost here, so a scale of 0.5 reads as 0; imgGetPropDouble keeps them. An
    // answer of 0 can also mean an unknown property or buffer.
    return p != nullptr ? LONG(zylbase::numberValue(buffer, *p)) : 0;
}

extern "C" LONG imgGetProp(WORD buffer, UINT property)
{
    return imgGetPropLong(buffer, property);
}

extern "C" WORD imgGetPropWord(WORD buffer, UINT property)
{
    // Keeps the low 16 bits only: 65537 comes back as 1.
    return WORD(imgGetPropLong(buffer, property));
}

extern "C" double imgGetPropDouble(WORD buffer, UINT property)
{
    const zylbase::NumberedProperty* p = zylbase::numberedOf(buffer, property);
    // The fallback applies only to a buffer that exists. For an invalid buffer number even a scale
    // answers 0, not 1.
    return p != nullptr ? zylbase::numberValue(buffer, *p) : 0.0;
}

extern "C" int imgGetPropStr(WORD buffer, UINT property, LPSTR text, int size)
{
    const zylbase::NumberedProperty* p = zylbase::numberedOf(buffer, property);
    std::string value =
        p != nullptr && p->kind == zylbase::PropertyKind::Text ? zylbase::storedText(buffer, p->name) : std::string();
    zylbase::copyText(value, text, size);
    // This is the length of the stored text, not the count of characters copied. A property that
    // is no text gives an empty string and 0.
    return int(value.size());
}

extern "C" BOOL imgSetPropLong(WORD buffer, UINT property, LONG value)
{
    return zylbase::setNumber(buffer, property, value) ? TRUE : FALSE;
}

extern "C" BOOL imgSetPropWord(WORD buffer, UINT property, WORD value)
{
    return zylbase::setNumber(buffer, property, value) ? TRUE : FALSE;
}

extern "C" BOOL imgSetPropDouble(WORD buffer, UINT property, double value)
{
    return zylbase::setNumber(buffer, property, value) ? TRUE : FALSE;
}

extern "C" BOOL imgSetPropStr(WORD buffer, UINT property, LPCSTR text)
{
    const zylbase::NumberedProperty* p = zylbase::numberedOf(buffer, property);
    if (p == nullptr || p->kind != zylbase::PropertyKind::Text)
        return FALSE;
    if (!zylbase::storeText(buffer, p->name, text))
        return FALSE;
    // Of the text properties only the title is announced, and only after it is stored, so that
    // listeners read the new one.
    if (property == 1)
        imgRaiseChanged(buffer, IMGCHANGE_TITLE);
    return TRUE;
}

// The functions from here to imgSetMagnification are short forms of the numbered properties and
// share their checks. On an existing buffer, scales and magnification read as 1 when not stored,
// the Z offset as 0.
extern "C" double imgGetScaleX(WORD buffer) { return imgGetPropDouble(buffer, 6); }
extern "C" double imgGetScaleY(WORD buffer) { return imgGetPropDouble(buffer, 7); }
extern "C" double imgGetScaleZ(WORD buffer) { return imgGetPropDouble(buffer, 8); }
extern "C" double imgGetOffsetZ(WORD buffer) { return imgGetPropDouble(buffer, 4); }
extern "C" BOOL imgSetScaleX(WORD buffer, double scale) { return imgSetPropDouble(buffer, 6, scale); }
extern "C" BOOL imgSetScaleY(WORD buffer, double scale) { return imgSetPropDouble(buffer, 7, scale); }
extern "C" double imgGetMagnification(WORD buffer) { return imgGetPropDouble(buffer, 5); }
extern "C" BOOL imgSetMagnification(WORD buffer, double magnification) { return imgSetPropDouble(buffer, 5, magnification); }

extern "C" BOOL imgSetScale(WORD buffer, double x, double y, double z)
{
    // All three are checked before the first is stored, so a bad z does not leave x and y changed.
    // A store that fails later does not undo the earlier ones.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
        return FALSE;
    return imgSetScaleX(buffer, x) && imgSetScaleY(buffer, y) && imgSetPropDouble(buffer, 8, z) ? TRUE : FALSE;
}

extern "C" BOOL imgGetUnit(WORD buffer, UINT axis, KPXUNIT* unit)
{
    const char* name = zylbase::unitName(axis);
    // Both axis numbers are in the table, so numberedOf serves here only to check the buffer.
    if (name == nullptr || unit == nullptr || zylbase::numberedOf(buffer, axis) == nullptr)
        return FALSE;
    *unit = zylbase::storedUnit(buffer, name);
    return TRUE;
}

extern "C" BOOL imgSetUnit(WORD buffer, UINT axis, const KPXUNIT* unit)
{
    const char* name = zylbase::unitName(axis);
    if (name == nullptr || unit == nullptr || zylbase::numberedOf(buffer, axis) == nullptr)
        return FALSE;
    return zylbase::storeUnit(buffer, name, *unit) ? TRUE : FALSE;
}

extern "C" LONG imgGetUnitX(WORD buffer)
{
    KPXUNIT unit{};
    // KPX_UNIT_NONE is also the answer when the buffer number is not valid.
    return imgGetUnit(buffer, 22, &unit) ? unit.kind : KPX_UNIT_NONE;
}

extern "C" LONG imgGetUnitY(WORD buffer)
{
    KPXUNIT unit{};
    return imgGetUnit(buffer, 23, &unit) ? unit.kind : KPX_UNIT_NONE;
}

extern "C" BOOL imgSetUnitX(WORD buffer, LONG kind, LONG exponent, LONG form)
{
    KPXUNIT unit{kind, exponent, form};
    return imgSetUnit(buffer, 22, &unit);
}

extern "C" BOOL imgSetUnitY(WORD buffer, LONG kind, LONG exponent, LONG form)
{
    KPXUNIT unit{kind, exponent, form};
    return imgSetUnit(buffer, 23, &unit);
}

extern "C" LPCSTR imgGetName(WORD buffer)
{
    // The returned pointer holds until the same thread calls imgGetName again, for whichever
    // buffer, so a caller that needs two names must copy the first.
    thread_local std::string name;
    name = zylbase::storedText(buffer, "Title");
    return name.c_str();
}

extern "C" BOOL imgSetName(WORD buffer, LPCSTR name)
{
    // Goes through the numbered property so that the title change is announced; storing "Title"
    // directly would skip that.
    return imgSetPropStr(buffer, 1, name);
}

extern "C" LONG imgGetInstance(WORD buffer)
{
    // Instance, file name, invalid path, channel name and protection have no property number. They
    // are stored by name, without the buffer check of numberedOf.
    return LONG(zylbase::storedInteger(buffer, "Instance", 0));
}

extern "C" BOOL imgSetInstance(WORD buffer, LONG instance)
{
    return zylbase::storeInteger(buffer, "Instance", instance) ? TRUE : FALSE;
}

extern "C" int imgGetFileName(WORD buffer, LPSTR path, int size)
{
    // Answers what copyText returns, whereas imgGetPropStr answers the stored length.
    return zylbase::copyText(zylbase::storedText(buffer, "FileName"), path, size);
}

extern "C" BOOL imgSetFileName(WORD buffer, LPCSTR path)
{
    return zylbase::storeText(buffer, "FileName", path) ? TRUE : FALSE;
}

extern "C" BOOL imgHasInvalidPath(WORD buffer)
{
    return zylbase::storedInteger(buffer, "InvalidPath", 0) != 0 ? TRUE : FALSE;
}

extern "C" BOOL imgSetInvalidPath(WORD buffer, BOOL invalid)
{
    // Any nonzero flag is stored as 1. imgLoadTitled sets this after each successful load, so a
    // mark from an earlier image does not stay on.
    return zylbase::storeInteger(buffer, "InvalidPath", invalid ? 1 : 0) ? TRUE : FALSE;
}

extern "C" BOOL imgGetChanged(WORD buffer)
{
    return imgGetPropLong(buffer, 17) != 0 ? TRUE : FALSE;
}

extern "C" BOOL imgSetChanged(WORD buffer, BOOL changed)
{
    return imgSetPropLong(buffer, 17, changed ? 1 : 0);
}

extern "C" BOOL imgSetTime(WORD buffer, LONGLONG seconds)
{
    // Stored directly because imgSetPropLong takes a 32-bit LONG, which seconds above 2147483647
    // do not fit. numberedOf is called only to check the buffer.
    return zylbase::numberedOf(buffer, 15) != nullptr && zylbase::storeInteger(buffer, "Time", seconds) ? TRUE
                                                                                                          : FALSE;
}

extern "C" BOOL imgSetCurrentTime(WORD buffer)
{
    return imgSetTime(buffer, LONGLONG(std::time(nullptr)));
}

extern "C" int imgGetChannelName(WORD buffer, LPSTR text, int size)
{
    return zylbase::copyText(zylbase::storedText(buffer, "ChannelName"), text, size);
}

extern "C" BOOL imgSetChannelName(WORD buffer, LPCSTR text)
{
    return zylbase::storeText(buffer, "ChannelName", text) ? TRUE : FALSE;
}

extern "C" int imgGetWidth(WORD buffer)
{
    // Stays 0, and is the answer, when bmpGetDimension fills nothing in.
    WORD width = 0;
    bmpGetDimension(buffer, &width, nullptr);
    return width;
}

extern "C" int imgGetHeight(WORD buffer)
{
    WORD height = 0;
    bmpGetDimension(buffer, nullptr, &height);
    return height;
}

extern "C" BOOL imgGetProtection(WORD buffer)
{
    return zylbase::storedInteger(buffer, zylbase::kProtectedState, 0) != 0 ? TRUE : FALSE;
}

extern "C" BOOL imgSetProtection(WORD buffer, BOOL protect)
{
    // The state is stored before the event, so a listener that calls imgGetProtection gets the new
    // value; a failed store raises no event.
    if (!zylbase::storeInteger(buffer, zylbase::kProtectedState, protect ? 1 : 0))
        return FALSE;
    imgRaiseChanged(buffer, IMGCHANGE_PROTECTION);
    return TRUE;
}

extern "C" BOOL imgShowProps(WORD buffer, BOOL /*redraw*/)
{
    // A result of 0xFF marks a number without a buffer. For the others the event carries the
    // number that kpxBufferOf answers, which may differ from the one passed in.
    if (buffer == KPX_NO_BUFFER || kpxBufferOf(buffer) == 0xFF)
        return FALSE;
    // The image manager's row shows the title, size and kind: all may have
    // changed with the properties (a conversion writes them back together).
    imgRaiseChanged(kpxBufferOf(buffer), IMGCHANGE_TITLE | IMGCHANGE_SIZE | IMGCHANGE_TYPE);
    return TRUE;
}
