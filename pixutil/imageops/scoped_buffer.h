#pragma once
// An image buffer of the engine for the time of one operation (a mask, a
// temporary result, a preview).
#include <kpx/buffers.h>

namespace pixutil {

class ScopedBuffer {
public:
    ScopedBuffer(int width, int height, int pixelSize) : m_buffer(imgAlloc(width, height, pixelSize)) {}
    // Takes over a buffer made elsewhere (KPX_NO_BUFFER: none).
    explicit ScopedBuffer(WORD made) : m_buffer(made) {}
    ~ScopedBuffer() {
        if (m_buffer != KPX_NO_BUFFER) imgFree(m_buffer);
    }
    ScopedBuffer(const ScopedBuffer&) = delete;
    ScopedBuffer& operator=(const ScopedBuffer&) = delete;

    // KPX_NO_BUFFER when none could be had.
    WORD buffer() const { return m_buffer; }

private:
    WORD m_buffer;
};

}  // namespace pixutil
