#pragma once
// Graph components beside the spectrum module in an application started
// as the host starts it: the module loaded by name as the host loads it,
// every graph emptied at the start, and the pictures read back on their
// pixels and, through emf2svg, on their texts.
#include "graph_component.h"
#include "spectrum_module.h"

#include <diagram_fixture.h>
#include <hosa/hooks.h>
#include <hosa/records.h>
#include <orvtest/dib_canvas.h>
#include <orvtest/orvtest.h>
#include <spectra/spectra.h>
#include <win/modal_answers.h>

#include <filesystem>
#include <string>
#include <vector>

class SpectraHostFixture : public DiagramFixture {
protected:
    // `templatesEvent`: the handler of the host's event that makes the
    // document templates (the module's follow), or null.
    void startSpectra(LRESULT(CALLBACK* templatesEvent)(LPARAM) = nullptr) {
        for (UINT event : {UINT(MH_REGISTERFUNCS), UINT(MH_REGISTERUI), UINT(MH_STORELABELS)})
            menuInitHook(event, nullptr);
        menuInitHook(kMakeTemplatesEvent, templatesEvent);
        // Loaded for the program's life, as the host keeps its modules.
        ASSERT_NE(LoadLibrary("spectra.dlx"), nullptr);
        setSpectrum = reinterpret_cast<decltype(&vurSetSpectrum)>(
            GetProcAddress(GetModuleHandle("spectra.dlx"), "vurSetSpectrum"));
        ASSERT_NE(setSpectrum, nullptr);
        ASSERT_NE(repBindSpectrumDelete(), nullptr);
        emptyGraphs();
        graph.Create(CRect(0, 0, 800, 600));
    }
    // The module outlives the test: later tests find its graphs empty.
    void TearDown() override {
        winSetModalDialogHandler(nullptr, nullptr);
        emptyGraphs();
        DiagramFixture::TearDown();
    }
    static void emptyGraphs() {
        if (const RepSpectrumDeleteProc remove = repBindSpectrumDelete())
            for (WORD number = 1; number <= repSpectrumCount(); ++number) remove(number);
    }

    // A spectrum of 100 channels with a peak of that height in graph `number`.
    void fill(WORD number, const char* title, double peak) {
        std::vector<double> counts(100);
        for (size_t i = 0; i < counts.size(); ++i) counts[i] = 10.0 + (i > 40 && i < 45 ? peak : 0.0);
        ASSERT_TRUE(setSpectrum(number, 100, 0, 1, DWORD(counts.size()), title, "eV", "counts", "", "",
                                counts.data()));
    }

    // Dark pixels of the graph drawn into its bounds: the curve, axes and
    // texts; the placeholder draws only light grey.
    int darkPixels() {
        orvtest::DibCanvas canvas(800, 600);
        graph.Draw(canvas.dc);
        int dark = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) dark += GetRValue(canvas.at(x, y)) + GetGValue(canvas.at(x, y)) < 200;
        return dark;
    }

    // The texts of the graph's picture, as emf2svg reads them.
    std::string pictureText() const { return pictureOf(graph); }
    static std::string pictureOf(const CZylReportSpectraComponent& component) {
        const std::filesystem::path emf = orvtest::tempDir() / "graph.emf", svg = orvtest::tempDir() / "graph.svg";
        HENHMETAFILE written = CopyEnhMetaFile(component.GetMetafile(), emf.c_str());
        if (!written) return "<no picture>";
        DeleteEnhMetaFile(written);
        const auto converted = orvtest::runTool("emf2svg-conv", {"-i", emf.string(), "-o", svg.string()});
        return converted.exitCode == 0 ? orvtest::readFile(svg) : "<not converted> " + converted.err;
    }

    static constexpr UINT kMakeTemplatesEvent = 14014;
    decltype(&vurSetSpectrum) setSpectrum = nullptr;
    CZylReportSpectraComponent graph;
};
