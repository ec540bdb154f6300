#pragma once
// An archive's volumes: the volume table, its map and the 77-byte marker
// file "archive.vol" that identifies a directory as a volume.
#include <cstdint>
#include <map>
#include <string>

#include <windows.h>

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

    // The default name of volume n (the next one when n < 1), within 20
    // characters.
    std::string MakeDefaultVolumeName(const std::string& archiveName, int n) const;
    // Questions (each 1 OK, 2 Cancel): the name of a new volume in directory
    // (a name the table knows already is asked again or kept as proposed);
    // the medium of a volume (kind 1 the named volume, 2 no volume there,
    // 3 not writable, 4 no room); a volume's directory (mode: the volume's
    // own wording); where new files go (choice 1 a new volume here, 2
    // another directory, 3 a volume's medium; -1 chooses by the drive).
    int AskVolumeName(const std::string& directory, std::string* name);
    int AskInsertVolume(std::string* directory, const std::string& name, const std::string& label, int kind,
                        bool allowEdit);
    int AskForVolume(std::string* directory, bool registerVolume, bool mode);
    INT_PTR AskVolumeChoice(const std::string& directory, int* choice, bool allowOther);
    // Asks for another directory for the files, with a message (1 OK with
    // directory changed, 2 Cancel).
    int AskTargetDirectory(std::string* directory, const std::string& message);

    // The volume for new files in directory (the one proposed for new
    // records when empty), with the user's choices when it holds none: 1
    // with directory, volumeId and volumeName set, 0 on failure or cancel.
    // needed is the size of the files in bytes; with storeInRecord the
    // volume goes into the archive's current record (fields 2 and 26).
    int ChooseInsertVolume(CArcDoc* doc, std::string* directory, int64_t needed, bool storeInRecord,
                           int32_t* volumeId, std::string* volumeName);
    // Where moved or copied files go: 1 when directory (made the next
    // volume when the one given is full) can take them, 2 when not or
    // cancelled. secondSize (-1 none) counts while records are copied
    // between archives; volumeId receives the chosen volume's id.
    int ChooseTargetVolume(std::string* directory, int64_t firstSize, CArcDoc* doc, bool rememberPath,
                           int64_t secondSize, int32_t* volumeId);
    // The silent continuation of ChooseTargetVolume when a volume is full.
    int CreateNextVolume(std::string* directory, int64_t needed, CArcDoc* doc, bool rememberPath, int32_t* volumeId);

private:
    bool HasVolumeNamed(const std::string& name);

    CArcDoc* owner_ = nullptr;
    HDBRECORDSET recordset_ = 0;
    std::map<int32_t, ArcVolumeRecord> map_;
    bool loaded_ = false;
};

// True when directory is the archive's image directory setting (a trailing
// separator aside, letters compared without case).
bool arcIsArchiveImageDirectory(const std::string& directory, CArcDoc* doc);
// The copy switch of the insertion source: set while records are copied
// between archives, so that the volume tests take the second size.
bool arcIsCopyingRecords();
void arcSetCopyingRecords(bool on);
