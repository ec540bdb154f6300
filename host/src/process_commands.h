#pragma once
// The Process menu: the thresholds and filters of the threshold library
// ("imgproc", bound by name), on the image of the focused view.
//  - Threshold, Automatic Threshold and Colour Threshold run the library's
//    sheet for the image; once it is confirmed, the image becomes binary
//    (the pixels within the phases 255, the others 0).
//  - The filters (rank, sigma, DCE, separator) run the filter's dialog with
//    its live preview, which stays in the image on OK; Execute runs the
//    filter with the parameters just saved. Edit Separation Lines opens the
//    separator's line editor; Gamma Correction the gamma dialog (one channel
//    for grey images, three for colour ones), applied on Execute.
// Each command is greyed while no image fit for it is displayed.

namespace host {

// Binds the library's functions; false when it or one of them is missing
// (the commands then stay greyed).
bool loadProcessLibrary();
// Registers the commands with the plug-in host interface (their texts come
// from the host's string table, after registerHostCommands).
void registerProcessCommands();

}  // namespace host
