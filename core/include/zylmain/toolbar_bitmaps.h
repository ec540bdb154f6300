#pragma once
// The registry of tool-bar button bitmaps: each bitmap id has variants of
// different image sizes (CUniversalBitmap holding CBitmapInfo
// descriptions); a variant is loaded once for all bars (CLoadedBitmap,
// counted by its placements); a bar places loaded bitmaps in its image
// list (CBarBitmap, with the index of its first image there).
#include "zylmain/toolbar.h"

class CBitmapInfo : public CObject {
public:
    CBitmapInfo() = default;
    // A bitmap resource: a name is copied, a numeric id kept; with bitmap
    // id 0 a numeric resource's id becomes the bitmap id.
    CBitmapInfo(HINSTANCE instance, const char* resource, const CSize& imageSize, UINT bitmapID);
    // The memory variant: bits the caller keeps; nothing is copied or freed.
    CBitmapInfo(BYTE* bits, UINT bitmapID, const CSize& imageSize, int imageCount);
    // Copies describe the same resource (a name is duplicated); a memory
    // variant is not copied: the copy has no bits, and assigning from one
    // leaves the target as it was.
    CBitmapInfo(const CBitmapInfo& other);
    CBitmapInfo& operator=(const CBitmapInfo& other);
    ~CBitmapInfo() override;

    // Same bitmap id and instance, and the same resource (id, pointer, or
    // names equal with regard to case); the image size is not compared.
    BOOL operator==(const CBitmapInfo& other) const;

    CSize GetImageSize() const { return m_sizeImage; }
    UINT GetBitmapID() const { return m_nBitmapID; }
    const char* GetBitmapName() const { return "Undefined"; }

    // The universal bitmap that now holds this variant; null for an id
    // outside 1..65534 or a different variant of the same size.
    CUniversalBitmap* Register(CArray<CUniversalBitmap*, CUniversalBitmap*>* registry) const;
    // The loaded bitmap equal to this description.
    CLoadedBitmap* GetStored(CArray<CLoadedBitmap*, CLoadedBitmap*>* loaded) const;
    static CLoadedBitmap* GetStoredByIDSize(CArray<CLoadedBitmap*, CLoadedBitmap*>* loaded, UINT bitmapID,
                                            const CSize& size);
    // The stored equal bitmap with one more use, or a new one loaded.
    CLoadedBitmap* LoadAndStore(CArray<CLoadedBitmap*, CLoadedBitmap*>* loaded, const CSize& size) const;
    CBarBitmap* CreateBarBitmap(CArray<CLoadedBitmap*, CLoadedBitmap*>* loaded, const CSize& size) const;

    static BOOL IsValidBitmapID(UINT id) { return id >= 1 && id <= 65534; }

    HINSTANCE m_hInstance = nullptr;   // memory variant: the image count
    UINT_PTR m_nResource = 0;          // id below 0x10000, or an owned name; memory variant: the bits
    CSize m_sizeImage{-1, -1};         // width -1: from the load request
    UINT m_nBitmapID = 0;
    DWORD m_dwFlags = 0;

    static constexpr DWORD kMemoryVariant = 0x1;

protected:
    static BOOL IsReservedBitmapID(UINT id) { return id >= 39000 && id <= 39999; }
    BOOL HasOwnedName() const { return !(m_dwFlags & kMemoryVariant) && m_nResource >= 0x10000; }
    void CopyResourceOf(const CBitmapInfo& other);
};

class CLoadedBitmap : public CBitmapInfo {
public:
    CLoadedBitmap(const CBitmapInfo& info, CArray<CLoadedBitmap*, CLoadedBitmap*>* owner);
    ~CLoadedBitmap() override;

    // Loads the resource in the system colours; the handle, null on failure.
    HBITMAP Load(const CSize& size);
    // One use less; the last one deletes the object.
    void Release();
    HBITMAP GetBitmapHandle() const { return m_hBitmap; }
    int GetImageCount() const { return m_nImageCount; }

    int m_nUseCount = 0;
    HBITMAP m_hBitmap = nullptr;
    int m_nImageCount = -1;
    CArray<CLoadedBitmap*, CLoadedBitmap*>* m_pOwner;
};

class CUniversalBitmap : public CObject {
public:
    CUniversalBitmap(UINT bitmapID, CArray<CUniversalBitmap*, CUniversalBitmap*>* owner);
    ~CUniversalBitmap() override;
    CUniversalBitmap(const CUniversalBitmap&) = delete;
    CUniversalBitmap& operator=(const CUniversalBitmap&) = delete;

    static BOOL UnRegister(CArray<CUniversalBitmap*, CUniversalBitmap*>* registry, const CSize& imageSize,
                           UINT bitmapID);
    BOOL UnRegister(const CSize& imageSize);
    static void UnRegisterAllBitmaps(CArray<CUniversalBitmap*, CUniversalBitmap*>* registry);
    static CBitmapInfo* GetBitmapOfSize(CArray<CUniversalBitmap*, CUniversalBitmap*>* registry,
                                        const CSize& imageSize, UINT bitmapID);
    // The number of variants and the registration count of one size.
    int GetVariantCount() const { return int(m_arrVariants.GetSize()); }
    int GetRegistrationCount(const CSize& imageSize) const;

    struct Variant {
        CBitmapInfo* pInfo;
        DWORD nCount;
    };

    UINT m_nBitmapID;
    CArray<CUniversalBitmap*, CUniversalBitmap*>* m_pOwner;
    CArray<Variant, const Variant&> m_arrVariants;

protected:
    friend class CBitmapInfo;
    BOOL StoreBitmapOfSize(const CBitmapInfo* info);
    static CUniversalBitmap* GetIt(CArray<CUniversalBitmap*, CUniversalBitmap*>* registry, UINT bitmapID);
};

class CBarBitmap : public CObject {
public:
    // Holds one use of `loaded`.
    explicit CBarBitmap(CLoadedBitmap* loaded) : m_pBitmap(loaded) {}
    ~CBarBitmap() override;
    CBarBitmap(const CBarBitmap&) = delete;
    CBarBitmap& operator=(const CBarBitmap&) = delete;

    CLoadedBitmap* GetBitmap() const { return m_pBitmap; }
    UINT GetStartIndex() const { return m_nStartIndex; }
    void SetStartIndex(UINT index) { m_nStartIndex = index; }
    // Whether an index of the bar's image list is one of this bitmap's images.
    BOOL HoldsImage(int index) const;

    CLoadedBitmap* m_pBitmap;
    UINT m_nStartIndex = 0;
};
