// The setters of the user's settings: each writes its key of the module's
// profile section at once and keeps the cache as it was when the write fails.
#include "settings.h"
#include "storage_options.h"
#include "zylbase/file_types.h"
#include "util.h"
#include "zylutil/profile.h"

namespace arc_user_settings_setters {

std::string section() { return arcUtil().GetString(4000); }
std::string key(UINT id) { return arcUtil().GetString(id); }

// Writes a number, or the text that stands for it when one is given.
template <typename T>
bool storeInt(UINT keyId, T value, T* cached, const char* asText = nullptr) {
    // Given a text, the profile receives that text while the cache still receives the number.
    const bool written = asText ? appWriteProfileString(section().c_str(), key(keyId).c_str(), asText, 1)
                                : appWriteProfileInt(section().c_str(), key(keyId).c_str(), static_cast<int>(value), 1);
    if (!written) return false;
    *cached = value;
    return true;
}

// A size class runs from 1 to 3, and -1 stands for the cached one: with 2 cached, -1 writes 2
// again, while 0 or 4 is refused before anything is written.
bool storeSizeClass(UINT keyId, int sizeClass, int* cached) {
    if (sizeClass == -1) sizeClass = *cached;
    // Tested after the replacement, so a cached value outside the range is refused too.
    if (sizeClass < 1 || sizeClass > 3) return false;
    return storeInt(keyId, sizeClass, cached);
}

// 0xFFFF means keep the present value, so it cannot itself be stored; the setters then write the
// cached value to the profile again.
WORD orCached(WORD value, WORD cached) { return value == 0xFFFF ? cached : value; }

// An empty text is stored as such, unlike in storePaths.
bool storeText(UINT keyId, const std::string& value, std::string* cached) {
    if (!appWriteProfileString(section().c_str(), key(keyId).c_str(), value.c_str(), 1)) return false;
    *cached = value;
    return true;
}

bool storePaths(UINT keyId, const std::string& value, std::string* cached) {
    // An empty value stands for the cached paths, which are written again; a path setting can
    // therefore not be emptied through this function.
    const std::string paths = value.empty() ? *cached : value;
    if (!appWriteProfilePaths(section().c_str(), key(keyId).c_str(), paths.c_str(), 1)) return false;
    *cached = paths;
    return true;
}

}  // namespace arc_user_settings_setters

bool CArcUserSettings::SetGalleryThumbnailSize(int sizeClass) {
    return arc_user_settings_setters::storeSizeClass(4021, sizeClass, &galleryThumbnailSize);
}

bool CArcUserSettings::SetNewThumbnailSize(int sizeClass) {
    return arc_user_settings_setters::storeSizeClass(4041, sizeClass, &newThumbnailSize);
}

// The type must be one that sysGetFileTypeInfo finds among kArcStorageTypes; otherwise the result
// is false and nothing is written. The profile holds the name of the type, the cache its number.
bool CArcUserSettings::SetFileType(WORD type) {
    type = arc_user_settings_setters::orCached(type, fileType);
    const tagSYSFILETYPEINFO* info = sysGetFileTypeInfo(type, kArcStorageTypes);
    return info && arc_user_settings_setters::storeInt(4042, type, &fileType, info->pszName);
}

bool CArcUserSettings::SetFileSubType(WORD value) {
    return arc_user_settings_setters::storeInt<WORD>(4043, arc_user_settings_setters::orCached(value, fileSubType),
                                                     &fileSubType);
}

bool CArcUserSettings::SetQuality(WORD value) {
    return arc_user_settings_setters::storeInt<WORD>(4044, arc_user_settings_setters::orCached(value, quality), &quality);
}

// The number is stored as given: there is no range test, and no value stands for the cached one.
bool CArcUserSettings::SetVolumeSize(int megabytes) {
    return arc_user_settings_setters::storeInt(4050, megabytes, &volumeSize);
}

bool CArcUserSettings::SetDatabaseDirectory(const std::string& directory) {
    return arc_user_settings_setters::storePaths(4045, directory, &databaseDirectory);
}

bool CArcUserSettings::SetImageDirectory(const std::string& directory) {
    return arc_user_settings_setters::storePaths(4046, directory, &imageDirectory);
}

bool CArcUserSettings::SetNameByFormat(WORD value) {
    // The type is spelled out because the value is a WORD and the cache an int, from which the
    // compiler could not deduce one T.
    return arc_user_settings_setters::storeInt<int>(4052, arc_user_settings_setters::orCached(value, static_cast<WORD>(nameByFormat)),
                                                    &nameByFormat);
}

bool CArcUserSettings::SetNameFormat(const std::string& format) {
    return arc_user_settings_setters::storeText(4053, format, &nameFormat);
}

bool CArcUserSettings::SetSwitch3691(WORD value) {
    // Words other than 0xFFFF are stored unchanged, not reduced to 0 or 1.
    return arc_user_settings_setters::storeInt<int>(4054, arc_user_settings_setters::orCached(value, static_cast<WORD>(switch3691)),
                                                    &switch3691);
}

bool CArcUserSettings::SetSwitch3693(WORD value) {
    return arc_user_settings_setters::storeInt<int>(4055, arc_user_settings_setters::orCached(value, static_cast<WORD>(switch3693)),
                                                    &switch3693);
}
