#pragma once
// What the core's other parts need of the main frame.
class CMainFrame;

namespace zylmain {

// The host's main window when it is the core's main frame with a live
// window; null otherwise.
CMainFrame* mainFrame();

// Layouts of the main frame are allowed (1 except while the frame is put
// back to its normal rectangle during creation).
void allowLayouts(bool allowed);

}  // namespace zylmain
