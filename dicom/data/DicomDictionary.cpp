/*
 * Indexes six row arrays by tag when the global dictionary is constructed, then answers each
 * lookup from the one table that the tag's group selects. The order of the arrays in the
 * constructor must agree with the table numbers used in Lookup.
 */
#include "data/DicomDictionary.h"

// The extern declaration in the header gives this const object external linkage. Static objects in
// other source files cannot rely on it being filled while they are constructed.
const CDicomDictionary g_dicomDictionary;

CDicomDictionary::CDicomDictionary() {
    using namespace dicomdict;
    const struct {
        const DicomDictEntry* rows;
        size_t count;
    } sources[6] = {{kCommandRows, kCommandRowsCount},     {kFileMetaRows, kFileMetaRowsCount},
                    {kDirectoryRows, kDirectoryRowsCount}, {kDataRows, kDataRowsCount},
                    {kCurveRows, kCurveRowsCount},         {kOverlayRows, kOverlayRowsCount}};
    for (int i = 0; i < 6; ++i) {
        for (size_t r = 0; r < sources[i].count; ++r) {
            // Only the row's address is kept, so the arrays must outlive the dictionary. If a tag
            // occurs twice in an array, the first row wins.
            m_tables[i].emplace(sources[i].rows[r].tag, &sources[i].rows[r]);
        }
    }
}

bool CDicomDictionary::Lookup(DicomTag tag, DicomVrCode& vr, const char** name) const {
    uint16_t group = DicomGroup(tag);
    const Table* table = &m_tables[3];
    DicomTag key = tag;
    if (group == 0x0000) {
        table = &m_tables[0];
    } else if (group == 0x0002) {
        table = &m_tables[1];
    } else if (group == 0x0004) {
        table = &m_tables[2];
    } else if ((group >> 8) == 0x50 || (group >> 8) == 0x60) {
        // Repeating curve and overlay groups. Odd groups are private and
        // are not folded onto the standard rows.
        if (group & 1) return false;
        table = &m_tables[(group >> 8) == 0x50 ? 4 : 5];
        // Clears the low byte of the group so that all repeats share one row: 0x60020010 becomes
        // 0x60000010.
        key = tag & 0xFF00FFFF;
    }
    auto found = table->find(key);
    if (found == table->end()) return false;
    vr = found->second->vr;
    // Points into the row itself, so the caller must not free it.
    if (name) *name = found->second->name;
    return true;
}
