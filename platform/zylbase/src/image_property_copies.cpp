// Copying, resetting and the named information blocks of image properties.
#include "zylbase/image_properties.h"

#include "image_store.h"

#include <kpx/properties.h>

#include <string>
#include <vector>

namespace zylbase {

namespace {

// Keeps information blocks apart from the other properties in the same record: a caller's name
// "Scan" is stored as "Info.Scan", so it cannot meet a calibration value such as "ScaleZ".
constexpr const char* kInfoPrefix = "Info.";

// The calibration's properties, copied together.
constexpr const char* kCalibration[] = {
    KPX_PROPERTY_SCALE_X, KPX_PROPERTY_SCALE_Y, KPX_PROPERTY_UNIT_X, KPX_PROPERTY_UNIT_Y, "Magnification",
    "OffsetZ", "ScaleZ", "GreyName", "GreyCalibrated", "GreyUnit", "GreyTable",
};

// Holds name, kind and bytes by value, so the entry can be written into another buffer after the
// enumeration has ended.
struct Property {
    std::string name;
    int kind;
    std::vector<char> bytes;
};

BOOL collectCopiedProperty(LPCSTR name, int kind, const void* data, int size, LPARAM user)
{
    auto* all = reinterpret_cast<std::vector<Property>*>(user);
    const auto* bytes = static_cast<const char*>(data);
    all->push_back(Property{name, kind, std::vector<char>(bytes, bytes + size)});
    return TRUE;
}

// Gathers the whole list before anything is changed, so callers can delete or set properties while
// walking it without disturbing a running enumeration.
std::vector<Property> propertiesOf(WORD buffer)
{
    std::vector<Property> all;
    kpxEnumProperties(buffer, collectCopiedProperty, LPARAM(&all));
    return all;
}

// Drops every property that is not a state of the number.
bool dropImageProperties(WORD buffer)
{
    if (buffer == KPX_NO_BUFFER || kpxBufferOf(buffer) == 0xFF)
        return false;
    for (const Property& p : propertiesOf(buffer))
        if (!isState(p.name.c_str()))
            kpxDeleteProperty(buffer, p.name.c_str());
    return true;
}

// Makes the destination match the source for one name. A property the source lacks is deleted at
// the destination, so no value of an earlier calibration stays behind, and that counts as success.
// Otherwise a first call without room gives kind and size, and a second one fetches the bytes.
bool copyOne(WORD source, WORD destination, const char* name)
{
    int kind = -1;
    int size = kpxGetProperty(source, name, &kind, nullptr, 0);
    if (size < 0) {
        kpxDeleteProperty(destination, name);
        return true;
    }
    std::vector<char> bytes(static_cast<size_t>(size));
    kpxGetProperty(source, name, nullptr, bytes.data(), size);
    return kpxSetProperty(destination, name, kind, bytes.data(), size) != FALSE;
}

// A null name becomes an empty property name, while an empty name becomes "Info." alone.
std::string infoName(LPCSTR name)
{
    return name != nullptr ? std::string(kInfoPrefix) + name : std::string();
}

}  // namespace

}  // namespace zylbase

extern "C" BOOL imgCopyProps(WORD source, WORD destination)
{
    // Two numbers may resolve to the same buffer. Nothing is dropped or written then, and the
    // result only tells whether the number is a valid one.
    if (kpxBufferOf(source) == kpxBufferOf(destination))
        return source != KPX_NO_BUFFER && kpxBufferOf(source) != 0xFF ? TRUE : FALSE;
    std::vector<zylbase::Property> all = zylbase::propertiesOf(source);
    // The source is tested before the drop: the || stops there, so an invalid source leaves the
    // destination's properties untouched.
    if (source == KPX_NO_BUFFER || kpxBufferOf(source) == 0xFF || !zylbase::dropImageProperties(destination))
        return FALSE;
    bool ok = true;
    // States are passed over, so the destination keeps its own. The call stands before "&& ok", so
    // one failure does not stop the remaining properties from being copied.
    for (const zylbase::Property& p : all)
        if (!zylbase::isState(p.name.c_str()))
            ok = kpxSetProperty(destination, p.name.c_str(), p.kind, p.bytes.data(), int(p.bytes.size())) && ok;
    return ok ? TRUE : FALSE;
}

// Entries such as State.Protected and State.Selected outlive the reset.
extern "C" BOOL imgInitProps(WORD buffer)
{
    return zylbase::dropImageProperties(buffer) ? TRUE : FALSE;
}

extern "C" BOOL imgFreeProperties(WORD buffer)
{
    return zylbase::dropImageProperties(buffer) ? TRUE : FALSE;
}

extern "C" BOOL imgCopyCalibration(WORD source, WORD destination)
{
    if (source == KPX_NO_BUFFER || destination == KPX_NO_BUFFER || kpxBufferOf(source) == 0xFF ||
        kpxBufferOf(destination) == 0xFF)
        return FALSE;
    bool ok = true;
    for (const char* name : zylbase::kCalibration)
        ok = zylbase::copyOne(source, destination, name) && ok;
    return ok ? TRUE : FALSE;
}

// A missing block and an empty one both give 0, so the size cannot tell them apart.
extern "C" int imgGetInfoSize(WORD buffer, LPCSTR name)
{
    int size = kpxGetProperty(buffer, zylbase::infoName(name).c_str(), nullptr, nullptr, 0);
    return size < 0 ? 0 : size;
}

extern "C" int imgGetInfo(WORD buffer, LPCSTR name, void* data, int size)
{
    int whole = kpxGetProperty(buffer, zylbase::infoName(name).c_str(), nullptr, data, size);
    return whole < 0 ? 0 : whole;
}

extern "C" BOOL imgSetInfo(WORD buffer, LPCSTR name, const void* data, int size)
{
    return kpxSetProperty(buffer, zylbase::infoName(name).c_str(), KPX_PROP_BINARY, data, size);
}

extern "C" BOOL imgDeleteInfo(WORD buffer, LPCSTR name)
{
    return kpxDeleteProperty(buffer, zylbase::infoName(name).c_str());
}
