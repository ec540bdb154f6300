#pragma once
// What a drawing element holds, shared by the element tools and the
// element lists.
#include "zylbase/drawing_elements.h"

struct tagPELELEMENT {
    tagPELEVENT event;
    bool rectangle;
    DWORD colour;  // overlay colour value of the element; 0: the context's
};

namespace zylbase_element_lists {

// The rectangle tool of pelGet: the rectangle the user confirmed, or null.
HPEL getRectangle();
// A rectangle element into an overlay context, in its own colour.
BOOL drawRectangle(HOVRDC context, const tagPELELEMENT& element);

}  // namespace zylbase_element_lists
