/*
 * Opens a file as an archive for loading or storing and owns both objects until Close. A store
 * writes to a neighbour named after the target plus ".new", and the rename comes only after
 * archive and file have closed. The remembered target name is what tells Close that it ends a
 * store; a load leaves it empty. The destructor aborts whatever is still open, so a store counts
 * only after an explicit Close(0).
 */
#include "archive_file.h"

#include "report_errors.h"

#include <afx/archive.h>
#include <afx/file.h>

#include <cstdio>

namespace {

constexpr UINT kStoredArchiveBuffer = 4096;

}  // namespace

CRepArchiveFile::CRepArchiveFile() = default;

CRepArchiveFile::~CRepArchiveFile() { Close(TRUE); }

CArchive* CRepArchiveFile::OpenLoad(const std::string& path, LONG location) {
    auto file = std::make_unique<CFile>();
    if (!file->Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite)) repThrowError(1031, location);
    m_archive = std::make_unique<CArchive>(file.get(), CArchive::load, kStoredArchiveBuffer);
    m_file = std::move(file);
    return m_archive.get();
}

CArchive* CRepArchiveFile::OpenStore(const std::string& path, LONG location) {
    const std::string beside = path + ".new";
    // What a broken store left there (or a link put there) goes first.
    std::remove(beside.c_str());
    auto file = std::make_unique<CFile>();
    if (!file->Open(beside.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive))
        repThrowError(1035, location);
    m_archive = std::make_unique<CArchive>(file.get(), CArchive::store, kStoredArchiveBuffer);
    m_file = std::move(file);
    // Set last, so that a store that failed to open leaves Close nothing to rename or remove.
    m_target = path;
    return m_archive.get();
}

void CRepArchiveFile::Close(UINT abort) {
    // A second Close, such as the destructor's after an explicit one, ends here.
    if (!m_file) return;
    const std::string target = std::move(m_target);
    m_target.clear();
    const std::string beside = target.empty() ? std::string() : target + ".new";
    std::unique_ptr<CArchive> archive = std::move(m_archive);
    std::unique_ptr<CFile> file = std::move(m_file);
    try {
        if (abort) {
            archive->Abort();
            file->Abort();
        } else {
            // Closing the archive flushes its buffer into the file, so it must come before the
            // file is closed.
            archive->Close();
            file->Close();
            if (!beside.empty()) CFile::Rename(beside.c_str(), target.c_str());
        }
    } catch (...) {
        file->Abort();
        if (!beside.empty()) std::remove(beside.c_str());
        throw;
    }
    if (abort && !beside.empty()) std::remove(beside.c_str());
}
