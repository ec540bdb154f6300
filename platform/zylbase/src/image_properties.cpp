// Image buffer properties kept in the engine's buffer record.
#include "zylbase/image_properties.h"

#include <kpx/kpx.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char* textName(int which)
{
    return which == 1 ? "Info1" : which == 2 ? "Info2" : nullptr;
}

BOOL setText(WORD buffer, LPCSTR name, LPCSTR text)
{
    std::string value = text != nullptr ? text : "";
    return kpxSetProperty(buffer, name, KPX_PROP_TEXT, value.c_str(), int(value.size() + 1));
}

int getText(WORD buffer, LPCSTR name, LPSTR text, int size)
{
    if (text == nullptr || size <= 0)
        return 0;
    text[0] = '\0';
    int kind = 0, length = kpxGetProperty(buffer, name, &kind, nullptr, 0);
    if (length <= 0 || kind != KPX_PROP_TEXT)
        return 0;
    std::vector<char> value(size_t(length) + 1, '\0');
    kpxGetProperty(buffer, name, nullptr, value.data(), length);
    int n = std::min(int(std::strlen(value.data())), size - 1);
    std::memcpy(text, value.data(), size_t(n));
    text[n] = '\0';
    return n;
}

BOOL setDouble(WORD buffer, LPCSTR name, double value)
{
    return kpxSetProperty(buffer, name, KPX_PROP_DOUBLE, &value, sizeof value);
}

double getDouble(WORD buffer, LPCSTR name, double fallback)
{
    double value = fallback;
    int kind = 0;
    if (kpxGetProperty(buffer, name, &kind, nullptr, 0) == int(sizeof value) && kind == KPX_PROP_DOUBLE)
        kpxGetProperty(buffer, name, nullptr, &value, sizeof value);
    return value;
}

BOOL setInteger(WORD buffer, LPCSTR name, int64_t value)
{
    return kpxSetProperty(buffer, name, KPX_PROP_INTEGER, &value, sizeof value);
}

int64_t getInteger(WORD buffer, LPCSTR name)
{
    int64_t value = 0;
    int kind = 0;
    if (kpxGetProperty(buffer, name, &kind, nullptr, 0) == int(sizeof value) && kind == KPX_PROP_INTEGER)
        kpxGetProperty(buffer, name, nullptr, &value, sizeof value);
    return value;
}

BOOL setUnit(WORD buffer, LPCSTR name, LONG kind, LONG exponent)
{
    KPXUNIT unit{kind, exponent, 1};
    return kpxSetProperty(buffer, name, KPX_PROP_BINARY, &unit, sizeof unit);
}

KPXUNIT getUnit(WORD buffer, LPCSTR name)
{
    KPXUNIT unit{KPX_UNIT_PIXEL, 0, 1};
    if (kpxGetProperty(buffer, name, nullptr, nullptr, 0) == int(sizeof unit))
        kpxGetProperty(buffer, name, nullptr, &unit, sizeof unit);
    return unit;
}

}  // namespace

extern "C" BOOL imgSetName(WORD buffer, LPCSTR name) { return setText(buffer, "Name", name); }
extern "C" int imgGetName(WORD buffer, LPSTR name, int size) { return getText(buffer, "Name", name, size); }
extern "C" int imgGetChannelName(WORD buffer, LPSTR name, int size) { return getText(buffer, "ChannelName", name, size); }
extern "C" BOOL imgSetChannelName(WORD buffer, LPCSTR name) { return setText(buffer, "ChannelName", name); }

extern "C" int imgGetFileInfo(WORD buffer, int which, LPSTR text, int size)
{
    return textName(which) != nullptr ? getText(buffer, textName(which), text, size) : 0;
}

extern "C" BOOL imgSetFileInfo(WORD buffer, int which, LPCSTR text)
{
    return textName(which) != nullptr && setText(buffer, textName(which), text);
}

extern "C" BOOL imgSetTime(WORD buffer, const struct tm* time)
{
    if (time == nullptr)
        return FALSE;
    struct tm copy = *time;
    return setInteger(buffer, "Time", int64_t(mktime(&copy)));
}

extern "C" BOOL imgSetScale(WORD buffer, double x, double y, double z)
{
    return setDouble(buffer, KPX_PROPERTY_SCALE_X, x) && setDouble(buffer, KPX_PROPERTY_SCALE_Y, y) &&
           setDouble(buffer, "ScaleZ", z) && setUnit(buffer, KPX_PROPERTY_UNIT_X, KPX_UNIT_PIXEL, 0) &&
           setUnit(buffer, KPX_PROPERTY_UNIT_Y, KPX_UNIT_PIXEL, 0);
}

extern "C" BOOL imgSetCalibration(WORD buffer, double x, double y, LONG unit, LONG exponent)
{
    return setDouble(buffer, KPX_PROPERTY_SCALE_X, x) && setDouble(buffer, KPX_PROPERTY_SCALE_Y, y) &&
           setUnit(buffer, KPX_PROPERTY_UNIT_X, unit, exponent) && setUnit(buffer, KPX_PROPERTY_UNIT_Y, unit, exponent);
}

extern "C" BOOL imgSetMagnification(WORD buffer, double magnification)
{
    return setDouble(buffer, "Magnification", magnification);
}

extern "C" BOOL imgSetInstance(WORD buffer, int instance)
{
    return setInteger(buffer, "Instance", instance);
}

extern "C" BOOL imgShowProps(WORD buffer, int)
{
    return bmpGetType(buffer) != 0;
}

extern "C" LONG imgGetPropLong(WORD buffer, int property)
{
    switch (property) {
    case IMG_PROP_UNIT_EXPONENT: return getUnit(buffer, KPX_PROPERTY_UNIT_X).exponent;
    case IMG_PROP_TIME: return LONG(getInteger(buffer, "Time"));
    case IMG_PROP_CHANGED: return LONG(getInteger(buffer, "Changed"));
    default: return 0;
    }
}

extern "C" double imgGetPropDouble(WORD buffer, int property)
{
    switch (property) {
    case IMG_PROP_SCALE_X: return getDouble(buffer, KPX_PROPERTY_SCALE_X, 1.0);
    case IMG_PROP_SCALE_Y: return getDouble(buffer, KPX_PROPERTY_SCALE_Y, 1.0);
    default: return 0.0;
    }
}

extern "C" BOOL imgSetPropWord(WORD buffer, int property, WORD value)
{
    return property == IMG_PROP_CHANGED && setInteger(buffer, "Changed", value);
}

extern "C" WORD imgGetPropWord(WORD buffer, int property)
{
    return property == IMG_PROP_CHANGED ? WORD(getInteger(buffer, "Changed")) : 0;
}

extern "C" BOOL imgAdjust16BitDispl(WORD buffer, double low, double high)
{
    WORD width = 0, height = 0;
    if (bmpGetDimension(buffer, &width, &height) != 2)
        return FALSE;
    WORD lowest = 0xFFFF, highest = 0;
    if (low < 0 || high < 0) {
        std::vector<WORD> row(width);
        for (int y = 0; y < height; ++y) {
            bmpReadRow(buffer, 0, y, width, row.data(), 0);
            for (WORD v : row) {
                lowest = std::min(lowest, v);
                highest = std::max(highest, v);
            }
        }
    }
    WORD from = low < 0 ? lowest : WORD(std::clamp(low, 0.0, 65535.0));
    WORD to = high < 0 ? highest : WORD(std::clamp(high, 0.0, 65535.0));
    return bmpSetDisplayMap(buffer, from, std::max<WORD>(to, WORD(from + (from < 65535 ? 1 : 0))), 0);
}
