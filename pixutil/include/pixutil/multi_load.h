#pragma once
// Loading single frames of files that hold several images: multi-page TIFF
// files (or a TIFF read stream of the base library already open), image
// stack files, animated GIFs and the other multi-page formats the image file
// library reads. The file is classified once into its number of frames and
// each frame's size and depth; the user picks frames in the load-frames
// dialog; each chosen frame is loaded into an image buffer, replacing it or
// as a further frame of it.
#include <windows.h>

#include <zylbase/multi_files.h>

struct tagCVT_FILEINFO;

// The image file library's entries bound by name.
typedef WORD (*MLH_CVTLOADIMAGEEX)(WORD buffer, int targetFrame, LPCSTR path, HGLOBAL memory, DWORD memorySize,
                                   int pageIndex, WORD* pcdResolution, DWORD flags);
typedef BOOL (*MLH_CVTGETFILEINFO)(LPCSTR path, tagCVT_FILEINFO* info);

// Modes and flags of the load-frames dialog's mode mask (GetIndexList).
#define MLH_OFFER_SINGLE_ONLY 0x1
#define MLH_OFFER_ALL 0x2
#define MLH_OFFER_LIST 0x4
#define MLH_OFFER_RANGE 0x8
#define MLH_START_SINGLE 0x10
#define MLH_START_ALL 0x20
#define MLH_START_LIST 0x40
#define MLH_START_RANGE 0x80
#define MLH_EQUAL_FRAMES 0x40000000  // OK only while the chosen frames agree in size and depth

// The title string of the open dialog (language-relative).
#define MLH_IDS_OPEN_TITLE 644

class CBmpxMultiLoadHandler {
public:
    CBmpxMultiLoadHandler();
    virtual ~CBmpxMultiLoadHandler();
    CBmpxMultiLoadHandler(const CBmpxMultiLoadHandler&) = delete;
    CBmpxMultiLoadHandler& operator=(const CBmpxMultiLoadHandler&) = delete;

    // Forgets everything: no file, no stream (-1), no classification.
    void InitData();

    // Sets the file: a path (stream -1), or a TIFF read stream of the base
    // library with its information and the path it was opened from. The
    // file is classified with its frames; 0 (and no file) when the path is
    // empty or missing or the file cannot be classified. A null path only
    // clears the file and gives 1.
    int SetFilePath(LPCSTR path, int stream, DWORD information);
    // Copies the path (MAX_PATH characters); 0 for a null buffer.
    int GetFilePath(LPSTR buffer) const;
    LPCSTR GetFilePathPtr() const;

    // Lets the user pick the file in the base library's open dialog. The
    // title: null for string 644, a value below 0x10000 for the string of
    // that id, else the text. 1 when a file was chosen and classified.
    int GetOpenFileNameA(LPCSTR title);

    // 1 when a stream is set, else whether the path's file exists
    // (sysExistsFile with `check`).
    int FileIsSpecified(DWORD check) const;
    int FileIsTIFFStream() const;
    int FileIsTIFF() const;
    // Whether the path's extension is "gif" (any case).
    int FileIsGIF() const;

    // Classifies the file once (again when frames are needed and their list
    // was freed); 1 when it is classified.
    int ClassifyFile(int needPages);
    // Frees the list of frames; the next classification with frames makes
    // it anew.
    void FreePageInfos();

    // The classification's frames: their count and their records (width,
    // height, bits per pixel first), null before a classification with
    // frames.
    DWORD GetPageCount() const { return m_pageCount; }
    const tagMUTLDIMENSIONINFO* GetPageInfos() const { return m_pageInfos; }
    // The classification's kind of file (MUTL_KIND_*; 0 before one).
    DWORD GetFileKind() const { return m_classification.dwKind; }

    // Runs the load-frames dialog with a mode mask (MLH_*). On OK (1) the
    // chosen frame indices (from 0, ascending) in a block of
    // GlobalAllocPtr and their count; otherwise 0 in both. 0 when no file is
    // specified.
    int GetIndexList(DWORD modeMask, DWORD** list, DWORD* count);
    // Frees a list of GetIndexList; 1.
    int FreeIndexList(DWORD* list);

    // Loads frame `index` (from 0) into the image buffer; with `append` as
    // a frame added after the buffer's last one, which becomes current.
    // 1 on success; on failure the buffer keeps what it held (an added
    // frame is removed again).
    int LoadFrameToFB(WORD buffer, DWORD index, int append);

private:
    int OpenZylFileDLL();
    void CloseZylFileDLL();
    int LoadLastFilePath(LPSTR buffer);
    void SaveLastFilePath(LPCSTR path);
    int LoadFrameByKind(WORD buffer, DWORD index);

    HMODULE m_zylfile;
    MLH_CVTLOADIMAGEEX m_cvtLoadImageEx;
    MLH_CVTGETFILEINFO m_cvtGetFileInfo;
    int m_stream;  // -1: the source is the path
    DWORD m_streamInformation;
    tagMUTLDIMENSIONINFO* m_pageInfos;  // owned
    DWORD m_pageCount;
    char m_path[MAX_PATH];
    tagMUTLCLASSIFY m_classification;
};

extern "C" {

// Picks a file (the path in `path`, MAX_PATH characters, is the initial
// choice and receives the chosen one) and runs the load-frames dialog on it
// with the mode mask 0x4E; the open dialog's result.
int bmpxTestMultiLoadHandler(LPSTR path);

// Runs the load-frames dialog for a file (or a TIFF read stream opened from
// it): the dialog's result, with the chosen indices and their count as
// GetIndexList gives them. 0 without a dialog when the path is null or
// missing or an output pointer is null.
int mfhGetLoadIndexList(LPCSTR path, DWORD** list, DWORD* count, DWORD modeMask, int stream, DWORD information,
                        DWORD reserved);
// Frees a list of mfhGetLoadIndexList: 1, or 0 for null.
int mfhFreeLoadIndexList(DWORD* list);

}  // extern "C"
