/*
 * Keeps a Windows enhanced metafile in a rectangle component, plays it into the component's bounds
 * and stores it with the drawing. The component owns its handle, and release() frees it. Setting a
 * picture and loading one from a resource release the old handle only once the new one exists, so
 * a failure leaves the old picture in place. Reading an archive drops the old picture before the
 * new bytes are read.
 */
#include "drawkit/picture.h"

#include "drawkit/exception.h"
#include "stored_form.h"

#include <afx/archive.h>
#include <win/resource.h>

#include <vector>

IMPLEMENT_SERIAL(CODMetafileComponent, CODRectComponent, 1)

CODMetafileComponent::~CODMetafileComponent() { release(); }

void CODMetafileComponent::release() {
    if (m_metafile) DeleteEnhMetaFile(m_metafile);
    m_metafile = nullptr;
}

CString CODMetafileComponent::GetType() const { return "Picture"; }

BOOL CODMetafileComponent::SetMetafile(HENHMETAFILE metafile) {
    // The caller keeps its own handle. Copying before release() also lets the component's own
    // handle be passed in.
    HENHMETAFILE copy = metafile ? CopyEnhMetaFile(metafile, nullptr) : nullptr;
    if (!copy) return FALSE;
    release();
    m_metafile = copy;
    return TRUE;
}

BOOL CODMetafileComponent::LoadFromResource(HINSTANCE instance, UINT id) {
    HRSRC resource = FindResource(instance, MAKEINTRESOURCE(id), "METAFILE");
    HGLOBAL block = resource ? LoadResource(instance, resource) : nullptr;
    const void* bytes = block ? LockResource(block) : nullptr;
    if (!bytes) return FALSE;
    HENHMETAFILE metafile = SetEnhMetaFileBits(SizeofResource(instance, resource), static_cast<const BYTE*>(bytes));
    if (!metafile) return FALSE;
    release();
    m_metafile = metafile;
    return TRUE;
}

void CODMetafileComponent::OnDraw(HDC dc) const {
    if (m_metafile) {
        const RECT box = GetBounds();
        PlayEnhMetaFile(dc, m_metafile, &box);
    }
    if (IsOutlineOnly()) CODRectComponent::OnDraw(dc);
}

void CODMetafileComponent::Serialize(CArchive& ar) {
    CODRectComponent::Serialize(ar);
    if (ar.IsStoring()) {
        // Called without a buffer, GetEnhMetaFileBits only returns the size. A component without a
        // picture stores length 0 and no bytes.
        const UINT size = m_metafile ? GetEnhMetaFileBits(m_metafile, 0, nullptr) : 0;
        std::vector<BYTE> bytes(size);
        if (size) GetEnhMetaFileBits(m_metafile, size, bytes.data());
        ar << DWORD(size);
        if (size) ar.Write(bytes.data(), size);
        return;
    }
    DWORD size;
    ar >> size;
    // Both limits are checked before the vector is made, so a false length cannot ask for a huge
    // allocation.
    if (size > kMaxBytes || size > drawkit::bytesLeft(ar)) ODThrowException("A picture exceeds the drawing's data.");
    release();
    if (size == 0) return;
    std::vector<BYTE> bytes(size);
    if (ar.Read(bytes.data(), size) != size) ODThrowException("A picture exceeds the drawing's data.");
    m_metafile = SetEnhMetaFileBits(size, bytes.data());
    if (!m_metafile) ODThrowException("A picture is no metafile.");
}
