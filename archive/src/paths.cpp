/*
 * Splits an archive path once and builds the names and full paths of its database files from the
 * parts. The name patterns and extensions come from the string table, and the getters for full
 * paths return an empty text until Set has found a directory.
 */
#include "paths.h"

#include "util.h"

bool CArcPaths::Set(const std::string& path, const std::string& copyDirectory) {
    const size_t cut = path.find_last_of("/\\");
    // A separator in first place does not count: "\a.x" (cut 0) is as invalid as "a.x", though
    // both give the base name "a".
    valid_ = cut != std::string::npos && cut > 0;
    directory_ = valid_ ? path.substr(0, cut) : "";
    std::string file = cut == std::string::npos ? path : path.substr(cut + 1);
    const size_t dot = file.find_last_of('.');
    // Only the last extension goes: "a.b.x" becomes "a.b".
    baseName_ = dot == std::string::npos ? file : file.substr(0, dot);
    copyDirectory_ = copyDirectory;
    return valid_;
}

// Shorter names come back whole. The functions below do not cut, so callers do it first.
std::string CArcPaths::BaseName(const std::string& name) { return name.substr(0, 20); }

std::string CArcPaths::DatabaseFileNameOf(const std::string& baseName) {
    return arcUtil().Format(3722, baseName.c_str(), arcUtil().GetString(3700).c_str());
}

std::string CArcPaths::RecordDbFileNameOf(const std::string& baseName) {
    return arcUtil().Format(3721, baseName.c_str(), arcUtil().GetString(3703).c_str());
}

std::string CArcPaths::ThumbDbFileNameOf(const std::string& baseName, int n) {
    return arcUtil().Format(3720, baseName.c_str(), n, arcUtil().GetString(3705).c_str());
}

std::string CArcPaths::DatabaseFileName(bool noExtension) const {
    return noExtension ? arcUtil().Format(3722, baseName_.c_str(), "") : DatabaseFileNameOf(baseName_);
}

std::string CArcPaths::RecordDbFileName(bool noExtension) const {
    return noExtension ? arcUtil().Format(3721, baseName_.c_str(), "") : RecordDbFileNameOf(baseName_);
}

std::string CArcPaths::ThumbDbFileName(int n, bool noExtension) const {
    return noExtension ? arcUtil().Format(3720, baseName_.c_str(), n, "") : ThumbDbFileNameOf(baseName_, n);
}

std::string CArcPaths::GetDatabaseFile(bool useCopy) const {
    if (!valid_) return "";
    // Without a copy directory, useCopy falls back to the archive's own one.
    return CArcUtil::JoinPath(useCopy && !copyDirectory_.empty() ? copyDirectory_ : directory_,
                              DatabaseFileName(false).c_str());
}

std::string CArcPaths::GetRecordDbFile() const {
    return valid_ ? CArcUtil::JoinPath(directory_, RecordDbFileName(false).c_str()) : "";
}

std::string CArcPaths::GetThumbDbFile(int n) const {
    return valid_ ? CArcUtil::JoinPath(directory_, ThumbDbFileName(n, false).c_str()) : "";
}
