// Queries, retrieval and send against dcmtk's dcmqrscp and storescp on
// 127.0.0.1, seeded with images that pydicom writes (with short UIDs, and
// with UIDs of 64 characters).
#include "data/DicomFile.h"
#include "memory_rows.h"
#include "query/query_session.h"
#include "receiver/store_receiver.h"
#include "send/send_image.h"
#include "ui/filter_dialog.h"
#include "ui/request_dialog.h"
#include "ui/request_entry.h"
#include "test_support.h"

#include <kpx/buffers.h>
#include <zylbase/image_properties.h>

#include <orvtest/orvtest.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

using namespace dicomtest;

namespace {

// One line of the archive's manifest, with tabs between the fields in this order. file is a name
// without extension: the tests add .dcm for the image and .raw for its decoded pixels.
struct SeedImage {
    std::string file, patient, study, series, sop, number;
};

using Texts = std::multiset<std::string>;

// A multiset ignores the order of the rows, which the server decides, but still counts a row that
// is listed twice.
Texts Firsts(const MemoryRows& rows) {
    auto firsts = rows.Firsts();
    return Texts(firsts.begin(), firsts.end());
}

// Each test gets a new archive, its own dcmqrscp holding it and a session whose lists are in
// memory. The ports and titles link the parts: the server is told that ORVANTIX lives on
// receiverPort, so a receiver has to use exactly that port to get moved images.
class DicomServerInterop : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(orvtest::haveTool("dcmqrscp")) << "dcmqrscp is missing (install dcmtk)";
        ASSERT_TRUE(orvtest::haveTool("storescu")) << "storescu is missing (install dcmtk)";
        auto dir = orvtest::tempDir();
        tmp = dir / "tmp";
        std::filesystem::create_directories(tmp);
        const char* kept = getenv("TMPDIR");
        // Copied at once, because setenv may invalidate the pointer from getenv. nullopt stands
        // for a variable that was not set, which TearDown has to tell apart from one set to an
        // empty text.
        keptTmpdir = kept != nullptr ? std::optional<std::string>(kept) : std::nullopt;
        // Set before the session is used, so temporary files go to a folder of this test, where
        // the tests can look for leftovers.
        setenv("TMPDIR", tmp.c_str(), 1);
        seeds = dir / "seeds";
        std::vector<std::string> archive = {(orvtest::sourceDir() / "dicom/tests/make_archive.py").string(),
                                            seeds.string()};
        // Called from SetUp and not from a constructor, where the override of a derived fixture
        // would not be reached yet.
        if (LongUids()) archive.push_back("--long-uids");
        auto made = orvtest::runTool(orvtest::kPython, archive);
        ASSERT_EQ(made.exitCode, 0) << made.err << "(needs python3-pydicom and python3-numpy)";
        std::ifstream manifest(seeds / "manifest.txt");
        std::string line;
        while (std::getline(manifest, line)) {
            std::istringstream fields(line);
            SeedImage image;
            std::getline(fields, image.file, '\t');
            std::getline(fields, image.patient, '\t');
            std::getline(fields, image.study, '\t');
            std::getline(fields, image.series, '\t');
            std::getline(fields, image.sop, '\t');
            std::getline(fields, image.number, '\t');
            images.push_back(image);
        }
        // The tests pick images by position, so the order in the manifest matters as well: 2 is
        // the MR image, 3 belongs to study "10", and 5 to 7 are the series of Smith Anna.
        ASSERT_EQ(images.size(), 8u);

        receiverPort = FreePort();
        server = StartQueryServer(dir, port, "ORVANTIX", receiverPort);
        ASSERT_FALSE(HasFailure()) << server->Output();
        std::vector<std::string> args = {"-aet", "SEEDER", "-aec", "QRSCP", "127.0.0.1", port};
        for (const auto& image : images) args.push_back((seeds / (image.file + ".dcm")).string());
        auto seeded = orvtest::runTool("storescu", args);
        ASSERT_EQ(seeded.exitCode, 0) << seeded.out << seeded.err << server->Output();

        session.SetServer({"127.0.0.1", port, "ORVANTIX", "QRSCP"});
        // The session fills the lists in rows. rows is declared before session and is therefore
        // destroyed after it.
        session.SetRowLists(rows.Lists());
        session.SetTimeout(10);
    }

    // Whether the archive's UIDs have 64 characters.
    virtual bool LongUids() const { return false; }

    void TearDown() override {
        // The environment belongs to the whole process, so without this the next test would
        // inherit a folder made for this one.
        if (keptTmpdir)
            setenv("TMPDIR", keptTmpdir->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }

    // Runs the queries behind a click on a studies row (series, then images
    // of the first series).
    void ClickStudy(int row) {
        // The rows and the records behind them are cleared together. SeriesOfRow goes from a row
        // to its record, and leftovers on one side would make a row stand for the wrong series.
        rows.series.Clear();
        rows.images.Clear();
        session.ClearRecords(dqSeries);
        const DicomStudyRecord* study = session.StudyOfRow(row);
        ASSERT_NE(study, nullptr);
        ASSERT_EQ(session.FindSeriesOf(*study), 0);
        ClickSeries(0);
    }

    // Also ends ClickStudy, which calls it with row 0. The ASSERTs leave just this helper, so
    // after a failure the test goes on with the image list still empty.
    void ClickSeries(int row) {
        rows.images.Clear();
        session.ClearRecords(dqImage);
        const DicomSeriesRecord* series = session.SeriesOfRow(row);
        ASSERT_NE(series, nullptr);
        ASSERT_EQ(session.FindImagesOf(*series), 0);
    }

    // Compares the complete text of column 1, including the blank that pads a value to even
    // length: "1 " is found, "1" is not. When nothing matches it records a failure and returns 0,
    // so the caller still has a number to go on with.
    int RowOf(const MemoryRows& list, const std::string& text) {
        for (int i = 0; i < list.Count(); ++i)
            if (list.Text(i, 1) == text) return i;
        ADD_FAILURE() << "no row " << text;
        return 0;
    }

    // The buffer holds the image's pixels as pydicom decodes them.
    void ExpectPixelsOf(WORD buffer, const SeedImage& image) {
        WORD width = 0, height = 0;
        int size = bmpGetDimension(buffer, &width, &height);
        ASSERT_EQ(width, 9);
        ASSERT_EQ(height, 6);
        // 54 bytes for one-byte pixels and 162 for three-byte ones. The string is compared with
        // the whole .raw file, so a wrong pixel size fails too.
        std::string got(size_t(width) * height * size, '\0');
        for (int y = 0; y < height; ++y)
            bmpReadRow(buffer, 0, y, width, got.data() + size_t(y) * width * size, size == 3 ? 1 : 0);
        EXPECT_EQ(got, orvtest::readFile(seeds / (image.file + ".raw"))) << image.file;
    }

    // Sends the seed image (without the check) to a storescp of its own;
    // the file storescp keeps it in.
    std::filesystem::path SendToStorescp(const SeedImage& image) {
        auto storePort = FreePort();
        auto received = orvtest::tempDir() / "received";
        std::filesystem::create_directories(received);
        BackgroundTool storescp("storescp", {"-aet", "STORESCP", "-od", received.string(), storePort},
                                orvtest::tempDir());
        EXPECT_TRUE(storescp.WaitForPort(storePort)) << storescp.Output();
        auto file = seeds / (image.file + ".dcm");
        EXPECT_EQ(SendDicomImageToServer(file.c_str(), "127.0.0.1", storePort.c_str(), "ORVANTIX", "STORESCP", 0, 0),
                  0)
            << storescp.Output();
        // The path is built from the SOP Instance UID without looking for the file, so callers
        // first assert that it exists.
        return received / ("SC." + image.sop);
    }

    // Uses a session and lists of its own, so the records and rows the test is working with stay
    // as they are. It asks the server again at each call, which lets a test count before and after
    // a send.
    int ImagesOnServer(const std::string& study, const std::string& series) {
        MemoryRowLists other;
        DicomQuerySession query;
        query.SetServer(session.Server());
        query.SetRowLists(other.Lists());
        EXPECT_EQ(query.Find(dqImage, study.c_str(), series.c_str()), 0);
        return int(query.Images().size());
    }

    std::optional<std::string> keptTmpdir;
    std::filesystem::path tmp, seeds;
    std::string port, receiverPort;
    std::unique_ptr<BackgroundTool> server;
    std::vector<SeedImage> images;
    MemoryRowLists rows;
    DicomQuerySession session;
};

}  // namespace

TEST_F(DicomServerInterop, ListsHoldExactlyTheSeededMatchesAtEachLevel) {
    ASSERT_EQ(session.Find(dqStudy, nullptr, nullptr), 0) << server->Output();
    EXPECT_EQ(Firsts(rows.patients), (Texts{"DOE JOHN", "SMITH", "Smith Anna"}));
    // Four studies for three patients: DOE JOHN has two, and the patient list still shows him
    // once.
    EXPECT_EQ(session.Studies().size(), 4u);
    for (int i = 0; i < rows.patients.Count(); ++i) {
        if (rows.patients.Text(i, 1) == "SMITH") {
            EXPECT_EQ(rows.patients.Text(i, 3), "") << "an empty birth date";
        }
        if (rows.patients.Text(i, 1) == "DOE JOHN") {
            EXPECT_EQ(rows.patients.Text(i, 2), "P1");
        }
    }

    // A click on DOE JOHN lists his two studies, whose ids "1" and "10" are
    // told apart.
    rows.studies.Clear();
    session.FillStudies("DOE JOHN");
    // DICOM pads text to an even length with a blank, so the id "1" comes back as "1 " while "10"
    // needs none.
    EXPECT_EQ(Firsts(rows.studies), (Texts{"1 ", "10"}));
    ClickStudy(RowOf(rows.studies, "10"));
    EXPECT_EQ(Firsts(rows.series), (Texts{"OT"}));
    EXPECT_EQ(Firsts(rows.images), (Texts{"1 "}));
    // The row text "1 " is the same for the first image of several series, so the UID is what
    // proves that the right one was listed.
    EXPECT_EQ(DicomFieldText(session.ImageOfRow(0)->sopInstanceUid), images[3].sop);

    ClickStudy(RowOf(rows.studies, "1 "));
    EXPECT_EQ(Firsts(rows.series), (Texts{"CT", "MR"}));
    ClickSeries(RowOf(rows.series, "CT"));
    EXPECT_EQ(Firsts(rows.images), (Texts{"1 ", "2 "}));
    ClickSeries(RowOf(rows.series, "MR"));
    EXPECT_EQ(Firsts(rows.images), (Texts{"1 "}));
    EXPECT_EQ(DicomFieldText(session.ImageOfRow(0)->sopInstanceUid), images[2].sop);
}

TEST_F(DicomServerInterop, FiltersSelectExactlyTheMatchingStudies) {
    // The four study ids differ, so a set of them names exactly which studies came back. The name
    // pattern finds both studies of DOE JOHN, the range over 2024 takes "1 " and "3 ", and the
    // single day in 2023 takes "10". Without a filter all four appear.
    const struct {
        DicomFilterType type;
        const char* value;
        std::set<std::string> studyIds;
    } cases[] = {
        {dfName, "DOE^*", {"1 ", "10"}},
        {dfBirthday, "19900215", {"3 "}},
        {dfCreationDate, "20240101 - 20241231", {"1 ", "3 "}},
        {dfCreationDate, "20230310", {"10"}},
        {dfNone, nullptr, {"1 ", "10", "2 ", "3 "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "none");
        rows.patients.Clear();
        rows.studies.Clear();
        // Studies() is read below, so records of the case before must be gone or they would count
        // as matches of this one.
        session.ClearRecords(dqStudy);
        ASSERT_EQ(session.Find(dqStudy, c.value, nullptr, c.type), 0) << server->Output();
        std::set<std::string> found;
        for (const auto& study : session.Studies()) found.insert(std::string(DicomFieldText(study.studyId)));
        EXPECT_EQ(found, c.studyIds);
    }
}

TEST_F(DicomServerInterop, RetrievedImagesEqualWhatPydicomDecodes) {
    CDicomStoreReceiver receiver;
    // Must run before the first MoveImage: the server delivers over a connection of its own to
    // this port. The third value is the title of the one server whose images are taken.
    ASSERT_TRUE(receiver.Start({receiverPort, "ORVANTIX", "QRSCP", tmp.string(), 10}));
    const auto temporary = tmp / "tempDic.dic";
    // A stale file of another patient lies where the receiver writes.
    std::filesystem::copy_file(seeds / "image01.dcm", temporary);

    const WORD buffers[] = {2, 3, 4};
    for (int i = 0; i < 3; ++i) {
        // Images 5, 6 and 7 go into buffers 2, 3 and 4.
        const SeedImage& image = images[size_t(5 + i)];
        SCOPED_TRACE(image.file);
        ASSERT_EQ(session.MoveImage(buffers[i], image.sop, image.study, image.series, "Smith Anna"), 0)
            << server->Output();
        EXPECT_STREQ(imgGetName(buffers[i]), "Smith Anna");
        ExpectPixelsOf(buffers[i], image);
        // Checked after each image, since the receiver writes to the same name again for the next
        // one. The copy further down also needs the name free, because copy_file fails on an
        // existing target.
        EXPECT_FALSE(std::filesystem::exists(temporary)) << "no file is left behind";
    }
    EXPECT_EQ(bmpGetType(2), 256);
    EXPECT_EQ(bmpGetType(4), 512);

    // The server holds no such instance: the stale file is not taken for it.
    std::filesystem::copy_file(seeds / "image01.dcm", temporary);
    // The longer UID is one the archive does not hold, so no file is delivered and the result is
    // -5. Type 0 in the next line shows that buffer 5 stayed empty, although a readable image was
    // lying in the temporary folder.
    EXPECT_EQ(session.MoveImage(5, images[5].sop + ".99", images[5].study, images[5].series, "Smith Anna"), -5);
    EXPECT_EQ(bmpGetType(5), 0);
    EXPECT_FALSE(std::filesystem::exists(temporary));
    // An empty SOP Instance UID has a result of its own, -8, unlike the -5 for an image that did
    // not come.
    EXPECT_EQ(session.MoveImage(5, "", images[5].study, images[5].series, "x"), -8);
    receiver.Stop();
    // Three images were delivered; the two failed moves add nothing to the count.
    EXPECT_EQ(receiver.StoredCount(), 3);
    for (WORD b : {2, 3, 4}) imgFree(b);
}

TEST_F(DicomServerInterop, ReceiverTakesOnlyTheConfiguredServer) {
    CDicomStoreReceiver receiver;
    // The receiver expects OTHERSERVER while dcmqrscp calls itself QRSCP, so the delivery is
    // turned away although port and destination title are right.
    ASSERT_TRUE(receiver.Start({receiverPort, "ORVANTIX", "OTHERSERVER", tmp.string(), 10}));
    const SeedImage& image = images[5];
    // Any result but 0 will do here. What counts is that the buffer, the counter and the folder
    // all stay empty.
    EXPECT_NE(session.MoveImage(2, image.sop, image.study, image.series, "Smith Anna"), 0);
    EXPECT_EQ(bmpGetType(2), 0);
    receiver.Stop();
    EXPECT_EQ(receiver.StoredCount(), 0);
    EXPECT_TRUE(std::filesystem::is_empty(tmp));
}

TEST_F(DicomServerInterop, SendCaseTable) {
    // Stored on storescp: the received data set equals the file's.
    const SeedImage& image = images[7];
    auto file = seeds / (image.file + ".dcm");
    auto copy = SendToStorescp(image);
    ASSERT_TRUE(std::filesystem::exists(copy));
    // dcmtk reads it, and it holds the file's elements with their values.
    // (It went in the file's explicit VR little endian, so 8-bit pixel data stays OB.)
    auto dump = orvtest::runTool("dcmdump", {"+L", copy.string()});
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_NE(dump.out.find("(0010,0010) PN [Smith^Anna]"), std::string::npos) << dump.out;
    CDicomDataSet sent, stored;
    auto readSet = [](const std::filesystem::path& path, CDicomDataSet& set) {
        CDicomFileStream in;
        in.open(path, std::ios::in | std::ios::binary);
        return in.ReadDataSet(set);
    };
    ASSERT_TRUE(readSet(file, sent));
    ASSERT_TRUE(readSet(copy, stored));
    ASSERT_EQ(sent.size(), stored.size());
    // With equal sizes, finding each sent tag means the two sets have the same tags. Values are
    // compared without their value representation.
    for (const auto& [tag, element] : sent) {
        ASSERT_TRUE(stored.Contains(tag)) << std::hex << tag;
        EXPECT_EQ(stored.GetElement(tag)->Value(), element->Value()) << std::hex << tag;
    }

    // The series on dcmqrscp holds Instance Number 3 already: with the check
    // nothing is stored; without it the store goes through.
    CDicomDataSet set;
    {
        // The block closes the stream before the same file is sent again further down.
        CDicomFileStream in;
        in.open(file, std::ios::in | std::ios::binary);
        ASSERT_TRUE(in.ReadDataSet(set));
    }
    auto again = orvtest::tempDir() / "again.dcm";
    {
        // A copy with a new SOP Instance UID but the same Instance Number. The new UID makes it a
        // separate object for the server, so storing it raises the count from 3 to 4, while the
        // old number is what the check has to notice.
        CDicomDataSet renamed;
        for (const auto& [tag, element] : set)
            if (tag != 0x00080018) renamed.InsertElement(tag, element);
        renamed.InsertString(0x00080018, dicomvr::UI, image.sop + ".7");
        // The stream gets the new UID too, so the file's header and its data set name the same
        // instance.
        CDicomFileStream out(kSecondaryCapture, image.sop + ".7", tsExplicitLittle);
        out.open(again, std::ios::out | std::ios::binary | std::ios::trunc);
        ASSERT_TRUE(out.WriteDataSet(renamed));
    }
    EXPECT_EQ(ImagesOnServer(image.study, image.series), 3);
    // The last argument turns the check on. The call two lines below differs just in that argument
    // and returns 0, so -5 comes from the check and not from the file or the server.
    EXPECT_EQ(SendDicomImageToServer(again.c_str(), "127.0.0.1", port.c_str(), "ORVANTIX", "QRSCP", 0, 1), -5);
    EXPECT_EQ(ImagesOnServer(image.study, image.series), 3) << "nothing stored";
    EXPECT_EQ(SendDicomImageToServer(again.c_str(), "127.0.0.1", port.c_str(), "ORVANTIX", "QRSCP", 0, 0), 0);
    EXPECT_EQ(ImagesOnServer(image.study, image.series), 4);

    auto text = orvtest::tempDir() / "text.dcm";
    orvtest::writeFile(text, "not a DICOM file at all\n");
    // An unreadable file gives -1, whether it is missing or not DICOM. An unknown called title
    // gives -2, although this file's Instance Number is on the server: the association fails
    // before the check could answer -5.
    const struct {
        std::string path;
        const char* called;
        int result;
    } failures[] = {{(orvtest::tempDir() / "missing.dcm").string(), "QRSCP", -1},
                    {text.string(), "QRSCP", -1},
                    {file.string(), "NOSUCHAE", -2}};
    for (const auto& f : failures)
        EXPECT_EQ(SendDicomImageToServer(f.path.c_str(), "127.0.0.1", port.c_str(), "ORVANTIX", f.called, 0, 1),
                  f.result)
            << f.path << " " << f.called;
}

namespace {

// The same archive with UIDs of 64 characters, the most a UI value may have.
class DicomLongUidInterop : public DicomServerInterop {
protected:
    bool LongUids() const override { return true; }

    // The seed image a record stands for, by its SOP Instance UID.
    const SeedImage* SeedOf(const DicomImageRecord& record) {
        // Compares the whole UID, so a record that had cut its 64 characters finds no seed. After
        // the recorded failure the first image is returned instead of null, because the callers
        // dereference the result at once.
        for (const auto& image : images)
            if (image.sop == DicomFieldText(record.sopInstanceUid)) return &image;
        ADD_FAILURE() << "no seed image " << DicomFieldText(record.sopInstanceUid);
        return &images[0];
    }

    // dcmdump reads the image's three UIDs whole from the file.
    void ExpectWholeUidsIn(const std::filesystem::path& file, const SeedImage& image) {
        auto dump = orvtest::runTool("dcmdump", {"+L", file.string()});
        EXPECT_EQ(dump.exitCode, 0) << dump.err;
        // The closing bracket right behind the UID matters: a value cut to 63 characters would not
        // match the line. 64 is even, so no padding comes between the two.
        for (const std::string& line : {"(0008,0018) UI [" + image.sop + "]", "(0020,000d) UI [" + image.study + "]",
                                        "(0020,000e) UI [" + image.series + "]"})
            EXPECT_NE(dump.out.find(line), std::string::npos) << line << "\n" << dump.out;
    }
};

}  // namespace

TEST_F(DicomLongUidInterop, EveryListFillsAndTheRecordsKeepTheUidsWhole) {
    // Guards the rest of the test: with shorter UIDs the checks below would pass without showing
    // anything about the full length.
    for (const auto& image : images) ASSERT_EQ(image.sop.size(), 64u) << image.file;
    ASSERT_EQ(session.Find(dqStudy, nullptr, nullptr), 0) << server->Output();
    EXPECT_EQ(Firsts(rows.patients), (Texts{"DOE JOHN", "SMITH", "Smith Anna"}));
    std::set<std::string> listed, seeded;
    // The server's answer and the manifest are reduced to sets of study UIDs. Two long UIDs cut to
    // the same beginning would merge into one entry and make the sets differ.
    for (const auto& study : session.Studies()) listed.insert(std::string(DicomFieldText(study.studyUid)));
    for (const auto& image : images) seeded.insert(image.study);
    EXPECT_EQ(listed, seeded);

    rows.studies.Clear();
    session.FillStudies("Smith Anna");
    ASSERT_EQ(Firsts(rows.studies), (Texts{"3 "}));
    ClickStudy(0);
    ASSERT_EQ(Firsts(rows.series), (Texts{"OT"}));
    EXPECT_EQ(DicomFieldText(session.SeriesOfRow(0)->seriesUid), images[5].series);
    EXPECT_EQ(Firsts(rows.images), (Texts{"1 ", "2 ", "3 "}));
    std::set<std::string> sops;
    // The UIDs of the upper levels are checked in each image record as well, since MoveImage is
    // given all three of them from there.
    for (const auto& record : session.Images()) {
        EXPECT_EQ(DicomFieldText(record.studyUid), images[5].study);
        EXPECT_EQ(DicomFieldText(record.seriesUid), images[5].series);
        sops.insert(std::string(DicomFieldText(record.sopInstanceUid)));
    }
    EXPECT_EQ(sops, (std::set<std::string>{images[5].sop, images[6].sop, images[7].sop}));
}

TEST_F(DicomLongUidInterop, ImagesAreRetrievedByTheirWholeUids) {
    ASSERT_EQ(session.Find(dqStudy, nullptr, nullptr), 0) << server->Output();
    rows.studies.Clear();
    session.FillStudies("Smith Anna");
    ClickStudy(0);
    ASSERT_EQ(rows.images.Count(), 3);
    // Takes the UIDs from the record and not from the manifest, so a UID shortened on its way into
    // the record makes the move fail.
    auto move = [&](WORD buffer, const DicomImageRecord& record) {
        return session.MoveImage(buffer, DicomFieldText(record.sopInstanceUid), DicomFieldText(record.studyUid),
                                 DicomFieldText(record.seriesUid), "Smith Anna");
    };

    // storescp, standing in for our receiver, stores the object the server
    // moves for a record under its whole UIDs (nothing comes to the
    // temporary folder then: -5).
    {
        // The block limits the life of this storescp, which uses the port and title that the
        // server knows for our receiver. It has to be gone before receiver starts on the same port
        // below.
        auto moved = orvtest::tempDir() / "moved";
        std::filesystem::create_directories(moved);
        BackgroundTool storescp("storescp", {"-aet", "ORVANTIX", "-od", moved.string(), receiverPort},
                                orvtest::tempDir());
        ASSERT_TRUE(storescp.WaitForPort(receiverPort)) << storescp.Output();
        const SeedImage& image = *SeedOf(*session.ImageOfRow(0));
        EXPECT_EQ(move(2, *session.ImageOfRow(0)), -5);
        auto copy = moved / ("SC." + image.sop);
        ASSERT_TRUE(std::filesystem::exists(copy)) << storescp.Output() << server->Output();
        ExpectWholeUidsIn(copy, image);
    }

    // Through our receiver each row's image comes into a buffer of its own.
    CDicomStoreReceiver receiver;
    ASSERT_TRUE(receiver.Start({receiverPort, "ORVANTIX", "QRSCP", tmp.string(), 10}));
    for (int row = 0; row < 3; ++row) {
        const DicomImageRecord& record = *session.ImageOfRow(row);
        const WORD buffer = WORD(2 + row);
        ASSERT_EQ(move(buffer, record), 0) << server->Output();
        EXPECT_STREQ(imgGetName(buffer), "Smith Anna");
        // The expected pixels are found through the record's UID, so the order in which the server
        // listed the images does not matter.
        ExpectPixelsOf(buffer, *SeedOf(record));
    }
    receiver.Stop();
    EXPECT_EQ(receiver.StoredCount(), 3);
    for (WORD b : {2, 3, 4}) imgFree(b);
}

TEST_F(DicomLongUidInterop, SentFilesKeepTheirWholeUids) {
    const SeedImage& image = images[7];
    auto copy = SendToStorescp(image);
    ASSERT_TRUE(std::filesystem::exists(copy));
    ExpectWholeUidsIn(copy, image);

    // The check asks the server about the file's whole study and series
    // UIDs, and finds its Instance Number there: nothing is stored.
    auto file = seeds / (image.file + ".dcm");
    // -5 needs a match on the server. With a shortened study or series UID the query would find no
    // image, and the send would not stop here.
    EXPECT_EQ(SendDicomImageToServer(file.c_str(), "127.0.0.1", port.c_str(), "ORVANTIX", "QRSCP", 0, 1), -5);
}

namespace {

// The texts of the message boxes shown (answered with their default).
std::vector<std::string> g_shownMessages;

// Takes the place of a message box, so the test does not wait for a user. A null text is recorded
// as an empty one, which keeps the number of entries equal to the number of boxes.
int RecordMessage(HWND, LPCSTR text, LPCSTR, UINT type, void*) {
    g_shownMessages.push_back(text != nullptr ? text : "");
    return winMessageBoxDefaultAnswer(type);
}

HWND Item(HWND dialog, int id) { return GetDlgItem(dialog, id); }

// Sends the dialog the command that a clicked button would send, and returns after the dialog has
// handled it. The button itself is bypassed, so this works on a disabled one too; tests check
// IsWindowEnabled separately.
void Press(HWND dialog, int id) {
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(Item(dialog, id)));
}

// Keeps the order on screen, so comparing with a vector also checks the order of the rows. Where
// that order is open, the tests put the result into a Texts first.
std::vector<std::string> Column1(HWND list) {
    ListViewRows rows(list);
    std::vector<std::string> out;
    for (int i = 0; i < rows.Count(); ++i) out.push_back(rows.Text(i, 1));
    return out;
}

// Selects one row as a click does: the selection mark, then the state.
void Pick(HWND list, int row) {
    SendMessage(list, LVM_SETSELECTIONMARK, 0, row);
    LVITEM item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    // A row number of -1 addresses all rows: this first call takes the selection from each, and
    // the second gives it to the one wanted, so exactly one row is selected.
    item.state = 0;
    SendMessage(list, LVM_SETITEMSTATE, WPARAM(-1), LPARAM(&item));
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessage(list, LVM_SETITEMSTATE, WPARAM(row), LPARAM(&item));
    // Changing the state by message is not a mouse click, so the notification that a click sends
    // to the list's parent is sent here by hand.
    NMHDR header{list, UINT_PTR(GetDlgCtrlID(list)), UINT(NM_CLICK)};
    SendMessage(GetParent(list), WM_NOTIFY, header.idFrom, LPARAM(&header));
}

// Does for a list window what RowOf does for the lists in memory, with the same rule: exact text,
// and 0 after a recorded failure.
int RowWith(HWND list, const std::string& text) {
    auto texts = Column1(list);
    for (size_t i = 0; i < texts.size(); ++i)
        if (texts[i] == text) return int(i);
    ADD_FAILURE() << "no row " << text;
    return 0;
}

// Passed to AnswerFilter through the handler's untyped context pointer, so it has to live until
// the handler is taken away again.
struct FilterAnswer {
    std::filesystem::path png;
};

// Fills the filter dialog: a name filter "DOE", then OK.
int AnswerFilter(HWND dialog, void* context) {
    SendMessage(Item(dialog, 6024), BM_CLICK, 0, 0);
    SetWindowText(Item(dialog, 6016), "DOE");
    // The picture is taken after the fields are filled, so it shows the entry. Returning IDOK then
    // counts as pressing OK.
    winRenderWindowToImage(dialog, static_cast<FilterAnswer*>(context)->png.c_str());
    return IDOK;
}

}  // namespace

TEST_F(DicomServerInterop, DialogListsRetrievesAndFilters) {
    // Installed before the dialog opens. The checks that g_shownMessages is empty depend on it to
    // notice an error that the dialog reports to the user.
    winSetMessageBoxHandler(RecordMessage, nullptr);
    g_shownMessages.clear();
    CDicomStoreReceiver receiver;
    // Retrieve further down gets its images through this receiver, so it runs for as long as the
    // dialog is used.
    ASSERT_TRUE(receiver.Start({receiverPort, "ORVANTIX", "QRSCP", tmp.string(), 10}));

    ASSERT_TRUE(DicomRequest("127.0.0.1", port.c_str(), "ORVANTIX", "QRSCP"));
    EXPECT_TRUE(IsDialogRequestOpen());
    EXPECT_TRUE(DicomRequest("127.0.0.1", "1", "OTHER", "OTHER")) << "the open dialog comes to the top";
    EXPECT_EQ(DicomSession().Server().port, port) << "and keeps its server";
    ASSERT_NE(g_requestDialog, nullptr);
    HWND dialog = g_requestDialog->GetSafeHwnd();
    HWND patients = Item(dialog, 6009), studies = Item(dialog, 6037), series = Item(dialog, 6010),
         imagesList = Item(dialog, 6011);
    EXPECT_FALSE(IsWindowEnabled(Item(dialog, 6006))) << "Retrieve waits for images";

    Press(dialog, 6005);  // Update
    // front() is evaluated just when the check fails, and then the list has an entry.
    EXPECT_TRUE(g_shownMessages.empty()) << g_shownMessages.front();
    auto names = Column1(patients);
    EXPECT_EQ(Texts(names.begin(), names.end()), (Texts{"DOE JOHN", "SMITH", "Smith Anna"}));
    // Nothing has been clicked yet: Update by itself goes down from a patient to the studies,
    // series and images, and so enables Retrieve.
    EXPECT_FALSE(Column1(studies).empty());
    EXPECT_FALSE(Column1(imagesList).empty());
    EXPECT_TRUE(IsWindowEnabled(Item(dialog, 6006)));

    // One click on a patient refills the three lists below it, which is why the series and images
    // are checked without further clicks.
    Pick(patients, RowWith(patients, "Smith Anna"));
    EXPECT_EQ(Column1(studies), (std::vector<std::string>{"3 "}));
    EXPECT_EQ(Column1(series), (std::vector<std::string>{"OT"}));
    EXPECT_EQ(Column1(imagesList), (std::vector<std::string>{"1 ", "2 ", "3 "}));
    Pick(patients, RowWith(patients, "DOE JOHN"));
    auto doeStudies = Column1(studies);
    EXPECT_EQ(Texts(doeStudies.begin(), doeStudies.end()), (Texts{"1 ", "10"}));
    Pick(studies, RowWith(studies, "1 "));
    auto doeSeries = Column1(series);
    EXPECT_EQ(Texts(doeSeries.begin(), doeSeries.end()), (Texts{"CT", "MR"}));
    Pick(series, RowWith(series, "CT"));
    EXPECT_EQ(Column1(imagesList), (std::vector<std::string>{"1 ", "2 "}));

    // A patient clicked before an Update loads again when clicked after it.
    const int other = Column1(patients)[0] == "Smith Anna" ? RowWith(patients, "SMITH") : RowWith(patients, "Smith Anna");
    // The row picked is not row 0, whichever patient comes first, so the lists that Update fills
    // by itself do not stand in for the click. The name is kept because Update rebuilds the rows,
    // and the patient is looked up by it afterwards.
    const std::string otherName = Column1(patients)[size_t(other)];
    Pick(patients, other);
    const auto otherStudies = Column1(studies);
    Press(dialog, 6005);
    Pick(patients, RowWith(patients, otherName));
    EXPECT_EQ(Column1(studies), otherStudies) << otherName;

    // Three images of Smith Anna into three buffers named after her.
    Pick(patients, RowWith(patients, "Smith Anna"));
    for (int row = 0; row < 3; ++row) {
        // Adds rows to the selection without clearing it first, unlike Pick, so all three images
        // end up selected.
        LVITEM item{};
        item.stateMask = item.state = LVIS_SELECTED;
        SendMessage(imagesList, LVM_SETITEMSTATE, WPARAM(row), LPARAM(&item));
    }
    Press(dialog, 6006);
    EXPECT_TRUE(g_shownMessages.empty()) << g_shownMessages.front();
    // The dialog chooses the buffers itself: three images selected with nothing loaded yet go into
    // 1, 2 and 3.
    for (WORD buffer : {1, 2, 3}) {
        EXPECT_STREQ(imgGetName(buffer), "Smith Anna") << buffer;
        WORD width = 0;
        bmpGetDimension(buffer, &width, nullptr);
        EXPECT_EQ(width, 9) << buffer;
    }
    EXPECT_EQ(bmpGetType(3), 512);
    EXPECT_FALSE(std::filesystem::exists(tmp / "tempDic.dic"));

    auto png = orvtest::tempDir() / "dialog.png";
    ASSERT_TRUE(winRenderWindowToImage(dialog, png.c_str()));
    EXPECT_GT(std::filesystem::file_size(png), 2000u);
    // If this variable is set, the picture is also copied to the path it holds, so that it
    // outlives the temporary folder. The filter picture below has a variable of its own.
    if (const char* keep = getenv("DICOM_DIALOG_PNG")) std::filesystem::copy_file(png, keep, std::filesystem::copy_options::overwrite_existing);

    // The filter dialog: a family name; the description and the next Update follow it.
    FilterAnswer answer{orvtest::tempDir() / "filter.png"};
    // The handler answers the modal dialog that button 6014 opens, so Press comes back with the
    // filter already set. It is removed right after, while answer still exists.
    winSetModalDialogHandler(AnswerFilter, &answer);
    Press(dialog, 6014);
    winSetModalDialogHandler(nullptr, nullptr);
    EXPECT_TRUE(std::filesystem::exists(answer.png));
    if (const char* keep = getenv("DICOM_FILTER_PNG")) std::filesystem::copy_file(answer.png, keep, std::filesystem::copy_options::overwrite_existing);
    char description[260] = {};
    GetWindowText(Item(dialog, 6013), description, sizeof description);
    EXPECT_STREQ(description, "Family Name : DOE");
    // The family name typed becomes a pattern: ^ separates the family name from the given name in
    // DICOM, and * matches the rest. SMITH and Smith Anna do not fit it, so the next Update leaves
    // one patient.
    EXPECT_EQ(g_filterText, "DOE^*");
    Press(dialog, 6005);
    EXPECT_EQ(Column1(patients), (std::vector<std::string>{"DOE JOHN"}));

    Press(dialog, IDCANCEL);
    EXPECT_FALSE(IsDialogRequestOpen());
    EXPECT_EQ(g_requestDialog, nullptr);
    // The filter is kept in globals that closing the dialog does not promise to reset, so it is
    // cleared here; a later dialog in this process would otherwise start with DOE.
    g_filterType = dfNone;
    g_filterText.clear();
    receiver.Stop();
    // Handlers belong to the process too, so the default is put back for the tests that follow.
    winSetMessageBoxHandler(nullptr, nullptr);
    for (WORD b : {1, 2, 3}) imgFree(b);
}
