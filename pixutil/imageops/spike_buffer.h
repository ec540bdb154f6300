#pragma once
// An image buffer of the engine for the time of one spike removal (the
// mask, the temporary result).
#include <kpx/buffers.h>

namespace pixutil {

class SpikeBuffer {
public:
    SpikeBuffer(int width, int height, int pixelSize) : m_buffer(imgAlloc(width, height, pixelSize)) {}
    ~SpikeBuffer() {
        if (m_buffer != KPX_NO_BUFFER) imgFree(m_buffer);
    }
    SpikeBuffer(const SpikeBuffer&) = delete;
    SpikeBuffer& operator=(const SpikeBuffer&) = delete;

    // KPX_NO_BUFFER when none could be had.
    WORD buffer() const { return m_buffer; }

private:
    WORD m_buffer;
};

}  // namespace pixutil
