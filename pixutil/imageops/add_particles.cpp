// The two callers of the "Add Particles" dialog: particles appended to an
// image's own detection, and a shape's particles drawn on an image.
#include <afx/module_state.h>
#include <kpx/particles.h>
#include <pixutil/frame.h>
#include <pixutil/guards.h>
#include <pixutil/shapes.h>
#include <zylbase/image_buffers.h>
#include <zylutil/messages.h>

#include "add_particles_dialog.h"
#include "library.h"
#include "resource.h"
#include "shape_internal.h"

#include <string>

namespace pixutil {
namespace add_particles_local {

// Runs the particle dialog for two callers and tidies the display afterwards. One appends to the
// image's own detection, the other fills a shape's buffer while drawing on the image. Both block
// until the dialog closes, then redraw the particles quietly and return its result.
constexpr DWORD kAppendHelp = 12645;
constexpr DWORD kShapeHelp = 12646;



extern "C" int bmpxAddParticlesDlg(DWORD buffer, const char* title)
{
    CAfxResourceScope resources(moduleInstance());
    const WORD image = kpxBufferOf(WORD(buffer));
    const std::string caption = title != nullptr ? title : bmpxLoadString(IDS_PIX_APPEND_PARTICLES);
    // The image is passed as its own detection too; the dialog relies on that equality to allow
    // overlapping particles.
    CBmpxAddParticlesDlg dialog(CBmpxAddParticlesDlg::kAppend, caption.c_str(), kAppendHelp, image, image);
    const int result = int(dialog.DoModal());
    const BOOL warnings = utlEnableWarnings(FALSE);
    orvDrawParticles(image, 0);
    // Puts back the caller's setting instead of simply switching warnings on.
    utlEnableWarnings(warnings);
    return result;
}

extern "C" int bmpxSelectShape(HBMPXSHAPE shape, DWORD buffer, DWORD, DWORD)
{
    if (shape == nullptr)
        return 0;
    CAfxResourceScope resources(moduleInstance());
    const WORD image = kpxBufferOf(WORD(buffer));
    const WORD previous = opGetDisplay();
    if (!bmpxShapeExists(shape))
        bmpxInitShape(shape, image);
    // A shape without particles is prepared for detection before the dialog adds to it.
    if (orvGetParticleCount(shape->m_shapeBuffer) == 0)
        orvPrepareDetect(shape->m_shapeBuffer, 0);
    const std::string caption = bmpxLoadString(IDS_PIX_ADD_SHAPE);
    CBmpxAddParticlesDlg dialog(CBmpxAddParticlesDlg::kShape, caption.c_str(), kShapeHelp, image,
                                shape->m_shapeBuffer);
    const int result = int(dialog.DoModal());
    {
        CBmpxSilentMessageBox quiet;
        orvDrawParticles(image, 0);
    }
    // Unless the dialog ended with OK, whose value is 1, the display goes back to the earlier
    // image.
    if (result != 1)
        opSetDisplay(previous);
    return result;
}

}  // namespace add_particles_local
}  // namespace pixutil
