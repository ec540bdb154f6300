// EMSA/MAS files: what the reader takes (the standard and the common
// quirks), what it refuses, and the writer's lines.
#include "spectra_fixture.h"

#include <cctype>
#include <cstring>

#include "blocks.h"
#include "files.h"
#include "helpers.h"
#include "info.h"
#include "slots.h"
#include "spectra/spectra.h"

namespace {

// Messages are recorded and not shown, so a test can check that a reader stayed silent or reported
// exactly one error.
class Emsa : public SpectraFixture {
protected:
    void SetUp() override {
        SpectraFixture::SetUp();
        start();
        recordMessages();
    }
};

// A valid head for five points from 180 in steps of 0.5. It ends before #SPECTRUM, so a case can
// append further keywords and then its data. The expected title, unit, start and step in the tests
// come from here.
const char* kHead =
    "#FORMAT      : EMSA/MAS Spectral Data File\r\n"
    "#VERSION     : 1.0\r\n"
    "#TITLE       : Boron nitride\r\n"
    "#DATE        : 03-DEC-1998\r\n"
    "#TIME        : 12:30\r\n"
    "#OWNER       : lab\r\n"
    "#NPOINTS     : 5.\r\n"
    "#NCOLUMNS    : 5.\r\n"
    "#XUNITS      : eV\r\n"
    "#YUNITS      : counts\r\n"
    "#DATATYPE    : Y\r\n"
    "#XPERCHAN    : 0.5\r\n"
    "#OFFSET      : 180.0\r\n";

// The head with the line of `keyword` replaced by `line`.
std::string headWith(const char* keyword, const std::string& line) {
    // The keyword must occur in kHead, or replace throws std::out_of_range. The line end is kept,
    // so `line` is given without one, and an empty `line` leaves a blank line in place of the
    // keyword.
    std::string h = kHead;
    const size_t at = h.find(keyword);
    const size_t end = h.find("\r\n", at);
    return h.replace(at, end - at, line);
}

// Keywords in lower case, values as they are.
std::string lowerKeywords(std::string text) {
    // A '#' at the start of a line opens a keyword and the colon closes it: "#TITLE : Boron"
    // becomes "#title : Boron". Data lines have no '#' and stay as they are.
    bool lineStart = true, keyword = false;
    for (char& c : text) {
        if (lineStart) keyword = c == '#';
        if (c == ':' || c == '\r' || c == '\n') keyword = false;
        if (keyword) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Updated last, because it describes the character that follows.
        lineStart = c == '\n';
    }
    return text;
}

std::string withLineEnds(std::string text, const std::string& end) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a complete CR LF pair is replaced. The length test keeps a CR at the very end of
        // the text from reading past it.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += end;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

// Each case writes the same spectrum in another spelling, so one set of expectations serves them
// all: the same five values, axis, title and unit, and no message. Only the beam value differs by
// case.
TEST_F(Emsa, QuirksOtherProgramsWrite) {
    const std::string data = "#SPECTRUM    : Spectral Data Starts Here\r\n1.0, 2.0, 3.0, 4.0, 5.0,\r\n#ENDOFDATA   :\r\n";
    // The x values run from 180 to 182 in steps of 0.5, which agrees with OFFSET and XPERCHAN in
    // the head; the header expected is therefore the same as for Y data.
    const std::string pairs =
        "#SPECTRUM    : Spectral Data Starts Here\r\n180, 1\r\n180.5, 2\r\n181, 3\r\n181.5, 4\r\n182, 5\r\n"
        "#ENDOFDATA   : End Of Data and File";
    const struct {
        std::string text;
        const char* what;
        // Expected as the first double of the MAS information block; 0 stands for the cases
        // without a BEAMKV line.
        double beam;
    } cases[] = {
        {std::string(kHead) + "#BEAMKV -kV: 200.0\r\n" + data, "a unit suffix after a blank", 200},
        {std::string(kHead) + "#BEAMKV-kV  : 120\r\n" + data, "a unit suffix without a blank", 120},
        {std::string(kHead) + "#beamkv     : 80\r\n" + data, "a lower-case keyword", 80},
        {withLineEnds(std::string(kHead) + data, "\n"), "LF line ends", 0},
        {withLineEnds(std::string(kHead) + data, "\r"), "CR line ends", 0},
        {std::string(kHead) + "\r\n\r\n" + data, "blank lines", 0},
        {std::string(kHead) + "#SPECTRUM    :\r\n1 2 3\r\n4 5\r\n", "blanks, no last comma, no ENDOFDATA", 0},
        {std::string(kHead) + "#SPECTRUM    :\r\n1,2,3,4,5\r\n#CHECKSUM : 12345\r\n#ENDOFDATA :\r\n", "commas only",
         0},
        {std::string(kHead) + "#CHECKSUM    : 77\r\n" + data, "a checksum line among the keywords", 0},
        {std::string(kHead) + "#SPECTRUM\r\n  1.0e0 ,  2.0E+00,3.0 , 4 ,5\r\n", "mixed separators", 0},
        {headWith("#DATATYPE", "#DATATYPE    : XY") + pairs, "x, y pairs", 0},
        {headWith("#DATATYPE", "#DATATYPE    : xy") +
             "#SPECTRUM :\r\n180\t1\r\n180.5 2\r\n181,3\r\n181.5 ,4\r\n182 5\r\n",
         "x, y pairs in lower case, separated by tabs, blanks or commas", 0},
        {headWith("#DATATYPE", "#DATATYPE    : y") + data, "DATATYPE y", 0},
        {headWith("#FORMAT", "#FORMAT      : EMSA/MAS SPECTRAL DATA FILE") + data, "the format name in capitals", 0},
        {lowerKeywords(std::string(kHead) + "#BEAMKV-kV  : 80\r\n" + data), "every keyword in lower case", 80},
        {std::string(kHead) + "#SPECTRUM    :\r\n1, 2, 3, 4, 5,\r\n#EndOfData   : End Of Data and File\r\n",
         "ENDOFDATA in mixed case", 0},
        {headWith("#NPOINTS", "#NPOINTS     : 5") + "#SPECTRUM    :\r\n1.000000, \r\n2.000000, \r\n3.000000, \r\n"
                                                  "4.000000, \r\n5.000000, \r\n#ENDOFDATA   : End Of Data and File",
         "a whole NPOINTS and one value a line", 0},
        {"\xEF\xBB\xBF" + std::string(kHead) + data, "a UTF-8 byte-order mark", 0},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so a message from an earlier file cannot fail a later one.
        messages.clear();
        const std::string file = path("quirk.msa");
        write(file, c.text);
        // An assertion, not an expectation, since the checks below read the slot this load fills.
        ASSERT_TRUE(load(vurReadEmsaFile, file, 1)) << c.what;
        const tagSPCSLOT& s = slot(1);
        EXPECT_EQ(s.values, (std::vector<double>{1, 2, 3, 4, 5})) << c.what;
        // Exact comparison works because 180 and 0.5 have exact binary values.
        EXPECT_EQ(s.header.xStart, 180) << c.what;
        EXPECT_EQ(s.header.xStep, 0.5) << c.what;
        EXPECT_STREQ(s.header.title, "Boron nitride") << c.what;
        EXPECT_STREQ(s.header.xUnit, "eV") << c.what;
        BYTE mas[262];
        ASSERT_TRUE(vurGetInfo(1, vurInfoName(SPCINFO_MAS).c_str(), mas, sizeof mas)) << c.what;
        EXPECT_EQ(vurBlockDouble(mas, 0), c.beam) << c.what;
        EXPECT_TRUE(messages.empty()) << c.what;
        // Saved again (always as Y data) and read back, it is the same spectrum.
        ASSERT_TRUE(save(vurWriteEmsaFile, path("again.msa"), 1)) << c.what;
        // Read into slot 2, because `s` still refers to slot 1 and is what the copy is compared
        // with.
        ASSERT_TRUE(load(vurReadEmsaFile, path("again.msa"), 2)) << c.what;
        EXPECT_EQ(slot(2).values, s.values) << c.what;
        EXPECT_EQ(slot(2).header.xStart, 180) << c.what;
        EXPECT_EQ(slot(2).header.xStep, 0.5) << c.what;
        EXPECT_STREQ(slot(2).header.title, "Boron nitride") << c.what;
    }
}

// Covers '#' in a user line, in the name of a user line, in the title and in a comment. Each text
// goes through the EMSA reader, the native format and the EMSA writer and has to come back whole.
// In the user block the lines stand without their leading "##", which the writer puts back.
TEST_F(Emsa, ValuesHoldingHashKeepTheirWholeText) {
    const std::string data = "#SPECTRUM    :\r\n1, 2, 3, 4, 5,\r\n#ENDOFDATA   :\r\n";
    const struct {
        std::string text;
        const char* title;
        const char* comment;
        const char* userBlock;
        // Starts with the line end of the line before, so the search finds the text only at the
        // start of a line.
        const char* savedLine;
    } cases[] = {
        {std::string(kHead) + "##OPERATOR  : shift #2\r\n" + data, "Boron nitride", "", "OPERATOR  : shift #2\r\n",
         "\r\n##OPERATOR  : shift #2\r\n"},
        {std::string(kHead) + "##RUN#: #7 ## #\r\n##SECOND: 2\r\n" + data, "Boron nitride", "",
         "RUN#: #7 ## #\r\nSECOND: 2\r\n", "\r\n##RUN#: #7 ## #\r\n##SECOND: 2\r\n"},
        {headWith("#TITLE", "#TITLE       : sample #3") + data, "sample #3", "", "",
         "\r\n#TITLE       : sample #3\r\n"},
        {std::string(kHead) + "#COMMENT     : slide #12\r\n" + data, "Boron nitride", "slide #12", "",
         "\r\n#COMMENT     : slide #12\r\n"},
    };
    for (const auto& c : cases) {
        write(path("hash.msa"), c.text);
        ASSERT_TRUE(load(vurReadEmsaFile, path("hash.msa"), 1)) << c.text;
        EXPECT_STREQ(slot(1).header.title, c.title) << c.text;
        EXPECT_STREQ(slot(1).comment, c.comment) << c.text;
        // Zeroed, and the result of vurGetInfo is not checked, so a spectrum without the optional
        // block compares as an empty string.
        char user[200] = {};
        vurGetInfo(1, vurInfoName(SPCINFO_MASOPT).c_str(), user, sizeof user);
        EXPECT_STREQ(user, c.userBlock) << c.text;
        // The native file keeps the optional block as it was read.
        ASSERT_TRUE(save(vurWriteNativeFile, path("hash.ovs"), 1)) << c.text;
        // The native copy goes to slot 2 and the second EMSA copy to slot 3; slot 1 stays
        // untouched as the source of both.
        ASSERT_TRUE(load(vurReadNativeFile, path("hash.ovs"), 2)) << c.text;
        char native[200] = {};
        vurGetInfo(2, vurInfoName(SPCINFO_MASOPT).c_str(), native, sizeof native);
        EXPECT_STREQ(native, c.userBlock) << c.text;
        ASSERT_TRUE(save(vurWriteEmsaFile, path("again.msa"), 1)) << c.text;
        EXPECT_NE(read(path("again.msa")).find(c.savedLine), std::string::npos) << c.text;
        ASSERT_TRUE(load(vurReadEmsaFile, path("again.msa"), 3)) << c.text;
        EXPECT_STREQ(slot(3).header.title, c.title) << c.text;
        char again[200] = {};
        vurGetInfo(3, vurInfoName(SPCINFO_MASOPT).c_str(), again, sizeof again);
        EXPECT_STREQ(again, c.userBlock) << c.text;
    }
}

// Each file breaks one rule of an otherwise good one. A refusal has to return failure, leave the
// slot unused and give exactly one message that names the file.
TEST_F(Emsa, RefusedFiles) {
    const std::string data = "#SPECTRUM    :\r\n1, 2, 3, 4, 5,\r\n#ENDOFDATA   :\r\n";
    // With XY data five points need ten numbers. The case with a missing y has nine, and the plain
    // data line has five.
    const std::string xy = headWith("#DATATYPE", "#DATATYPE    : XY");
    const struct {
        std::string text;
        const char* what;
    } cases[] = {
        {headWith("#DATATYPE", "#DATATYPE    : XYZ") + data, "DATATYPE XYZ"},
        {headWith("#FORMAT", "#FORMAT      : Some Other Format") + data, "a wrong FORMAT"},
        {headWith("#FORMAT", "") + data, "FORMAT missing"},
        {std::string(kHead) + "#SPECTRUM    :\r\n1, 2, three, 4, 5,\r\n", "a word among the data"},
        {std::string(kHead) + "#SPECTRUM    :\r\n1, 2, 3x, 4, 5,\r\n", "text after a number"},
        {std::string(kHead) + "#SPECTRUM    :\r\n1, 2, 3, 4,\r\n#endofdata   :\r\n", "fewer data before ENDOFDATA"},
        {xy + "#SPECTRUM    :\r\n0, 1\r\n1, 2\r\n2, 3\r\n3, 4\r\n4\r\n#ENDOFDATA   :\r\n", "a pair without its y"},
        {xy + data, "five values as pairs"},
        {headWith("#NPOINTS", "#XLABEL      : none") + data, "NPOINTS missing"},
        {headWith("#NPOINTS", "#NPOINTS     : 0") + data, "NPOINTS 0"},
        {headWith("#NPOINTS", "#NPOINTS     : -5") + data, "NPOINTS negative"},
        {headWith("#NPOINTS", "#NPOINTS     : many") + data, "NPOINTS not a number"},
        {headWith("#NPOINTS", "#NPOINTS     : 6") + data, "NPOINTS beyond the data"},
        {headWith("#NPOINTS", "#NPOINTS     : 1e300") + data, "NPOINTS beyond any file"},
        {headWith("#NPOINTS", "#NPOINTS     : nan") + data, "NPOINTS nan"},
        {headWith("#XPERCHAN", "#XPERCHAN    : 0") + data, "XPERCHAN 0"},
        {std::string(kHead) + "1, 2, 3, 4, 5,\r\n", "no SPECTRUM"},
        {"", "an empty file"},
    };
    for (const auto& c : cases) {
        // Without this the count of one message below would hold for the first case only.
        messages.clear();
        const std::string file = path("refused.msa");
        write(file, c.text);
        EXPECT_FALSE(load(vurReadEmsaFile, file, 1)) << c.what;
        EXPECT_EQ(slot(1).inUse, 0u) << c.what;
        // Stops the test if there is no message, as messages[0] is read next.
        ASSERT_EQ(messages.size(), 1u) << c.what;
        EXPECT_EQ(messages[0], "The file '" + file + "' is not a spectrum file of this type, or it is damaged.")
            << c.what;
    }
}

// The first file has both keywords, and OFFSET gives 180. The second has only CHOFFSET, and the
// start is computed from it: -(-40) * 0.5 = 20.
TEST_F(Emsa, OffsetWinsOverChannelOffset) {
    write(path("a.msa"), std::string(kHead) + "#CHOFFSET    : -40\r\n#SPECTRUM    :\r\n1,2,3,4,5\r\n");
    ASSERT_TRUE(load(vurReadEmsaFile, path("a.msa"), 1));
    EXPECT_EQ(slot(1).header.xStart, 180);
    std::string noOffset = kHead;
    // The whole text of the line is replaced and its line end kept, so the line count of the head
    // does not change.
    noOffset.replace(noOffset.find("#OFFSET"), std::strlen("#OFFSET      : 180.0"), "#CHOFFSET    : -40");
    write(path("b.msa"), noOffset + "#SPECTRUM    :\r\n1,2,3,4,5\r\n");
    ASSERT_TRUE(load(vurReadEmsaFile, path("b.msa"), 1));
    EXPECT_EQ(slot(1).header.xStart, 20) << "minus CHOFFSET times the step";
}

TEST_F(Emsa, WriterLines) {
    // 4096 points are the most the writer accepts; the same data with one more value is refused at
    // the end of the test.
    std::vector<double> v(4096);
    for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<double>(i) * 0.5;
    // Start 100 and step 0.5 also fix the expected CHOFFSET: -100 / 0.5 = -200.
    fill(1, v, 100, 0.5, "Written");
    std::strcpy(slot(1).header.date, "3.12.98");
    std::strcpy(slot(1).header.time, "07:05:09");
    std::string comment(150, 'c');
    // Blanks fall at 20, 41, 62, 83, 104 and 125 within the 127 characters kept. The writer breaks
    // at the one at 62, which is why the comparison after reading back leaves out that character.
    for (size_t at = 20; at < comment.size(); at += 21) comment[at] = ' ';
    vurCopyText(slot(1).comment, comment.c_str());
    BYTE opt[200] = {};
    // Given without "##", the way the reader stores user lines; the file must show "##OWNERNOTE".
    std::strcpy(reinterpret_cast<char*>(opt), "OWNERNOTE: kept\r\nSECOND: 2\r\n");
    ASSERT_TRUE(vurSetInfo(1, vurInfoName(SPCINFO_MASOPT).c_str(), opt, sizeof opt));
    const std::string file = path("out.msa");
    ASSERT_TRUE(save(vurWriteEmsaFile, file, 1));
    const std::string text = read(file);
    // rfind with position 0 can match only at the very start, so this tests that FORMAT is the
    // first line.
    EXPECT_EQ(text.rfind("#FORMAT      : EMSA/MAS Spectral Data File\r\n", 0), 0u);
    for (const char* line : {"#DATE        : 03-DEC-1998\r\n", "#TIME        : 07:05\r\n",
                             "#NPOINTS     : 4096.0\r\n", "#XPERCHAN    : 0.5\r\n", "#OFFSET      : 100.0\r\n",
                             "#CHOFFSET    : -200.0\r\n", "##OWNERNOTE: kept\r\n", "#DATATYPE    : Y\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    size_t comments = 0;
    // Moving on by one character keeps the search from finding the same keyword again.
    for (size_t at = 0; (at = text.find("#COMMENT", at)) != std::string::npos; ++at) ++comments;
    EXPECT_EQ(comments, 2u) << "the 127 characters the slot keeps, in two pieces broken at a blank";
    // 17 is the length of the keyword line searched for, its CR LF included, so `data` points to
    // the first value.
    const size_t data = text.find("#SPECTRUM    : \r\n") + 17;
    const size_t end = text.find("#ENDOFDATA   : \r\n");
    size_t lines = 0;
    for (size_t at = data; at < end; at = text.find("\r\n", at) + 2) ++lines;
    // 4096 / 5 is 819.2, so the last of the 820 lines holds a single value.
    EXPECT_EQ(lines, 820u) << "five values a line";
    // The first value is 0, right-aligned in 14 columns and followed by its comma.
    EXPECT_EQ(text.substr(data, 15), "           0.0,");
    ASSERT_TRUE(load(vurReadEmsaFile, file, 2));
    // The values are halves up to 2047.5, which the written text holds exactly, so nothing may be
    // lost on the way.
    EXPECT_EQ(slot(2).values, v);
    EXPECT_EQ(slot(2).comment, comment.substr(0, 62) + comment.substr(63, 127 - 63))
        << "the pieces joined without the blank they were broken at";
    v.push_back(1);
    fill(3, v);
    EXPECT_FALSE(save(vurWriteEmsaFile, path("big.msa"), 3));
    // The one message is that of the refused file; the save and load before it must have been
    // silent.
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(Emsa, NumbersDatesAndKeywords) {
    char out[64];
    // The format alone would print "5" and "1E+20". The function adds ".0", before the exponent
    // where there is one, and leaves 1.5 as it is.
    EXPECT_STREQ(vurEmsaNumber(out, "%.8lG", 0, 5), "5.0");
    EXPECT_STREQ(vurEmsaNumber(out, "%.8lG", 0, 1e20), "1.0E+20");
    EXPECT_STREQ(vurEmsaNumber(out, "%.8lG", 0, 1.5), "1.5");
    // A keyword number other than 0 puts that keyword, padded to its column, in front of the
    // value. vurEmsaKeyword gives the same number for a BEAMKV line.
    EXPECT_STREQ(vurEmsaNumber(out, "%.8lG", 2519, 200), "#BEAMKV      : 200.0");
    // A two-digit year is completed, here 98 to 1998, and the day is padded to two digits. The
    // other forms show that months are put in capitals and that a date with slashes is read as
    // day, month, year.
    EXPECT_EQ(vurEmsaDate("3.12.98"), "03-DEC-1998");
    EXPECT_EQ(vurEmsaDate("14-feb-2003"), "14-FEB-2003");
    EXPECT_EQ(vurEmsaDate("31/07/2024"), "31-JUL-2024");
    // Only the length can be tested, because the result depends on the day the test runs.
    EXPECT_EQ(vurEmsaDate("garbage").size(), 11u) << "today, with a four-digit year";
    // The hour is padded and the seconds are dropped.
    EXPECT_EQ(vurEmsaTime("7:05:09"), "07:05");
    // Leading blanks and the unit suffix do not matter for finding the keyword.
    EXPECT_EQ(vurEmsaKeyword("  #BEAMKV -kV: 1"), 2519u);
    EXPECT_EQ(vurEmsaKeyword("##USER: 1"), 2551u);
    EXPECT_EQ(vurEmsaKeyword("#TITLE: C# data"), 2502u) << "a '#' in a value does not make a user line";
    // 0 stands both for a keyword that is not known and for a line without one.
    EXPECT_EQ(vurEmsaKeyword("#UNKNOWN: 1"), 0u);
    EXPECT_EQ(vurEmsaKeyword("no keyword"), 0u);
}
