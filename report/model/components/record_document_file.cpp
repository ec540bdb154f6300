/*
 * Finds a file of a wanted type in a folder by a name pattern, and looks up the folder that
 * belongs to a record. The pattern is first resolved against the folder, then the matching files
 * are sorted and tested for their type one after another. An empty string stands for nothing found
 * in both functions.
 */
#include "record_document_file.h"

#include "linked_image_file.h"
#include "rep_util.h"

#include <afx/exception.h>
#include <zylbase/file_types.h>

#include <algorithm>
#include <filesystem>
#include <fnmatch.h>
#include <vector>

namespace {

constexpr int kPathSize = 260;

}  // namespace

std::string repFindRecordDocument(const std::string& folder, const std::string& pattern, WORD documentType) {
    std::string where;
    try {
        where = repLinkedImageFile(folder, pattern);
    } catch (CException* e) {
        e->Delete();
        return std::string();
    }
    const std::filesystem::path wanted(where);
    const std::string namePattern = wanted.filename().string();
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // Given an error code, the iterator of a folder that cannot be opened is simply at its end, so
    // the result is empty.
    for (const auto& entry : std::filesystem::directory_iterator(wanted.parent_path(), error)) {
        if (entry.is_directory(error)) continue;
        if (fnmatch(namePattern.c_str(), entry.path().filename().c_str(), FNM_CASEFOLD) == 0)
            files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes the choice repeatable.
    std::sort(files.begin(), files.end());
    for (const auto& file : files)
        if (sysFileToMDIType(0, file.c_str(), 0) == documentType) return file.string();
    return std::string();
}

std::string repRecordDocumentFolder(const std::vector<uint32_t>& recordIds) {
    if (recordIds.empty()) return std::string();
    char folder[kPathSize] = "";
    int size = sizeof folder;
    if (CRepUtil::DbGetDocumentPath(folder, &size, int(recordIds.front())) != 0) return std::string();
    folder[sizeof folder - 1] = '\0';
    return folder;
}
