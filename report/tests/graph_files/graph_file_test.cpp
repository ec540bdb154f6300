// Graph components that take the picture of a spectrum file: the file is
// read through the core's document loader into the spectrum module's spare
// graph and deleted from it again, so that the user's graphs stay as they
// were. A program of its own: the module's document templates are made
// once, for the one application of this test.
#include "graph_pictures.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

LRESULT CALLBACK hostMadeTemplates(LPARAM) { return 1; }

// An EMSA spectrum file of 200 channels with a peak, and its title.
void writeSpectrumFile(const fs::path& path, const char* title) {
    std::string text = "#FORMAT      : EMSA/MAS Spectral Data File\r\n#VERSION     : 1.0\r\n#TITLE       : ";
    text += title;
    text += "\r\n#NPOINTS     : 200.\r\n#NCOLUMNS    : 1.\r\n#XUNITS      : eV\r\n#YUNITS      : counts\r\n"
            "#DATATYPE    : Y\r\n#XPERCHAN    : 0.5\r\n#OFFSET      : 100.0\r\n#SPECTRUM    : Spectral Data Starts "
            "Here\r\n";
    for (int i = 0; i < 200; ++i) text += std::to_string(50 + (i > 80 && i < 90 ? 400 : 0)) + ",\r\n";
    text += "#ENDOFDATA   :\r\n";
    orvtest::writeFile(path, text);
}

class GraphFileTest : public SpectraHostFixture {
protected:
    void SetUp() override {
        SpectraHostFixture::SetUp();
        startSpectra(&hostMadeTemplates);
        ASSERT_TRUE(menuCallFirstHook(kMakeTemplatesEvent, 0));
        drainQueue();
    }
};

TEST_F(GraphFileTest, SpectrumFilesGoThroughTheSpareGraphOnly) {
    fill(1, "Mine", 300);
    // A spectrum the user has changed is no concern of the report's load.
    const DWORD unchanged = 0;
    ASSERT_TRUE(reinterpret_cast<decltype(&vurSetProp)>(GetProcAddress(GetModuleHandle("spectra.dlx"), "vurSetProp"))(
        1, SPCPROP_MODIFIED, &unchanged));
    const WORD spare = WORD(repSpectrumCount() + 1);
    const fs::path folder = orvtest::tempDir() / "record 5000";
    fs::create_directories(folder / "a.msa");  // a folder that the pattern names
    orvtest::writeFile(folder / "a.txt", "notes");
    writeSpectrumFile(folder / "b.msa", "Boron edge");
    writeSpectrumFile(folder / "c.msa", "Carbon edge");
    const fs::path bad = orvtest::tempDir() / "bad.msa", text = orvtest::tempDir() / "notes.txt";
    orvtest::writeFile(bad, "no spectrum at all");
    orvtest::writeFile(text, "notes");

    const auto userGraphsUntouched = [&] {
        EXPECT_EQ(repSpectraInUse(), std::vector<WORD>{1});
        char title[64] = "";
        repBindSpectrumProp()(1, SPCPROP_TITLE, title);
        EXPECT_STREQ(title, "Mine");
        DWORD inUse = 1;
        repBindSpectrumProp()(spare, SPCPROP_INUSE, &inUse);
        EXPECT_EQ(inUse, 0u) << "the spare graph is emptied again";
    };

    graph.LoadGraphFile((folder / "c.msa").c_str());
    ASSERT_EQ(graph.HasPicture(), 1);
    EXPECT_GT(darkPixels(), 2000);
    EXPECT_NE(pictureText().find("[Carbon edge]"), std::string::npos);
    userGraphsUntouched();

    const struct {
        fs::path file;
        int picture;
    } files[] = {
        {orvtest::tempDir() / "missing.msa", 0},
        {bad, 0},
        {text, 1},  // no spectrum file: nothing changes
    };
    for (const auto& c : files) {
        SCOPED_TRACE(c.file.string());
        ASSERT_EQ(graph.SetGraph(1), 0);
        graph.LoadGraphFile(c.file.c_str());
        EXPECT_EQ(graph.HasPicture(), c.picture);
        userGraphsUntouched();
    }

    const struct {
        const char* pattern;
        const char* title;  // null: the picture is cleared
    } patterns[] = {
        {"*.*", "[Boron edge]"}, {"c*", "[Carbon edge]"}, {"*.txt", nullptr}, {"../*.msa", nullptr},
    };
    for (const auto& c : patterns) {
        SCOPED_TRACE(c.pattern);
        ASSERT_EQ(graph.SetGraph(1), 0);
        graph.SetDocumentPattern(c.pattern);
        graph.LoadFromDocumentFolder(folder.string());
        if (c.title)
            EXPECT_NE(pictureText().find(c.title), std::string::npos);
        else
            EXPECT_EQ(graph.HasPicture(), 0);
        userGraphsUntouched();
    }
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

}  // namespace
