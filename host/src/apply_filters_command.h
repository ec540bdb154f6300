#pragma once
// Process > Apply Filters: the image utility library's filter sequence
// dialog ("pixutil", bound by name) on the image of the focused view. The
// displayed buffer is both source and destination; the dialog previews in a
// window of its own while the image window is minimised, and OK leaves the
// filtered image in the buffer. Greyed while no image is displayed.

namespace host {

// Binds the library's function; false when it is missing (the command then
// stays greyed).
bool loadApplyFiltersCommand();
// Registers the command with the plug-in host interface.
void registerApplyFiltersCommand();

}  // namespace host
