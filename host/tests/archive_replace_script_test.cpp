// Records made and changed from other documents through the whole
// workbench: a spectrum filed as a record through the record-entry dialog
// (Database > Insert > Spectrum Record, and the spectrum module's call),
// and the current record's image replaced with an image buffer (Database >
// Insert > Replace Image of Current Record). The archive is read back with
// SQLite's shell and the record file with ImageMagick.
#include <gtest/gtest.h>

#include "orvtest/orvtest.h"
#include "emsa_spectrum.h"
#include "script_test.h"
#include "two_record_archive.h"

namespace {


class ArchiveReplaceScript : public hosttest::ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        hosttest::makeTwoRecordArchive(dir);
        hosttest::writeCopperSpectrum(dir / "copper.msa");
    }
    std::string sql(const std::string& query) {
        return orvtest::runTool("sqlite3", {(dir / "lab_Records.orr").string(), query}).out;
    }
};

}  // namespace

TEST_F(ArchiveReplaceScript, ASpectrumBecomesARecordWithoutImageNamedByItsTitle) {
    const auto r =
        run("open lab.oar\n"
            "call Archive dbInsertSpectrumRecord 0\n"
            "open copper.msa\n"
            "answer ok\n"
            "call Archive dbInsertSpectrumRecord 0\n"
            "call Archive dbGetInsertionSpectrum\n"
            "quit\n");
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("call dbInsertSpectrumRecord = -1\n"), std::string::npos) << "no graph is active yet\n"
                                                                                   << r.out;
    EXPECT_NE(r.out.find("call dbInsertSpectrumRecord = 0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("call dbGetInsertionSpectrum = 0\n"), std::string::npos) << r.out;
    EXPECT_EQ(sql("select \"Record ID\", \"Record Name\", \"Image File\" is null or \"Image File\" = '', "
                  "Flags & 2 from images order by 1"),
              "1|Grey ramp|0|0\n2|Red square|0|0\n3|Copper L|1|2\n");
}

TEST_F(ArchiveReplaceScript, TheCurrentRecordsImageIsReplacedByTheGivenBuffer) {
    // Buffer 1 is loaded from another file: it does not belong to the
    // record, so the command asks first (Yes), then shows the record-entry
    // dialog (OK).
    const auto wide = orvtest::runTool(
        orvtest::kPython, {"-c", "import sys\nfrom PIL import Image\nImage.new('L', (70, 40), 99).save(sys.argv[1])\n",
                           (dir / "wide.tif").string()});
    ASSERT_EQ(wide.exitCode, 0) << wide.err;
    const auto r =
        run("open lab.oar\n"
            "load wide.tif 1\n"
            "activate lab\n"
            "answer yes\n"
            "answer ok\n"
            "command 3509 1\n"
            "quit\n");
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(sql("select \"Record ID\", \"Record Name\", Width, Height from images order by 1"),
              "1|wide|70|40\n2|Red square|90|90\n");
}
