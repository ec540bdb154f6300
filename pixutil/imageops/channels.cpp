// Colour separation and merge of image buffers, and underlays.
#include <pixutil/channels.h>

#include <imgkit/filters.h>
#include <pixutil/bridge.h>
#include <zylbase/application.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>

#include <string>
#include <utility>

#include "wait_cursor.h"

namespace channels_ops {

using pixutil::WaitCursor;

struct Channels {
    DWORD kitMode;
    int count;
    const char* letters;
};

Channels channelsOf(DWORD mode)
{
    switch (mode) {
    case BMPX_SEPARATE_RGB: return {mode, 3, "RGB"};
    case BMPX_SEPARATE_CMYK: return {mode, 4, "CMYK"};
    case BMPX_SEPARATE_HSV: return {mode, 3, "HSV"};
    case BMPX_SEPARATE_CMY: return {mode, 3, "CMY"};
    default: return {BMPX_SEPARATE_HLS, 3, "HLS"};
    }
}

// The kit's planes of the kit's separation and merge; for RGB the kit's
// first plane is blue, so the first and third are exchanged to make the
// first channel red.
class Planes {
public:
    explicit Planes(const Channels& channels) : m_channels(channels)
    {
        for (int i = 0; i < 4; ++i) m_pointers[i] = &m_planes[i];
    }
    ~Planes()
    {
        for (KITBITMAP& plane : m_planes) kitFreeBitmap(&plane);
    }
    Planes(const Planes&) = delete;
    Planes& operator=(const Planes&) = delete;

    KITBITMAP* operator[](int i) { return &m_planes[i]; }
    KITBITMAP** kitOrder() { return m_pointers; }
    // Between the kit's order and the channels' order (its own inverse).
    void exchangeForRgb()
    {
        if (m_channels.kitMode == BMPX_SEPARATE_RGB) std::swap(m_planes[0], m_planes[2]);
    }

private:
    Channels m_channels;
    KITBITMAP m_planes[4]{};
    KITBITMAP* m_pointers[4]{};
};

// The name without a trailing bracketed part: when it ends with "]", from
// the last "[" after the first character on. A blank before the bracket
// stays.
std::string withoutBracketedTail(std::string name)
{
    if (name.size() < 2 || name.back() != ']') return name;
    const size_t open = name.rfind('[');
    if (open != std::string::npos && open >= 1) name.resize(open);
    return name;
}

std::string nameOf(DWORD buffer)
{
    const char* name = imgGetName(WORD(buffer & 0xFF));
    return name != nullptr ? name : "";
}

// A result image starts a new processing history under its new name.
void renameResult(WORD buffer, const std::string& name)
{
    imgSetInstance(WORD(buffer & 0xFF), 0);
    imgSetName(WORD(buffer & 0xFF), name.c_str());
}

}  // namespace channels_ops

extern "C" BOOL bmpxColorSeparateBitmap(DWORD source, const WORD* destinations, DWORD mode)
{
    using namespace channels_ops;
    if (destinations == nullptr) return FALSE;
    WaitCursor wait;
    const Channels channels = channelsOf(mode);
    KITBITMAP bitmap{};
    if (!bmpxConvertToBitmapHandle(source, &bitmap)) return FALSE;
    Planes planes(channels);
    const int separated = kitColorSeparateBitmap(&bitmap, planes.kitOrder(), int(channels.kitMode));
    kitFreeBitmap(&bitmap);
    if (separated != KIT_SUCCESS) return FALSE;
    planes.exchangeForRgb();

    const std::string base = withoutBracketedTail(nameOf(source));
    BOOL result = TRUE;
    for (int i = 0; i < channels.count; ++i) {
        if (bmpxConvertFromBitmapHandle(destinations[i], planes[i], source) == 1)
            renameResult(destinations[i], base + " [" + channels.letters[i] + "]");
        else
            result = FALSE;
        kitFreeBitmap(planes[i]);
    }
    opSetDisplay(WORD(destinations[0] & 0xFF));
    return result;
}

extern "C" BOOL bmpxColorMergeBitmap(const WORD* sources, DWORD destination, DWORD mode)
{
    using namespace channels_ops;
    if (sources == nullptr) return FALSE;
    WaitCursor wait;
    const Channels channels = channelsOf(mode);
    Planes planes(channels);
    for (int i = 0; i < channels.count; ++i)
        if (!bmpxConvertToBitmapHandle(sources[i], planes[i])) return FALSE;
    planes.exchangeForRgb();

    KITBITMAP merged{};
    if (kitColorMergeBitmap(planes.kitOrder(), &merged, int(channels.kitMode)) != KIT_SUCCESS) return FALSE;
    const BOOL written = bmpxConvertFromBitmapHandle(destination, &merged, sources[0]) == 1;
    kitFreeBitmap(&merged);
    if (!written) return FALSE;
    renameResult(WORD(destination), withoutBracketedTail(nameOf(sources[0])));
    opSetDisplay(WORD(destination & 0xFF));
    return TRUE;
}

extern "C" BOOL bmpxUnderlayBitmap(DWORD first, DWORD second, DWORD destination, DWORD mode)
{
    KITBITMAP top{}, under{};
    BOOL result = FALSE;
    if (bmpxConvertToBitmapHandle(first, &top) && bmpxConvertToBitmapHandle(second, &under) &&
        kitUnderlayBitmap(&top, &under, mode == 0 ? KIT_UNDERLAY_TILE : 0) == KIT_SUCCESS)
        result = bmpxConvertFromBitmapHandle(destination, &top, first) == 1;
    kitFreeBitmap(&top);
    kitFreeBitmap(&under);
    return result;
}
