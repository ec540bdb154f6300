#pragma once
// The frame of the edit and query dialogs around their record-entry pages:
// the tab control beside the thumbnail panel, the buttons to its right and
// the dialog sized around both and centred.
#include <windows.h>

#include <initializer_list>

#include "entry_pages.h"

class CArcDoc;

// Makes the tab control (left at left, 10 down, as wide as the pages need,
// down to the client's bottom - 10), builds the pages of the field list in
// pages, raises the tab control's bottom to at least minimumBottom and the
// last button's bottom, shifts the buttons so that the first lies 10 right
// of the tab control, and sizes and centres the dialog.
void arcFrameEntryDialog(ArcEntryPages& pages, CArcDoc* archive, int left, int minimumBottom,
                         std::initializer_list<int> buttons);

// Gives the first enabled entry control of the pages the focus with its
// text selected.
void arcFocusFirstEntry(const ArcEntryPages& pages);

// The text of entry control i of the pages.
std::string arcEntryText(const ArcEntryPages& pages, size_t i);

// Selects the tab of field i, shows its page and focuses its entry control
// with its text selected (a refused entry).
void arcRevealEntry(ArcEntryPages& pages, CArcDoc* archive, size_t i);
