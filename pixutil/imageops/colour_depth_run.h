#pragma once
// One run of the colour depth change: the source read into a kit bitmap
// (the unprocessed copy), the working bitmap the dialog converts into, and
// the preview window opened for the run.
#include <afx/object.h>
#include <imgkit/imgkit.h>

class CDocument;

namespace pixutil {

class CBmpxColorDepth : public CObject {
public:
    CBmpxColorDepth() = default;
    CBmpxColorDepth(const CBmpxColorDepth&) = delete;
    CBmpxColorDepth& operator=(const CBmpxColorDepth&) = delete;
    ~CBmpxColorDepth() override;

    // Reads the source into the unprocessed copy and copies it into the
    // working bitmap; false (after the out-of-memory message when memory
    // ran out) when either failed.
    bool Prepare(unsigned source, unsigned destination);
    // Opens a preview window showing the working bitmap, sized to it and
    // titled with the source's name: its view, or null (after the
    // out-of-memory message).
    HWND OpenPreview();
    // Writes the working bitmap into the destination and displays it; true
    // when written.
    bool WriteBack();
    // Closes the preview windows of the run and frees both bitmaps.
    void Release();

    KITBITMAP& original() { return m_original; }
    KITBITMAP& working() { return m_working; }

private:
    unsigned m_source = 0xFFFF;
    unsigned m_destination = 0xFFFF;
    KITBITMAP m_working{};
    KITBITMAP m_original{};
    CDocument* m_preview = nullptr;
};

}  // namespace pixutil
