#pragma once
// An image buffer of a test, freed at its end, and paths in the test's
// own folder.
#include <kpx/kpx.h>
#include <orvtest/orvtest.h>

#include <string>

struct TestBuffer {
    WORD number = imgAlloc(1, 1, 1);
    ~TestBuffer() { imgFree(number); }
    operator WORD() const { return number; }
};

inline std::string testPath(const std::string& name)
{
    return (orvtest::tempDir() / name).string();
}
