// The network client against dcmtk servers on 127.0.0.1: C-ECHO and C-STORE
// with storescp, C-FIND and C-MOVE with dcmqrscp.
#include "data/DicomFile.h"
#include "dimse/DicomServices.h"
#include "net/DicomAssociation.h"
#include "send/send_image.h"
#include "test_support.h"

#include <orvtest/orvtest.h>

#include <gtest/gtest.h>

#include <set>

using namespace dicomtest;

namespace {

// Test UIDs are built by appending numbers for study, series and instance: root.2.1.2 is the
// second image in the first series of study 2.
const char* kRoot = "1.2.826.0.1.3680043.2.1125.77";

// The three UIDs that identify one test image. MakeImage writes them into the data set, and the
// query tests work out their expected answers from the same values.
struct Image {
    std::string study, series, instance;
};

// Builds a complete small image: 4 by 4, one sample a pixel, 16 bits. The patient number must have
// one digit, because it is appended to "2024010" to make an eight-digit date; patient 3 gives
// 20240103. It also goes into the name, the patient id and the accession number, so images of
// different patients differ there.
CDicomDataSet MakeImage(const Image& image, int patient, int seriesNumber, int instanceNumber) {
    CDicomDataSet set;
    set.InsertString(0x00080016, dicomvr::UI, kSecondaryCapture);
    set.InsertString(0x00080018, dicomvr::UI, image.instance);
    set.InsertString(0x00080020, dicomvr::DA, "2024010" + std::to_string(patient));
    set.InsertString(0x00080030, dicomvr::TM, "101500");
    set.InsertString(0x00080050, dicomvr::SH, "ACC" + std::to_string(patient));
    set.InsertString(0x00080060, dicomvr::CS, "OT");
    set.InsertString(0x00100010, dicomvr::PN, "Patient^" + std::to_string(patient));
    set.InsertString(0x00100020, dicomvr::LO, "PID" + std::to_string(patient));
    set.InsertString(0x00100030, dicomvr::DA, "19700101");
    set.InsertString(0x00100040, dicomvr::CS, "O");
    set.InsertString(0x0020000D, dicomvr::UI, image.study);
    set.InsertString(0x0020000E, dicomvr::UI, image.series);
    set.InsertString(0x00200010, dicomvr::SH, "S" + std::to_string(patient));
    set.InsertString(0x00200011, dicomvr::IS, std::to_string(seriesNumber));
    set.InsertString(0x00200013, dicomvr::IS, std::to_string(instanceNumber));
    set.InsertUS(0x00280002, 1);
    set.InsertString(0x00280004, dicomvr::CS, "MONOCHROME2");
    set.InsertUS(0x00280010, 4);
    set.InsertUS(0x00280011, 4);
    set.InsertUS(0x00280100, 16);
    set.InsertUS(0x00280101, 16);
    set.InsertUS(0x00280102, 15);
    set.InsertUS(0x00280103, 0);
    // 32 bytes are 4 rows * 4 columns * 2 bytes. A change to the size or bit depth above has to
    // change this length and the one given to InsertValue. The instance number shifts the pattern,
    // so images of one series have different pixels.
    std::vector<uint8_t> pixels(32);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 7 + instanceNumber);
    set.InsertValue(0x7FE00010, dicomvr::OW, 32, pixels);
    return set;
}

// The instance UID goes to the stream separately from the data set, and the callers pass the UID
// that the set itself carries. ASSERT leaves just this function, so a caller goes on after a
// failed write, with the failure recorded. The stream closes when the function returns, which
// makes the file ready for the next reader.
void WriteFile(const std::filesystem::path& path, const std::string& instance, const CDicomDataSet& set) {
    CDicomFileStream file(kSecondaryCapture, instance, tsExplicitLittle);
    file.open(path, std::ios::out | std::ios::binary | std::ios::trunc);
    ASSERT_TRUE(file.WriteDataSet(set));
}

// The stream gets no transfer syntax here; the same call reads explicit, implicit and big endian
// files in the tests below.
bool ReadFile(const std::filesystem::path& path, CDicomDataSet& set) {
    CDicomFileStream file;
    file.open(path, std::ios::in | std::ios::binary);
    return file.ReadDataSet(set);
}

// Equal sizes, and each sent tag found on the other side, together mean that no element was lost
// or added. The value representation is compared too, so this suits a transfer that keeps it; one
// through implicit VR needs a comparison of values alone.
void ExpectSameDataSet(const CDicomDataSet& sent, const CDicomDataSet& received) {
    ASSERT_EQ(sent.size(), received.size());
    for (const auto& [tag, element] : sent) {
        auto other = received.GetElement(tag);
        ASSERT_TRUE(other) << std::hex << tag;
        EXPECT_EQ(element->Vr(), other->Vr()) << std::hex << tag;
        EXPECT_EQ(element->Value(), other->Value()) << std::hex << tag;
    }
}

// Brings an association into a known state before Connect, where the offered syntaxes and titles
// are negotiated. The order counts: an open association is released while its old settings still
// hold, and the old abstract syntaxes are cleared before the new ones are added, so a reused
// object offers just those in the list.
void Prepare(CDicomAssociation& association, const char* called, std::initializer_list<const char*> syntaxes) {
    if (association.IsConnected()) association.Release();
    association.FlushAll();
    association.ClearAbstractSyntaxes();
    association.SetCallingAeTitle("ORVANTIX");
    association.SetCalledAeTitle(called);
    association.SetApplicationContext("1.2.840.10008.3.1.1.1");
    for (const char* syntax : syntaxes) association.AddAbstractSyntax(syntax);
    association.SetTimeout(10);
}

// Waits for the port before returning, because a client that connects sooner may find nobody
// listening. The function returns a value and so can use EXPECT but not ASSERT: the caller gets
// the tool even if the start failed, and its own Connect check ends the test.
std::unique_ptr<BackgroundTool> StartStorescp(const std::filesystem::path& folder, const std::string& port) {
    std::filesystem::create_directories(folder);
    auto tool = std::make_unique<BackgroundTool>(
        "storescp", std::vector<std::string>{"-aet", "STORESCP", "-od", folder.string(), port}, orvtest::tempDir());
    EXPECT_TRUE(orvtest::haveTool("storescp")) << "storescp is missing (install dcmtk)";
    EXPECT_TRUE(tool->WaitForPort(port)) << tool->Output();
    return tool;
}

// Runs a query and collects one text value of every match.
std::set<std::string> Find(CDicomAssociation& association, const CDicomDataSet& identifier, DicomTag wanted) {
    // A set drops repeated values, so several matches with the same UID count once, just as in
    // Expected.
    std::set<std::string> found;
    CFindService find(kFind);
    EXPECT_TRUE(find.SendRequest(association, identifier, 0));
    for (;;) {
        // Starts as a value that is neither pending nor success, so a status that was not filled
        // in cannot pass for a good answer.
        uint16_t status = 0xFFFF;
        CDicomDataSet match;
        // Without this break a lost connection would keep the loop going for ever.
        if (!find.ReceiveResponse(status, match, association)) {
            ADD_FAILURE() << "no response";
            break;
        }
        // 0xFF00 and 0xFF01 are the two pending statuses of C-FIND, and each such response carries
        // one match. Another status ends the query, and 0 is success. Three matches thus take four
        // responses, the last without a match to collect.
        if (status != 0xFF00 && status != 0xFF01) {
            EXPECT_EQ(status, 0);
            break;
        }
        found.insert(match.GetString(wanted, dicomvr::UI));
    }
    return found;
}

}  // namespace

TEST(DicomNetworkInterop, EchoAndStoreWithStorescp) {
    auto port = FreePort();
    auto received = orvtest::tempDir() / "received";
    auto storescp = StartStorescp(received, port);

    CDicomAssociation association;
    // storescp is a storage server with no query service behind kFind. Connect must still return 1
    // when one of the offered syntaxes finds no taker.
    Prepare(association, "STORESCP", {kVerification, kFind, kSecondaryCapture});
    ASSERT_EQ(association.Connect("127.0.0.1", port.c_str()), 1) << storescp->Output();
    CEchoService echo(kVerification);
    ASSERT_TRUE(echo.SendRequest(association));
    uint16_t status = 0xFFFF;
    ASSERT_TRUE(echo.ReceiveResponse(status, association));
    EXPECT_EQ(status, 0);

    Image image{std::string(kRoot) + ".1", std::string(kRoot) + ".1.1", std::string(kRoot) + ".1.1.1"};
    CDicomDataSet sent = MakeImage(image, 1, 1, 1);
    // A sequence with one nested item makes the round trip cover nested encoding as well as plain
    // elements.
    auto item = std::make_shared<CDicomDataSet>();
    item->InsertString(0x00081150, dicomvr::UI, kSecondaryCapture);
    item->InsertString(0x00081155, dicomvr::UI, image.instance);
    sent.InsertSequence(0x00081140, {item});
    CStoreService store(kSecondaryCapture);
    ASSERT_TRUE(store.SendRequest(association, image.instance, sent, 0));
    CDicomDataSet command;
    ASSERT_TRUE(store.ReceiveResponse(status, command, association));
    EXPECT_EQ(status, 0);
    // 0x8001 is the command field of a C-STORE response, so this checks that the answer belongs to
    // the store and not to the echo before it.
    EXPECT_EQ(command.GetUS(0x00000100), 0x8001);
    EXPECT_EQ(association.Release(), 1);

    // storescp names a stored file by a prefix for the kind of image, SC for secondary capture,
    // and the SOP Instance UID.
    auto path = received / ("SC." + image.instance);
    ASSERT_TRUE(std::filesystem::exists(path)) << storescp->Output();
    CDicomDataSet back;
    ASSERT_TRUE(ReadFile(path, back));
    ExpectSameDataSet(sent, back);
}

// A file goes out in its own transfer syntax when the peer takes it, so that
// value representations such as OB survive; a peer that takes only implicit
// VR little endian still gets the file's values in that syntax.
TEST(DicomNetworkInterop, SendKeepsTheFilesTransferSyntaxWhenThePeerTakesIt) {
    // The first three cases expect the file's own syntax to come through. The last two expect
    // implicit little endian, whatever the file was written in, because the peer takes nothing
    // else.
    struct Case {
        DicomTransferSyntax file;
        bool implicitOnlyPeer;
        const char* stored;  // dcmdump's name of the received file's syntax
    } cases[] = {
        {tsExplicitLittle, false, "=LittleEndianExplicit"},
        {tsExplicitBig, false, "=BigEndianExplicit"},
        {tsImplicitLittle, false, "=LittleEndianImplicit"},
        {tsExplicitLittle, true, "=LittleEndianImplicit"},
        {tsExplicitBig, true, "=LittleEndianImplicit"},
    };
    int number = 0;
    for (const Case& c : cases) {
        // The number keeps the runs apart: it is part of the folder, the file name and the
        // instance UID, and it shifts the pixel pattern.
        ++number;
        SCOPED_TRACE(number);
        auto port = FreePort();
        auto received = orvtest::tempDir() / ("kept" + std::to_string(number));
        std::filesystem::create_directories(received);
        // Bit-preserving: the stored file holds the data set as it arrived.
        std::vector<std::string> args = {"-aet", "STORESCP", "+B", "-od", received.string(), port};
        // Put at the front because the options have to come before the port, which is the last
        // argument.
        if (c.implicitOnlyPeer) args.insert(args.begin(), "+xi");
        BackgroundTool storescp("storescp", args, orvtest::tempDir());
        ASSERT_TRUE(storescp.WaitForPort(port)) << storescp.Output();

        Image image{std::string(kRoot) + ".9", std::string(kRoot) + ".9.1",
                    std::string(kRoot) + ".9.1." + std::to_string(number)};
        // The 16-bit test image made 8-bit, with OB pixel data.
        CDicomDataSet sent;
        // Leaves out the pixel data and the three elements from 0x00280100 to 0x00280102, which
        // are inserted again below with 8-bit values. 0x00280103 lies just past that range and is
        // copied.
        for (const auto& [tag, element] : MakeImage(image, 9, 1, number))
            if (tag != 0x7FE00010 && (tag < 0x00280100 || tag > 0x00280102)) sent.InsertElement(tag, element);
        sent.InsertUS(0x00280100, 8);
        sent.InsertUS(0x00280101, 8);
        sent.InsertUS(0x00280102, 7);
        // One byte for each of the 4 * 4 pixels, half of what MakeImage stores.
        std::vector<uint8_t> pixels(16);
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 13 + number);
        sent.InsertValue(0x7FE00010, dicomvr::OB, 16, pixels);
        auto path = orvtest::tempDir() / ("kept" + std::to_string(number) + ".dcm");
        {
            // The block closes the stream, so the file is completely written before the send opens
            // it.
            CDicomFileStream file(kSecondaryCapture, image.instance, c.file);
            file.open(path, std::ios::out | std::ios::binary | std::ios::trunc);
            ASSERT_TRUE(file.WriteDataSet(sent));
        }
        ASSERT_EQ(SendDicomImageToServer(path.c_str(), "127.0.0.1", port.c_str(), "ORVANTIX", "STORESCP", 0, 0), 0)
            << storescp.Output();

        auto copy = received / ("SC." + image.instance);
        ASSERT_TRUE(std::filesystem::exists(copy)) << storescp.Output();
        auto dump = orvtest::runTool("dcmdump", {"+L", copy.string()});
        ASSERT_EQ(dump.exitCode, 0) << dump.err;
        EXPECT_NE(dump.out.find(c.stored), std::string::npos) << dump.out;
        // Implicit VR files do not store the value representation, so OB can be looked for just in
        // the files that arrived in an explicit syntax.
        if (std::string(c.stored) != "=LittleEndianImplicit") {
            EXPECT_NE(dump.out.find("(7fe0,0010) OB"), std::string::npos) << dump.out;
        }
        CDicomDataSet back;
        ASSERT_TRUE(ReadFile(copy, back));
        ASSERT_EQ(sent.size(), back.size());
        // Compares values and leaves out the value representation, since the two cases with an
        // implicit peer do not carry it. A big endian file passes too, because the values are
        // compared as read and not as the bytes lie in the file.
        for (const auto& [tag, element] : sent) {
            ASSERT_TRUE(back.Contains(tag)) << std::hex << tag;
            EXPECT_EQ(back.GetElement(tag)->Value(), element->Value()) << std::hex << tag;
        }
    }
}

// storescp refusing the association, or aborting it before or while the
// store request arrives: the send's codes -2, -4 and -3 or -4.
TEST(DicomNetworkInterop, SendAnswersARefusingOrAbortingStorescp) {
    Image image{std::string(kRoot) + ".8", std::string(kRoot) + ".8.1", std::string(kRoot) + ".8.1.1"};
    auto path = orvtest::tempDir() / "aborted.dcm";
    WriteFile(path, image.instance, MakeImage(image, 8, 1, 1));
    // low and high bound the accepted result. They are equal where one code is expected; for
    // --abort-during the result depends on how far the send got when the connection went, so -4
    // and -3 both pass.
    struct Case {
        const char* option;
        int low, high;
    } cases[] = {{"--refuse", -2, -2}, {"--abort-after", -4, -4}, {"--abort-during", -4, -3}};
    for (const Case& c : cases) {
        auto port = FreePort();
        auto received = orvtest::tempDir() / "aborting";
        std::filesystem::create_directories(received);
        BackgroundTool storescp("storescp", {c.option, "-aet", "STORESCP", "-od", received.string(), port},
                                orvtest::tempDir());
        ASSERT_TRUE(storescp.WaitForPort(port)) << storescp.Output();
        const int result =
            SendDicomImageToServer(path.c_str(), "127.0.0.1", port.c_str(), "ORVANTIX", "STORESCP", 0, 0);
        EXPECT_GE(result, c.low) << c.option << storescp.Output();
        EXPECT_LE(result, c.high) << c.option << storescp.Output();
    }
}

// Each test gets its own dcmqrscp, filled through storescu and not through the client under test,
// so a fault in our store cannot hide one in the query. The images member records what was seeded,
// and Expected derives the right answers from it.
class DicomQueryRetrieveInterop : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(orvtest::haveTool("dcmqrscp")) << "dcmqrscp is missing (install dcmtk)";
        auto dir = orvtest::tempDir();
        // Picked before the server starts, because dcmqrscp is told at its start on which port the
        // STORESCP title is found. Nothing listens there until a test starts a storescp.
        storePort = FreePort();
        server = StartQueryServer(dir, port, "STORESCP", storePort);
        // port is empty until StartQueryServer fills it. Failures recorded inside that helper do
        // not end SetUp, so they are checked for here.
        ASSERT_FALSE(HasFailure()) << server->Output();

        // Three studies: two with one series, one with two; each series holds two images.
        std::vector<std::string> files;
        int counter = 0;
        for (int study = 1; study <= 3; ++study) {
            // Study 2 gets a second series, which makes four series and eight images, written as
            // seed1.dcm to seed8.dcm. The study number also serves as the patient number.
            for (int series = 1; series <= (study == 2 ? 2 : 1); ++series) {
                for (int number = 1; number <= 2; ++number) {
                    std::string studyUid = std::string(kRoot) + "." + std::to_string(study);
                    std::string seriesUid = studyUid + "." + std::to_string(series);
                    Image image{studyUid, seriesUid, seriesUid + "." + std::to_string(number)};
                    images.push_back(image);
                    auto path = dir / ("seed" + std::to_string(++counter) + ".dcm");
                    WriteFile(path, image.instance, MakeImage(image, study, series, number));
                    files.push_back(path.string());
                }
            }
        }
        std::vector<std::string> args = {"-aet", "SEEDER", "-aec", "QRSCP", "127.0.0.1", port};
        args.insert(args.end(), files.begin(), files.end());
        auto seeded = orvtest::runTool("storescu", args);
        ASSERT_EQ(seeded.exitCode, 0) << seeded.out << seeded.err << server->Output();
    }

    // Works out from the seeded images what a query should return: study UIDs for level 0, series
    // UIDs for 1 and instance UIDs otherwise. An empty study or series does not filter. The set
    // merges repeats, so the eight images give three study UIDs at level 0.
    std::set<std::string> Expected(const std::string& study, const std::string& series, int level) const {
        std::set<std::string> out;
        for (const auto& image : images) {
            if (!study.empty() && image.study != study) continue;
            if (!series.empty() && image.series != series) continue;
            out.insert(level == 0 ? image.study : level == 1 ? image.series : image.instance);
        }
        return out;
    }

    std::string port, storePort;
    std::unique_ptr<BackgroundTool> server;
    std::vector<Image> images;
};

TEST_F(DicomQueryRetrieveInterop, FindAtEachLevel) {
    CDicomAssociation association;
    Prepare(association, "QRSCP", {kVerification, kFind, kMove});
    ASSERT_EQ(association.Connect("127.0.0.1", port.c_str()), 1) << server->Output();

    // An identifier names its level in 0x00080052. An element with a value restricts the matches,
    // and an empty one asks for that value in the answer, so this query returns every study.
    CDicomDataSet studies;
    studies.InsertString(0x00080052, dicomvr::CS, "STUDY");
    studies.InsertEmpty(0x00100010, dicomvr::PN);
    studies.InsertEmpty(0x00100020, dicomvr::LO);
    studies.InsertEmpty(0x0020000D, dicomvr::UI);
    EXPECT_EQ(Find(association, studies, 0x0020000D), Expected("", "", 0));

    const std::string study = std::string(kRoot) + ".2";
    CDicomDataSet series;
    series.InsertString(0x00080052, dicomvr::CS, "SERIES");
    // Below the study level the UIDs of the levels above are given as keys, and the UID of the
    // queried level stays empty. Study 2 is the one with two series, so a query that ignored its
    // key or stopped after one match would fail.
    series.InsertString(0x0020000D, dicomvr::UI, study);
    series.InsertEmpty(0x0020000E, dicomvr::UI);
    series.InsertEmpty(0x00080060, dicomvr::CS);
    EXPECT_EQ(Find(association, series, 0x0020000E), Expected(study, "", 1));

    const std::string oneSeries = study + ".2";
    CDicomDataSet instances;
    instances.InsertString(0x00080052, dicomvr::CS, "IMAGE");
    instances.InsertString(0x0020000D, dicomvr::UI, study);
    instances.InsertString(0x0020000E, dicomvr::UI, oneSeries);
    instances.InsertEmpty(0x00080018, dicomvr::UI);
    instances.InsertEmpty(0x00200013, dicomvr::IS);
    EXPECT_EQ(Find(association, instances, 0x00080018), Expected(study, oneSeries, 2));
    association.Release();
}

TEST_F(DicomQueryRetrieveInterop, MoveToStorescp) {
    auto received = orvtest::tempDir() / "moved";
    // Has to listen before the move is requested: dcmqrscp opens its own connection to this port
    // and sends the images there, not over our association.
    auto storescp = StartStorescp(received, storePort);

    CDicomAssociation association;
    Prepare(association, "QRSCP", {kVerification, kFind, kMove});
    ASSERT_EQ(association.Connect("127.0.0.1", port.c_str()), 1) << server->Output();
    const std::string study = std::string(kRoot) + ".2";
    const std::string series = study + ".1";
    CDicomDataSet identifier;
    identifier.InsertString(0x00080052, dicomvr::CS, "SERIES");
    identifier.InsertString(0x0020000D, dicomvr::UI, study);
    identifier.InsertString(0x0020000E, dicomvr::UI, series);
    CMoveService move(kMove);
    // The destination is a title and not an address. The server looks up its host and port in the
    // configuration it was started with.
    ASSERT_TRUE(move.SendRequest(association, "STORESCP", identifier, 0));
    // Starts as pending so that the loop runs at least once. command is declared outside the loop,
    // so after it the counts of the final response can be read.
    uint16_t status = 0xFF00;
    CDicomDataSet command;
    while (status == 0xFF00) {
        // A fresh set for each round keeps elements of an earlier response out of the next one.
        CDicomDataSet response;
        ASSERT_TRUE(move.ReceiveResponse(status, command, response, association)) << server->Output();
    }
    EXPECT_EQ(status, 0) << server->Output();
    EXPECT_EQ(command.GetUS(0x00001021), 2);  // completed sub-operations
    EXPECT_EQ(command.GetUS(0x00001022), 0);  // failed
    association.Release();

    // The UIDs are read from the files that arrived, not from their names. Comparing the set with
    // Expected shows a missing image as well as one from the study's other series.
    std::set<std::string> delivered;
    for (const auto& entry : std::filesystem::directory_iterator(received)) {
        CDicomDataSet set;
        ASSERT_TRUE(ReadFile(entry.path(), set)) << entry.path();
        delivered.insert(set.GetString(0x00080018, dicomvr::UI));
        EXPECT_EQ(set.GetString(0x0020000E, dicomvr::UI), series);
    }
    EXPECT_EQ(delivered, Expected(study, series, 2)) << storescp->Output();
}
