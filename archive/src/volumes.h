#pragma once
// An archive's volumes: the volume table, its map and the 77-byte marker
// file "archive.vol" that identifies a directory as a volume.
#include <cstdint>
#include <map>
#include <string>

#include "zyldb.h"

class CArcDoc;

// The volume record of the marker file (and of the map, with a zero
// signature field).
struct ArcVolumeRecord {
    char signature[15];
    char name[21];
    char label[41];
};
constexpr size_t kVolumeRecordSize = 77;

class CArcVolumes {
public:
    virtual ~CArcVolumes();
    void SetOwner(CArcDoc* owner) { owner_ = owner; }

    static bool CreateVolumeTable(HDBDATABASE database);
    bool OpenTable(HDBDATABASE database);
    void CloseTable();
    bool Load();
    bool IsLoaded() const { return loaded_; }
    int Count() const { return static_cast<int>(map_.size()); }
    const ArcVolumeRecord* Find(int32_t id) const;

    int32_t FindVolumeIdByLabel(const std::string& label) const;
    bool SetVolumeInfo(const std::string& name, const std::string& label, int32_t id);
    bool AddVolumeRow(const std::string& name, const std::string& label, int32_t* id);

    // Writes the marker of a new volume into an existing directory.
    bool WriteMarker(const std::string& directory, const std::string& name, const std::string& archiveId,
                     std::string* label) const;
    // True when directory holds a valid marker (matching label when it is
    // not empty on entry; an empty label receives the marker's).
    static bool ReadMarker(const std::string& directory, std::string* name, std::string* label);
    bool IsOwnVolume(const std::string& directory) const;
    // The archive id of a label: the first 8 of its last 17 characters.
    static std::string GetLabelArchiveId(const std::string& label);

    // Serialises the 77-byte record; parses it (false for a wrong size or
    // signature).
    static std::string EncodeRecord(const std::string& name, const std::string& label);
    static bool DecodeRecord(const std::string& bytes, std::string* name, std::string* label);

private:
    CArcDoc* owner_ = nullptr;
    HDBRECORDSET recordset_ = 0;
    std::map<int32_t, ArcVolumeRecord> map_;
    bool loaded_ = false;
};
