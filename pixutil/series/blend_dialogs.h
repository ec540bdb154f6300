#pragma once
// What the two blending dialogs share.
#include <windows.h>

namespace pixutil {

// A weight handed to a dialog: BMPX_BLEND_DEFAULT_WEIGHT gives the default,
// then 0 to 100.
DWORD dialogWeight(LONG given, DWORD fallback);

// The dialogs' 64 x 64 preview image, given back when the dialog ends; it
// never takes the destination's number (see allocWorkImage).
class BlendWorkImage {
public:
    explicit BlendWorkImage(WORD destination);
    ~BlendWorkImage();
    BlendWorkImage(const BlendWorkImage&) = delete;
    BlendWorkImage& operator=(const BlendWorkImage&) = delete;
    bool valid() const { return m_number != 0xFFFF; }
    WORD number() const { return m_number; }
    // The reference the blends go to: the number with a region of
    // another buffer, when one is taken over.
    WORD reference() const { return m_reference; }
    void takeRegion(WORD region) { m_reference = WORD(m_number | (region & 0xFF00)); }
    void release();

private:
    WORD m_number;
    WORD m_reference;
};

// Shows the buffer in view 0 and redraws it; nothing for no buffer (0xFFFF).
void showBlendPreview(WORD buffer);

}  // namespace pixutil
