#pragma once
// Image > Alignment > Trace Object: a bright round object followed through
// a series of numbered image files by the image utility library's object
// tracer ("pixutil", bound by name): the user picks the first and the last
// file and draws a rectangle around the object in the first image; the
// files load one after another into Dest (or the first free buffer),
// shown in the focused view with the object's outline drawn over each.
// Greyed while no view has the focus or no buffer is free.

namespace host {

// Binds the library's function; false when it is missing (the command
// then stays greyed).
bool loadTraceObjectCommand();
// Registers the command with the plug-in host interface.
void registerTraceObjectCommand();

}  // namespace host
