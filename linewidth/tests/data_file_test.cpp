// The data-file reader on a table of files.

#include "profiles.h"

#include <orvtest/orvtest.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What one pfwGetData call returned. unit and line start at 0, which no row of the case table
// expects, so a reader that leaves either one unset fails the comparison.
struct Read {
    uint16_t status = 0xFFFF;
    std::vector<double> x, y;
    int32_t unit = 0;
    int32_t line = 0;
};

// Writes the content to a file, reads it back and copies the arrays into vectors before releasing
// them, so the result holds no pointer into the reader's memory.
Read readData(const std::string& content)
{
    auto path = orvtest::tempDir() / "profile.pfw";
    orvtest::writeFile(path, content);
    Read r;
    double* x = nullptr;
    double* y = nullptr;
    uint32_t count = 0;
    r.status = pfwGetData(path.c_str(), &x, &y, &count, &r.unit, &r.line);
    if (r.status == PFW_STATUS_OK) {
        r.x.assign(x, x + count);
        r.y.assign(y, y + count);
    } else {
        // A failed read must hand out no arrays, and the vectors in the result then stay empty.
        EXPECT_EQ(nullptr, x);
        EXPECT_EQ(nullptr, y);
    }
    pfwtest::release(x);
    pfwtest::release(y);
    return r;
}

struct Case {
    const char* name;
    std::string content;
    uint16_t status;
    std::vector<double> x, y;
    int32_t unit;
    int32_t line;
};

TEST(PfwDataFile, CaseTable)
{
    // The line has 8205 characters before its line end. Its text is still a valid pair, so only
    // the length can make the reader refuse it.
    std::string longLine = "1.0," + std::string(8200, '0') + "1\r\n";
    // Rows without a unit line in the calibration section expect unit -6, and line -1 means that
    // no line is reported. Lines count from 1 with the section lines included: where 5,10 clashes
    // with 5,11, the expected 2 is the line of 5,10, right after [DATA]. A unit read before a
    // failure is still returned, as the row without a data section shows.
    const Case cases[] = {
        {"plain pairs with a unit", "[CALIBRATION]\r\nUNIT=-9\r\n[DATA]\r\n1,10\r\n2,20\r\n", 0,
         {1, 2}, {10, 20}, -9, -1},
        {"lower-case unit line with blanks, LF line ends",
         "[Calibration]\n  unit \t= -3\n[data]\n 0.5 , 1.5\n", 0, {0.5}, {1.5}, -3, -1},
        {"the later unit line wins", "[CALIBRATION]\nUNIT=1\nUNIT=2\n[DATA]\n1,1\n", 0, {1}, {1}, 2, -1},
        {"unit line outside the calibration section",
         "[OTHER]\nUNIT=5\n[DATA]\n1,1\n", 0, {1}, {1}, -6, -1},
        {"descending positions come back ascending",
         "[DATA]\n3,30\n1,10\n2,20\n", 0, {1, 2, 3}, {10, 20, 30}, -6, -1},
        {"comments and blank lines in the data",
         "[DATA]\n; note\n1,10\n\n  rem a remark\nREM\n2,20\n", 0, {1, 2}, {10, 20}, -6, -1},
        {"the data end at the first other line",
         "[DATA]\n1,10\n2,20\n[RESULT]\n3,30\n", 0, {1, 2}, {10, 20}, -6, -1},
        {"same position and value merge", "[DATA]\n1,10\n2,20\n1,10\n", 0, {1, 2}, {10, 20}, -6, -1},
        {"same position, other value", "[DATA]\n5,10\n2,20\n5,11\n", 8, {}, {}, -6, 2},
        {"a semicolon instead of a comma", "[DATA]\n1;10\n2,20\n", 5, {}, {}, -6, -1},
        {"no data section", "[CALIBRATION]\nUNIT=2\n1,2\n", 5, {}, {}, 2, -1},
        {"an empty data section", "[DATA]\n\n", 5, {}, {}, -6, -1},
        {"a data line over 8192 bytes", "[DATA]\n1,1\n" + longLine, 9, {}, {}, -6, 3},
        {"the data line is compared whole", "[DATA] x\n1,1\n", 5, {}, {}, -6, -1},
        {"a lone CR belongs to its line", "[DATA]\r1,1\n", 5, {}, {}, -6, -1},
    };
    for (const Case& c : cases) {
        Read r = readData(c.content);
        EXPECT_EQ(c.status, r.status) << c.name;
        EXPECT_EQ(c.x, r.x) << c.name;
        EXPECT_EQ(c.y, r.y) << c.name;
        EXPECT_EQ(c.unit, r.unit) << c.name;
        EXPECT_EQ(c.line, r.line) << c.name;
    }
}

TEST(PfwDataFile, LineNumbersBeyondSixteenBits)
{
    std::string content = "[DATA]\n";
    for (int i = 0; i < 40000; ++i)
        content += std::to_string(i) + "," + std::to_string(i % 7) + "\n";
    content += "39000,99\n";  // repeats the position of line 39002 with another value
    Read r = readData(content);
    EXPECT_EQ(PFW_STATUS_DUPLICATE_POSITION, r.status);
    EXPECT_EQ(39002, r.line);  // the first of the two in sorted order
    // Removes the 9 characters of the repeated line, its line end included. The new position
    // 39999.5 clashes with none, so all 40000 pairs and this one remain.
    content.resize(content.size() - 9);
    content += "39999.5,1\n";
    r = readData(content);
    EXPECT_EQ(PFW_STATUS_OK, r.status);
    EXPECT_EQ(40001u, r.x.size());
}

TEST(PfwDataFile, MissingFileIsFileError)
{
    double* x = nullptr;
    double* y = nullptr;
    uint32_t count = 0;
    // Starts at 0 so that the -1 expected below must have been written by the call, even though
    // there was no file to read.
    int32_t line = 0;
    auto path = orvtest::tempDir() / "missing.pfw";
    EXPECT_EQ(PFW_STATUS_FILE_ERROR, pfwGetData(path.c_str(), &x, &y, &count, nullptr, &line));
    EXPECT_EQ(-1, line);
    EXPECT_EQ(nullptr, x);
}

}  // namespace
