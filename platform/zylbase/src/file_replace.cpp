/*
 * Writes a file under a temporary name beside its target and then renames it over the target, so
 * that readers find either the old file or the finished new one. The caller's function fills the
 * temporary file by its name. A failure deletes that file and leaves a text in the shared file
 * problem, which is cleared before the caller's function runs.
 */
#include "file_replace.h"

#include "zylbase/image_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace zylbase {

namespace {

bool fail(const std::string& what, int error)
{
    imgSetFileProblem((what + ": " + std::strerror(error)).c_str());
    return false;
}

// The mode the file gets: that of the file it replaces, else what the
// process's mask leaves of read and write for everyone.
mode_t modeFor(const char* path)
{
    struct stat existing {};
    if (stat(path, &existing) == 0)
        return existing.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    // With a mask of 022 this gives 0666 & ~022 = 0644.
    return 0666 & ~mask;
}

}  // namespace

bool replaceFile(const char* path, const std::function<bool(const char* temporary)>& write)
{
    const std::string target = path;
    const size_t slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash == 0 ? 1 : slash);
    const std::string name = target.substr(slash == std::string::npos ? 0 : slash + 1);
    const size_t dot = name.find_last_of('.');
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot);
    // "/d/a.tif" gives "/d/.a.tif-XXXXXX.tif"; staying in the folder keeps the rename within one
    // file system.
    std::string pattern = folder + "/." + name + "-XXXXXX" + extension;
    std::vector<char> temporary(pattern.begin(), pattern.end());
    temporary.push_back('\0');
    const int file = mkstemps(temporary.data(), int(extension.size()));
    if (file < 0)
        return fail("no file can be made in " + folder, errno);
    // The error is kept here because close may change errno.
    const int moded = fchmod(file, modeFor(path)) == 0 ? 0 : errno;
    close(file);
    // Cleared so that a text found after a failed write is the writer's own.
    imgSetFileProblem(nullptr);
    if (moded != 0) {
        std::remove(temporary.data());
        return fail("the new file's mode cannot be set", moded);
    }
    if (!write(temporary.data())) {
        std::remove(temporary.data());
        if (*imgGetFileProblem() == '\0')
            imgSetFileProblem("writing the file failed");
        return false;
    }
    if (std::rename(temporary.data(), path) != 0) {
        const int error = errno;
        std::remove(temporary.data());
        return fail("the new file cannot take the place of " + target, error);
    }
    return true;
}

}  // namespace zylbase
