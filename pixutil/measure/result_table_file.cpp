// Tolerance files: the judgement settings of a result table, written and
// read field by field (little-endian, packed) through the utility
// library's parameter-file dialog.
#include <pixutil/frame.h>
#include <zylutil/file_io.h>
#include <zylutil/file_layer.h>
#include <zylutil/windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "file_words.h"
#include "little_endian.h"
#include "parameter_file_start.h"
#include "result_table.h"
#include "result_table_ids.h"

namespace result_table_file {

constexpr DWORD kRecordTag = 0xFFFFFFFF;  // the library's parameter files
constexpr WORD kRecordVersion = 100;
// Both codes are negative, so they cannot be mistaken for the byte counts that the read and write
// methods return on success.
constexpr int kShortOrForeign = -1, kOtherVersion = -2;
constexpr char kSubfolder[] = "GeometricMeasure";
constexpr DWORD kDefaultLoad = DLGFIO_NAMED | DLGFIO_DEFAULTNAME | DLGFIO_LOAD;  // 0xA20
constexpr DWORD kDefaultSave = DLGFIO_NAMED | DLGFIO_DEFAULTNAME | DLGFIO_SAVE;  // 0xA40

// Writes the fields one after the other without the padding of the struct. decodeColumn must read
// them in the same order and widths, and the target must hold BMPX_SHEETCOLUMN_FILE_BYTES.
void encodeColumn(const tagBMPX_SHEETCOLUMN& c, uint8_t* at)
{
    auto word = [&](DWORD v) {
        pixutil::putLittleEndian(at, v, 4);
        at += 4;
    };
    auto number = [&](double v) {
        uint64_t bits;
        // The bits of the double are copied unchanged, so a limit comes back from the file exactly
        // as it was saved.
        std::memcpy(&bits, &v, sizeof bits);
        pixutil::putLittleEndian(at, bits, 8);
        at += 8;
    };
    word(c.flags);
    word(c.title);
    std::memcpy(at, c.unit, sizeof c.unit);
    at += sizeof c.unit;
    word(c.type);
    number(c.lower);
    number(c.standard);
    number(c.upper);
}

tagBMPX_SHEETCOLUMN decodeColumn(const uint8_t* at)
{
    tagBMPX_SHEETCOLUMN c{};
    auto word = [&](DWORD& v) {
        v = DWORD(pixutil::littleEndian(at, 4));
        at += 4;
    };
    auto number = [&](double& v) {
        const uint64_t bits = pixutil::littleEndian(at, 8);
        std::memcpy(&v, &bits, sizeof v);
        at += 8;
    };
    word(c.flags);
    word(c.title);
    std::memcpy(c.unit, at, sizeof c.unit);
    // The file may hold a unit without an end mark; the later text comparison would then run past
    // the field.
    c.unit[sizeof c.unit - 1] = '\0';
    at += sizeof c.unit;
    word(c.type);
    number(c.lower);
    number(c.standard);
    number(c.upper);
    return c;
}

// The dialog library calls this with the open file. The table travels in pData, set by
// ToleranceFileDialog, and the identifier is checked on reading only. Operations other than
// reading and writing return 0.
int CALLBACK toleranceFile(DWORD operation, tagDLGFILEIO* record)
{
    auto* table = static_cast<CMeasTableBase*>(record->pData);
    if (operation & DLGFIO_READ)
        return record->dwIdentifier == kRecordTag ? table->ReadTolerances(record->hFile) : kOtherVersion;
    if (operation & DLGFIO_WRITE) return table->WriteTolerances(record->hFile);
    return 0;
}

}  // namespace result_table_file

// Reads version, kind and column count, then one record per column. All records are checked in a
// temporary list first, so a refused or short file leaves the table's settings untouched.
int CMeasTableBase::ReadTolerances(int file)
{
    using namespace result_table_file;
    uint32_t version = 0, kind = 0, count = 0;
    if (!pixutil::readFileWord(file, &version) || version != BMPX_TOLERANCE_VERSION) return kOtherVersion;
    if (!pixutil::readFileWord(file, &kind) || !pixutil::readFileWord(file, &count)) return kShortOrForeign;
    // The count must equal the table's own before it is used for reserving memory and indexing the
    // columns. A table without columns refuses every file.
    if (kind != m_kind || count != DWORD(m_columnCount) || m_columnCount == 0) return kShortOrForeign;
    std::vector<tagBMPX_SHEETCOLUMN> records;
    records.reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        uint8_t bytes[BMPX_SHEETCOLUMN_FILE_BYTES];
        if (file_hread(file, bytes, sizeof bytes) != LONG(sizeof bytes)) return kShortOrForeign;
        const tagBMPX_SHEETCOLUMN c = decodeColumn(bytes);
        // The file may set the judgement, not what the values are: a column
        // of another unit or value type, or an unknown mode, is refused.
        const tagBMPX_SHEETCOLUMN& own = m_columns[i];
        // Comparing the whole flags value also refuses records with bits above the known modes.
        if (strcasecmp(c.unit, own.unit) != 0 || c.type != own.type || c.flags > BMPX_JUDGE_SIGMA)
            return kShortOrForeign;
        records.push_back(c);
    }
    std::memcpy(m_columns, records.data(), sizeof(tagBMPX_SHEETCOLUMN) * count);
    return BMPX_TOLERANCE_HEADER_BYTES + BMPX_SHEETCOLUMN_FILE_BYTES * int(count);
}

// Writes the same sequence that ReadTolerances expects, name column included; a change here needs
// the same change there.
int CMeasTableBase::WriteTolerances(int file) const
{
    using namespace result_table_file;
    if (!pixutil::writeFileWord(file, BMPX_TOLERANCE_VERSION) || !pixutil::writeFileWord(file, m_kind) ||
        !pixutil::writeFileWord(file, DWORD(m_columnCount)))
        return kShortOrForeign;
    for (int i = 0; i < m_columnCount; ++i) {
        uint8_t bytes[BMPX_SHEETCOLUMN_FILE_BYTES];
        encodeColumn(m_columns[i], bytes);
        if (file_hwrite(file, bytes, sizeof bytes) != LONG(sizeof bytes)) return kShortOrForeign;
    }
    return BMPX_TOLERANCE_HEADER_BYTES + BMPX_SHEETCOLUMN_FILE_BYTES * m_columnCount;
}

// Runs one load or save, as the flags say, starting from the given path or, if it is null, from
// the last file used.
int CMeasTableBase::ToleranceFileDialog(LPCSTR path, DWORD flags)
{
    using namespace result_table_file;
    tagDLGFILEIO record{};
    record.dwIdentifier = kRecordTag;
    record.wVersion = kRecordVersion;
    record.wFlags = WORD(flags | DLGFIO_TITLE);
    record.pData = this;
    record.pszDefExt = m_extension;
    pixutil::setStartFile(record, path != nullptr ? path : m_tolerancePath, kSubfolder);
    const std::string title = bmpxLoadString(IDS_MT_TOLERANCE_TITLE);  // after the path: it may be such a text
    record.pszTitle = title.c_str();
    const int done = dlgDoFileIO(utlGetActiveFrameChild(), &record, &toleranceFile);
    // The file name is remembered only after success, so a failed attempt does not change where
    // the next dialog starts.
    if (done > 0) std::snprintf(m_tolerancePath, sizeof m_tolerancePath, "%s", record.szFileName);
    // Only the low word is returned, so a negative result such as -1 arrives as 65535 and a test
    // for less than 0 never holds.
    return done & 0xFFFF;
}

BOOL CMeasTableBase::LoadDefaultTolerances()
{
    // The shared text buffer can be passed on directly because ToleranceFileDialog uses the path
    // before it loads its title.
    return ToleranceFileDialog(bmpxLoadString(IDS_MT_DEFAULT), result_table_file::kDefaultLoad) == DLGFIO_LOADED;
}

BOOL CMeasTableBase::SaveDefaultTolerances()
{
    return ToleranceFileDialog(bmpxLoadString(IDS_MT_DEFAULT), result_table_file::kDefaultSave) == DLGFIO_SAVED;
}
