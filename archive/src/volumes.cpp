/*
 * Keeps an archive's volumes as rows of a database table, mirrored in map_, and identifies a
 * volume's directory by a marker file. OpenTable supplies the recordset, and Load must succeed
 * once before the map holds anything; lookups then use the map alone. The label joins both sides:
 * WriteMarker makes it, AddVolumeRow stores it, and FindVolumeIdByLabel leads from a marker that
 * was read back to the row's id.
 */
#include "volumes.h"

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "document.h"
#include "fields.h"
#include "util.h"

namespace arc_volumes {

// The fixed signature of a volume marker (14 bytes and a zero).
constexpr char kSignature[15] = "OrvVolumeMark1";

std::string text(UINT id) { return arcUtil().GetString(id); }

std::string markerPath(const std::string& directory) {
    return CArcUtil::JoinPath(directory, text(3710).c_str());
}


}  // namespace arc_volumes

CArcVolumes::~CArcVolumes() {
    map_.clear();
    CloseTable();
}

// The text widths 20 and 40 are those of ArcVolumeRecord without the closing zeros. The table
// starts with its id field, and the first call that fails stops the rest.
bool CArcVolumes::CreateVolumeTable(HDBDATABASE database) {
        using arc_volumes::text;
    const std::string table = text(3504);
    const DB_FIELDDESC id = arcDescribeField(text(3640), DB_LONG, 0, 1);
    const DB_FIELDDESC name = arcDescribeField(text(3641), DB_TEXT, 20, 0);
    const DB_FIELDDESC label = arcDescribeField(text(3642), DB_TEXT, 40, 0);
    if (dbCreateTable(database, table.c_str(), &id, nullptr, nullptr) || dbAppendField(database, table.c_str(), &name) ||
        dbAppendField(database, table.c_str(), &label)) {
        arcUtil().ReportDbError();
        return false;
    }
    return true;
}

bool CArcVolumes::OpenTable(HDBDATABASE database) {
    // A second open would overwrite the handle of the first, which could then no longer be closed.
    if (recordset_) return false;
    if (dbOpenRecordset(&recordset_, database, arc_volumes::text(3504).c_str(), 2, 640) == 0) return true;
    recordset_ = 0;
    arcUtil().ReportDbError();
    return false;
}

// The handle is cleared even if closing fails, so a repeated call does nothing. The map stays, and
// lookups go on working without the table.
void CArcVolumes::CloseTable() {
    if (recordset_ && dbCloseRecordset(recordset_)) arcUtil().ReportDbError();
    recordset_ = 0;
}

// Rows go into a local map that replaces map_ only after the last one was read; an error halfway
// leaves the earlier contents in use.
bool CArcVolumes::Load() {
    using arc_volumes::text;
    if (!recordset_) return false;
    std::map<int32_t, ArcVolumeRecord> read;
    int result = dbRequery(recordset_);
    int eof = 0;
    if (!result) result = dbGetEOF(recordset_, &eof);
    // An empty table has no first record to move to; it loads as an empty map.
    if (!result && !eof) result = dbMoveFirst(recordset_);
    // The end is tested before a row is read. A failing call also ends the loop, but leaves result
    // set, which tells it from the plain end below.
    while (!result && !(result = dbGetEOF(recordset_, &eof)) && !eof) {
        int id = 0;
        ArcVolumeRecord record{};
        result = dbGetFields(recordset_, text(3640).c_str(), &id, text(3641).c_str(), record.name, 21,
                             text(3642).c_str(), record.label, 41, nullptr);
        if (result) break;
        read[id] = record;
        result = dbMoveNext(recordset_);
    }
    if (result) {
        arcUtil().ReportDbError();
        return false;
    }
    map_ = std::move(read);
    loaded_ = true;
    return true;
}

// The pointer leads into map_, so it must not be kept across a Load.
const ArcVolumeRecord* CArcVolumes::Find(int32_t id) const {
    const auto it = map_.find(id);
    return it == map_.end() ? nullptr : &it->second;
}

// An empty label matches nothing, not even a row without one. If several rows share a label, the
// lowest id is returned.
int32_t CArcVolumes::FindVolumeIdByLabel(const std::string& label) const {
    if (!loaded_ || label.empty()) return -1;
    for (const auto& [id, record] : map_)
        if (label == record.label) return id;
    return -1;
}

// Changes the map only; the table is AddVolumeRow's business.
bool CArcVolumes::SetVolumeInfo(const std::string& name, const std::string& label, int32_t id) {
    if (!loaded_) return false;
    ArcVolumeRecord record{};
    // The record starts zeroed and the copy stops one short of the field, so a name of 20
    // characters still ends in a zero.
    std::strncpy(record.name, name.c_str(), 20);
    std::strncpy(record.label, label.c_str(), 40);
    map_[id] = record;
    return true;
}

bool CArcVolumes::AddVolumeRow(const std::string& name, const std::string& label, int32_t* id) {
    using arc_volumes::text;
    if (!recordset_) return false;
    int assigned = 0;
    int result = dbAddNewRec(recordset_);
    // The id is never set here: the database assigns it to the new row, and it is read before the
    // update.
    if (!result) result = dbGetField(recordset_, text(3640).c_str(), &assigned);
    if (!result) result = dbSetField(recordset_, text(3641).c_str(), name.substr(0, 20).c_str());
    if (!result) result = dbSetField(recordset_, text(3642).c_str(), label.substr(0, 40).c_str());
    if (!result) result = dbUpdateRec(recordset_);
    if (result) {
        dbCancelUpdate(recordset_);
        arcUtil().ReportDbError();
        return false;
    }
    if (id) *id = assigned;
    // Before the first Load there is no map to keep in step; that Load will read the new row.
    if (loaded_) SetVolumeInfo(name, label, assigned);
    return true;
}

// Layout: signature at 0, name at 15 (15 + 21 = 36), label at 36 (36 + 41 = 77). The zero fill
// supplies the end of both texts.
std::string CArcVolumes::EncodeRecord(const std::string& name, const std::string& label) {
    std::string bytes(kVolumeRecordSize, '\0');
    std::memcpy(bytes.data(), arc_volumes::kSignature, 14);
    const std::string n = name.substr(0, 20), l = label.substr(0, 40);
    std::memcpy(bytes.data() + 15, n.data(), n.size());
    std::memcpy(bytes.data() + 36, l.data(), l.size());
    return bytes;
}

bool CArcVolumes::DecodeRecord(const std::string& bytes, std::string* name, std::string* label) {
    if (bytes.size() != kVolumeRecordSize) return false;
    // All 15 bytes are compared, so the signature's closing zero must be there too.
    if (std::memcmp(bytes.data(), arc_volumes::kSignature, 15) != 0) return false;
    const auto field = [&](size_t offset, size_t width) {
        const std::string raw = bytes.substr(offset, width);
        // A field without a zero is taken at its full width.
        return raw.substr(0, raw.find('\0'));
    };
    if (name) *name = field(15, 21);
    if (label) *label = field(36, 41);
    return true;
}

bool CArcVolumes::WriteMarker(const std::string& directory, const std::string& name, const std::string& archiveId,
                              std::string* label) const {
    struct stat st {};
    if (::stat(directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    // The label is name, archive id and a fresh id, so two volumes of the same name still differ.
    // GetLabelArchiveId relies on this order.
    const std::string made = name.substr(0, 20) + "_" + archiveId + "_" + CArcUtil::NewArchiveId();
    const std::string path = arc_volumes::markerPath(directory);
    ::chmod(path.c_str(), 0644);  // an older marker is replaced
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        const std::string bytes = EncodeRecord(name, made);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    // Done after the block has closed the stream. The marker is left read-only, which is why the
    // mode is set before rewriting.
    if (::stat(path.c_str(), &st) == 0) ::chmod(path.c_str(), st.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH));
    if (label) *label = made;
    return true;
}

bool CArcVolumes::ReadMarker(const std::string& directory, std::string* name, std::string* label) {
    std::ifstream in(arc_volumes::markerPath(directory), std::ios::binary);
    if (!in) return false;
    // One byte more than a record is requested, so that a longer file yields 78 bytes and fails
    // DecodeRecord's size test.
    std::string bytes(kVolumeRecordSize + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    std::string markerName, markerLabel;
    if (!DecodeRecord(bytes, &markerName, &markerLabel)) return false;
    // With a wanted label only the match is reported; name is not filled. A caller reusing its
    // strings for another directory must clear the label first.
    if (label && !label->empty()) return *label == markerLabel;
    if (label) *label = markerLabel;
    if (name) *name = markerName;
    return true;
}

// Goes by the archive id within the label, not by the table, so a volume whose row is missing
// still counts as the archive's own.
bool CArcVolumes::IsOwnVolume(const std::string& directory) const {
    std::string name, label;
    if (!owner_ || !ReadMarker(directory, &name, &label)) return false;
    return GetLabelArchiveId(label) == owner_->ArchiveId();
}

std::string CArcVolumes::GetLabelArchiveId(const std::string& label) {
    if (label.size() < 17) return "";
    // The last 17 characters are two ids of 8 and the underscore between them. "Vol
    // 1_ABCD1234_EFGH5678" has 23, so the cut starts at 6 and gives "ABCD1234", whatever
    // underscores the name contains.
    return label.substr(label.size() - 17, 8);
}
