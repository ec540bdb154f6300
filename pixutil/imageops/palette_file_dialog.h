#pragma once
// The palette file dialog's template: the placeholder of the file
// dialog's own controls, the preview button and the palette grid.
namespace pixutil {

constexpr int kPalettePreviewButton = 2404;
constexpr int kPalettePreviewGrid = 2405;

}  // namespace pixutil
