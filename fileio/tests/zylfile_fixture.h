#pragma once
// Helpers of zylfile's tests: buffers with patterns, files in the test's
// folder, and the library's messages switched off (the codecs' file layer
// would show them in message boxes).
#include "kpx_fixture.h"

#include <zylfile.h>
#include <orvtest/orvtest.h>
#include <zylutil/file_layer.h>

#include <gtest/gtest.h>

#include <string>

namespace filetest {

class Files : public ::testing::Test {
protected:
    void SetUp() override { previous_ = fileEnableMessages(FALSE); }
    void TearDown() override { fileEnableMessages(previous_); }

    static std::string path(const std::string& name) { return (orvtest::tempDir() / name).string(); }

private:
    BOOL previous_ = TRUE;
};

// A buffer number that is free (and freed at the end of the test).
inline kpxtest::Scoped freeBuffer()
{
    WORD b = imgAlloc(1, 1, 1);
    return kpxtest::Scoped(b);
}

// Writes raw bytes to a file of the test's folder; its path.
inline std::string writeBytes(const std::string& name, const std::string& bytes)
{
    auto p = orvtest::tempDir() / name;
    orvtest::writeFile(p, bytes);
    return p.string();
}

}  // namespace filetest
