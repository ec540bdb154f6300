// Graph components fed by the spectrum module, which the report finds
// among the loaded modules by name: a spectrum's picture read by emf2svg,
// an empty slot that leaves the old picture, and graph numbers outside the
// module's refused before a report is looked for.
#include "exports_pictures.h"
#include "graph_component.h"
#include "spectrum_module.h"

#include <diagram_fixture.h>
#include <hosa/hooks.h>
#include <hosa/records.h>
#include <orvtest/orvtest.h>
#include <spectra/spectra.h>

#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;

class GraphPictureTest : public DiagramFixture {
protected:
    void SetUp() override {
        DiagramFixture::SetUp();
        // The host's events that the module joins when it starts.
        for (UINT event : {UINT(MH_REGISTERFUNCS), UINT(MH_REGISTERUI), UINT(MH_STORELABELS), 14014u})
            menuInitHook(event, nullptr);
        // Loaded for the program's life, as the host keeps its modules.
        ASSERT_NE(LoadLibrary("spectra.dlx"), nullptr);
    }
};

TEST_F(GraphPictureTest, ASpectrumsPictureIsReadByEmf2svgAndAnEmptySlotLeavesIt) {
    const WORD count = repSpectrumCount();
    ASSERT_GE(count, 2);
    const auto setSpectrum =
        reinterpret_cast<decltype(&vurSetSpectrum)>(GetProcAddress(GetModuleHandle("spectra.dlx"), "vurSetSpectrum"));
    ASSERT_NE(setSpectrum, nullptr);
    std::vector<double> counts(200);
    for (size_t i = 0; i < counts.size(); ++i) counts[i] = 50.0 + (i > 80 && i < 90 ? 400.0 : 0.0);
    ASSERT_TRUE(setSpectrum(1, 100, 0, 0.5, DWORD(counts.size()), "Carbon edge", "eV", "counts", "Energy loss",
                            "Intensity", counts.data()));

    CZylReportSpectraComponent graph;
    graph.Create(CRect(0, 0, 1600, 1200));
    ASSERT_EQ(graph.SetGraph(1), 0);
    ASSERT_EQ(graph.HasPicture(), 1);
    const fs::path emf = orvtest::tempDir() / "graph.emf", svg = orvtest::tempDir() / "graph.svg";
    HENHMETAFILE written = CopyEnhMetaFile(graph.GetMetafile(), emf.c_str());
    ASSERT_TRUE(written);
    DeleteEnhMetaFile(written);
    const auto converted = orvtest::runTool("emf2svg-conv", {"-i", emf.string(), "-o", svg.string()});
    ASSERT_EQ(converted.exitCode, 0) << converted.err;
    const std::string text = orvtest::readFile(svg);
    EXPECT_NE(text.find("<svg"), std::string::npos);
    EXPECT_NE(text.find("path"), std::string::npos) << "the curve";
    for (const char* label : {"[Carbon edge]", "[Energy loss]", "[eV]", "[counts]"})
        EXPECT_NE(text.find(label), std::string::npos) << label;

    // Slot 2 holds no spectrum and 0 names none: the picture stays.
    EXPECT_EQ(graph.SetGraph(2), 1001);
    EXPECT_EQ(graph.SetGraph(0), 1001);
    EXPECT_EQ(graph.HasPicture(), 1);
    graph.DetachPicture();
    EXPECT_EQ(graph.HasPicture(), 0);

    for (WORD number : {WORD(0), WORD(count + 1), WORD(0xFFFF)})
        EXPECT_FALSE(repInsertGraph("Graph", number)) << number;
}

}  // namespace
