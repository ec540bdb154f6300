#pragma once
// Picture shapes of an RTF document: a DIB (embedded as it is or as JPEG,
// optionally shrunk to a target pixel size) and enhanced metafiles.
#include "rtf_shape.h"

class CRtfPictureShape : public CRtfShape {
public:
    // No outline.
    CRtfPictureShape();
    ~CRtfPictureShape() override;

    // Holds a packed copy of the DIB, shrunk by resampling when the target
    // size is smaller than the DIB; ignored for a null handle or when the
    // picture holds bytes already. A 0 target keeps the DIB's size. With
    // `takeOwnership` the picture frees the handle.
    void SetDIB(HGLOBAL dib, int targetWidth, int targetHeight, BOOL takeOwnership);
    // Quality 0 to 100 (0: the DIB is written); the flag is passed to the
    // JPEG compressor.
    void SetJpegQuality(int quality, int compressionFlag);
    // 16.16 fractions of the picture.
    void SetCrop(int left, int top, int right, int bottom);
    void SetLinkPath(LPCSTR path) { m_linkPath = path; }
    // The image number that names the "ReplaceImage" variable.
    void SetId(LPCSTR imageNumber) { m_imageNumber = imageNumber; }
    CString GetId() const { return m_imageNumber; }
    void SetNoReplacement(BOOL noReplacement) { m_noReplacement = noReplacement; }
    // The picture's own copy of the bytes (`count` of them at `bytes`).
    void SetData(HGLOBAL dib, BOOL ownsHandle, const BYTE* bytes, UINT count);

    BOOL HasData() const { return !m_bytes.empty(); }
    UINT GetByteCount() const { return UINT(m_bytes.size()); }
    int GetJpegQuality() const { return m_jpegQuality; }
    BOOL IsUnscaled() const { return m_unscaled; }

    // The blip of a fill picture: "{\pict\<kind>\bin<n> " and the bytes.
    void WriteBlip(CFile& file);
    void Write(CFile& file, CRtfWriter& writer, CRtfGroupShape* parent) override;
    // Takes over the DIB handle and its ownership.
    std::unique_ptr<CRtfShape> Clone() override;

private:
    void compressToJpeg();
    void freeHandle();

    CString m_linkPath;
    HGLOBAL m_dib = nullptr;
    std::vector<BYTE> m_bytes;
    int m_jpegQuality = 0;
    int m_compressionFlag = 0;
    int m_cropLeft = 0;
    int m_cropRight = 0;
    int m_cropTop = 0;
    int m_cropBottom = 0;
    CString m_imageNumber = "0";
    BOOL m_ownsHandle = TRUE;
    BOOL m_unscaled = FALSE;
    BOOL m_noReplacement = FALSE;
};

class CRtfMetafileShape : public CRtfShape {
public:
    // No outline.
    CRtfMetafileShape();

    // Holds the metafile's bytes.
    void SetMetafile(HENHMETAFILE metafile);
    // Only when no bytes are held yet.
    void SetData(const BYTE* bytes, UINT count);
    // A "Metafile" resource of the module, written instead of the bytes.
    void SetResourceName(LPCSTR name) { m_resourceName = name; }

    UINT GetByteCount() const { return UINT(m_bytes.size()); }

    void Write(CFile& file, CRtfWriter& writer, CRtfGroupShape* parent) override;
    std::unique_ptr<CRtfShape> Clone() override;

private:
    void writePib(CFile& file, const BYTE* bytes, UINT count);

    std::vector<BYTE> m_bytes;
    CString m_resourceName;  // empty: none
};
