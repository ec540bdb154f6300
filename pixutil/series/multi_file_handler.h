#pragma once
// The handle behind the mfh exports (pixutil/multi_file.h): the sequence
// file, its type and flag word, the blending working frames, the first
// error of the running save and the writer of the type.
#include <afx/object.h>
#include <afx/string.h>
#include <pixutil/multi_file.h>

class CMfhWriter;
struct KITBITMAP;

// The sequence file types in the order the save dialog offers them: the
// type, its name string ("AVI-Video-File (*.avi)") and its pattern string
// ("*.avi"), both base ids of this library.
struct tagMFH_FILETYPE {
    DWORD type;
    UINT nameId;
    UINT patternId;
};
inline constexpr tagMFH_FILETYPE kMfhFileTypes[4] = {
    {MFH_TYPE_AVI, 496, 497},
    {MFH_TYPE_MULTI_TIFF, 498, 499},
    {MFH_TYPE_TIFF_SERIES, 500, 501},
    {MFH_TYPE_GIF, 494, 495},
};

// The text of a colour mode: string 502 ("24-Bit RGB") for MFH_COLOR_RGB
// up to 507 ("Keep color format") for MFH_COLOR_KEEP.
UINT mfhColorModeStringId(DWORD mode);
// The colour modes that a type offers with a TIFF compression code, in the
// order of the save dialog's colour list, into `modes` (room for six): their
// number, 0 when it offers none. mfhGetAvailableColorModes is their OR.
int mfhGetColorModeList(DWORD type, DWORD compression, DWORD modes[6]);

// Whether the extension of `path` equals the pattern of `type` without its
// "*" (case-insensitive): ".avi" for MFH_TYPE_AVI.
BOOL mfhHasTypeExtension(LPCSTR path, DWORD type);
// The type whose pattern the extension of `path` matches among the types
// of `mask` (MFH_TYPE_ALL: all four), 0 for none.
DWORD mfhTypeOfFileName(LPCSTR path, DWORD mask);

// The profile values of the handle ("type, flags, alpha, delay") and of a
// writer's zoom ("enabled,size,interpolation"): TRUE with the numbers when
// the text holds all of them (a zoom also needs a size above 0 and an
// interpolation of 0 to 2); FALSE, and nothing set, otherwise.
BOOL mfhReadOptions(LPCSTR text, DWORD* type, DWORD* flags, DWORD* alpha, DWORD* delay);
BOOL mfhReadZoom(LPCSTR text, DWORD* enabled, DWORD* size, DWORD* interpolation);

class CBmpxMultiFileHandler : public CObject {
public:
    // Reads the options of the profile (LoadOptions).
    CBmpxMultiFileHandler();
    // Frees the working frames, destroys the writer and pops pushed TIFF
    // options.
    ~CBmpxMultiFileHandler() override;
    CBmpxMultiFileHandler(const CBmpxMultiFileHandler&) = delete;
    CBmpxMultiFileHandler& operator=(const CBmpxMultiFileHandler&) = delete;

    // The handle of the save dialog that runs (one at a time), null when
    // none does. The dialog sets it before it starts and clears it after.
    static CBmpxMultiFileHandler* GetCurrent();
    static void SetCurrent(CBmpxMultiFileHandler* handler);

    // ---- profile: section "MultiFileHandler", key "Options" ----------------
    // "%u, %u, %u, %u" of type, flags, alpha, delay; a missing key or one
    // without four numbers gives type 2, flags 0x20, alpha 100, delay 10.
    void LoadOptions();
    void SaveOptions() const;

    // ---- type and writer ---------------------------------------------------
    // A value without any of the low four bits is refused (0, nothing
    // changes). Otherwise the writer is replaced by a new one of the type
    // (error 13 for a value that names no single type); 1 when a writer
    // exists.
    BOOL SetType(DWORD type);
    DWORD GetType() const { return m_type; }
    // The writer of the current type, null when there is none.
    CMfhWriter* GetWriter() const { return m_writer; }

    // ---- settings ----------------------------------------------------------
    DWORD GetFlags() const { return m_flags; }
    void SetFlags(DWORD flags) { m_flags = flags; }
    // Replaces the six colour-mode bits by those of `modes`.
    void SetColorModes(DWORD modes);
    DWORD GetDelay() const { return m_delay; }
    // Also sets the writer's delay; the previous delay.
    DWORD SetDelay(DWORD delay);
    DWORD GetAlpha() const { return m_alpha; }
    DWORD SetAlpha(DWORD alpha);
    LPCSTR GetFileName() const { return m_fileName; }
    void SetFileName(LPCSTR fileName) { m_fileName = fileName ? fileName : ""; }

    // Viewport switches (MFH_VIEWPORT_ENABLED, MFH_VIEWPORT_EDITABLE): the
    // previous state, 0 or 1.
    DWORD SetEnableViewport(BOOL on);
    DWORD SetEnableEditViewport(BOOL on);
    // The writer's zoom; see mfhSetViewport and mfhGetViewport.
    DWORD SetViewport(DWORD enabled, DWORD size, DWORD interpolation);
    DWORD GetViewport(DWORD* enabled, DWORD* size, DWORD* interpolation) const;

    DWORD SetProprietarySaveOptions(int optionId, LPCSTR name, DWORD value);

    // ---- a save ------------------------------------------------------------
    BOOL OpenSaveFile(LPCSTR path, DWORD expectedFrames, DWORD flags);
    BOOL AppendFB(WORD buffer, BOOL owns);
    BOOL AppendDIB(HGLOBAL dib, BOOL owns);
    DWORD CloseSaveFile(BOOL report);

    // ---- errors ------------------------------------------------------------
    // Records the first error of the save with the file its message names
    // (null or empty: the handle's file name); later ones are ignored. The
    // code recorded.
    DWORD SetError(DWORD code, LPCSTR fileName = nullptr);
    DWORD GetError() const { return m_error; }
    LPCSTR GetErrorFileName() const { return m_errorFileName; }
    // Shows the message of the recorded error (nothing when there is none).
    void ReportError() const;

    DWORD GetFramesWritten() const { return m_framesWritten; }
    DWORD GetExpectedFrames() const { return m_expectedFrames; }

private:
    // Creates the writer of m_type (none for another value); see SetType.
    void CreateWriter();
    void DestroyWriter();
    void FreeWorkingFrames();
    BOOL ResizeToViewport(WORD* buffer, BOOL* owns);
    BOOL ResizeToViewport(HGLOBAL* dib, BOOL* owns);
    BOOL BeginBlendFB(WORD buffer, BOOL owns);
    BOOL MatchPreviousFB(WORD* buffer, BOOL* owns);
    BOOL BlendFB(WORD buffer);
    BOOL BeginBlendDIB(HGLOBAL dib, BOOL owns);
    BOOL MatchPreviousDIB(HGLOBAL* dib, BOOL* owns);
    BOOL BlendDIB(HGLOBAL dib, BOOL owns);
    // Write one frame: image buffers for the two TIFF kinds, DIBs for GIF
    // and AVI; each takes the other form when it must.
    BOOL WriteFrameFB(WORD buffer, BOOL owns);
    BOOL WriteFrameDIB(HGLOBAL dib, BOOL owns);
    BOOL WriteBufferToTiff(WORD buffer, BOOL owns);
    BOOL WriteDIBToWriter(HGLOBAL dib, BOOL owns);
    void ShowProgress() const;
    // The blending step in use: alpha when it lies in 1 to 99, else 100 (no
    // blending), so that no setting can stall the blend loop.
    DWORD BlendAlpha() const;
    // Converts an image buffer to the colour mode for the TIFF kinds, into
    // `target` (which may be the source), and a kit bitmap in place for GIF
    // and AVI. FALSE when a conversion fails.
    BOOL ConvertBuffer(WORD source, WORD target);
    BOOL ConvertBitmap(KITBITMAP* bitmap);
    // Releases a frame the handler owns (CMfhWriter::ReleaseBuffer,
    // ReleaseDIB); nothing when it does not.
    static void Release(WORD buffer, BOOL owns);
    static void Release(HGLOBAL dib, BOOL owns);

    CString m_fileName;
    DWORD m_flags = MFH_COLOR_KEEP;
    DWORD m_type = MFH_TYPE_MULTI_TIFF;
    DWORD m_framesWritten = 0;
    DWORD m_expectedFrames = MFH_UNKNOWN_COUNT;
    DWORD m_delay = 10;
    DWORD m_alpha = 100;
    WORD m_previousFrame = 0xFFFF;
    WORD m_blendFrame = 0xFFFF;
    HGLOBAL m_previousDIB = nullptr;
    HGLOBAL m_blendDIB = nullptr;
    DWORD m_error = MFH_ERROR_NONE;
    CString m_errorFileName;
    CMfhWriter* m_writer = nullptr; // owned
    DWORD m_progress = 0;
    DWORD m_tiffOptionsPushed = 0;
};
