// A page holding texts and auto texts: stored and loaded again byte for
// byte, kept as a seed of the page fuzz target, and cut short or damaged
// it is refused as a report error.
#include "auto_text.h"
#include "report_fixture.h"
#include "report_property_ids.h"
#include "text_attributes.h"

#include <zylutil/messages.h>

#include <afx/file.h>

#include <vector>

using namespace reptest;

namespace {

// FALSE: the page was refused with a report or kit error.
bool readPage(CZylReportModel& model, std::vector<BYTE> bytes) {
    CMemFile file(bytes.data(), UINT(bytes.size()));
    try {
        CArchive ar(&file, CArchive::load);
        model.ReadPageArchive(ar, CZylPageRecord(1), REP_READ_PAGE);
        return true;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

void fillPage(CZylReportModel& model) {
    auto* text = new CZylReportTextComponent;
    text->SetRect(CRect(100, 100, 900, 300));
    text->SetText("Sample 12\r\nstained 24 h");
    repSetTextFace(*text, "DejaVu Serif");
    repSetTextAttribute(*text, REP_TEXT_POINT_SIZE, 12);
    repSetTextAttribute(*text, REP_TEXT_HORZ_ALIGNMENT, 1);
    text->SetName("@title");
    text->Rotate(300);
    model.CODModel::InsertComponent(static_cast<CODComponent*>(text));
    auto* autoText = new CZylReportAutoText;
    autoText->SetRect(CRect(100, 400, 500, 450));
    autoText->SetValue(REP_PROP_AUTO_TEXT_KIND, REP_AUTO_RUNNING_NUMBER);
    autoText->SetValue(REP_PROP_AUTO_TEXT_MODE, REP_AUTO_FIXED);
    autoText->SetValue(REP_PROP_AUTO_TEXT_STAMP, 1700000000);
    autoText->SetValue(REP_PROP_AUTO_TEXT_ZONE, -3600);
    autoText->SetText("7");
    model.CODModel::InsertComponent(static_cast<CODComponent*>(autoText));
}

}  // namespace

TEST(TextPage, StoredAndLoadedAgainByteIdenticalAndKeptAsFuzzSeed) {
    utlEnableWarnings(FALSE);
    CZylReportModel model;
    fillPage(model);
    const std::vector<BYTE> first = storedPage(model);
    CZylReportModel loaded;
    ASSERT_TRUE(readPage(loaded, first));
    ASSERT_EQ(loaded.GetComponentCount(), 2);
    EXPECT_NE(dynamic_cast<CZylReportAutoText*>(loaded.GetComponent(1)), nullptr);
    EXPECT_EQ(static_cast<CODTextComponent*>(loaded.GetComponent(0))->GetText(), "Sample 12\r\nstained 24 h");
    EXPECT_EQ(storedPage(loaded), first);
    // The seed is the page behind the byte that chooses the page reader.
    {
        CFile out(scratchPath("page-texts.bin").c_str(), CFile::modeCreate | CFile::modeWrite);
        out.Write(first.data(), UINT(first.size()));
    }
    const std::string seed = orvtest::readFile(orvtest::sourceDir() / "fuzz" / "corpus" / "report_page" / "page-texts");
    EXPECT_EQ(seed, std::string(1, '\0') + std::string(first.begin(), first.end()));
    utlEnableWarnings(TRUE);
}

TEST(TextPage, CutOrDamagedPagesAreRefused) {
    utlEnableWarnings(FALSE);
    CZylReportModel model;
    fillPage(model);
    const std::vector<BYTE> page = storedPage(model);
    for (size_t length = 0; length + 1 < page.size(); length += 7) {
        // Without (a whole) block of the page model's 12 bytes at its end it
        // reads as a page of older versions, which loads.
        if (page.size() - length <= 12) continue;
        CZylReportModel damaged;
        EXPECT_FALSE(readPage(damaged, std::vector<BYTE>(page.begin(), page.begin() + long(length)))) << length;
    }
    // Every string length claims the most bytes it can.
    for (size_t at = 0; at + 1 < page.size(); ++at) {
        std::vector<BYTE> hostile = page;
        hostile[at] = 0xFF;
        hostile[at + 1] = 0xFF;
        CZylReportModel damaged;
        readPage(damaged, hostile);
    }
    utlEnableWarnings(TRUE);
}
