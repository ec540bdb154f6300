// A peer whose values fill the match records' fields: the rows show them
// whole, and the queries made from the records ask for the UIDs whole.
#include "data/DicomDataSet.h"
#include "memory_rows.h"
#include "query/query_session.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace dicomtest;

namespace {

// A UID of 64 characters, the most a UI value may have; `last` tells them apart.
std::string Uid64(char last) {
    std::string uid = "1.2.826.0.1.3680043.8.498.";
    // The prefix has 26 characters, so 37 eights bring it to 63 and `last` makes it 64.
    uid.append(63 - uid.size(), '8');
    return uid + last;
}

// Looks for the text as plain bytes anywhere in an encoded data set. The test's UIDs differ only
// in their last character, so a UID cut by even one character is not found.
bool Holds(const std::vector<uint8_t>& bytes, const std::string& text) {
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

}  // namespace

// Runs one study, series and image query over a single association. Each level is asked for with
// the record that the level before it returned, so a value cut short in a record shows up either
// in a row or in the next request.
TEST(DicomQueryRows, ValuesThatFillTheirFieldsStayWhole) {
    const std::string studyUid = Uid64('1'), seriesUid = Uid64('2'), sopUid = Uid64('3');
    // 30 + 1 + 33 characters, 64 in all. The caret between the parts is shown as a blank in the
    // patient row.
    const std::string name = std::string(30, 'D') + "^" + std::string(33, 'J');
    const std::string patientId(64, '7'), studyId(64, '5'), modality(64, 'M'), seriesNumber(64, '4'),
        instanceNumber(64, '9');
    const std::string studyDate = "20240105" + std::string(8, ' ');  // fills its 16 bytes
    CDicomDataSet study, series, image;
    study.InsertString(0x00100010, dicomvr::PN, name);
    study.InsertString(0x00100020, dicomvr::LO, patientId);
    study.InsertString(0x00100030, dicomvr::DA, "19600101");
    study.InsertString(0x0020000D, dicomvr::UI, studyUid);
    study.InsertString(0x00080020, dicomvr::DA, studyDate);
    study.InsertString(0x00200010, dicomvr::SH, studyId);
    series.InsertString(0x0020000D, dicomvr::UI, studyUid);
    series.InsertString(0x0020000E, dicomvr::UI, seriesUid);
    series.InsertString(0x00080060, dicomvr::CS, modality);
    series.InsertString(0x00200011, dicomvr::IS, seriesNumber);
    image.InsertString(0x0020000D, dicomvr::UI, studyUid);
    image.InsertString(0x0020000E, dicomvr::UI, seriesUid);
    image.InsertString(0x00200013, dicomvr::IS, instanceNumber);
    image.InsertString(0x00080018, dicomvr::UI, sopUid);

    // The peer answers each of three C-FINDs with one match and keeps the
    // identifiers it was asked with.
    std::vector<uint8_t> asked[3];
    {
        ScriptedPeer peer([&](int s) {
            std::vector<uint8_t> request;
            if (!ReadPdu(s, request)) return;
            const auto ids = ProposedContextIds(request);
            WriteAll(s, AssociateAccept(ids));
            // The matches are in the order in which the test makes its queries; another order
            // would answer a query with a record of the wrong level.
            const CDicomDataSet* matches[] = {&study, &series, &image};
            for (int query = 0; query < 3; ++query) {
                // The first message is the command, which is dropped; the second is the
                // identifier, kept for the checks at the end.
                if (!ReadMessage(s) || !ReadMessage(s, &asked[query])) return;
                // Status 0xFF00 announces a match, the data set follows, and 0x0000 then ends the
                // query. Without that last response Find would go on waiting.
                WriteAll(s, ResponsePdu(ids.at(1), kFind, 0x8020, 0xFF00, 0x0000));
                WriteAll(s, DataPdu(ids.at(1), 0x02, EncodeImplicit(*matches[query])));
                WriteAll(s, ResponsePdu(ids.at(1), kFind, 0x8020, 0x0000));
            }
            std::vector<uint8_t> release;
            if (ReadPdu(s, release) && release[0] == 0x05) WriteAll(s, {0x06, 0, 0, 0, 0, 4, 0, 0, 0, 0});
        });
        MemoryRowLists rows;
        DicomQuerySession session;
        session.SetServer({"127.0.0.1", peer.Port(), "ORVANTIX", "PEER"});
        session.SetRowLists(rows.Lists());
        session.SetTimeout(5);

        // One call fills two lists: the patients, and the studies of the first patient.
        ASSERT_EQ(session.Find(dqStudy, nullptr, nullptr), 0);
        const std::string shownName = std::string(30, 'D') + " " + std::string(33, 'J');
        ASSERT_EQ(rows.patients.Count(), 1);
        EXPECT_EQ(rows.patients.rows[0].texts,
                  (std::vector<std::string>{shownName, patientId, FormatDicomDate("19600101")}));
        const std::vector<std::string> studyRow = {studyId, FormatDicomDate("20240105")};
        ASSERT_EQ(rows.studies.Count(), 1) << "the first patient's study";
        EXPECT_EQ(rows.studies.rows[0].texts, studyRow);
        // Emptied so that the row checked next can only come from FillStudies, which is given the
        // patient's name as the row shows it.
        rows.studies.Clear();
        session.FillStudies(shownName);
        ASSERT_EQ(rows.studies.Count(), 1) << "a click on the patient";
        EXPECT_EQ(rows.studies.rows[0].texts, studyRow);
        EXPECT_EQ(DicomFieldText(session.StudyOfRow(0)->studyUid), studyUid);

        // The argument is the record behind the row, not the row's texts, which hold no UID.
        ASSERT_EQ(session.FindSeriesOf(*session.StudyOfRow(0)), 0);
        ASSERT_EQ(rows.series.Count(), 1);
        EXPECT_EQ(rows.series.rows[0].texts, (std::vector<std::string>{modality, seriesNumber}));

        ASSERT_EQ(session.FindImagesOf(*session.SeriesOfRow(0)), 0);
        ASSERT_EQ(rows.images.Count(), 1);
        EXPECT_EQ(rows.images.rows[0].texts, (std::vector<std::string>{instanceNumber}));
        EXPECT_EQ(DicomFieldText(session.ImageOfRow(0)->sopInstanceUid), sopUid);
        // Sends the release that the script's last read is waiting for, while the peer still
        // exists.
        session.ReleaseAssociation();
    }
    // Read only after the block has ended the peer that fills `asked`. The first identifier is not
    // checked, as the study query was made without a UID.
    EXPECT_TRUE(Holds(asked[1], studyUid)) << "the series of the whole study UID";
    EXPECT_TRUE(Holds(asked[2], studyUid) && Holds(asked[2], seriesUid)) << "the images of the whole UIDs";
}
