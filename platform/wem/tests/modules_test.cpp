// Binding a library's exports by name: all of them or none, and only from
// the program's folder.
#include <gtest/gtest.h>
#include <kpx/buffers.h>
#include <orvtest/orvtest.h>

#include "wem.h"

namespace {

// Two exports of the outside filter library.
using Blur = int (*)(unsigned, unsigned, double*, double*, int, int);
using Other = int (*)();

}  // namespace

TEST(WemModules, RegisterBindsEveryExportOrNone) {
    Blur blur = nullptr;
    HMODULE module = WEM_Register(nullptr, "ZYLVTK.DLL", 1, "zvtkGaussianBlur", &blur);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(reinterpret_cast<void*>(blur), reinterpret_cast<void*>(GetProcAddress(module, "zvtkGaussianBlur")));
    EXPECT_NE(blur, nullptr);
    EXPECT_TRUE(FreeLibrary(module));

    Other other = [] { return 7; };
    EXPECT_EQ(WEM_Register(nullptr, "zylvtk.dll", 2, "zvtkGaussianBlur", &blur, "zvtkNoSuchExport", &other), nullptr);
    EXPECT_EQ(blur, nullptr) << "a missing export clears every entry";
    EXPECT_EQ(other, nullptr);

    blur = [](unsigned, unsigned, double*, double*, int, int) { return 7; };
    EXPECT_EQ(WEM_Register(nullptr, "nosuchlibrary.dll", 1, "zvtkGaussianBlur", &blur), nullptr);
    EXPECT_EQ(blur, nullptr);
}

TEST(WemModules, RegisterLoadsFromTheProgramsFolderOnly) {
    // A library planted elsewhere under a name the program's folder lacks
    // is not loaded, whatever folder the name gives.
    const auto planted = orvtest::tempDir() / "libplanted.so";
    orvtest::writeFile(planted, "not a library");
    Blur blur = nullptr;
    EXPECT_EQ(WEM_Register(nullptr, planted.string().c_str(), 1, "zvtkGaussianBlur", &blur), nullptr);
    EXPECT_EQ(WEM_Register(nullptr, (orvtest::tempDir() / "planted.dll").string().c_str(), 1, "zvtkGaussianBlur",
                           &blur),
              nullptr);
    // A folder in the name of a library the program's folder holds still
    // names the program's own.
    HMODULE module = WEM_Register(nullptr, "C:\\elsewhere\\zylvtk.dll", 1, "zvtkGaussianBlur", &blur);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module, GetModuleHandle("zylvtk.dll"));
    FreeLibrary(module);
}

TEST(WemModules, AFilterLibraryUnloadedAfterWorkOnSeveralThreadsBindsAndWorksAgain) {
    // Large enough for the blur's rows to go to the threads it keeps
    // between calls, which must stop when the library goes.
    const WORD source = imgAlloc(640, 480, 1), destination = imgAlloc(640, 480, 1);
    ASSERT_NE(source, KPX_NO_BUFFER);
    ASSERT_NE(destination, KPX_NO_BUFFER);
    for (int round = 0; round < 2; ++round) {
        Blur blur = nullptr;
        HMODULE module = WEM_Register(nullptr, "zylvtk.dll", 1, "zvtkGaussianBlur", &blur);
        ASSERT_NE(module, nullptr);
        double sigma = 2, radius = 6;
        EXPECT_EQ(blur(source, destination, &sigma, &radius, -1, -1), 1) << "round " << round;
        EXPECT_TRUE(FreeLibrary(module));
        EXPECT_EQ(GetModuleHandle("zylvtk.dll"), nullptr) << "unloaded in round " << round;
    }
    imgFree(source);
    imgFree(destination);
}
