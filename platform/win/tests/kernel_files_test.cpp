/*
 * Runs the Windows file calls against real files in the test's temporary folder and checks the
 * result, the last error and, where it matters, what the Linux file system then holds. It covers
 * reading and writing, creation rules, attributes, copying and moving, folders, searching,
 * temporary and full names, and times. Tests that change process-wide state, such as TMPDIR or the
 * current folder, put it back themselves. Many checks read the last error, so they must directly
 * follow the call they judge.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "orvtest/orvtest.h"
#include "win/files.h"
#include "win/kernel.h"
#include "win/profile.h"

namespace fs = std::filesystem;

namespace {

std::string pathIn(const std::string& name) { return (orvtest::tempDir() / name).string(); }

// Opens with no sharing, no security attributes and no template, so the tests vary just access,
// disposition and attributes. The caller closes the handle.
HANDLE create(const std::string& path, DWORD access, DWORD disposition, DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
    return CreateFile(path.c_str(), access, 0, nullptr, disposition, attributes, nullptr);
}

// Collects the names that match a pattern. A set is used because the order of the results is not
// part of the test. *error is written only when the search cannot start, so a caller's earlier
// value survives a successful one.
std::set<std::string> findAll(const std::string& pattern, DWORD* error = nullptr) {
    std::set<std::string> names;
    WIN32_FIND_DATA data;
    HANDLE find = FindFirstFile(pattern.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) {
        if (error) *error = GetLastError();
        return names;
    }
    // FindFirstFile has already delivered the first name, so it is stored before the next one is
    // asked for.
    do names.insert(data.cFileName);
    while (FindNextFile(find, &data));
    // The loop ends on any failure; this code tells the normal end from a real error. It is read
    // before FindClose can change it.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(find));
    return names;
}

}  // namespace

TEST(Files, WriteSeekAndReadBack) {
    std::string path = pathIn("data.bin");
    HANDLE file = create(path, GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD done = 0;
    EXPECT_TRUE(WriteFile(file, "0123456789", 10, &done, nullptr));
    EXPECT_EQ(done, 10u);
    // Four bytes before the end of ten is position 6, so the read that follows gets "6789".
    EXPECT_EQ(SetFilePointer(file, -4, nullptr, FILE_END), 6u);
    char buffer[16] = {};
    EXPECT_TRUE(ReadFile(file, buffer, sizeof buffer, &done, nullptr));
    EXPECT_EQ(std::string(buffer, done), "6789");
    EXPECT_TRUE(ReadFile(file, buffer, sizeof buffer, &done, nullptr));  // at the end: TRUE, nothing read
    EXPECT_EQ(done, 0u);
    // The position is 10 after the reads, so moving back by 20 would give -10.
    EXPECT_EQ(SetFilePointer(file, -20, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NEGATIVE_SEEK));
    // Preset to 7 to prove that the call writes the high half even when it is zero.
    DWORD high = 7;
    EXPECT_EQ(GetFileSize(file, &high), 10u);
    EXPECT_EQ(high, 0u);
    EXPECT_TRUE(FlushFileBuffers(file));
    EXPECT_TRUE(CloseHandle(file));
    // A closed handle must be recognised as invalid, both here and in the read below.
    EXPECT_FALSE(CloseHandle(file));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(ReadFile(file, buffer, 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

// Positions and sizes are split into a high and a low 32-bit half. High 1 and low 16 mean 4 GiB +
// 16, and one byte written there makes the size 4 GiB + 17. The gap before it is never written.
TEST(Files, PositionsAndSizesBeyondFourGigabytes) {
    HANDLE file = create(pathIn("sparse.bin"), GENERIC_WRITE, CREATE_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // Passed by pointer: it supplies the upper half of the distance and receives the upper half of
    // the new position.
    LONG high = 1;
    EXPECT_EQ(SetFilePointer(file, 16, &high, FILE_BEGIN), 16u);  // 4 GiB + 16
    EXPECT_EQ(high, 1);
    DWORD done = 0;
    EXPECT_TRUE(WriteFile(file, "x", 1, &done, nullptr));
    LARGE_INTEGER size;
    EXPECT_TRUE(GetFileSizeEx(file, &size));
    EXPECT_EQ(size.QuadPart, (LONGLONG(1) << 32) + 17);
    DWORD sizeHigh = 0;
    EXPECT_EQ(GetFileSize(file, &sizeHigh), 17u);
    EXPECT_EQ(sizeHigh, 1u);
    CloseHandle(file);
}

// Each row fixes whether the file exists beforehand, then expects success or failure and a last
// error. CREATE_ALWAYS and OPEN_ALWAYS succeed on an existing file yet report
// ERROR_ALREADY_EXISTS. The third row follows two failures and expects ERROR_SUCCESS, so a
// successful open has to clear the old code.
TEST(Files, CreationDispositionsAndErrors) {
    std::string path = pathIn("d.txt");
    struct Case {
        DWORD disposition;
        bool exists;
        bool opens;
        DWORD error;
    } const cases[] = {
        {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND}, {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND},
        {CREATE_NEW, false, true, ERROR_SUCCESS},            {CREATE_NEW, true, false, ERROR_FILE_EXISTS},
        {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS},   {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS},
        {OPEN_EXISTING, true, true, ERROR_SUCCESS},          {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.disposition);
        // Every row starts from a missing file, so the rows do not depend on one another.
        fs::remove(path);
        if (c.exists) orvtest::writeFile(path, "old");
        HANDLE file = create(path, GENERIC_WRITE, c.disposition);
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens);
        EXPECT_EQ(GetLastError(), c.error);
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    }
    // A missing parent folder is told apart from a missing file, and opening a folder as a file is
    // an access error rather than a missing one.
    EXPECT_EQ(create(pathIn("no/such/folder.txt"), GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(create(orvtest::tempDir().string(), GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
}

TEST(Files, ReadOnlyIsTheWritePermission) {
    std::string path = pathIn("ro.txt");
    orvtest::writeFile(path, "keep");
    EXPECT_EQ(GetFileAttributes(path.c_str()), DWORD(FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(SetFileAttributes(path.c_str(), FILE_ATTRIBUTE_READONLY));
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // 0222 covers the write bits of owner, group and others; read-only clears all three.
    EXPECT_EQ(st.st_mode & 0222, 0u);
    EXPECT_EQ(GetFileAttributes(path.c_str()), DWORD(FILE_ATTRIBUTE_READONLY));
    // Refused as on Windows, whatever our privileges.
    EXPECT_EQ(create(path, GENERIC_WRITE, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(DeleteFile(path.c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    // Read-only still allows opening for reading.
    HANDLE reader = create(path, GENERIC_READ, OPEN_EXISTING);
    EXPECT_NE(reader, INVALID_HANDLE_VALUE);
    CloseHandle(reader);
    EXPECT_TRUE(SetFileAttributes(path.c_str(), FILE_ATTRIBUTE_NORMAL));
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // Taking the attribute away gives at least the owner the write bit back, and the file can then
    // be deleted.
    EXPECT_NE(st.st_mode & S_IWUSR, 0u);
    EXPECT_TRUE(DeleteFile(path.c_str()));
    EXPECT_EQ(GetFileAttributes(path.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

TEST(Files, HiddenSystemAndArchiveAreKeptInAnExtendedAttribute) {
    std::string path = pathIn("report.zrd");
    orvtest::writeFile(path, "x");
    const DWORD all = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
    // The stored text is 0x26, that is hidden 2 + system 4 + archive 0x20. Read-only, 1, is
    // missing from it because the permission bits already carry it.
    EXPECT_TRUE(SetFileAttributes(path.c_str(), all | FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(GetFileAttributes(path.c_str()), all | FILE_ATTRIBUTE_READONLY);
    // getxattr adds no terminator, so the buffer is zeroed and its last byte is held back.
    char text[16] = {};
    EXPECT_GT(getxattr(path.c_str(), "user.orvantix.attributes", text, sizeof text - 1), 0);
    EXPECT_STREQ(text, "0x26");
    // Copies and moves keep them.
    std::string copy = pathIn("copy.zrd"), moved = pathIn("moved.zrd");
    EXPECT_TRUE(CopyFile(path.c_str(), copy.c_str(), TRUE));
    EXPECT_EQ(GetFileAttributes(copy.c_str()), all | FILE_ATTRIBUTE_READONLY);
    // Replaces the whole set: read-only goes too, which is why the moved file shows hidden alone.
    EXPECT_TRUE(SetFileAttributes(copy.c_str(), FILE_ATTRIBUTE_HIDDEN));
    EXPECT_TRUE(MoveFile(copy.c_str(), moved.c_str()));
    EXPECT_EQ(GetFileAttributes(moved.c_str()), DWORD(FILE_ATTRIBUTE_HIDDEN));
    EXPECT_TRUE(SetFileAttributes(moved.c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributes(moved.c_str()), DWORD(FILE_ATTRIBUTE_NORMAL));
    // NORMAL removes the extended attribute altogether instead of storing a zero, so reading it
    // fails.
    EXPECT_LT(getxattr(moved.c_str(), "user.orvantix.attributes", text, sizeof text), 0);

    // Folders: hidden and read-only are kept without touching the permissions.
    std::string folder = pathIn("Files");
    EXPECT_TRUE(CreateDirectory(folder.c_str(), nullptr));
    EXPECT_EQ(GetFileAttributes(folder.c_str()), DWORD(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_TRUE(SetFileAttributes(folder.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(GetFileAttributes(folder.c_str()),
              DWORD(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
    // Creating a file inside shows that the folder's read-only mark did not become a missing write
    // permission.
    orvtest::writeFile(folder + "/inside", "still writable");
    // A dot name is hidden as well.
    orvtest::writeFile(pathIn(".dot"), "");
    EXPECT_EQ(GetFileAttributes(pathIn(".dot").c_str()), DWORD(FILE_ATTRIBUTE_HIDDEN));
    // New files get the attributes they are created with.
    HANDLE file = create(pathIn("new.tmp"), GENERIC_WRITE, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    EXPECT_EQ(GetFileAttributes(pathIn("new.tmp").c_str()), DWORD(FILE_ATTRIBUTE_HIDDEN));
}

TEST(Files, CopyMoveAndDelete) {
    std::string a = pathIn("a.txt"), b = pathIn("b.txt"), c = pathIn("c.txt");
    orvtest::writeFile(a, "alpha");
    orvtest::writeFile(b, "beta");
    // The last argument TRUE means fail if the target exists; with FALSE, as below, the target is
    // replaced.
    EXPECT_FALSE(CopyFileA(a.c_str(), b.c_str(), TRUE));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_EXISTS));
    EXPECT_EQ(orvtest::readFile(b), "beta");
    EXPECT_TRUE(CopyFile(a.c_str(), b.c_str(), FALSE));
    EXPECT_EQ(orvtest::readFile(b), "alpha");
    // Onto itself: refused, contents intact.
    EXPECT_FALSE(CopyFile(a.c_str(), a.c_str(), FALSE));
    EXPECT_EQ(orvtest::readFile(a), "alpha");
    // The last-write time travels with the copy.
    struct stat sa {}, sc {};
    // A time long past, because a copy stamped with the current time could otherwise match by
    // chance.
    timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    utimensat(AT_FDCWD, a.c_str(), old, 0);
    EXPECT_TRUE(CopyFile(a.c_str(), c.c_str(), TRUE));
    stat(a.c_str(), &sa);
    stat(c.c_str(), &sc);
    EXPECT_EQ(sa.st_mtim.tv_sec, sc.st_mtim.tv_sec);

    // MoveFile does not replace an existing target and, unlike CopyFile, reports
    // ERROR_ALREADY_EXISTS for it. The source stays and is moved to another name below.
    EXPECT_FALSE(MoveFile(a.c_str(), b.c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    std::string backup = pathIn("a.txt_sik");
    EXPECT_TRUE(MoveFile(a.c_str(), backup.c_str()));
    EXPECT_FALSE(fs::exists(a));
    // The source is gone by now. Its absence is reported even though the target c.txt exists.
    EXPECT_FALSE(MoveFile(a.c_str(), c.c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(DeleteFile(backup.c_str()));
    EXPECT_FALSE(DeleteFile(backup.c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

TEST(Files, FoldersAreCreatedAndRemoved) {
    std::string folder = pathIn("Zyl_Temp_Report");
    EXPECT_TRUE(CreateDirectory(folder.c_str(), nullptr));
    EXPECT_FALSE(CreateDirectory(folder.c_str(), nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    // Backslashes work as separators, so this names a folder in a missing parent. Missing parents
    // are not created.
    EXPECT_FALSE(CreateDirectory(pathIn("x\\y\\z").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
    // A folder with contents must be refused; once its file is deleted, the same call succeeds.
    orvtest::writeFile(folder + "/f", "");
    EXPECT_FALSE(RemoveDirectory(folder.c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_DIR_NOT_EMPTY));
    EXPECT_TRUE(DeleteFile((folder + "\\f").c_str()));
    EXPECT_TRUE(RemoveDirectory(folder.c_str()));
    EXPECT_FALSE(fs::exists(folder));
}

TEST(Files, FindMatchesWildcardsWithoutCase) {
    std::string folder = pathIn("find");
    fs::create_directories(folder + "/sub");
    for (const char* name : {"a.zrd", "B.ZRC", "c.txt", "noext", "long.zrdx"}) orvtest::writeFile(folder + "/" + name, "12345");
    using Names = std::set<std::string>;
    struct Case {
        const char* pattern;
        Names expected;
    } const cases[] = {
        {"/*.*", {".", "..", "a.zrd", "B.ZRC", "c.txt", "noext", "long.zrdx", "sub"}},
        {"/*", {".", "..", "a.zrd", "B.ZRC", "c.txt", "noext", "long.zrdx", "sub"}},
        {"\\*.z??", {"a.zrd", "B.ZRC"}},
        {"/*.ZRD", {"a.zrd"}},
        {"/?.txt", {"c.txt"}},
        {"/noext.*", {"noext"}},
        {"/A.ZRD", {"a.zrd"}},
        {"/*.zrd*", {"a.zrd", "long.zrdx"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(findAll(folder + c.pattern), c.expected);
    }
    // Nothing matching in an existing folder and a missing folder give different errors.
    DWORD error = 0;
    EXPECT_TRUE(findAll(folder + "/x*", &error).empty());
    EXPECT_EQ(error, DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(findAll(folder + "/missing/*.*", &error).empty());
    EXPECT_EQ(error, DWORD(ERROR_PATH_NOT_FOUND));

    WIN32_FIND_DATA data;
    HANDLE find = FindFirstFile((folder + "/c.*").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, "c.txt");
    // Each file was written with the five bytes "12345".
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_EQ(data.dwFileAttributes, DWORD(FILE_ATTRIBUTE_NORMAL));
    EXPECT_NE(data.ftLastWriteTime.dwHighDateTime, 0u);
    FindClose(find);
    find = FindFirstFile((folder + "/s*").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes, DWORD(FILE_ATTRIBUTE_DIRECTORY));
    FindClose(find);
}

TEST(Files, TemporaryNames) {
    // TMPDIR belongs to the whole process, so its value is kept and set again further down.
    std::string saved = getenv("TMPDIR") ? getenv("TMPDIR") : "";
    setenv("TMPDIR", orvtest::tempDir().c_str(), 1);
    char temp[MAX_PATH];
    DWORD n = GetTempPath(sizeof temp, temp);
    EXPECT_EQ(std::string(temp, n), orvtest::tempDir().string() + "/");
    // A buffer that is too small yields the size needed, terminator included. temp is used again
    // below, so the refused call must also leave its contents alone.
    EXPECT_EQ(GetTempPath(3, temp), n + 1);
    // Without TMPDIR: a private folder of the user's own.
    unsetenv("TMPDIR");
    char own[MAX_PATH];
    DWORD ownLength = GetTempPath(sizeof own, own);
    EXPECT_EQ(std::string(own, ownLength), "/tmp/orvantix-" + std::to_string(geteuid()) + "/");
    struct stat st {};
    // lstat does not follow symbolic links, so a link in place of the folder would fail the next
    // check.
    ASSERT_EQ(lstat(own, &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    if (!saved.empty()) setenv("TMPDIR", saved.c_str(), 1);

    char first[MAX_PATH], second[MAX_PATH];
    // With number 0 the call picks an unused number, creates the file to reserve the name, and
    // returns the number. Of the prefix, three letters are used: "Report" becomes "Rep".
    UINT a = GetTempFileName(temp, "Report", 0, first);
    UINT b = GetTempFileName(temp, "Report", 0, second);
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    EXPECT_TRUE(fs::exists(first));
    EXPECT_TRUE(fs::exists(second));
    EXPECT_EQ(fs::path(first).filename().string().substr(0, 3), "Rep");
    EXPECT_EQ(fs::path(first).extension().string(), ".tmp");
    // A number given by the caller goes into the name as hexadecimal digits, 0x1A2B as "1A2B", and
    // no file is created.
    EXPECT_EQ(GetTempFileName(temp, "EMF", 0x1A2B, first), 0x1A2Bu);
    EXPECT_EQ(std::string(first), std::string(temp) + "EMF1A2B.tmp");
    EXPECT_FALSE(fs::exists(first));

    char longName[MAX_PATH];
    EXPECT_EQ(GetLongPathName(temp, longName, sizeof longName), n);
    EXPECT_STREQ(longName, temp);
    EXPECT_EQ(GetLongPathName(pathIn("absent").c_str(), longName, sizeof longName), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

TEST(Files, FullAndCurrentPaths) {
    // The current folder is shared by the whole process; it is set back at the end of the test.
    char saved[4096];
    ASSERT_GT(GetCurrentDirectory(sizeof saved, saved), 0u);
    // The system reports the current folder with symbolic links resolved, so the expected path is
    // resolved as well.
    std::string base = fs::canonical(orvtest::tempDir()).string();
    EXPECT_TRUE(SetCurrentDirectory(base.c_str()));
    char buffer[MAX_PATH];
    EXPECT_EQ(GetCurrentDirectory(sizeof buffer, buffer), base.size());
    EXPECT_EQ(std::string(buffer), base);
    EXPECT_FALSE(SetCurrentDirectory(pathIn("nowhere").c_str()));

    LPSTR filePart = nullptr;
    // ".." removes "General", "." vanishes, and backslashes become slashes. The file need not
    // exist. filePart points at the last component inside buffer.
    DWORD n = GetFullPathName("Report\\General\\..\\.\\Normal.zrt", sizeof buffer, buffer, &filePart);
    EXPECT_EQ(std::string(buffer, n), base + "/Report/Normal.zrt");
    ASSERT_NE(filePart, nullptr);
    EXPECT_STREQ(filePart, "Normal.zrt");
    // The doubled slash collapses and ".." removes "b", leaving the five characters "/a/c/". A
    // path ending in a slash has no file part, so the pointer is reset to null.
    EXPECT_EQ(GetFullPathName("/a//b/../c/", sizeof buffer, buffer, &filePart), 5u);
    EXPECT_STREQ(buffer, "/a/c/");
    EXPECT_EQ(filePart, nullptr);
    // "/a/b" has four characters and the buffer three, so the size needed comes back with the
    // terminator: 5.
    EXPECT_EQ(GetFullPathName("/a/b", 3, buffer, nullptr), 5u);
    EXPECT_TRUE(SetCurrentDirectory(saved));
}

TEST(Files, WindowsFolderFreeSpaceAndErrorMode) {
    char buffer[MAX_PATH];
    UINT n = GetWindowsDirectory(buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, n), std::string(winConfigFolder()));
    EXPECT_TRUE(fs::is_directory(buffer));
    ULARGE_INTEGER free{}, total{}, totalFree{};
    EXPECT_TRUE(GetDiskFreeSpaceEx(orvtest::tempDir().c_str(), &free, &total, &totalFree));
    EXPECT_GT(total.QuadPart, 0u);
    // Space open to this user can be less than all free space, as file systems may hold some back.
    EXPECT_LE(free.QuadPart, totalFree.QuadPart);
    EXPECT_FALSE(GetDiskFreeSpaceEx(pathIn("absent").c_str(), &free, nullptr, nullptr));
    // Each call returns the mode before it, so the second both restores the old mode and shows
    // that the first took effect: 0x0001 | 0x8000 is 0x8001.
    UINT old = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    EXPECT_EQ(SetErrorMode(old), UINT(0x8001));
}

TEST(Files, FileTimes) {
    HANDLE file = create(pathIn("t.bin"), GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The half second tests the part below a second; FILETIME counts in steps of 100 ns and holds
    // it exactly.
    FILETIME write = winFileTimeFromUnix(1234567890, 500000000);
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &write));
    FILETIME creation{}, access{}, lastWrite{};
    EXPECT_TRUE(GetFileTime(file, &creation, &access, &lastWrite));
    EXPECT_EQ(CompareFileTime(&lastWrite, &write), 0);
    // A creation time is reported although the SetFileTime call above passed null for it.
    EXPECT_NE(creation.dwHighDateTime, 0u);
    CloseHandle(file);
}

TEST(Files, SixteenBitStyleFileNumbers) {
    std::string path = pathIn("l.bin");
    // The second argument holds the attributes of a new file: 0 is normal, 2 hidden.
    HFILE file = _lcreat(path.c_str(), 0);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(_lwrite(file, "abc", 3), 3u);
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_EQ(orvtest::readFile(path), "abc");
    HFILE again = _lcreat(path.c_str(), 2);  // truncates
    ASSERT_NE(again, HFILE_ERROR);
    char buffer[4];
    // Reading works on a file made by _lcreat, and nothing is left of "abc".
    EXPECT_EQ(_lread(again, buffer, sizeof buffer), 0u);
    _lclose(again);
    // The 2 had no effect because the file already existed; the new file below does become hidden.
    EXPECT_EQ(GetFileAttributes(path.c_str()), DWORD(FILE_ATTRIBUTE_NORMAL));
    std::string hidden = pathIn("h.bin");
    _lclose(_lcreat(hidden.c_str(), 2));
    EXPECT_EQ(GetFileAttributes(hidden.c_str()), DWORD(FILE_ATTRIBUTE_HIDDEN));
}
