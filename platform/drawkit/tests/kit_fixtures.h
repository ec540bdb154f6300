#pragma once
// What the kit's tests share: a model stored into bytes and read back.
#include <drawkit/drawkit.h>

#include <afx/archive.h>
#include <afx/file.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <vector>

// Rectangles and points in failure messages.
inline void PrintTo(const RECT& r, std::ostream* os) {
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
inline void PrintTo(const CRect& r, std::ostream* os) { PrintTo(static_cast<const RECT&>(r), os); }
inline void PrintTo(const POINT& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
inline void PrintTo(const CPoint& p, std::ostream* os) { PrintTo(static_cast<const POINT&>(p), os); }

namespace kittest {

// What `write` puts into an archive, as bytes.
template <class F>
std::vector<BYTE> written(F write) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    const auto size = size_t(file.GetLength());
    BYTE* data = file.Detach();
    std::vector<BYTE> bytes(data, data + size);
    std::free(data);
    return bytes;
}

inline std::vector<BYTE> store(CODModel& model) {
    return written([&](CArchive& ar) { model.Serialize(ar); });
}

// Throws what the loader throws.
inline std::unique_ptr<CODModel> load(std::vector<BYTE> bytes) {
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    auto model = std::make_unique<CODModel>();
    model->Serialize(ar);
    return model;
}

// Loads and says whether the loader refused with an exception (deleted here).
inline bool refused(const std::vector<BYTE>& bytes) {
    try {
        load(bytes);
        return false;
    } catch (CException* e) {
        e->Delete();
        return true;
    }
}

}  // namespace kittest
