/*
 * Keeps the archive's one-row settings table and the user's profile section in cached members. For
 * the archive, Load fills the cache through one recordset that Open creates on demand and that
 * stays open until Close or AddColumn. Setters write the column first and change the cache only
 * when that succeeds, so the cache does not run ahead of the table. A document must have been
 * given to Load before a setter can work, because Open needs its database. The user's settings are
 * a single shared object, filled when its own Load is called.
 */
#include "settings.h"

#include <cstring>

#include "document.h"
#include "storage_options.h"
#include "zylbase/file_types.h"
#include "util.h"
#include "zylutil/profile.h"

namespace arc_settings {

// Column, table and profile key names are all looked up by number here, so the numbers in the
// calls below are string ids.
std::string key(UINT id) { return arcUtil().GetString(id); }

int userProfileInt(UINT keyId, int fallback, int selector) {
    return appGetProfileInt(key(4000).c_str(), key(keyId).c_str(), fallback, selector);
}

}  // namespace arc_settings

// Until Load has read the row, these two switches follow the user's profile, or 1 where the
// profile has no value.
CArcDbSettings::CArcDbSettings()
    : switch3691_(arc_settings::userProfileInt(4054, 1, 1)), switch3693_(arc_settings::userProfileInt(4055, 1, 1)) {}

// Classes 1 and 2 give 128 and 192, and any other value counts as the largest. The height below
// must use the same classes: 128x96, 192x144 and 256x192 all keep 4:3.
int CArcDbSettings::GetThumbnailWidth() const {
    return thumbnailSize_ == 1 ? 128 : thumbnailSize_ == 2 ? 192 : 256;
}

int CArcDbSettings::GetThumbnailHeight() const {
    return thumbnailSize_ == 1 ? 96 : thumbnailSize_ == 2 ? 144 : 192;
}

// Can be called again at no cost, since an open recordset is kept. Methods that may run before
// Load or after Close call it first.
bool CArcDbSettings::Open() {
    if (recordset_) return true;
    if (!document_ || !document_->Database()) return false;
    if (dbOpenRecordset(&recordset_, document_->Database(), arc_settings::key(3506).c_str(), 2, 640) == 0)
        return true;
    // Zero marks the recordset as closed, so the next call tries again.
    recordset_ = 0;
    arcUtil().ReportDbError();
    return false;
}

// Expects an open recordset. Callers pass report as false for columns that may be absent, so that
// the fallback is used without an error message.
int CArcDbSettings::ReadLong(UINT column, int fallback, bool report) {
    int value = fallback;
    if (dbGetField(recordset_, arc_settings::key(column).c_str(), &value) == 0) return value;
    if (report) arcUtil().ReportDbError();
    return fallback;
}

std::string CArcDbSettings::ReadText(UINT column, const std::string& fallback, bool report) {
    // Room for 260 characters and the terminating zero, the length SetImageDirectory cuts to.
    char value[261] = {};
    if (dbGetField(recordset_, arc_settings::key(column).c_str(), value, 261) == 0) return value;
    if (report) arcUtil().ReportDbError();
    return fallback;
}

bool CArcDbSettings::Load(CArcDoc* document) {
    // A null document means the one from an earlier call. If the table can't be opened, the result
    // tells whether an earlier load succeeded, and the cache stays as it was.
    if (document) document_ = document;
    if (!document_ || !document_->Database()) return loaded_ != 0;
    if (!Open()) return loaded_ != 0;
    // The reads that report errors fall back to the cached value. The silent ones fall back to a
    // fixed default or, for the two switches, to the user's profile.
    thumbnailSize_ = ReadLong(3680, thumbnailSize_, true);
    fileType_ = static_cast<WORD>(ReadLong(3681, fileType_, true));
    fileSubType_ = static_cast<WORD>(ReadLong(3682, fileSubType_, true));
    quality_ = static_cast<WORD>(ReadLong(3683, quality_, true));
    volumeSize_ = ReadLong(3686, 0, false);
    imageDirectory_ = ReadText(3684, imageDirectory_, true);
    volumePathSwitch_ = ReadLong(3692, 0, false);
    nameByFormat_ = ReadLong(3687, 0, false);
    nameFormat_ = ReadText(3688, "%n %i", false);
    nameBecomesTitle_ = ReadLong(3685, 0, false);
    switch3691_ = ReadLong(3691, arc_settings::userProfileInt(4054, 1, 1), false);
    switch3693_ = ReadLong(3693, arc_settings::userProfileInt(4055, 1, 1), false);
    limitMode_ = static_cast<WORD>(ReadLong(3689, 0, false));
    recordLimit_ = static_cast<WORD>(ReadLong(3690, 1, false));
    loaded_ = 1;
    return true;
}

void CArcDbSettings::Close() {
    // The handle is cleared even when closing fails, so that a later Open starts afresh.
    if (recordset_ && dbCloseRecordset(recordset_)) arcUtil().ReportDbError();
    recordset_ = 0;
}

void CArcDbSettings::RereadColumn3692() {
    // Read afresh: the row may have changed since it became current.
    if (recordset_ && dbRequery(recordset_) == 0) volumePathSwitch_ = ReadLong(3692, 0, false);
}

// Closes the recordset, appends the field to the table and opens a new recordset that includes it.
// A handle taken earlier from GetRecordset is no longer valid afterwards.
bool CArcDbSettings::AddColumn(UINT column, int type) {
    Close();
    DB_FIELDDESC d;
    std::memset(&d, 0, sizeof d);
    d.type = type;
    d.size = type == DB_TEXT ? 255 : 0;
    std::strncpy(d.name, arc_settings::key(column).c_str(), sizeof d.name - 1);
    const std::string table = arc_settings::key(3506);
    if (dbAppendField(document_->Database(), table.c_str(), &d)) {
        arcUtil().ReportDbError();
        // Reopened after a failure too, because the caller goes on to cancel its update on this
        // recordset.
        Open();
        return false;
    }
    return Open();
}

bool CArcDbSettings::WriteLong(UINT column, int value, bool addWhenMissing) {
    if (!Open()) return false;
    const std::string name = arc_settings::key(column);
    int result = dbSetFields(recordset_, 0, name.c_str(), value, nullptr);
    // Only result 3265 leads to adding the column, followed by a single retry. Any other error, or
    // a failed addition, goes straight to the cancel below.
    if (result == 3265 && addWhenMissing && AddColumn(column, DB_LONG))
        result = dbSetFields(recordset_, 0, name.c_str(), value, nullptr);
    if (result) {
        // Drops the pending edit so that it can't linger in the recordset that later writes share.
        dbCancelUpdate(recordset_);
        arcUtil().ReportDbError();
    }
    return result == 0;
}

// Follows the same steps as WriteLong, but a missing column is added as text.
bool CArcDbSettings::WriteText(UINT column, const std::string& value, bool addWhenMissing) {
    if (!Open()) return false;
    const std::string name = arc_settings::key(column);
    int result = dbSetFields(recordset_, 0, name.c_str(), value.c_str(), nullptr);
    if (result == 3265 && addWhenMissing && AddColumn(column, DB_TEXT))
        result = dbSetFields(recordset_, 0, name.c_str(), value.c_str(), nullptr);
    if (result) {
        dbCancelUpdate(recordset_);
        arcUtil().ReportDbError();
    }
    return result == 0;
}

bool CArcDbSettings::SetThumbnailSize(int sizeClass) {
    // -1 writes the cached size class again.
    const int value = sizeClass == -1 ? thumbnailSize_ : sizeClass;
    if (!WriteLong(3680, value, false)) return false;
    thumbnailSize_ = value;
    return true;
}

bool CArcDbSettings::SetImageDirectory(const std::string& directory) {
    // An empty directory writes the cached one again. The cut happens before the write, so table
    // and cache hold the same text.
    const std::string value = (directory.empty() ? imageDirectory_ : directory).substr(0, 260);
    if (!WriteText(3684, value, false)) return false;
    imageDirectory_ = value;
    return true;
}

bool CArcDbSettings::SetVolumeSize(int megabytes) {
    if (!WriteLong(3686, megabytes, true)) return false;
    volumeSize_ = megabytes;
    return true;
}

bool CArcDbSettings::SetNameFormat(const std::string& format) {
    if (!WriteText(3688, format, true)) return false;
    nameFormat_ = format;
    return true;
}

bool CArcDbSettings::SetColumn3689(WORD value) { return Store(3689, value, true, &limitMode_); }

bool CArcDbSettings::SetColumn3690(WORD value) { return Store(3690, value, true, &recordLimit_); }

CArcUserSettings& arcUserSettings() {
    static CArcUserSettings* settings = new CArcUserSettings;
    return *settings;
}

// Each current value serves as its own fallback, so a key missing from the profile keeps what the
// member held before.
void CArcUserSettings::Load() {
    using arc_settings::key;
    const std::string section = key(4000);
    auto readInt = [&](UINT id, int fallback) { return appGetProfileInt(section.c_str(), key(id).c_str(), fallback, 3); };
    galleryThumbnailSize = readInt(4021, galleryThumbnailSize);
    newThumbnailSize = readInt(4041, newThumbnailSize);
    char typeName[261] = {};
    appGetProfileString(section.c_str(), key(4042).c_str(), "", typeName, sizeof typeName, 3);
    // The type is stored by name. A name that yields 0, such as an unknown one, leaves the type
    // unchanged.
    if (const WORD type = sysGetFileType(typeName)) fileType = type;
    fileSubType = static_cast<WORD>(readInt(4043, fileSubType));
    quality = static_cast<WORD>(readInt(4044, quality));
    volumeSize = readInt(4050, volumeSize);
    char path[261] = {};
    if (appGetProfilePaths(section.c_str(), key(4045).c_str(), "", path, sizeof path, 3)) databaseDirectory = path;
    // Cleared so that the database directory can't carry over into the image directory.
    path[0] = 0;
    if (appGetProfilePaths(section.c_str(), key(4046).c_str(), "", path, sizeof path, 3)) imageDirectory = path;
    // Keeps the low 16 bits, so 0x10001 becomes 1.
    nameByFormat = readInt(4052, nameByFormat) & 0xFFFF;
    char format[261] = {};
    // An empty format counts as missing and keeps the present one.
    if (appGetProfileString(section.c_str(), key(4053).c_str(), "", format, sizeof format, 3) && format[0])
        nameFormat = format;
    switch3691 = readInt(4054, switch3691) & 0xFFFF;
    switch3693 = readInt(4055, switch3693) & 0xFFFF;
}
