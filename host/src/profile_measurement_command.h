#pragma once
// Measure > Profile Measurement: the image utility library's profile
// measurement ("pixutil", bound by name) for the image of the focused view:
// a modeless sheet whose pages draw a line over the image, build its
// profile image (into the Dest operand, or the first free image buffer
// when Dest is unset or the measured image) and measure simple and flank
// distances on it into a result sheet. Greyed while no image is displayed
// or no buffer is left for the profile image.

namespace host {

// Binds the library's function; false when it is missing (the command then
// stays greyed).
bool loadProfileMeasurementCommand();
// Registers the command with the plug-in host interface.
void registerProfileMeasurementCommand();

}  // namespace host
