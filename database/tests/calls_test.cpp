// Every call gives the caller back its floating-point environment (the
// rounding, the exception flags raised before the call) and errno as they
// were, also where a walk's steps need no more than is at hand.
#include <cerrno>
#include <cfenv>

#include "fixture.h"

using Calls = ZyldbTest;

TEST_F(Calls, AWalkLeavesTheCallersFloatingPointStateAndErrno) {
    constexpr int kRows = 300;  // more than the keys read at the open
    fill(kRows);
    const HDBRECORDSET rs = open("r");
    std::feclearexcept(FE_ALL_EXCEPT);
    std::fesetround(FE_UPWARD);
    std::feraiseexcept(FE_OVERFLOW);
    int rows = 0, changed = 0;
    const auto kept = [] {
        return std::fegetround() == FE_UPWARD && std::fetestexcept(FE_ALL_EXCEPT) == FE_OVERFLOW && errno == ERANGE;
    };
    errno = ERANGE;
    for (int r = dbMoveFirst(rs); r == 0; r = dbMoveNext(rs)) {
        changed += !kept();
        int eof = 0, count = 0;
        char name[16];
        if (dbGetEOF(rs, &eof) != 0 || eof) break;
        changed += !kept();
        if (dbGetFields(rs, "count", &count, "name", name, 16, nullptr) != 0) break;
        changed += !kept();
        ++rows;
    }
    changed += !kept();
    std::fesetround(FE_TONEAREST);
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(rows, kRows);
    EXPECT_EQ(changed, 0) << "calls that changed the rounding, the flags or errno";
}
