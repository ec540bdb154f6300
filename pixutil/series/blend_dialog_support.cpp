// What the two blending dialogs share.
#include <algorithm>
#include <kpx/buffers.h>

#include "blend_dialogs.h"
#include "pixutil/blend.h"
#include "view_zero.h"

namespace pixutil {

DWORD dialogWeight(LONG given, DWORD fallback) {
    if (DWORD(given) == BMPX_BLEND_DEFAULT_WEIGHT) return fallback;
    return DWORD(std::clamp<LONG>(given, 0, 100));
}

BlendWorkImage::BlendWorkImage() : m_number(imgAlloc(64, 64, 1)), m_reference(m_number) {}

BlendWorkImage::~BlendWorkImage() { release(); }

void BlendWorkImage::release() {
    if (m_number != 0xFFFF) imgFree(m_number);
    m_number = m_reference = 0xFFFF;
}

void showBlendPreview(WORD buffer) {
    // No image remembered (0xFFFF): the view is left as it is.
    if ((buffer & 0xFF) != 0xFF) showInViewZero(WORD(buffer & 0xFF));
}

}  // namespace pixutil
