// The DICOM dialog through the whole workbench: a script opens it on a
// dcmqrscp server seeded by the test (with short UIDs, and with UIDs of 64
// characters), lists, picks, retrieves and filters, and renders the dialog
// and the filter dialog.
#include <gtest/gtest.h>

#include <cstdlib>

#include "orvtest/orvtest.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// The parameter: whether the archive's UIDs have 64 characters.
class DicomScript : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ASSERT_TRUE(orvtest::haveTool("dcmqrscp")) << "dcmqrscp is missing (install dcmtk)";
        dir = orvtest::tempDir() / "work";
        fs::create_directories(dir / "tmp");
        const char* previous = std::getenv("TMPDIR");
        // Copied at once, since the setenv below may invalidate the pointer from getenv. An empty
        // string tells TearDown to remove the variable.
        previousTmp = previous ? previous : "";
        // The workbench inherits this environment, so its temporary files land in a folder of this
        // test, where the body can check what is left behind.
        setenv("TMPDIR", (dir / "tmp").c_str(), 1);
        auto seeds = dir / "seeds";
        std::vector<std::string> archive = {(orvtest::sourceDir() / "dicom/tests/make_archive.py").string(),
                                            seeds.string()};
        if (GetParam()) archive.push_back("--long-uids");
        auto made = orvtest::runTool(orvtest::kPython, archive);
        ASSERT_EQ(made.exitCode, 0) << made.err;
        receiverPort = dicomtest::FreePort();
        // Port is still empty here and is filled in by the call. The receiver port is handed to
        // the server and written to orvantix.ini below; both must name the same port for retrieved
        // images to arrive.
        server = dicomtest::StartQueryServer(dir, port, "ORVANTIX", receiverPort);
        // Turns a failure recorded while the server was starting into a fatal one, so nothing is
        // sent to a server that is not there.
        ASSERT_FALSE(HasFailure()) << server->Output();
        std::vector<std::string> args = {"-aet", "SEEDER", "-aec", "QRSCP", "127.0.0.1", port};
        // Files of other kinds in the folder are passed over; storescu takes the images after its
        // options, host and port.
        for (const auto& entry : fs::directory_iterator(seeds))
            if (entry.path().extension() == ".dcm") args.push_back(entry.path().string());
        auto seeded = orvtest::runTool("storescu", args);
        ASSERT_EQ(seeded.exitCode, 0) << seeded.err << server->Output();
        // Written before the body starts the workbench, which has to find the receiver's port in
        // it.
        orvtest::writeFile(orvtest::homeDir() / "orvantix.ini",
                           "[Dicom]\nReceiverPort=" + receiverPort + "\nReceiveTimeout=20\n");
    }

    void TearDown() override {
        if (previousTmp.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", previousTmp.c_str(), 1);
    }

    fs::path dir;
    std::string previousTmp, port, receiverPort;
    // A member rather than a local of SetUp, so that the server outlives SetUp and can answer the
    // queries of the test body.
    std::unique_ptr<dicomtest::BackgroundTool> server;
};

}  // namespace

TEST_P(DicomScript, QueriedRetrievedFilteredAndRendered) {
    // The order matters: the picks need the lists that the query fills, and the retrieve needs the
    // picks. Three rows are picked, #0 to #2, so "items" must list three images. The pictures have
    // relative names and are looked for beside the script.
    orvtest::writeFile(dir / "run.orvs",
                       "dicom 127.0.0.1 " + port + " ORVANTIX QRSCP\n"
                       "press 6005\n"
                       "pick 6009 \"Smith Anna\"\n"
                       "pick 6010 OT\n"
                       "pick 6011 #0 #1 #2\n"
                       "press 6006\n"
                       "render dialog.png \"Dicom Request\"\n"
                       "items\n"
                       "press 6014\n"
                       "press 6024\n"
                       "type 6016 DOE\n"
                       "render filter.png Filter\n"
                       "press 1\n"
                       "quit\n");
    const auto r = orvtest::runTool((orvtest::binDir() / "orvantix").string(),
                                    {"--offscreen", "--script", (dir / "run.orvs").string()});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("the DICOM dialog is open"), std::string::npos) << r.out;
    // A message with this word fails the test even when the script ran to its end with exit code
    // 0.
    EXPECT_EQ(r.out.find("Unable"), std::string::npos) << r.out;
    // The three retrieved images, named after the patient, as the image
    // manager lists them.
    EXPECT_NE(r.out.find("  1 \"Smith Anna\" \"9 x 6 x 24\"\n"
                         "  2 \"Smith Anna\" \"9 x 6 x 8\"\n"
                         "  3 \"Smith Anna\" \"9 x 6 x 16\"\n"),
              std::string::npos)
        << r.out;
    EXPECT_FALSE(fs::exists(dir / "tmp" / "tempDic.dic"));
    for (const char* picture : {"dialog.png", "filter.png"}) {
        // Guards against blank pictures: each must be wider than 200 pixels and hold more than 4
        // colours. A wide picture of a single colour would print "True False".
        const auto size = orvtest::runTool(
            orvtest::kPython, {"-c", "import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
                                     "print(im.size[0] > 200, len(set(im.getdata())) > 4)",
                               (dir / picture).string()});
        EXPECT_EQ(size.out, "True True\n") << picture << size.err;
    }
    // Optional, for looking at the pictures afterwards. The folder must exist, as copy_file does
    // not create it. The short and long runs use the same file names, so the later run replaces
    // the earlier one's pictures.
    if (const char* keep = std::getenv("DICOM_SCRIPT_PNG_DIR")) {
        for (const char* picture : {"dialog.png", "filter.png"})
            fs::copy_file(dir / picture, fs::path(keep) / picture, fs::copy_options::overwrite_existing);
    }
}

// Runs the whole test twice, each time with a newly seeded archive; the names end in "/Short" for
// false and "/Long" for true.
INSTANTIATE_TEST_SUITE_P(Uids, DicomScript, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Long" : "Short"; });
