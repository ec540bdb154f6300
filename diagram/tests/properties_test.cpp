// Diagram properties: sizes, texts, colours and the two copies of the
// axis settings.
#include <string>

#include "diagram_fixture.h"
#include "record.h"

namespace {

using DiagramProperties = DiagramFixture;

// The size must fit the property: 2 bytes for 1000 and 8 for 1100. A larger size does not help
// when setting, since 4 bytes for the two-byte property 1000 are refused.
TEST_F(DiagramProperties, BufferSizesFollowTheValuesWidth) {
    HWND window = newDiagram(1, 5);
    BYTE buffer[16] = {};
    EXPECT_EQ(dgmGetProp(window, 1000, buffer, 1), 0);
    EXPECT_EQ(dgmGetProp(window, 1000, buffer, 2), 1);
    EXPECT_EQ(dgmSetProp(window, 1000, buffer, 4), 0);
    EXPECT_EQ(dgmGetProp(window, 1100, buffer, 7), 0);
    EXPECT_EQ(dgmGetProp(window, 1100, buffer, 8), 1);
    EXPECT_EQ(dgmGetProp(window, 1, buffer, 3), 0);
    EXPECT_EQ(dgmGetProp(window, 1, nullptr, 4), 0);
    EXPECT_EQ(dgmGetProp(window, 999, buffer, 16), 0);
    EXPECT_EQ(dgmGetProp(window, 1020, buffer, 16), 0);  // set only
    EXPECT_EQ(dgmSetProp(window, 1013, buffer, 2), 0);   // get only
    // The id and size are valid here; the call fails because the main window is not a diagram.
    EXPECT_EQ(dgmGetProp(mainWindow()->m_hWnd, 1000, buffer, 2), 0);
    // The short getters have no status to return, so a refused read gives 0: 1020 cannot be read,
    // and 1100 holds a double, not a word. A caller cannot tell this from a stored 0.
    EXPECT_EQ(dgmGetPropDbl(1020), 0.0);
    EXPECT_EQ(dgmSetPropWord(1013, 1), 0);
    EXPECT_EQ(dgmGetPropWord(1100), 0);
}

// The limit of 255 leaves out the terminator, so reading the longest title back takes a buffer of
// 256. The title that is too long goes first, and the later read shows that the accepted one is in
// place.
TEST_F(DiagramProperties, TitlesTakeAtMost255Characters) {
    HWND window = newDiagram(1, 5);
    const std::string longest(255, 'a'), tooLong(256, 'b');
    EXPECT_EQ(dgmSetTitle(tooLong.c_str()), 0);
    EXPECT_EQ(dgmSetTitle(longest.c_str()), 1);
    char text[300] = "";
    ASSERT_EQ(dgmGetProp(window, 1010, text, 255), 0);  // no room for the terminator
    ASSERT_EQ(dgmGetProp(window, 1010, text, 256), 1);
    EXPECT_EQ(text, longest);
    EXPECT_EQ(dgmSetXTitle("Time (s)"), 1);
    EXPECT_EQ(dgmSetYTitle("Counts"), 1);
    ASSERT_EQ(dgmGetProp(window, 1012, text, sizeof text), 1);
    EXPECT_STREQ(text, "Counts");
    // Characters, not bytes, are counted: 255 umlauts are 510 bytes.
    std::string umlauts;
    // These two bytes are one character in UTF-8, which is what makes the byte count twice the
    // character count.
    for (int i = 0; i < 255; ++i) umlauts += "\xC3\xA4";
    EXPECT_EQ(dgmSetProp(window, 1011, umlauts.c_str(), 255), 1);
}

// One differing entry is enough to make 1013 read 1, here 12 among three 2s. Setting a single
// colour evens them out again, and 1001 then returns that colour.
TEST_F(DiagramProperties, MixedColoursAreReported) {
    newDiagram(1, 5);
    EXPECT_EQ(dgmGetPropWord(1013), 0);
    const DWORD colours[] = {2, 2, 2, 12};
    dgmSetColorBuf(4, colours);
    EXPECT_EQ(dgmGetPropWord(1013), 1);
    ASSERT_EQ(dgmSetColor(5), 1);
    EXPECT_EQ(dgmGetPropWord(1013), 0);
    DWORD colour = 0;
    dgmGetProp(dgmGetSelWindow(), 1001, &colour, sizeof colour);
    EXPECT_EQ(colour, 5u);
}

// While 1034 is 1, properties such as 1103 and 1032 reach the print copy; with 0 they reach the
// screen copy. Switching also marks the labels of both axes, because each copy has ticks of its
// own.
TEST_F(DiagramProperties, PrintSelectorChoosesTheCopyOfAxisSettings) {
    HWND window = newDiagram(1, 5);
    EXPECT_EQ(dgmSetPropWord(1034, 1), 1);
    EXPECT_EQ(dgmGetPropWord(1036) & (dgm::kLabelsX | dgm::kLabelsY), dgm::kLabelsX | dgm::kLabelsY);
    EXPECT_EQ(dgmSetPropDbl(1103, 0.25), 1);
    EXPECT_EQ(dgmSetPropWord(1032, 129), 1);
    // The record is read directly because a property shows just the copy selected at the moment,
    // and the test must see that the other one kept its 1.0 and 0.
    const dgm::Settings& s = dgm::recordOf(window)->settings;
    EXPECT_EQ(s.xIntervalPrint, 0.25);
    EXPECT_EQ(s.xIntervalScreen, 1.0);
    EXPECT_EQ(s.gridPrint, 129);
    EXPECT_EQ(s.gridScreen, 0);
    dgmSetPropWord(1034, 0);
    EXPECT_EQ(dgmGetPropDbl(1103), 1.0);
}

// The fields sit at fixed offsets in the block, whatever padding the compiler gives the struct;
// moving one breaks blocks written earlier. Offsets 4 and 124 are not multiples of 8, so the
// doubles are copied out with memcpy instead of being read through a pointer.
TEST_F(DiagramProperties, SettingsBlockIsWrittenFieldByField) {
    dgm::Settings s;
    s.type = 1;
    s.plotLeft = 12.5;
    s.yIntervalPrint = 0.75;
    s.labelFontSize = 90;
    BYTE block[dgm::kSettingsSize] = {};
    dgm::writeSettings(s, block);
    EXPECT_EQ(block[0], 1);
    double left = 0;
    std::memcpy(&left, block + 4, 8);
    EXPECT_EQ(left, 12.5);
    double yInterval = 0;
    std::memcpy(&yInterval, block + 124, 8);
    EXPECT_EQ(yInterval, 0.75);
    EXPECT_EQ(block[150], 90);
    const dgm::Settings back = dgm::readSettings(block);
    EXPECT_EQ(back.yIntervalPrint, 0.75);
    // The test does not set axisPrint, yet it must read 3 after the round trip.
    EXPECT_EQ(back.axisPrint, 3);
}

}  // namespace
