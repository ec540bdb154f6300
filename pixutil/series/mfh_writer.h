#pragma once
// The file-format writers of the multi-file handler. The base class keeps
// the file, the first error, the delay and the zoom ("viewport") settings
// and offers the low-level file work that the writers share; each writer
// overrides Open and the two appends.
//
// Errors are the MFH_ERROR_ codes (pixutil/multi_file.h). An error is
// recorded in the writer and in its owner handle; once either holds one,
// the writer refuses all further work.
#include <afx/object.h>
#include <afx/string.h>
#include <windows.h>

class CBmpxMultiFileHandler;

class CMfhWriter : public CObject {
public:
    // `zoomKey` names the writer's zoom settings in the profile section
    // "MultiFileHandler" ("gif", "tfs", "tif"); they are loaded here.
    explicit CMfhWriter(LPCSTR zoomKey);
    // Closes the file.
    ~CMfhWriter() override;
    CMfhWriter(const CMfhWriter&) = delete;
    CMfhWriter& operator=(const CMfhWriter&) = delete;

    // Closes the file (or movie) when one is open.
    virtual void Close();
    // One frame as an image buffer or a DIB; with `owns` the writer releases
    // it in every case. 1 when no error is pending afterwards.
    virtual BOOL AppendFB(WORD buffer, BOOL owns) = 0;
    virtual BOOL AppendDIB(HGLOBAL dib, BOOL owns) = 0;
    // Prepares the file for frames of that size and depth; `flags` is the
    // owner's flag word. 1 when no error is pending afterwards.
    virtual BOOL Open(LPCSTR fileName, DWORD width, DWORD height, DWORD bitsPerPixel, DWORD flags) = 0;
    // Close, then, with an error pending, Delete(file name) so that no broken
    // file remains: the error code.
    virtual DWORD Finish();
    // Close, then removes the file when it exists (error 10 when that
    // fails): 1 when nothing is left, 0 otherwise.
    virtual BOOL Delete(LPCSTR fileName);

    // Zoom settings: enabled, size of the longer image side in pixels,
    // interpolation (0 none, 1 bilinear, 2 bicubic); defaults 0, 512, 2.
    // SetZoom without values clears only "enabled". Both answer 1.
    virtual DWORD SetZoom(DWORD enabled, DWORD size, DWORD interpolation);
    virtual DWORD SetZoom();
    virtual DWORD GetZoom(DWORD* enabled, DWORD* size, DWORD* interpolation) const;
    // The profile value "%d,%u,%lu" under the zoom key; LoadZoom falls back
    // to ResetZoom unless it finds three numbers.
    virtual BOOL SaveZoom() const;
    virtual BOOL LoadZoom();
    virtual void ResetZoom();
    // The "Define Zoom" dialog on a copy of the settings; on OK they are
    // taken and saved. The dialog's result.
    virtual DWORD EditZoom(HWND parent);

    void SetOwner(CBmpxMultiFileHandler* owner) { m_owner = owner; }
    CBmpxMultiFileHandler* GetOwner() const { return m_owner; }
    void SetDelay(DWORD delay) { m_delay = delay; }
    DWORD GetDelay() const { return m_delay; }
    void SetProgress(DWORD on) { m_progress = on; }
    DWORD GetProgress() const { return m_progress; }
    LPCSTR GetFileName() const { return m_fileName; }
    LPCSTR GetZoomKey() const { return m_zoomKey; }
    BOOL IsZoomEnabled() const { return m_zoomEnabled != 0; }
    DWORD GetZoomSize() const { return m_zoomSize; }
    DWORD GetZoomInterpolation() const { return m_zoomInterpolation; }

    // Records an error here and in the owner (first one wins in each);
    // `fileName` null or empty names the writer's file, or the owner's. The
    // code.
    DWORD SetError(DWORD code, LPCSTR fileName = nullptr);
    // The writer's error, else the owner's; 0 when neither holds one.
    DWORD GetError() const;
    BOOL HasError() const { return GetError() != 0; }

    // Releases an owned image buffer (a visible one keeps its number and
    // loses only its image) and sets it to 0xFFFF; frees an owned DIB and
    // sets it to null.
    static void ReleaseBuffer(WORD* buffer);
    static void ReleaseDIB(HGLOBAL* dib);
    // A new image buffer holding the DIB (imgAlloc, bmpFromDIB); 0xFFFF when
    // memory runs out or the DIB is not valid.
    static WORD BufferFromDIB(HGLOBAL dib);

protected:
    // ---- file work for writers that write files themselves ----------------
    // Creates (truncates) the file, binary and write-only: error 2 on
    // failure. Keeps the name.
    BOOL CreateOutputFile(LPCSTR fileName);
    // Opens the writer's own file again for reading and writing: error 8
    // for a name that is not the writer's (case-insensitive) or a file that
    // does not exist, error 1 when it cannot be opened.
    BOOL ReopenFile(LPCSTR fileName);
    // Short write: error 3; short read: error 4.
    BOOL WriteBytes(const void* data, DWORD size);
    BOOL ReadBytes(void* data, DWORD size);
    // Absolute seek (error 3) and seek relative to the end (error 4); the new
    // position, -1 after a failure.
    long SeekTo(long offset);
    long SeekFromEnd(long offset);

    // The adapters between the two frame forms: the DIB as a new image
    // buffer (imgAlloc, bmpFromDIB) handed to AppendFB(buffer, 1), and the
    // buffer as a DIB (bmpToDIB) handed to AppendDIB(dib, 1); error 6 when
    // the conversion fails. The input is released when owned.
    BOOL AppendDIBAsBuffer(HGLOBAL dib, BOOL owns);
    BOOL AppendFBAsDIB(WORD buffer, BOOL owns);

    DWORD m_progress = 0; // the GIF encoder reports row progress
    DWORD m_error = 0;
    CString m_fileName;
    CString m_errorFileName;
    int m_file = -1; // file descriptor; the AVI writer's movie handle
    DWORD m_delay = 5;
    CBmpxMultiFileHandler* m_owner = nullptr; // not owned
    DWORD m_zoomEnabled = 0;
    DWORD m_zoomSize = 512;
    DWORD m_zoomInterpolation = 2;
    CString m_zoomKey;
};

// The writers, each a new object the caller owns (null when memory runs
// out).
CMfhWriter* mfhNewAviWriter();
CMfhWriter* mfhNewMultiTiffWriter();
CMfhWriter* mfhNewGifWriter();
CMfhWriter* mfhNewTiffSeriesWriter();

// The "Define Zoom" dialog over `parent` on the three values; 1 (OK) with
// the values replaced, another result leaves them; 0 when a pointer is null.
DWORD RunZoomDialog(HWND parent, DWORD* enabled, DWORD* size, DWORD* interpolation);
