// What the two blending dialogs share.
#include <algorithm>
#include <kpx/buffers.h>
#include <zylbase/image_properties.h>

#include "blend_dialogs.h"
#include "pixutil/blend.h"
#include "view_zero.h"
#include "work_image.h"

namespace pixutil {

constexpr int kWorkSize = 64;

DWORD dialogWeight(LONG given, DWORD fallback) {
    if (DWORD(given) == BMPX_BLEND_DEFAULT_WEIGHT) return fallback;
    return DWORD(std::clamp<LONG>(given, 0, 100));
}

BlendWorkImage::BlendWorkImage(WORD destination)
    : m_number(allocWorkImage(kWorkSize, kWorkSize, 1, destination)), m_reference(m_number) {}

BlendWorkImage::~BlendWorkImage() { release(); }

void BlendWorkImage::release() {
    // Its row in the image manager goes with it.
    if (m_number != 0xFFFF && imgFree(m_number)) imgShowProps(m_number, FALSE);
    m_number = m_reference = 0xFFFF;
}

void showBlendPreview(WORD buffer) {
    // No image remembered (0xFFFF): the view is left as it is.
    if ((buffer & 0xFF) != 0xFF) showInViewZero(WORD(buffer & 0xFF));
}

}  // namespace pixutil
