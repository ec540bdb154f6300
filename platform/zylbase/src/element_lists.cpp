// Element lists, the rectangle tool of pelGet and element properties.
#include "zylbase/element_lists.h"

#include "drawing_element.h"
#include "kpx/buffers.h"
#include "kpx/mouse.h"

#include <algorithm>
#include <new>
#include <vector>

// Supplies the rectangle tool and rectangle drawing behind pelGet and pelDraw, and keeps lists of
// elements that can be drawn or read as pixels together. A list stores copies, so the caller still
// owns each element it adds, and later changes to that element do not reach the list.
struct tagPELLIST {
    std::vector<tagPELELEMENT> elements;
};

namespace zylbase_element_lists {

HPEL getRectangle()
{
    RECT r{0, 0, -1, -1};  // none yet: the user drags a new one
    if (mouGetRect(&r) != KPX_MOUSE_RIGHT)
        return nullptr;
    return new (std::nothrow) tagPELELEMENT{{int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top)}, true, 0};
}

BOOL drawRectangle(HOVRDC context, const tagPELELEMENT& element)
{
    const tagPELEVENT& e = element.event;
    // Colour 0 leaves the context untouched; otherwise the colour is swapped in and the previous
    // one put back after drawing.
    const DWORD previous = element.colour != 0 ? ovrSetColor(context, element.colour) : 0;
    // The stored distances join inclusive corners, so columns 10 to 19 are held as 9 and drawn 10
    // wide.
    const BOOL drawn = ovrRectangle(context, e.x1, e.y1, e.dx + 1, e.dy + 1);
    if (element.colour != 0)
        ovrSetColor(context, previous);
    return drawn;
}

}  // namespace zylbase_element_lists

extern "C" BOOL pelSetPropWord(HPEL element, DWORD value, int property)
{
    // Index 5 is stored as 0x80000005. Index 0 becomes 0x80000000, so it stays distinct from the
    // plain 0 that means the context's colour.
    if (element == nullptr || property != PEL_PROP_COLOUR)
        return FALSE;
    // A bare table index names the same entry as its overlay colour value.
    element->colour = value < 16 ? 0x80000000u | value : value;
    return TRUE;
}

extern "C" HPELLIST pelCreateList(void)
{
    return new (std::nothrow) tagPELLIST;
}

extern "C" void pelDestroyList(HPELLIST list)
{
    delete list;
}

extern "C" BOOL pelAddToList(HPELLIST list, HPEL element)
{
    if (list == nullptr || element == nullptr)
        return FALSE;
    try {
        list->elements.push_back(*element);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

extern "C" int pelGetListCount(HPELLIST list)
{
    return list != nullptr ? int(list->elements.size()) : 0;
}

extern "C" BOOL pelRemoveLastFromList(HPELLIST list)
{
    if (list == nullptr || list->elements.empty())
        return FALSE;
    list->elements.pop_back();
    return TRUE;
}

extern "C" BOOL pelDrawList(HPELLIST list, HOVRDC context, int /*reserved*/, WORD /*image*/)
{
    if (list == nullptr)
        return FALSE;
    BOOL all = TRUE;
    // pelDraw stands before the && so that a failed element does not stop the later ones from
    // being drawn.
    for (tagPELELEMENT& element : list->elements)
        all = pelDraw(context, &element) && all;
    return all;
}

// Null pixels only counts, ignoring capacity, so a caller can size its buffer first. Line elements
// are skipped, and pixels in overlapping rectangles count once per rectangle.
extern "C" int pelGetPixelFromList(HPELLIST list, WORD image, DWORD* pixels, int capacity)
{
    WORD width = 0, height = 0;
    if (list == nullptr || !bmpGetDimension(image, &width, &height) || width == 0 || height == 0)
        return -1;
    long long count = 0;
    for (const tagPELELEMENT& element : list->elements) {
        if (!element.rectangle)
            continue;
        const tagPELEVENT& e = element.event;
        // Both ends are inclusive and clipped to the image; a rectangle wholly outside leaves an
        // empty range.
        const int left = std::max(e.x1, 0), right = std::min(e.x1 + e.dx, int(width) - 1);
        const int top = std::max(e.y1, 0), bottom = std::min(e.y1 + e.dy, int(height) - 1);
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) {
                if (pixels != nullptr) {
                    if (count >= capacity)
                        return int(count);
                    pixels[count] = bmpReadPixel(image, x, y, 1);
                }
                ++count;
            }
    }
    return int(std::min<long long>(count, 0x7FFFFFFF));
}
