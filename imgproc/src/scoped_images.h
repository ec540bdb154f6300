/*
 * Gives a handle or buffer number one owner: copying is deleted, so two objects cannot free the
 * same image, and the empty values nullptr and KPX_NO_BUFFER are skipped on release.
 */
#pragma once
// Image buffers and engine image handles released at the end of a scope.
#include <kpx/buffers.h>
#include <kpx/morphology.h>

namespace imgproc {

struct ScopedWorkImage {
    HKPXIMG image = nullptr;
    ScopedWorkImage() = default;
    explicit ScopedWorkImage(HKPXIMG i) : image(i) {}
    ~ScopedWorkImage() { reset(); }
    ScopedWorkImage(const ScopedWorkImage&) = delete;
    ScopedWorkImage& operator=(const ScopedWorkImage&) = delete;
    // Frees the held image before taking over the new one, so never pass the handle already held.
    void reset(HKPXIMG i = nullptr)
    {
        if (image != nullptr)
            wi_Free(image);
        image = i;
    }
    operator HKPXIMG() const { return image; }
};

struct ScopedBuffer {
    WORD number = KPX_NO_BUFFER;
    ScopedBuffer() = default;
    ScopedBuffer(const ScopedBuffer&) = delete;
    ScopedBuffer& operator=(const ScopedBuffer&) = delete;
    ~ScopedBuffer()
    {
        if (number != KPX_NO_BUFFER)
            imgFree(number);
    }
};

}  // namespace imgproc
