// Playing a blend back and forth in view 0.
#include <kpx/buffers.h>
#include <kpx/views.h>
#include <pixutil/frame.h>
#include <pixutil/guards.h>
#include <zylbase/image_buffers.h>
#include <zylbase/status.h>
#include <zylutil/keys.h>

#include "pixutil/blend.h"
#include "resource.h"
#include "blend_dialogs.h"
#include "view_zero.h"
#include "wait_cursor.h"

namespace {

// Plays blends of two images in view 0, with the weight running up and down until Escape, a failed
// blend or the time limit ends it. The exported function picks the target buffer and drives the
// weights, while BlendPlayer blends and shows one frame per call and reports whether to go on.
// Afterwards the image that view 0 showed before is put back.
constexpr DWORD kNoLimit = 0xFFFFFFFF;

class BlendPlayer {
public:
    BlendPlayer(DWORD first, DWORD second, WORD target, DWORD frameMs, DWORD maxMs)
        : m_first(first),
          m_second(second),
          m_target(target),
          m_frameMs(frameMs),
          m_maxMs(maxMs),
          m_start(GetTickCount()) {}

    // One frame; false when the play ends (a failed blend, Escape, or the
    // time limit reached at the start weight).
    bool frame(LONGLONG weight, bool timeChecked) {
        {
            const CBmpxDelay hold(m_frameMs);
            if (!bmpxDoBlendImages(m_first, m_second, m_target, DWORD(weight))) return false;
            // The view switches to the target only after a first successful blend, so it never
            // shows an unblended buffer.
            if (m_firstFrame) {
                viewSetImage(0, WORD(m_target & 0xFF));
                m_firstFrame = false;
            }
            viewInvalidate(0, KPX_INVALIDATE_ALL, 0);
            viewUpdate(0);
        }
        if (!pixutil::waitUnlessEscape(0)) return false;
        // The unsigned difference stays right when the tick count wraps round to 0.
        return !(timeChecked && m_maxMs != kNoLimit && GetTickCount() - m_start > m_maxMs);
    }

private:
    DWORD m_first, m_second;
    WORD m_target;
    DWORD m_frameMs, m_maxMs, m_start;
    bool m_firstFrame = true;
};

}  // namespace

extern "C" int bmpxShakeImagesByBlending(DWORD first, DWORD second, DWORD destination, LONG start, LONG step, LONG end,
                                         DWORD frameMs, DWORD maxMs) {
    // Such a play would never move, or never start.
    if (step <= 0 || start > end) return 1;
    const pixutil::WaitCursor hourglass;
    const WORD shown = viewGetImage(0);
    utlKeyPressed(VK_ESCAPE);  // a press from before the play does not end it
    const bool scratch = (destination & 0xFFFF) == 0xFFFF;
    // 0xFFFF asks for a scratch buffer and is also what a failed allocation is tested for below;
    // then nothing is played.
    const WORD target = scratch ? imgAlloc(16, 16, 1) : WORD(destination & 0xFFFF);
    statusSetText(bmpxLoadString(IDS_PIX_TERMINATE_WITH_ESC));
    if (target != 0xFFFF) {
        BlendPlayer player(first, second, target, frameMs, maxMs);
        for (bool playing = true; playing;) {
            // LONGLONG keeps w += step from overflowing when end is near the largest LONG.
            for (LONGLONG w = start; playing && w <= end; w += step) playing = player.frame(w, w == start);
            // Both turning points are left out so they are not shown twice: 0 to 100 by 10 runs up
            // to 100, down from 90 to 10, then starts again at 0.
            for (LONGLONG w = LONGLONG(end) - step; playing && w >= LONGLONG(start) + step; w -= step)
                playing = player.frame(w, false);
        }
    }
    if (scratch && target != 0xFFFF) imgFree(target);
    pixutil::showBlendPreview(shown);
    statusSetText("");
    return 1;
}
