// Every call gives the caller back its floating-point environment (the
// rounding, the exception flags raised before the call) and errno as they
// were, also where a walk's steps need no more than is at hand.
#include <cerrno>
#include <cfenv>
#include <ctime>

#include "fixture.h"

class Calls : public ZyldbTest {
protected:
    // Walks the recordset to its end, reading each record's fields with
    // `read`, with the rounding upward, the overflow flag raised and errno
    // ERANGE: the records read; the calls after which any of these had
    // changed are counted in `changed`.
    template <class Read>
    int walkKeepingState(HDBRECORDSET rs, Read&& read, int& changed) {
        std::feclearexcept(FE_ALL_EXCEPT);
        std::fesetround(FE_UPWARD);
        std::feraiseexcept(FE_OVERFLOW);
        int rows = 0;
        changed = 0;
        const auto kept = [] {
            return std::fegetround() == FE_UPWARD && std::fetestexcept(FE_ALL_EXCEPT) == FE_OVERFLOW && errno == ERANGE;
        };
        errno = ERANGE;
        for (int r = dbMoveFirst(rs); r == 0; r = dbMoveNext(rs)) {
            changed += !kept();
            int eof = 0;
            if (dbGetEOF(rs, &eof) != 0 || eof) break;
            changed += !kept();
            if (read() != 0) break;
            changed += !kept();
            ++rows;
        }
        changed += !kept();
        std::fesetround(FE_TONEAREST);
        std::feclearexcept(FE_ALL_EXCEPT);
        return rows;
    }
};

TEST_F(Calls, AWalkLeavesTheCallersFloatingPointStateAndErrno) {
    constexpr int kRows = 300;  // more than the keys read at the open
    fill(kRows);
    const HDBRECORDSET rs = open("r");
    int count = 0, changed = 0;
    char name[16];
    EXPECT_EQ(walkKeepingState(rs, [&] { return dbGetFields(rs, "count", &count, "name", name, 16, nullptr); }, changed),
              kRows);
    EXPECT_EQ(changed, 0) << "calls that changed the rounding, the flags or errno";
}

// Reals in a Long field are converted, and a date's parts computed, with
// floating-point arithmetic, which raises the inexact flag.
TEST_F(Calls, AWalkThatConvertsValuesLeavesTheCallersFloatingPointState) {
    constexpr int kRows = 300;
    createTable(database, "d", {"count:4", "taken:8"});
    const HDBRECORDSET rs = open("d");
    for (int i = 1; i <= kRows; ++i) {
        std::tm taken{};
        taken.tm_year = 120, taken.tm_mon = i % 12, taken.tm_mday = 1 + i % 28;
        taken.tm_hour = i % 24, taken.tm_min = i % 60, taken.tm_sec = i % 60;
        ASSERT_EQ(dbSetFields(rs, 1, "count", i, "taken", &taken, nullptr), 0) << lastErrorText();
    }
    ASSERT_EQ(dbExecSQL(database, "UPDATE [d] SET [count] = [count] + 0.3 WHERE [ID] > 100"), 0) << lastErrorText();
    // A recordset of its own, which knows only the names the walks read.
    const HDBRECORDSET walked = open("d");
    int count = 0, changed = 0;
    std::tm taken{};
    const auto readCount = [&] { return dbGetField(walked, "count", &count); };
    EXPECT_EQ(walkKeepingState(walked, readCount, changed), kRows);
    EXPECT_EQ(changed, 0) << "reading reals as Long changed the rounding, the flags or errno";
    const auto readBoth = [&] { return dbGetFields(walked, "count", &count, "taken", &taken, nullptr); };
    EXPECT_EQ(walkKeepingState(walked, readBoth, changed), kRows);
    EXPECT_EQ(changed, 0) << "reading dates changed the rounding, the flags or errno";
}
