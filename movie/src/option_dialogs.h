#pragma once
// The companions of the movie options dialog: the choice of compressor,
// the compressor's settings and the movie's size.
#include "compressor_list.h"

#include <afx/wnd.h>

namespace avimaker {

// What the compression dialogs change.
struct CompressionChoice {
    DWORD compressor = 0;  // 0: no compression
    DWORD quality = 10000;
    DWORD keyFrameEvery = 12;
    bool keyFrames = false;
};

// "Change Compression" (122) for images of the pixel size and type. IDOK
// with the choice changed, or IDCANCEL.
INT_PTR runCompressionDialog(DWORD bytesPerPixel, DWORD imageType, CompressionChoice& choice, CWnd* parent);

// "Set Movie Size" (116): custom size on or off, the size, interpolation
// and keep ratio in the zoom record (source size = the image's).
INT_PTR runSizeDialog(bool& customSize, tagBMPX_ZOOMINFO& zoom, CWnd* parent);

// The name of a common dialog's failure code (CommDlgExtendedError), as the
// options dialog shows it: "STRUCTSIZE" ... "DIALOGFAILURE"; empty for 0 or
// a code without a name.
std::string commonDialogErrorName(DWORD code);

// Sets a dialog control's text.
void setItemText(CWnd* dialog, int id, const std::string& text);

}  // namespace avimaker
