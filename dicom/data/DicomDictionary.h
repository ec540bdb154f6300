#pragma once
// The data dictionary: VR and name of the standard's elements by tag.

#include "data/DicomTypes.h"

#include <map>

struct DicomDictEntry {
    DicomTag tag;
    DicomVrCode vr;
    const char* name;  // UTF-8
};

class CDicomDictionary {
public:
    CDicomDictionary();

    // True when the tag has a row; then vr (and name, when asked) are
    // written. When false neither output is touched.
    bool Lookup(DicomTag tag, DicomVrCode& vr, const char** name = nullptr) const;

private:
    using Table = std::map<DicomTag, const DicomDictEntry*>;
    Table m_tables[6];
};

extern const CDicomDictionary g_dicomDictionary;

namespace dicomdict {
extern const DicomDictEntry kCommandRows[], kFileMetaRows[], kDirectoryRows[], kDataRows[],
    kCurveRows[], kOverlayRows[];
extern const size_t kCommandRowsCount, kFileMetaRowsCount, kDirectoryRowsCount, kDataRowsCount,
    kCurveRowsCount, kOverlayRowsCount;
}  // namespace dicomdict
