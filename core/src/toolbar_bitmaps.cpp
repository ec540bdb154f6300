// The bitmap registry: descriptions of bitmap resources, their variants by
// image size under one bitmap id, the loaded bitmaps shared by the bars,
// and a loaded bitmap's placement in one bar.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <afx/syscolor_bitmap.h>

#include "zylmain/toolbar_bitmaps.h"

// ---- descriptions --------------------------------------------------------------

CBitmapInfo::CBitmapInfo(HINSTANCE instance, const char* resource, const CSize& imageSize, UINT bitmapID)
    : m_hInstance(instance), m_sizeImage(imageSize), m_nBitmapID(bitmapID) {
    // A numeric resource is stored as it stands and also serves as the bitmap id when none is
    // given: resource 130 with id 0 gets id 130. A named resource keeps the given id, even 0,
    // which is then left to IsValidBitmapID at registration.
    if (IS_INTRESOURCE(resource)) {
        m_nResource = reinterpret_cast<UINT_PTR>(resource);
        if (m_nBitmapID == 0) m_nBitmapID = UINT(m_nResource);
    } else {
        // The name is duplicated, so the caller's string need not outlive the description. It
        // comes from strdup and must therefore be released with free.
        m_nResource = reinterpret_cast<UINT_PTR>(::strdup(resource));
    }
}

// For a bitmap in memory two fields are reused: m_hInstance carries the image count and
// m_nResource the address of the bits. Test kMemoryVariant before treating either as a module or a
// resource.
CBitmapInfo::CBitmapInfo(BYTE* bits, UINT bitmapID, const CSize& imageSize, int imageCount)
    : m_hInstance(reinterpret_cast<HINSTANCE>(INT_PTR(imageCount))),
      m_nResource(reinterpret_cast<UINT_PTR>(bits)),
      m_sizeImage(imageSize),
      m_nBitmapID(bitmapID),
      m_dwFlags(kMemoryVariant) {}

// Overwrites m_nResource without freeing it, so the target must not own a name at this point: a
// new object has none yet, and operator= frees its own first. Names are duplicated again so that
// two descriptions never free the same string.
void CBitmapInfo::CopyResourceOf(const CBitmapInfo& other) {
    m_hInstance = other.m_hInstance;
    m_sizeImage = other.m_sizeImage;
    m_nBitmapID = other.m_nBitmapID;
    m_dwFlags = 0;
    if (other.m_dwFlags & kMemoryVariant) {
        // The bits belong to the caller of the original: the copy has none.
        m_hInstance = nullptr;
        m_nResource = 0;
    } else if (other.HasOwnedName()) {
        m_nResource = reinterpret_cast<UINT_PTR>(::strdup(reinterpret_cast<const char*>(other.m_nResource)));
    } else {
        m_nResource = other.m_nResource;
    }
}

CBitmapInfo::CBitmapInfo(const CBitmapInfo& other) : CObject() { CopyResourceOf(other); }

CBitmapInfo& CBitmapInfo::operator=(const CBitmapInfo& other) {
    // Self-assignment has to stop here, or the name would be freed before being copied from
    // itself. A memory variant as the source leaves the target unchanged, whereas the copy
    // constructor makes a description without a resource from it.
    if (this == &other || (other.m_dwFlags & kMemoryVariant)) return *this;
    if (HasOwnedName()) ::free(reinterpret_cast<char*>(m_nResource));
    CopyResourceOf(other);
    return *this;
}

CBitmapInfo::~CBitmapInfo() {
    if (HasOwnedName()) ::free(reinterpret_cast<char*>(m_nResource));
}

// The image size takes no part in equality. StoreBitmapOfSize compares sizes itself, and Load may
// change the size of a loaded bitmap, which GetStored must still find by its description.
BOOL CBitmapInfo::operator==(const CBitmapInfo& other) const {
    if (m_nBitmapID != other.m_nBitmapID || m_hInstance != other.m_hInstance) return FALSE;
    if (m_nResource == other.m_nResource) return TRUE;
    if (other.m_dwFlags & kMemoryVariant) return FALSE;
    // Copies own separate strings, so equal names have different addresses and are compared by
    // content, case included.
    return HasOwnedName() && other.HasOwnedName() &&
           std::strcmp(reinterpret_cast<const char*>(m_nResource), reinterpret_cast<const char*>(other.m_nResource)) ==
               0;
}

// Registrations are counted per id and size: registering the same resource twice gives one variant
// with count 2, which takes two UnRegister calls to remove. Null means bad arguments or a
// different resource already held for that id and size.
CUniversalBitmap* CBitmapInfo::Register(CArray<CUniversalBitmap*, CUniversalBitmap*>* registry) const {
    if (!registry || !IsValidBitmapID(m_nBitmapID)) return nullptr;
    CUniversalBitmap* universal = CUniversalBitmap::GetIt(registry, m_nBitmapID);
    const bool created = !universal;
    if (created) {
        universal = new CUniversalBitmap(m_nBitmapID, registry);
        registry->Add(universal);
    }
    if (universal->StoreBitmapOfSize(this)) return universal;
    if (created) delete universal;
    return nullptr;
}

// A plain lookup that leaves the use count alone; LoadAndStore adds the use when it hands the
// entry out.
CLoadedBitmap* CBitmapInfo::GetStored(CArray<CLoadedBitmap*, CLoadedBitmap*>* loaded) const {
    if (!loaded || !IsValidBitmapID(m_nBitmapID)) return nullptr;
    for (INT_PTR i = 0; i < loaded->GetSize(); ++i)
        if (*loaded->GetAt(i) == *this) return loaded->GetAt(i);
    return nullptr;
}

// The size compared is the one Load left in the entry, whose height is that of the bitmap itself
// and may differ from the registered one.
CLoadedBitmap* CBitmapInfo::GetStoredByIDSize(CArray<CLoadedBitmap*, CLoadedBitmap*>* loaded, UINT bitmapID,
                                               const CSize& size) {
    if (!loaded) return nullptr;
    for (INT_PTR i = 0; i < loaded->GetSize(); ++i) {
        CLoadedBitmap* bitmap = loaded->GetAt(i);
        if (bitmap->m_nBitmapID == bitmapID && bitmap->m_sizeImage == size) return bitmap;
    }
    return nullptr;
}

// The returned pointer carries one use, which the caller gives back through Release. The size
// argument matters only when the bitmap is really loaded, not when a stored one is shared.
CLoadedBitmap* CBitmapInfo::LoadAndStore(CArray<CLoadedBitmap*, CLoadedBitmap*>* loaded, const CSize& size) const {
    if (!loaded || !IsValidBitmapID(m_nBitmapID)) return nullptr;
    if (CLoadedBitmap* stored = GetStored(loaded)) {
        ++stored->m_nUseCount;
        return stored;
    }
    // The entry joins the array only after a successful load, so deleting it on failure finds
    // nothing to take out there.
    auto* bitmap = new CLoadedBitmap(*this, loaded);
    if (!bitmap->Load(size)) {
        delete bitmap;
        return nullptr;
    }
    bitmap->m_nUseCount = 1;
    loaded->Add(bitmap);
    return bitmap;
}

// The placement takes over the use gained by LoadAndStore and releases it in its destructor.
CBarBitmap* CBitmapInfo::CreateBarBitmap(CArray<CLoadedBitmap*, CLoadedBitmap*>* loaded, const CSize& size) const {
    CLoadedBitmap* bitmap = LoadAndStore(loaded, size);
    return bitmap ? new CBarBitmap(bitmap) : nullptr;
}

// ---- loaded bitmaps ---------------------------------------------------------------

CLoadedBitmap::CLoadedBitmap(const CBitmapInfo& info, CArray<CLoadedBitmap*, CLoadedBitmap*>* owner)
    : CBitmapInfo(info), m_pOwner(owner) {}

CLoadedBitmap::~CLoadedBitmap() {
    // The object removes itself from the shared array, so no dangling pointer stays behind.
    // Walking downwards keeps RemoveAt from shifting entries that are still to be visited.
    if (m_pOwner)
        for (INT_PTR i = m_pOwner->GetUpperBound(); i >= 0; --i)
            if (m_pOwner->GetAt(i) == this) m_pOwner->RemoveAt(i);
    if (m_hBitmap) ::DeleteObject(m_hBitmap);
}

HBITMAP CLoadedBitmap::Load(const CSize& size) {
    if (m_dwFlags & kMemoryVariant) {
        m_nImageCount = int(reinterpret_cast<INT_PTR>(m_hInstance));
        return nullptr;
    }
    if (!m_hInstance || !m_nResource) return nullptr;
    HRSRC found = ::FindResource(m_hInstance, reinterpret_cast<LPCSTR>(m_nResource), RT_BITMAP);
    HBITMAP bitmap = found ? AfxLoadSysColorBitmap(m_hInstance, found) : nullptr;
    if (!bitmap) return nullptr;
    // A width of -1 means that the caller's requested width decides how the strip is divided.
    if (m_sizeImage.cx == -1) m_sizeImage.cx = size.cx;
    BITMAP facts{};
    // The width must be positive before it is used as a divisor below.
    if (m_sizeImage.cx <= 0 || !::GetObject(bitmap, sizeof facts, &facts)) {
        ::DeleteObject(bitmap);
        return nullptr;
    }
    // A reload keeps the old handle alive for its caller to replace.
    m_hBitmap = bitmap;
    // The images lie side by side: a strip 160 pixels wide with images of 16 holds 10. A remainder
    // is dropped, so 165 pixels also give 10.
    m_nImageCount = facts.bmWidth / m_sizeImage.cx;
    m_sizeImage.cy = facts.bmHeight;
    return bitmap;
}

// With count 3 this only lowers it to 2; with count 1 it deletes the object, so the caller must
// not use the pointer afterwards. A count of 0 does nothing.
void CLoadedBitmap::Release() {
    if (m_nUseCount > 1)
        --m_nUseCount;
    else if (m_nUseCount == 1)
        delete this;
}

// ---- registered ids ------------------------------------------------------------------

CUniversalBitmap::CUniversalBitmap(UINT bitmapID, CArray<CUniversalBitmap*, CUniversalBitmap*>* owner)
    : m_nBitmapID(bitmapID), m_pOwner(owner) {}

CUniversalBitmap::~CUniversalBitmap() {
    if (m_pOwner)
        for (INT_PTR i = m_pOwner->GetUpperBound(); i >= 0; --i)
            if (m_pOwner->GetAt(i) == this) m_pOwner->RemoveAt(i);
    for (INT_PTR i = 0; i < m_arrVariants.GetSize(); ++i) delete m_arrVariants[i].pInfo;
}

CUniversalBitmap* CUniversalBitmap::GetIt(CArray<CUniversalBitmap*, CUniversalBitmap*>* registry, UINT bitmapID) {
    if (!registry) return nullptr;
    for (INT_PTR i = 0; i < registry->GetSize(); ++i)
        if (registry->GetAt(i)->m_nBitmapID == bitmapID) return registry->GetAt(i);
    return nullptr;
}

// Keeps at most one variant per image size. The same resource again raises the count, while
// another resource of that size is refused and the first one stays.
BOOL CUniversalBitmap::StoreBitmapOfSize(const CBitmapInfo* info) {
    for (INT_PTR i = 0; i < m_arrVariants.GetSize(); ++i) {
        Variant& variant = m_arrVariants[i];
        if (variant.pInfo->m_sizeImage != info->m_sizeImage) continue;
        if (!(*variant.pInfo == *info)) return FALSE;
        ++variant.nCount;
        return TRUE;
    }
    // A copy is stored, so the caller may pass a temporary, as CZylToolBar::RegisterBitmap does.
    m_arrVariants.Add(Variant{new CBitmapInfo(*info), 1});
    return TRUE;
}

int CUniversalBitmap::GetRegistrationCount(const CSize& imageSize) const {
    for (INT_PTR i = 0; i < m_arrVariants.GetSize(); ++i)
        if (m_arrVariants[i].pInfo->m_sizeImage == imageSize) return int(m_arrVariants[i].nCount);
    return 0;
}

BOOL CUniversalBitmap::UnRegister(const CSize& imageSize) {
    BOOL found = FALSE;
    for (INT_PTR i = 0; i < m_arrVariants.GetSize(); ++i) {
        Variant& variant = m_arrVariants[i];
        if (variant.pInfo->m_sizeImage != imageSize) continue;
        found = TRUE;
        if (variant.nCount >= 2) {
            --variant.nCount;
        } else {
            delete variant.pInfo;
            m_arrVariants.RemoveAt(i);
        }
        break;
    }
    // The object goes with its last variant, and its destructor takes it out of the registry.
    // Nothing after this may touch a member; the result is a local for that reason.
    if (m_arrVariants.IsEmpty()) delete this;
    return found;
}

BOOL CUniversalBitmap::UnRegister(CArray<CUniversalBitmap*, CUniversalBitmap*>* registry, const CSize& imageSize,
                                  UINT bitmapID) {
    CUniversalBitmap* universal = GetIt(registry, bitmapID);
    return universal ? universal->UnRegister(imageSize) : FALSE;
}

void CUniversalBitmap::UnRegisterAllBitmaps(CArray<CUniversalBitmap*, CUniversalBitmap*>* registry) {
    // The loop ends because the destructor removes the object from its owner array, which must be
    // this registry.
    if (!registry) return;
    while (!registry->IsEmpty()) delete registry->GetAt(registry->GetUpperBound());
}

// Only an exact size matches. The description still belongs to the registry and becomes invalid
// once its variant is unregistered.
CBitmapInfo* CUniversalBitmap::GetBitmapOfSize(CArray<CUniversalBitmap*, CUniversalBitmap*>* registry,
                                               const CSize& imageSize, UINT bitmapID) {
    if (!CBitmapInfo::IsValidBitmapID(bitmapID)) return nullptr;
    CUniversalBitmap* universal = GetIt(registry, bitmapID);
    if (!universal) return nullptr;
    for (INT_PTR i = 0; i < universal->m_arrVariants.GetSize(); ++i)
        if (universal->m_arrVariants[i].pInfo->m_sizeImage == imageSize) return universal->m_arrVariants[i].pInfo;
    return nullptr;
}

// ---- placements -----------------------------------------------------------------------

CBarBitmap::~CBarBitmap() {
    if (m_pBitmap) m_pBitmap->Release();
}

// With start index 10 and 5 images, indexes 10 to 14 belong to this placement. The test for a
// negative index comes first because -1 cast to UINT would be a huge number.
BOOL CBarBitmap::HoldsImage(int index) const {
    return index >= 0 && m_pBitmap && UINT(index) >= m_nStartIndex &&
           UINT(index) < m_nStartIndex + UINT(std::max(m_pBitmap->GetImageCount(), 0));
}

// ---- the registry of the bars ----------------------------------------------------------

CArray<CUniversalBitmap*, CUniversalBitmap*> CZylToolBar::m_arrayUniversalBitmaps;
CArray<CLoadedBitmap*, CLoadedBitmap*> CZylToolBar::m_arrayLoadedBitmaps;

BOOL CZylToolBar::RegisterBitmap(HINSTANCE instance, UINT resourceID, const CSize& imageSize, UINT aliasID) {
    // Cutting the id to 16 bits makes sure the CBitmapInfo constructor takes it for a number and
    // not for a string address.
    const UINT resource = LOWORD(resourceID);
    return RegisterBitmap(CBitmapInfo(instance, MAKEINTRESOURCE(resource), imageSize, aliasID ? aliasID : resource));
}

BOOL CZylToolBar::RegisterBitmap(HINSTANCE instance, const char* resource, const CSize& imageSize, UINT bitmapID) {
    return RegisterBitmap(CBitmapInfo(instance, resource, imageSize, bitmapID));
}

BOOL CZylToolBar::RegisterBitmap(const CBitmapInfo& info) { return info.Register(&m_arrayUniversalBitmaps) != nullptr; }

BOOL CZylToolBar::UnRegisterBitmap(UINT bitmapID, const CSize& imageSize) {
    return CUniversalBitmap::UnRegister(&m_arrayUniversalBitmaps, imageSize, bitmapID);
}

void CZylToolBar::UnRegisterAllBitmaps() { CUniversalBitmap::UnRegisterAllBitmaps(&m_arrayUniversalBitmaps); }

CBitmapInfo* CZylToolBar::GetBitmapOfSize(const CSize& imageSize, UINT bitmapID) {
    return CUniversalBitmap::GetBitmapOfSize(&m_arrayUniversalBitmaps, imageSize, bitmapID);
}
