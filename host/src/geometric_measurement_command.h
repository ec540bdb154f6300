#pragma once
// Measure > Geometric Measurement: the image utility library's geometric
// measurement ("pixutil", bound by name) for the image of the focused
// view: a modeless sheet whose pages define coordinate systems, measure
// points, distances, circles, angles, rectangles, polar coordinates and
// polygons into result sheets, and judge them. Greyed while no image is
// displayed.

namespace host {

// Binds the library's function; false when it is missing (the command then
// stays greyed).
bool loadGeometricMeasurementCommand();
// Registers the command with the plug-in host interface.
void registerGeometricMeasurementCommand();

}  // namespace host
