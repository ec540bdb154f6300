// Module records handed to the host: a module's later record replaces its
// earlier one, and a shorter list leaves the module's other commands out.
#include <gtest/gtest.h>

#include "hosa/commands.h"
#include "hosa/host.h"
#include "hosa/module_calls.h"

namespace {

LRESULT CALLBACK done(tagHOSACMD*) { return 1; }

// Both tables have 10 in the fourth field, so only the tag and the command number tell their rows
// apart.
constexpr WORD kTag = 0x1234, kOtherTag = 0x4321;
const tagHOSAFUNC kRows[] = {
    {500, 0, 0, 10, kTag, &done}, {501, 0, 0, 11, kTag, &done}, {502, 0, 0, 12, kTag, nullptr}};
const tagHOSAFUNC kOtherRows[] = {{600, 0, 0, 10, kOtherTag, &done}};

class ModuleRecords : public ::testing::Test {
protected:
    void SetUp() override {
        // Host state outlives a test, so it is cleared before the tables go in and again in
        // TearDown.
        hosa::resetHostState();
        ASSERT_TRUE(HOSARegisterFuncs(nullptr, kRows, 3, 0));
        ASSERT_TRUE(HOSARegisterFuncs(nullptr, kOtherRows, 1, 0));
    }
    void TearDown() override { hosa::resetHostState(); }
    // The record holds the rows pointer without copying, so the array passed in must outlive it,
    // as shortList does below.
    static tagHOSAMERGE record(const char* name, const tagHOSAFUNC* rows, UINT count, DWORD flags) {
        tagHOSAMERGE r{};
        r.pszModuleName = name;
        r.pFuncs = rows;
        r.nFuncs = count;
        r.dwFlags = flags;
        return r;
    }
};

TEST_F(ModuleRecords, AShorterListLeavesOutTheModulesOtherCommandsUntilTheFullTableComesBack) {
    // Skips kRows[1], so 501 is the one command the second case expects to be left out.
    const tagHOSAFUNC shortList[] = {kRows[0], kRows[2]};
    const tagHOSAMERGE other = record("other.dlx", kOtherRows, 1, 0x40000);
    ASSERT_TRUE(HOSAMergeDLL(&other));
    // The cases run in order on one host state. The second spells the name in capitals, so a count
    // that stays at 2 also shows that names match regardless of case; the third must bring 501
    // back.
    const struct {
        tagHOSAMERGE handed;
        bool left500, left501, left502;
    } cases[] = {
        {record("module.dlx", kRows, 3, 0x40000), false, false, false},
        {record("MODULE.dlx", shortList, 2, HOSAMERGE_SHORTLIST), false, true, false},
        {record("module.dlx", kRows, 3, 0x40000), false, false, false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(HOSAMergeDLL(&c.handed));
        EXPECT_EQ(hosa::mergedModules().size(), 2u);  // one record a module
        EXPECT_EQ(hosa::leftOutByModule(500), c.left500);
        EXPECT_EQ(hosa::leftOutByModule(501), c.left501);
        EXPECT_EQ(hosa::leftOutByModule(502), c.left502);
        EXPECT_FALSE(hosa::leftOutByModule(600));  // another module's command
        EXPECT_FALSE(hosa::leftOutByModule(700));  // nobody's
    }
    hosa::resetHostState();
    EXPECT_TRUE(hosa::mergedModules().empty());
}

}  // namespace
