#pragma once
// One run of a dialog that previews an operation on a kit bitmap: the
// source read into a bitmap (the unprocessed copy), the working bitmap the
// dialog processes and shows, and the preview window opened for the run.
#include <afx/object.h>
#include <imgkit/imgkit.h>

class CDocument;

namespace pixutil {

class PreviewRun : public CObject {
public:
    PreviewRun() = default;
    PreviewRun(const PreviewRun&) = delete;
    PreviewRun& operator=(const PreviewRun&) = delete;
    ~PreviewRun() override;

    // Reads the source into the unprocessed copy and copies it into the
    // working bitmap; false (after the out-of-memory message when memory
    // ran out) when either failed.
    bool Prepare(unsigned source, unsigned destination);
    // Opens a preview window showing the working bitmap, sized to it and
    // titled with the source's name: its view, or null (after the
    // out-of-memory message).
    HWND OpenPreview();
    // Writes the working bitmap into the destination with the source as
    // model; true when written.
    bool Write();
    // Makes the destination the displayed image when it is one the display
    // cycles through.
    void Display();
    // Writes and displays; true when written.
    bool WriteBack();
    // Closes the preview windows of the run and frees both bitmaps.
    void Release();

    KITBITMAP& original() { return m_original; }
    KITBITMAP& working() { return m_working; }
    WORD sourceBuffer() const { return WORD(m_source & 0xFF); }
    WORD destinationBuffer() const { return WORD(m_destination & 0xFF); }
    // True when the run opened its own preview window.
    bool ownsPreview() const { return m_preview != nullptr; }

private:
    unsigned m_source = 0xFFFF;
    unsigned m_destination = 0xFFFF;
    KITBITMAP m_working{};
    KITBITMAP m_original{};
    CDocument* m_preview = nullptr;
};

}  // namespace pixutil
