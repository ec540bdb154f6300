// Graph components and the spectrum module, which the report finds among
// the loaded modules by name: empty slots give no picture, and graph
// numbers outside the module's are refused before a report is looked for.
#include "exports_pictures.h"
#include "graph_component.h"
#include "spectrum_module.h"

#include <diagram_fixture.h>

namespace {

class GraphPictureTest : public DiagramFixture {
protected:
    void SetUp() override {
        DiagramFixture::SetUp();
        // Loaded for the program's life, as the host keeps its modules.
        ASSERT_NE(LoadLibrary("spectra.dlx"), nullptr);
    }
};

TEST_F(GraphPictureTest, TheLoadedModuleIsFoundByNameAndEmptyGraphsGiveNoPicture) {
    const WORD count = repSpectrumCount();
    ASSERT_GE(count, 2) << "the module did not start";
    ASSERT_NE(repBindSpectrumMetafile(), nullptr);

    CZylReportSpectraComponent graph;
    graph.Create(CRect(0, 0, 1600, 1200));
    for (WORD number : {WORD(0), WORD(1), count}) EXPECT_EQ(graph.SetGraph(number), 1001) << number;
    EXPECT_EQ(graph.HasPicture(), 0);

    for (WORD number : {WORD(0), WORD(count + 1), WORD(0xFFFF)}) EXPECT_FALSE(repInsertGraph("Graph", number)) << number;
}

}  // namespace
