#pragma once
// The names of an archive's database files.
#include <string>

class CArcPaths {
public:
    // Splits path; valid only when it has a directory part.
    bool Set(const std::string& path, const std::string& copyDirectory);
    bool IsValid() const { return valid_; }

    std::string DatabaseFileName(bool noExtension) const;
    std::string RecordDbFileName(bool noExtension) const;
    std::string ThumbDbFileName(int n, bool noExtension) const;

    std::string GetDatabaseFile(bool useCopy) const;
    std::string GetRecordDbFile() const;
    std::string GetThumbDbFile(int n) const;
    std::string DatabaseDirectory() const { return directory_; }
    std::string CopyDirectory() const { return copyDirectory_; }

    // The database file names of an archive named name in directory; the
    // names are made from the first 20 characters of name, for all three
    // kinds of file alike.
    static std::string BaseName(const std::string& name);
    static std::string DatabaseFileNameOf(const std::string& baseName);
    static std::string RecordDbFileNameOf(const std::string& baseName);
    static std::string ThumbDbFileNameOf(const std::string& baseName, int n);

private:
    bool valid_ = false;
    std::string baseName_, directory_, copyDirectory_;
};
