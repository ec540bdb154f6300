// Choosing the graph of a graph component among the spectrum module's
// graphs in use: the choice dialog is answered by messages (its list read,
// an entry chosen, OK or Cancel); the list's entries carry graph numbers,
// not list positions.
#include "choice_dialog.h"
#include "graph_pictures.h"

namespace {

class GraphChoiceTest : public SpectraHostFixture {
protected:
    void SetUp() override {
        SpectraHostFixture::SetUp();
        startSpectra();
    }
};

TEST_F(GraphChoiceTest, TheOnlyGraphIsTakenUnlessForcedElseTheUserChooses) {
    struct Case {
        const char* what;
        std::vector<WORD> filled;
        BOOL force;
        int choose, answer;
        std::vector<std::string> listed;  // empty: no dialog
        const char* taken;                // null: no picture
    };
    const Case cases[] = {
        {"no graph in use", {}, TRUE, 0, IDOK, {}, nullptr},
        {"one, not forced", {3}, FALSE, 0, IDOK, {}, "[Graph 3]"},
        {"one, forced: OK", {3}, TRUE, 0, IDOK, {"Graph 3"}, "[Graph 3]"},
        {"one, forced: Cancel", {3}, TRUE, 0, IDCANCEL, {"Graph 3"}, nullptr},
        {"two: the second chosen", {1, 3}, FALSE, 1, IDOK, {"Graph 1", "Graph 3"}, "[Graph 3]"},
        {"two: the first chosen", {1, 3}, TRUE, 0, IDOK, {"Graph 1", "Graph 3"}, "[Graph 1]"},
        {"two: Cancel", {1, 3}, TRUE, 1, IDCANCEL, {"Graph 1", "Graph 3"}, nullptr},
    };
    ASSERT_GE(repSpectrumCount(), 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (WORD number : c.filled) fill(number, ("Graph " + std::to_string(number)).c_str(), 100.0 * number);
        graph.DetachPicture();
        ChoiceDialogRun run;
        run.choose = c.choose;
        run.answer = c.answer;
        winSetModalDialogHandler(&answerChoiceDialog, &run);
        EXPECT_EQ(graph.ChooseGraph(c.force), c.taken != nullptr);
        winSetModalDialogHandler(nullptr, nullptr);
        EXPECT_EQ(run.shown, c.listed.empty() ? 0 : 1);
        EXPECT_EQ(run.listed, c.listed);
        if (c.taken) {
            EXPECT_GT(darkPixels(), 2000);
            EXPECT_NE(pictureText().find(c.taken), std::string::npos);
        } else {
            EXPECT_EQ(graph.HasPicture(), 0);
        }
        for (WORD number : c.filled) repBindSpectrumDelete()(number);
    }
}

}  // namespace
