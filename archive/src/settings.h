#pragma once
// The archive's own settings (its one-row table settings) and the user's
// settings of the module (its profile section).
#include <windows.h>

#include <cstdint>
#include <string>

#include "zyldb.h"

class CArcDoc;

class CArcDbSettings {
public:
    CArcDbSettings();
    virtual ~CArcDbSettings() = default;

    // Reads every column afresh; columns an older archive lacks read as
    // their defaults. Without a document: the loaded flag.
    bool Load(CArcDoc* document);
    void Close();

    int GetThumbnailSize() const { return thumbnailSize_; }
    int GetThumbnailWidth() const;
    int GetThumbnailHeight() const;
    WORD GetColumn3681() const { return fileType_; }
    WORD GetColumn3682() const { return fileSubType_; }
    WORD GetColumn3683() const { return quality_; }
    WORD GetColumn3689() const { return limitMode_; }
    WORD GetColumn3690() const { return recordLimit_; }
    int GetVolumeSize() const { return volumeSize_; }
    WORD GetColumn3687() const { return static_cast<WORD>(nameByFormat_); }
    WORD GetColumn3691() const { return static_cast<WORD>(switch3691_); }
    WORD GetColumn3693() const { return static_cast<WORD>(switch3693_); }
    WORD GetColumn3692() const { return static_cast<WORD>(volumePathSwitch_); }
    const std::string& GetNameFormat() const { return nameFormat_; }
    // Whether a record's name is its image's title too.
    bool GetNameBecomesTitle() const { return nameBecomesTitle_ != 0; }
    const std::string& GetImageDirectory() const { return imageDirectory_; }
    HDBRECORDSET GetRecordset() const { return recordset_; }

    // Setters write one column and update the cache; false (cache kept)
    // when the column could not be written.
    bool SetThumbnailSize(int sizeClass);
    bool SetImageDirectory(const std::string& directory);
    bool SetVolumeSize(int megabytes);
    bool SetNameFormat(const std::string& format);
    bool SetColumn3689(WORD value);
    bool SetColumn3690(WORD value);
    // File type, sub-type and quality (0xFFFF writes the cached value).
    bool SetColumn3681(WORD value);
    bool SetColumn3682(WORD value);
    bool SetColumn3683(WORD value);
    // The switches: any non-zero value is stored as 1.
    bool SetColumn3687(WORD value);
    bool SetColumn3691(WORD value);
    bool SetColumn3693(WORD value);
    bool SetNameBecomesTitle(bool on);
    // Reads the volume size, the naming and the deletion limit afresh.
    void RereadVolumeSize();
    void RereadNaming();
    void RereadLimit();
    void RereadImageDirectory();
    // Requeries the settings row (other users may have changed it).
    bool Requery();
    // Reads the column afresh.
    void RereadColumn3692();

private:
    bool Open();
    int ReadLong(UINT column, int fallback, bool report);
    std::string ReadText(UINT column, const std::string& fallback, bool report);
    // Writes a long column; an older archive gets the column first.
    bool WriteLong(UINT column, int value, bool addWhenMissing);
    bool WriteText(UINT column, const std::string& value, bool addWhenMissing);
    // Writes a long column and, on success, its cached member.
    template <typename T>
    bool Store(UINT column, T value, bool addWhenMissing, T* cache) {
        if (!WriteLong(column, value, addWhenMissing)) return false;
        *cache = value;
        return true;
    }
    bool AddColumn(UINT column, int type);

    int loaded_ = 0;
    int thumbnailSize_ = 1;
    WORD fileType_ = 14, fileSubType_ = 0, quality_ = 75, recordLimit_ = 1, limitMode_ = 0;
    int volumeSize_ = 600;
    int nameByFormat_ = 0;
    int nameBecomesTitle_ = 0;
    int switch3691_ = 1, switch3693_ = 1;
    std::string nameFormat_ = "%n %i";
    std::string imageDirectory_;
    int volumePathSwitch_ = 0;
    HDBRECORDSET recordset_ = 0;
    CArcDoc* document_ = nullptr;
};

// The user's settings, read from the module's profile section.
class CArcUserSettings {
public:
    virtual ~CArcUserSettings() = default;
    void Load();

    // Setters write one key of the module's profile section and update the
    // cache; false, with the cache kept, when the value is refused or the
    // write fails. -1 (size classes), 0xFFFF (16-bit values) and an empty
    // directory write the cached value again.
    bool SetGalleryThumbnailSize(int sizeClass);
    bool SetNewThumbnailSize(int sizeClass);
    bool SetFileType(WORD type);  // stored as the type's name
    bool SetFileSubType(WORD value);
    bool SetQuality(WORD value);
    bool SetVolumeSize(int megabytes);
    bool SetDatabaseDirectory(const std::string& directory);
    bool SetImageDirectory(const std::string& directory);
    bool SetNameByFormat(WORD value);
    bool SetNameFormat(const std::string& format);
    bool SetSwitch3691(WORD value);
    bool SetSwitch3693(WORD value);

    int galleryThumbnailSize = 1;
    int newThumbnailSize = 1;
    WORD fileType = 14, fileSubType = 0, quality = 75;
    int volumeSize = 600;
    std::string databaseDirectory, imageDirectory;
    int nameByFormat = 0, switch3691 = 1, switch3693 = 1;
    std::string nameFormat = "%n %i";
};

CArcUserSettings& arcUserSettings();

// Where GetVolumeDirectory looks: the archive's settings, the user's
// settings and the archive's id (each may be none).
class CArcVolDirContext {
public:
    virtual ~CArcVolDirContext() = default;
    CArcDbSettings* dbSettings = nullptr;
    CArcUserSettings* userSettings = nullptr;
    const char* archiveId = nullptr;
};

// A volume or image directory into buffer (260 characters) from the source
// the lowest of the flags 0x01 (archive settings; 0x10 requeried, 0x20
// reread), 0x02 (user settings; 0x20 reread) and 0x04 (the archive's path
// list, else its settings) names; 0x40 takes the archive's settings unless
// its volumes may be chosen freely. context holds the address of a
// CArcVolDirContext. 0, or -1 when the source is missing. Exported under
// its C++ name.
int GetVolumeDirectory(char* buffer, unsigned long flags, unsigned long context);
// The same as a text; result receives the function's result.
std::string arcGetVolumeDirectoryText(unsigned long flags, CArcVolDirContext* context, int* result);
// True when the archive's volumes may be chosen freely (its switch and the
// user's profile key), or when there are no settings to ask.
bool arcCheckVolumePathMode(CArcDbSettings* settings);
