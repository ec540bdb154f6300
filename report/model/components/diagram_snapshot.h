#pragma once
// The picture of a diagram window as the diagram library copies it, taken
// without disturbing what the user has on the clipboard.
#include <windows.h>
#include <win/metafile.h>

// A copy of the metafile in which every map-mode record asks for the
// anisotropic mode, so that the picture stretches into any rectangle;
// null when the metafile's records are damaged.
HENHMETAFILE repAnisotropicCopy(HENHMETAFILE metafile);
// The diagram library's picture of `window`, stretchable, owned by the
// caller; null when the window is no diagram or the library gave no
// enhanced metafile. The library's selected window and the clipboard's
// contents are as they were before.
HENHMETAFILE repTakeDiagramPicture(HWND window);
