#pragma once
// The framework's side of drag and drop: a data source that holds the
// dragged data in its formats and runs the drag, the drop source that ends
// it on the button's release or Escape, the receiver's view of the data, a
// drop target a window registers, and a memory file whose bytes become a
// global block to hand over.
#include "com/ole_dragdrop.h"

#include <afx/file.h>
#include <afx/geometry.h>
#include <afx/wnd.h>

#include <vector>

class COleDropSource {
public:
    COleDropSource();
    virtual ~COleDropSource() = default;
    COleDropSource(const COleDropSource&) = delete;
    COleDropSource& operator=(const COleDropSource&) = delete;

    // Before the drag: waits until the pointer, with the button held,
    // leaves the start rectangle (screen coordinates, right and bottom
    // outside): TRUE. A release inside it (a click), Escape or the end of
    // the program: FALSE, and no drag begins.
    virtual BOOL OnBeginDrag(const RECT& start);
    // Escape cancels; the release of the buttons drops.
    virtual HRESULT QueryContinueDrag(BOOL escapePressed, DWORD keyState);
    virtual HRESULT GiveFeedback(DROPEFFECT effect);

    IDropSource* GetInterface() { return &m_interface; }

private:
    struct Interface : IDropSource {
        explicit Interface(COleDropSource* owner) : owner(owner) {}
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override { return 1; }
        ULONG Release() override { return 1; }
        HRESULT QueryContinueDrag(BOOL escape, DWORD keys) override { return owner->QueryContinueDrag(escape, keys); }
        HRESULT GiveFeedback(DROPEFFECT effect) override { return owner->GiveFeedback(effect); }
        COleDropSource* owner;
    } m_interface;
};

class COleDataSource {
public:
    COleDataSource();
    virtual ~COleDataSource();
    COleDataSource(const COleDataSource&) = delete;
    COleDataSource& operator=(const COleDataSource&) = delete;

    // Takes the block (or the medium) as the data of the format; what the
    // format held before is released.
    void CacheGlobalData(CLIPFORMAT format, HGLOBAL block);
    void CacheData(CLIPFORMAT format, STGMEDIUM* medium);
    void Empty();
    // Runs the drag with the allowed effects once the pointer has left the
    // start rectangle (screen coordinates; by default the system's drag
    // rectangle around the pointer); the effect the drop took, none for a
    // release inside the rectangle.
    DROPEFFECT DoDragDrop(DWORD effects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
                          LPCRECT startRect = nullptr, COleDropSource* dropSource = nullptr);

    IDataObject* GetInterface() { return &m_interface; }

private:
    struct Entry {
        CLIPFORMAT format;
        STGMEDIUM medium;
    };
    HRESULT getData(FORMATETC* format, STGMEDIUM* medium);
    const Entry* find(const FORMATETC* format) const;

    struct Interface : IDataObject {
        explicit Interface(COleDataSource* owner) : owner(owner) {}
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override { return 1; }
        ULONG Release() override { return 1; }
        HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override { return owner->getData(format, medium); }
        HRESULT QueryGetData(FORMATETC* format) override { return owner->find(format) ? S_OK : DV_E_FORMATETC; }
        COleDataSource* owner;
    } m_interface;
    std::vector<Entry> m_entries;
};

// The dropped data as a receiver sees it.
class COleDataObject {
public:
    COleDataObject() = default;
    void Attach(IDataObject* data) { m_data = data; }
    IDataObject* GetIDataObject() const { return m_data; }
    BOOL IsDataAvailable(CLIPFORMAT format, DWORD tymed = TYMED_HGLOBAL | TYMED_ENHMF) const;
    // A copy of the format's data, which the caller frees (GlobalFree,
    // DeleteEnhMetaFile); null when the data has no such format.
    HGLOBAL GetGlobalData(CLIPFORMAT format) const;
    HENHMETAFILE GetEnhMetaFile() const;

private:
    IDataObject* m_data = nullptr;
};

// A window's drop target: the window receives the steps of drags over it
// in its client coordinates.
class COleDropTarget {
public:
    COleDropTarget();
    virtual ~COleDropTarget();
    COleDropTarget(const COleDropTarget&) = delete;
    COleDropTarget& operator=(const COleDropTarget&) = delete;

    BOOL Register(CWnd* window);
    void Revoke();
    CWnd* GetWindow() const { return m_window; }

    virtual DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point);
    virtual DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point);
    virtual void OnDragLeave(CWnd* window);
    virtual BOOL OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, CPoint point);

private:
    CPoint clientPoint(POINTL screen) const;

    struct Interface : IDropTarget {
        explicit Interface(COleDropTarget* owner) : owner(owner) {}
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override { return 1; }
        ULONG Release() override { return 1; }
        HRESULT DragEnter(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override;
        HRESULT DragOver(DWORD keys, POINTL point, DWORD* effect) override;
        HRESULT DragLeave() override;
        HRESULT Drop(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override;
        COleDropTarget* owner;
    } m_interface;
    CWnd* m_window = nullptr;
    HWND m_hwnd = nullptr;  // the window's handle as registered
    COleDataObject m_data;  // the data of the drag over the window
};

// A memory file whose contents are handed over as a global block.
class CSharedFile : public CMemFile {
public:
    explicit CSharedFile(UINT allocFlags = GMEM_MOVEABLE | GMEM_SHARE, UINT growBytes = 4096)
        : CMemFile(growBytes), m_allocFlags(allocFlags) {}
    // The file's bytes as a new global block (the caller owns it); the file
    // is empty afterwards. Null when the block could not be made.
    HGLOBAL Detach();
    // Reads the block's bytes (the block stays the caller's).
    void SetHandle(HGLOBAL block);

private:
    UINT m_allocFlags;
};
