#pragma once
// A page or component template file opened as an archive. A store goes
// into a file beside the old one, which takes the old one's place only when
// the archive is closed complete; an aborted store leaves the old file as
// it was.
#include <windows.h>

#include <memory>
#include <string>

class CArchive;
class CFile;

class CRepArchiveFile {
public:
    CRepArchiveFile();
    ~CRepArchiveFile();
    CRepArchiveFile(const CRepArchiveFile&) = delete;
    CRepArchiveFile& operator=(const CRepArchiveFile&) = delete;

    // Error 1031 at `location` when the file cannot be opened.
    CArchive* OpenLoad(const std::string& path, LONG location);
    // Error 1035 at `location` when the new file cannot be made.
    CArchive* OpenStore(const std::string& path, LONG location);
    // Closes (or aborts) archive and file; a complete store replaces the
    // old file.
    void Close(UINT abort);
    bool IsOpen() const { return m_file != nullptr; }

private:
    std::unique_ptr<CFile> m_file;
    std::unique_ptr<CArchive> m_archive;
    std::string m_target;  // the file that a store replaces
};
