// The library's messages: language texts captioned with the place of the
// report, formatted with arguments that keep their whole width, and the
// busy-buffer check that reports only the first busy buffer.
#include <gtest/gtest.h>
#include <kpx/buffers.h>
#include <pixutil/frame.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>

#include <cstdint>
#include <string>
#include <vector>

#include "message_format.h"

namespace {

// Checks what the message functions show and return, without a real dialog appearing. The fixture
// puts its own handler in place of the message box; each box raised becomes a Box record, and the
// handler returns the button chosen beforehand in nextAnswer. A test therefore sets the answer,
// calls the library, then reads the recorded text, caption and style. The formatter and the
// visibility check raise no boxes here, so they are tested without the fixture.
struct Box {
    std::string text;
    std::string caption;
    UINT style;
};

// Answers the message boxes the way a user would, and keeps what they said.
class Messages : public ::testing::Test {
protected:
    // The fixture itself is the handler's context, so it must be unregistered in TearDown;
    // otherwise a later box would reach a destroyed object.
    void SetUp() override { winSetMessageBoxHandler(&Messages::answer, this); }
    void TearDown() override { winSetMessageBoxHandler(nullptr, nullptr); }

    // Static because the handler is registered as a plain function, with the fixture coming back
    // through context. Null text or caption is stored as an empty string, since a std::string
    // cannot be built from a null pointer.
    static int answer(HWND, LPCSTR text, LPCSTR caption, UINT style, void* context) {
        auto* self = static_cast<Messages*>(context);
        self->boxes.push_back({text ? text : "", caption ? caption : "", style});
        return self->nextAnswer;
    }

    std::vector<Box> boxes;
    int nextAnswer = IDOK;
};

TEST_F(Messages, ReportsAreCaptionedWithTheirPlace) {
    struct Case {
        const char* what;
        // The lambdas capture nothing, which is what lets them convert to this plain function
        // pointer.
        int (*report)();
        std::string text;
        std::string caption;
        UINT style;
    };
    const Case cases[] = {
        {"no line, style 0", [] { return bmpxErrorMessage(514, BMPX_NO_LINE, 0); }, "Out of memory.", "Information",
         MB_ICONINFORMATION},
        {"line 1234", [] { return bmpxErrorMessage(514, 1234, 0); }, "Out of memory.", "Information: L1234",
         MB_ICONINFORMATION},
        {"a style of its own", [] { return bmpxErrorMessage(514, 7, MB_YESNO | MB_ICONSTOP); }, "Out of memory.",
         "Information: L7", MB_YESNO | MB_ICONSTOP},
        {"out of memory", [] { return bmpxNoMem(88); }, "Out of memory.", "Information: L88", MB_ICONINFORMATION},
        {"invalid parameters", [] { return bmpxInvalidParamMessage("bmpxZoomImage", BMPX_NO_LINE); },
         "The function 'bmpxZoomImage' was called with invalid parameters.", "Information", MB_ICONINFORMATION},
        {"general exception", [] { return bmpxGeneralExceptionMessage("bmpxBlendImages", 12); },
         "There was a general exception error in the function 'bmpxBlendImages'.", "Information: L12",
         MB_ICONINFORMATION},
        {"a number", [] { return bmpxFormatErrorMessage(527, 0x0103, BMPX_NO_LINE, 0); },
         "The function cannot be executed due to the protected image buffer '259'.", "Information",
         MB_ICONINFORMATION},
        {"a missing text", [] { return bmpxErrorMessage(1, BMPX_NO_LINE, 0); }, "", "Information",
         MB_ICONINFORMATION},
        {"a line above 2^31", [] { return bmpxErrorMessage(514, 0xFFFFFFFE, 0); }, "Out of memory.",
         "Information: L4294967294", MB_ICONINFORMATION},
    };
    // Differs from the default IDOK, so the check on the return value shows that the handler's
    // answer is passed through.
    nextAnswer = IDYES;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so that boxes[0] is the box this case raised.
        boxes.clear();
        EXPECT_EQ(c.report(), IDYES) << "the pressed button";
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.text);
        EXPECT_EQ(boxes[0].caption, c.caption);
        EXPECT_EQ(boxes[0].style, c.style);
    }
}

TEST_F(Messages, ANullFunctionNameShowsNothing) {
    // The handler would have returned IDOK, so 0 also tells the caller that no button was pressed.
    EXPECT_EQ(bmpxInvalidParamMessage(nullptr, 5), 0);
    EXPECT_EQ(bmpxGeneralExceptionMessage(nullptr, BMPX_NO_LINE), 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Messages, TheMessageBoxShowsTextAndCaptionAsGiven) {
    nextAnswer = IDNO;
    EXPECT_EQ(bmpxMessageBox(nullptr, "Replace the image?", "Resize", MB_YESNO), IDNO);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Replace the image?");
    EXPECT_EQ(boxes[0].caption, "Resize");
    EXPECT_EQ(boxes[0].style, UINT(MB_YESNO));
}

TEST_F(Messages, TextArgumentsPassWholeAndLongOnesAreCut) {
    // A text on the heap lies above 4 GiB here: cut to 32 bits its pointer
    // would point elsewhere.
    const std::string name(1000, 'n');
    // The precondition of the test: with an address below 4 GiB a pointer cut to 32 bits would go
    // unnoticed.
    ASSERT_GT(reinterpret_cast<uintptr_t>(name.c_str()), uintptr_t(0xFFFFFFFFu));
    bmpxInvalidParamMessage(name.c_str(), BMPX_NO_LINE);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.size(), 699u) << "the message buffer holds 700 bytes";
    // The opening "The function '" takes 14 characters, so 685 of the 1000 n's fit before the
    // terminating zero; the closing quote and the rest of the sentence are cut off.
    EXPECT_EQ(boxes[0].text, ("The function '" + name).substr(0, 699));
}

TEST(MessageFormat, EachConversionTakesItsArgumentAtItsType) {
    const std::string text = "cells.tif";
    // Points into text, which must stay alive and unchanged while the cases run.
    const auto pointer = reinterpret_cast<DWORD_PTR>(text.c_str());
    struct Case {
        const char* format;
        std::vector<DWORD_PTR> arguments;
        const char* expected;
    };
    // Each argument travels in a pointer-sized slot and is narrowed by its conversion: 0x100000005
    // gives 5 for %u but 4294967301 for %llu, and %c keeps only the low byte. A null or missing
    // string prints as nothing and a missing number as 0. Conversions that are not supported stay
    // in the text as written.
    const Case cases[] = {
        {"'%s' (%u)", {pointer, 5}, "'cells.tif' (5)"},
        {"%d and %i", {DWORD_PTR(0xFFFFFFFF), DWORD_PTR(-2)}, "-1 and -2"},
        {"%u", {DWORD_PTR(0x100000005ull)}, "5"},
        {"%llu", {DWORD_PTR(0x100000005ull)}, "4294967301"},
        {"%lu %lx %X %o", {7, 255, 255, 8}, "7 ff FF 10"},
        {"[%5s|%-4d|%03u|%.3s]", {pointer, 42, 7, pointer}, "[cells.tif|42  |007|cel]"},
        {"%c%c", {'o', DWORD_PTR(0x1234500 | 'k')}, "ok"},
        {"100%% of %s", {0}, "100% of "},
        {"%s, %u, %s", {pointer}, "cells.tif, 0, "},
        {"%f %n stay", {1, 2}, "%f %n stay"},
        {"ends in %", {}, "ends in %"},
    };
    for (const Case& c : cases) {
        char out[64];
        pixutil::formatMessage(c.format, c.arguments.data(), c.arguments.size(), out, sizeof out);
        EXPECT_STREQ(out, c.expected) << c.format;
    }
    // Room for five characters and the terminating zero, so "cells.tif" is cut to "cells".
    char small[6];
    pixutil::formatMessage("%s", &pointer, 1, small, sizeof small);
    EXPECT_STREQ(small, "cells");
}

TEST_F(Messages, OnlyTheFirstBusyBufferIsReported) {
    for (WORD buffer : {1, 2, 3}) ASSERT_TRUE(bmpCreate(buffer, 4, 4, 8, 256));
    // Two buffers are protected, so that reporting only the first differs from reporting every
    // busy one.
    ASSERT_TRUE(imgSetProtection(2, TRUE));
    ASSERT_TRUE(imgSetProtection(3, TRUE));

    // The first argument is the number of buffer values that follow; a result of 1 means none of
    // them is busy.
    EXPECT_EQ(bmpxCheckBusyImageBuffers(0), 1u) << "nothing to look at";
    EXPECT_EQ(bmpxCheckBusyImageBuffers(1, DWORD(1)), 1u);
    EXPECT_TRUE(boxes.empty());

    // The whole value is named, the region handle in bits 8 to 15 included.
    EXPECT_EQ(bmpxCheckBusyImageBuffers(3, DWORD(1), DWORD(0x0402), DWORD(3)), 0u);
    // 0x0402 is 4 * 256 + 2: the low byte selects the protected buffer 2, yet the message shows
    // 1026. Buffer 3 is protected too but adds no second box.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The function cannot be executed due to the protected image buffer '1026'.");
    EXPECT_EQ(boxes[0].caption, "Orvantix") << "no caption: the application's name";
    EXPECT_EQ(boxes[0].style, UINT(MB_OK));

    // The buffers belong to the library and outlive the fixture, so protection and memory are
    // given back here for the tests that follow.
    for (WORD buffer : {1, 2, 3}) {
        imgSetProtection(buffer, FALSE);
        bmpFree(buffer);
    }
}

TEST(Visibility, BuffersTheDisplayCyclesThroughAreVisible) {
    const int cycle = opGetCycleCount();
    // With at least two buffers in the cycle, its last one is a different case from buffer 1.
    ASSERT_GE(cycle, 2);
    struct Case {
        DWORD buffer;
        BOOL visible;
    };
    // The limits are built from the cycle count: with a count of 2, buffer 2 is visible and 3 is
    // not. Only the low byte decides, so 0x0101 counts as 1 and 0xFF00 as 0, which is never
    // visible.
    const Case cases[] = {
        {0, FALSE},
        {1, TRUE},
        {0x0101, TRUE},  // tested as 1
        {DWORD(cycle), TRUE},
        {DWORD(cycle + 1), FALSE},
        {255, FALSE},
        {0xFF00, FALSE},  // tested as 0
    };
    for (const Case& c : cases) EXPECT_EQ(imgIsVisible(c.buffer), c.visible) << c.buffer;
}

}  // namespace
