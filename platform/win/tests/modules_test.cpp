/*
 * Checks how modules are found by their Windows names, used and released, with shared libraries in
 * the program folder as the subjects. The fixture library writes its attach and detach calls to an
 * environment variable, which the tests clear first and compare as a whole afterwards. Loads have
 * to be balanced by FreeLibrary, because a later test expects the library to be gone.
 */
#include <windows.h>

#include <gtest/gtest.h>
#include <orvtest/orvtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {
using AnswerFn = int (*)(int);
// An unset variable reads as an empty log, so a test can compare it before anything has been
// loaded.
std::string entryLog() {
    const char* v = getenv("SOMENAME_ENTRY_LOG");
    return v ? v : "";
}
}  // namespace

TEST(Modules, WindowsNameInAnyCaseFindsLibraryInProgramFolder) {
    unsetenv("SOMENAME_ENTRY_LOG");
    // Upper case, another extension, no extension and a Windows folder in front all have to lead
    // to the same libSomeName.so.
    for (const char* name : {"SOMENAME.DLL", "somename.dlx", "SomeName", "C:\\Program\\SomeName.dll"}) {
        SCOPED_TRACE(name);
        HMODULE h = LoadLibrary(name);
        ASSERT_NE(h, nullptr);
        auto fn = reinterpret_cast<AnswerFn>(GetProcAddress(h, "someNameAnswer"));
        ASSERT_NE(fn, nullptr);
        // The fixture computes x * 2 + 1, so 20 gives 41.
        EXPECT_EQ(fn(20), 41);
        // Asking for the handle must not add a reference: the one FreeLibrary below has to unload
        // the library, or its detach entry would be missing from the log.
        EXPECT_EQ(GetModuleHandle("somename.dll"), h);

        char path[MAX_PATH];
        DWORD n = GetModuleFileName(h, path, MAX_PATH);
        EXPECT_EQ(fs::path(path).filename(), "libSomeName.so");
        EXPECT_EQ(fs::path(path).parent_path(), fs::path(winLibraryFolder()));
        EXPECT_EQ(n, strlen(path));
        EXPECT_TRUE(FreeLibrary(h));
    }
    // The entry function ran with the library's own handle, once per load and unload.
    const std::string own = (fs::path(winLibraryFolder()) / "libSomeName.so").string();
    std::string expected;
    // One attach and detach pair for each of the four names above, in that order.
    for (int i = 0; i < 4; ++i) expected += "attach:" + own + ";detach:" + own + ";";
    EXPECT_EQ(entryLog(), expected);
}

TEST(Modules, MissingLibraryAndFunctionSetLastError) {
    EXPECT_EQ(LoadLibrary("NoSuchModule.dll"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(GetModuleHandle("SomeName.dll"), nullptr);  // not loaded now

    HMODULE h = LoadLibrary("SomeName.dll");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GetProcAddress(h, "noSuchFunction"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PROC_NOT_FOUND));
    // Looking a function up by ordinal finds nothing here, even in a loaded library.
    EXPECT_EQ(GetProcAddress(h, MAKEINTRESOURCE(1)), nullptr);
    EXPECT_TRUE(FreeLibrary(h));
    EXPECT_FALSE(FreeLibrary(h));  // already released
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

TEST(Modules, LibraryOutsideProgramFolderIsNeverLoaded) {
    // A library by the same scheme in the working folder and on the loader's
    // search path must not be found.
    const fs::path elsewhere = orvtest::tempDir() / "libElsewhere.so";
    // The copy is a loadable library under a matching name, so a null handle below comes from the
    // search rule and not from a bad file.
    fs::copy_file(fs::path(winLibraryFolder()) / "libSomeName.so", elsewhere);
    // The test's folder goes when the test ends: later tests need a working
    // folder that still exists.
    const fs::path saved = fs::current_path();
    const char* searchPath = getenv("LD_LIBRARY_PATH");
    // Copied because setenv may invalidate the pointer from getenv. The pointer itself is later
    // tested just for null, which tells an unset variable from an empty one.
    const std::string savedSearchPath = searchPath ? searchPath : "";
    ASSERT_EQ(chdir(orvtest::tempDir().c_str()), 0);
    setenv("LD_LIBRARY_PATH", orvtest::tempDir().c_str(), 1);
    EXPECT_EQ(LoadLibrary("Elsewhere.dll"), nullptr);
    EXPECT_EQ(LoadLibrary(elsewhere.c_str()), nullptr);  // a path names only the module
    EXPECT_EQ(LoadLibrary("../Elsewhere.dll"), nullptr);
    EXPECT_EQ(LoadLibrary(""), nullptr);
    if (searchPath)
        setenv("LD_LIBRARY_PATH", savedSearchPath.c_str(), 1);
    else
        unsetenv("LD_LIBRARY_PATH");
    EXPECT_EQ(chdir(saved.c_str()), 0);
}

TEST(Modules, ProgramHandleAndFileName) {
    HMODULE self = GetModuleHandle(nullptr);
    ASSERT_NE(self, nullptr);
    char path[MAX_PATH];
    ASSERT_GT(GetModuleFileName(nullptr, path, MAX_PATH), 0u);
    EXPECT_EQ(fs::path(path).filename(), "win_tests");

    char small[5];
    // Five bytes hold four characters and the null. On truncation the result is the buffer size,
    // 5, not the string length, 4.
    EXPECT_EQ(GetModuleFileName(nullptr, small, sizeof small), 5u);  // truncated, terminated
    EXPECT_EQ(strlen(small), 4u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    // Both functions live in the same module, so any address inside it must give the same handle.
    EXPECT_EQ(winModuleFromAddress(reinterpret_cast<const void*>(&GetLastError)),
              winModuleFromAddress(reinterpret_cast<const void*>(&SetLastError)));
}

TEST(Modules, DataFileLoadServesResourcesWithoutRunningCode) {
    unsetenv("SOMENAME_ENTRY_LOG");
    HMODULE h = LoadLibraryEx("SomeName.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(entryLog(), "");  // the entry function did not run
    // A library opened as data offers no functions, although the same name is found after a normal
    // load.
    EXPECT_EQ(GetProcAddress(h, "someNameAnswer"), nullptr);
    EXPECT_TRUE(FreeLibrary(h));
    EXPECT_FALSE(FreeLibrary(h));
    HMODULE resources = LoadLibraryEx("ResFixture.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(resources, nullptr);
    EXPECT_NE(FindResource(resources, MAKEINTRESOURCE(104), RT_DIALOG), nullptr);
    EXPECT_TRUE(FreeLibrary(resources));
    EXPECT_EQ(LoadLibraryEx("NoSuchModule.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
}
