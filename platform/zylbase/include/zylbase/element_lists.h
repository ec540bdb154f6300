#pragma once
// Lists of drawing elements (zylbase/drawing_elements.h): the rectangles a
// user drew one after another, drawn together and read as pixel samples.
#include "zylbase/drawing_elements.h"

typedef struct tagPELLIST* HPELLIST;

// The property of an element that holds its overlay colour (an overlay
// colour value or a bare table index, kpx/overlays.h).
#define PEL_PROP_COLOUR 0xD5

extern "C" {

// Sets a property word of an element; FALSE for a null element or another
// property.
BOOL pelSetPropWord(HPEL element, DWORD value, int property);

// An empty list; null when out of memory.
HPELLIST pelCreateList(void);
void pelDestroyList(HPELLIST list);
// Appends a copy of the element (the caller keeps and destroys its own).
// FALSE for a null list or element, or when out of memory.
BOOL pelAddToList(HPELLIST list, HPEL element);
// The number of elements; 0 for a null list.
int pelGetListCount(HPELLIST list);
// Removes the last element; FALSE when there is none.
BOOL pelRemoveLastFromList(HPELLIST list);
// Draws every element into an overlay context in order. `reserved` and
// `image` are accepted for the callers' sake.
BOOL pelDrawList(HPELLIST list, HOVRDC context, int reserved, WORD image);
// The pixels of the image's current frame inside the list's rectangles
// (other elements give none), element by element and row by row, as bmpReadPixel answers them (RGB: 0x00RRGGBB); parts outside the
// image are left out. With a null `pixels` the number there are; else the
// number written, at most `capacity`. -1 for a null list or a buffer
// without an image.
int pelGetPixelFromList(HPELLIST list, WORD image, DWORD* pixels, int capacity);

}  // extern "C"
