#pragma once
// Drag and drop between windows of this process, as OLE offers it: a data
// object carries the dragged data in one or more clipboard formats, a drop
// source decides when the drag ends, and windows registered as drop
// targets are told when the pointer enters, moves over, leaves or drops on
// them. DoDragDrop runs the drag as a loop of its own until the button is
// released or Escape is pressed.
#include "com/com.h"

#include <win/metafile.h>

using CLIPFORMAT = WORD;
using DROPEFFECT = DWORD;

struct POINTL {
    LONG x;
    LONG y;
};

enum : DWORD {
    TYMED_NULL = 0,
    TYMED_HGLOBAL = 1,
    TYMED_FILE = 2,
    TYMED_ISTREAM = 4,
    TYMED_ISTORAGE = 8,
    TYMED_GDI = 16,
    TYMED_MFPICT = 32,
    TYMED_ENHMF = 64,
};
enum : DWORD { DVASPECT_CONTENT = 1 };

enum : DROPEFFECT {
    DROPEFFECT_NONE = 0,
    DROPEFFECT_COPY = 1,
    DROPEFFECT_MOVE = 2,
    DROPEFFECT_LINK = 4,
    DROPEFFECT_SCROLL = 0x80000000u,
};

#ifndef MK_ALT
#define MK_ALT 0x0020
#endif
#ifndef CF_ENHMETAFILE
#define CF_ENHMETAFILE 14
#endif

constexpr HRESULT DRAGDROP_S_DROP = 0x00040100;
constexpr HRESULT DRAGDROP_S_CANCEL = 0x00040101;
constexpr HRESULT DRAGDROP_S_USEDEFAULTCURSORS = 0x00040102;
constexpr HRESULT DRAGDROP_E_NOTREGISTERED = static_cast<HRESULT>(0x80040100u);
constexpr HRESULT DRAGDROP_E_ALREADYREGISTERED = static_cast<HRESULT>(0x80040101u);
constexpr HRESULT DV_E_FORMATETC = static_cast<HRESULT>(0x80040064u);
constexpr HRESULT DV_E_TYMED = static_cast<HRESULT>(0x80040069u);

struct FORMATETC {
    CLIPFORMAT cfFormat;
    void* ptd;  // target device: always none here
    DWORD dwAspect;
    LONG lindex;
    DWORD tymed;
};

// Data handed over by a data object; the receiver releases it with
// ReleaseStgMedium.
struct STGMEDIUM {
    DWORD tymed;
    union {
        HGLOBAL hGlobal;
        HENHMETAFILE hEnhMetaFile;
    };
    IUnknown* pUnkForRelease;
};

struct IDataObject : IUnknown {
    // A new copy of the data in the format into *medium.
    virtual HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) = 0;
    // S_OK when the data is there in the format.
    virtual HRESULT QueryGetData(FORMATETC* format) = 0;

protected:
    ~IDataObject() = default;
};

struct IDropSource : IUnknown {
    // S_OK to go on, DRAGDROP_S_DROP to drop, DRAGDROP_S_CANCEL to stop.
    virtual HRESULT QueryContinueDrag(BOOL escapePressed, DWORD keyState) = 0;
    // DRAGDROP_S_USEDEFAULTCURSORS, or S_OK after setting a cursor itself.
    virtual HRESULT GiveFeedback(DROPEFFECT effect) = 0;

protected:
    ~IDropSource() = default;
};

struct IDropTarget : IUnknown {
    // Points are screen points; *effect comes in as the effects the source
    // allows and goes out as the one the target would take.
    virtual HRESULT DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) = 0;
    virtual HRESULT DragOver(DWORD keyState, POINTL point, DWORD* effect) = 0;
    virtual HRESULT DragLeave() = 0;
    virtual HRESULT Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) = 0;

protected:
    ~IDropTarget() = default;
};

extern const IID IID_IDataObject;
extern const IID IID_IDropSource;
extern const IID IID_IDropTarget;

extern "C" {

// The window takes drops; the target is held (AddRef) until it is revoked
// or the window is destroyed.
HRESULT RegisterDragDrop(HWND window, IDropTarget* target);
HRESULT RevokeDragDrop(HWND window);
// Runs a drag until the source ends it: DRAGDROP_S_DROP with the effect
// the target took (DROPEFFECT_NONE when it took none or the drop landed on
// no target), DRAGDROP_S_CANCEL when the source cancelled (Escape).
HRESULT DoDragDrop(IDataObject* data, IDropSource* source, DWORD allowedEffects, DWORD* effect);
void ReleaseStgMedium(STGMEDIUM* medium);

}  // extern "C"
