#pragma once
// A metafile picture drawn stretched into its rectangle. It keeps the
// metafile's bytes, which are also its stored form.
#include "drawkit/shapes.h"

#include <win/metafile.h>

class CODMetafileComponent : public CODRectComponent {
    DECLARE_SERIAL(CODMetafileComponent)
public:
    // The largest metafile a component takes.
    static constexpr DWORD kMaxBytes = 64u << 20;

    CODMetafileComponent() = default;
    ~CODMetafileComponent() override;
    // Keeps a copy of the metafile; FALSE (nothing changed) for no metafile.
    BOOL SetMetafile(HENHMETAFILE metafile);
    // The picture, owned by the component; null when it has none.
    HENHMETAFILE GetMetafile() const { return m_metafile; }
    // Lets go of the picture: the component holds none afterwards.
    void ClearMetafile() { release(); }
    // The bytes of the resource of type "METAFILE" with that id.
    BOOL LoadFromResource(HINSTANCE instance, UINT id);
    CString GetType() const override;
    void Serialize(CArchive& ar) override;

protected:
    void OnDraw(HDC dc) const override;

private:
    void release();
    HENHMETAFILE m_metafile = nullptr;
};
