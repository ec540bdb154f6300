// Global atoms: one number per name whatever its letter case, names read
// back cut to the buffer, and references counted by adds and deletes.
#include <gtest/gtest.h>

#include <string>

#include "win/atoms.h"

TEST(GlobalAtoms, ANameInAnyCaseIsOneAtomUntilItsLastReferenceIsDeleted) {
    const ATOM atom = GlobalAddAtom("/Reports/Week 12.zrd");
    ASSERT_GE(atom, 0xC000);
    EXPECT_EQ(GlobalAddAtom("/REPORTS/week 12.ZRD"), atom);
    EXPECT_EQ(GlobalFindAtom("/reports/WEEK 12.zrd"), atom);
    char name[64] = "";
    EXPECT_EQ(GlobalGetAtomName(atom, name, int(sizeof name)), 20u);
    EXPECT_STREQ(name, "/Reports/Week 12.zrd");  // as first added
    char shortName[9] = "";
    EXPECT_EQ(GlobalGetAtomName(atom, shortName, int(sizeof shortName)), 8u);
    EXPECT_STREQ(shortName, "/Reports");
    EXPECT_NE(GlobalAddAtom("/Reports/other.zrd"), atom);

    EXPECT_EQ(GlobalDeleteAtom(atom), 0);
    EXPECT_EQ(GlobalFindAtom("/Reports/Week 12.zrd"), atom);  // one reference left
    EXPECT_EQ(GlobalDeleteAtom(atom), 0);
    EXPECT_EQ(GlobalFindAtom("/Reports/Week 12.zrd"), 0);
    EXPECT_EQ(GlobalGetAtomName(atom, name, int(sizeof name)), 0u);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(GlobalDeleteAtom(atom), atom);  // not in the table
}

TEST(GlobalAtoms, EmptyAndOverlongNamesAreRefused) {
    EXPECT_EQ(GlobalAddAtom(""), 0);
    EXPECT_EQ(GlobalAddAtom(nullptr), 0);
    EXPECT_EQ(GlobalAddAtom(std::string(256, 'a').c_str()), 0);
    EXPECT_NE(GlobalAddAtom(std::string(255, 'b').c_str()), 0);
    EXPECT_EQ(GlobalFindAtom(""), 0);
}
