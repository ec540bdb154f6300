// Units (factors between decimal exponents, texts, the unit dialog) and
// lists of numbers in the profile.
#include <gtest/gtest.h>

#include <kpx/types.h>
#include <win/modal_answers.h>

#include <cstring>
#include <string>
#include <vector>

#include "zylutil/profile.h"
#include "zylutil/profile_arrays.h"
#include "zylutil/units.h"

namespace {

// The expected factor is 10 to the power of (from.exponent - to.exponent) * form. For square
// millimetres to square micrometres that is (-3 + 6) * 2 = 6, hence 1e6. Kind and form must agree,
// and kind 0 compares with nothing, not even itself.
TEST(ZylutilUnits, CompareGivesTheFactorFromOneUnitToTheOther) {
    const struct {
        KPXUNIT from, to;
        BOOL comparable;
        double factor;
    } cases[] = {
        {{1, -3, 1}, {1, -6, 1}, TRUE, 1e3},    // millimetre to micrometre
        {{1, -6, 1}, {1, -3, 1}, TRUE, 1e-3},   // and back
        {{1, -3, 2}, {1, -6, 2}, TRUE, 1e6},    // square millimetre to square micrometre
        {{1, 0, 1}, {1, 0, 1}, TRUE, 1.0},      // one unit
        {{2, 0, 1}, {2, 0, 1}, TRUE, 1.0},      // pixels
        {{1, -3, 1}, {2, 0, 1}, FALSE, 0},      // metres and pixels
        {{1, -3, 1}, {1, -3, 2}, FALSE, 0},     // a length and an area
        {{0, 0, 1}, {0, 0, 1}, FALSE, 0},       // no unit
    };
    for (const auto& c : cases) {
        // No factor in the table is negative, so -1 reveals whether a failed comparison wrote to
        // the output.
        double factor = -1;
        EXPECT_EQ(c.comparable, untCompare(&c.from, &c.to, &factor)) << c.from.exponent << " " << c.to.kind;
        // The tolerance scales with the factor, so 1e-3 and 1e6 are checked equally strictly.
        if (c.comparable)
            EXPECT_NEAR(c.factor, factor, c.factor * 1e-12) << c.from.exponent << " " << c.to.exponent;
        else
            EXPECT_EQ(-1, factor) << "untouched";
    }
    const KPXUNIT metre{1, 0, 1};
    // The factor is optional, so a caller may ask only whether two units can be compared.
    EXPECT_TRUE(untCompare(&metre, &metre, nullptr));
    EXPECT_FALSE(untCompare(nullptr, &metre, nullptr));
    EXPECT_FALSE(untCompare(&metre, nullptr, nullptr));
}

}  // namespace

namespace {

TEST(ZylutilUnits, TextsAndBack) {
    const struct {
        KPXUNIT unit;
        const char* text;
    } cases[] = {
        {{1, 0, 1}, "m"},           {{1, -2, 1}, "cm"},       {{1, -3, 1}, "mm"},
        {{1, -6, 1}, "\xC2\xB5m"},  {{1, -9, 1}, "nm"},       {{1, 3, 1}, "km"},
        {{1, -3, 2}, "mm\xC2\xB2"}, {{1, 0, 3}, "m\xC2\xB3"}, {{2, 0, 1}, "pixel"},
        {{8, 0, 1}, "\xC2\xB0"},
    };
    for (const auto& c : cases) {
        char text[32] = "";
        // The result counts bytes, not characters: the micrometre text has two characters but
        // three bytes in UTF-8.
        EXPECT_EQ(untCvtToString(&c.unit, text, sizeof text), int(std::strlen(c.text)));
        EXPECT_STREQ(text, c.text);
        KPXUNIT back{};
        ASSERT_TRUE(untCvtFromString(&back, text)) << c.text;
        EXPECT_EQ(back.kind, c.unit.kind) << c.text;
        EXPECT_EQ(back.exponent, c.unit.exponent) << c.text;
        EXPECT_EQ(back.form, c.unit.form) << c.text;
    }
    // Exponents without a prefix, a cut text, and texts that are no unit.
    char text[32] = "";
    // An exponent without a prefix is written as a power of ten, but that text is not accepted
    // back, as the list of bad texts below shows.
    const KPXUNIT odd{1, -4, 1}, none{0, 0, 1};
    untCvtToString(&odd, text, sizeof text);
    EXPECT_STREQ(text, "10^-4 m");
    char small[3] = "";
    const KPXUNIT micro{1, -6, 1};
    // The result is the full length of 3 even though the buffer has room for only two bytes and
    // the terminator. A caller can detect a cut text by comparing the result with the buffer size.
    EXPECT_EQ(untCvtToString(&micro, small, sizeof small), 3);
    EXPECT_EQ(untCvtToString(&none, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    KPXUNIT parsed{};
    // A plain "u" is accepted for the micro sign, and blanks around the text are ignored.
    EXPECT_TRUE(untCvtFromString(&parsed, " um "));
    EXPECT_EQ(parsed.exponent, -6);
    // Starts as a valid unit, so each rejected text can be seen to leave the record as it was.
    KPXUNIT untouched{1, -3, 1};
    for (const char* bad : {"", "  ", "furlong", "mmm", "10^-4 m"}) {
        EXPECT_FALSE(untCvtFromString(&untouched, bad)) << bad;
        EXPECT_EQ(untouched.exponent, -3) << bad;
    }
    EXPECT_FALSE(untCvtFromString(nullptr, "m"));
    EXPECT_FALSE(untCvtFromString(&untouched, nullptr));
}

// Chooses "nm" in the unit dialog, or cancels it.
struct UnitAnswer {
    // A null pointer makes the handler cancel instead of choosing a row.
    const char* pick;
    int seen = 0;
    std::string startRow;
};

// Stands in for the user while the modal dialog runs: the value returned here is what untDialog is
// expected to return. The context must be the UnitAnswer registered together with the handler.
int answerUnit(HWND dialog, void* context) {
    auto* answer = static_cast<UnitAnswer*>(context);
    ++answer->seen;
    char text[32] = "";
    // The selection is read before anything is chosen, so startRow holds the row the dialog opened
    // with.
    const LRESULT current = SendDlgItemMessage(dialog, 1200, LB_GETCURSEL, 0, 0);
    SendDlgItemMessage(dialog, 1200, LB_GETTEXT, WPARAM(current), reinterpret_cast<LPARAM>(text));
    answer->startRow = text;
    if (!answer->pick) return IDCANCEL;
    // Starting at -1 searches the list from its top, and the exact match keeps a longer text that
    // begins with the same letters from being taken.
    const LRESULT row =
        SendDlgItemMessage(dialog, 1200, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(answer->pick));
    SendDlgItemMessage(dialog, 1200, LB_SETCURSEL, WPARAM(row), 0);
    return IDOK;
}

TEST(ZylutilUnits, DialogChoosesALengthAndKeepsTheForm) {
    UnitAnswer choose{"nm", 0, {}};
    winSetModalDialogHandler(&answerUnit, &choose);
    // The form of 2 makes this an area, yet the list opens at the plain length "µm". Choosing "nm"
    // changes the exponent from -6 to -9 and must leave the form at 2.
    KPXUNIT unit{1, -6, 2};
    EXPECT_EQ(untDialog(nullptr, &unit, 0xF3FFFFFF), IDOK);
    EXPECT_EQ(choose.seen, 1);
    EXPECT_EQ(choose.startRow, "\xC2\xB5m");
    EXPECT_EQ(unit.kind, 1);
    EXPECT_EQ(unit.exponent, -9);
    EXPECT_EQ(unit.form, 2);
    // Cancelled: unchanged; a unit that is no length starts at millimetres.
    UnitAnswer cancel{nullptr, 0, {}};
    winSetModalDialogHandler(&answerUnit, &cancel);
    KPXUNIT pixels{2, 0, 1};
    EXPECT_EQ(untDialog(nullptr, &pixels, 0), IDCANCEL);
    EXPECT_EQ(cancel.startRow, "mm");
    EXPECT_EQ(pixels.kind, 2);
    // The handler's context points to a local variable of this test, so it has to be removed
    // before the test ends. The null unit is then answered with 0 and no dialog answer is needed.
    winSetModalDialogHandler(nullptr, nullptr);
    EXPECT_EQ(untDialog(nullptr, nullptr, 0), 0);
}

TEST(ZylutilArrays, ListsOfNumbersInOneSetting) {
    const double written[] = {2.5, 1, 1e-7, 1234567.25};
    ASSERT_TRUE(utlWriteArray("Lists", "Values", written, 4, appProfileSelector(1)));
    char text[128] = "";
    appGetProfileString("Lists", "Values", "", text, sizeof text, 1);
    // Six significant digits would turn the last value into 1.23457e+06, so the text has to carry
    // more digits for it to be read back unchanged.
    EXPECT_STREQ(text, "2.5,1,1e-07,1234567.25");
    double read[6] = {};
    EXPECT_EQ(utlReadArray("Lists", "Values", read, 6, appProfileSelector(1)), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(read[i], written[i]) << i;
    EXPECT_EQ(utlReadArray("Lists", "Values", read, 2, appProfileSelector(1)), 2u) << "the capacity";
    // Reading stops at the first item that is no number.
    appWriteProfileString("Lists", "Values", "3, 4 ,x,5", 1);
    EXPECT_EQ(utlReadArray("Lists", "Values", read, 6, appProfileSelector(1)), 2u);
    EXPECT_DOUBLE_EQ(read[1], 4);
    EXPECT_EQ(utlReadArray("Lists", "Missing", read, 6, appProfileSelector(1)), 0u);
    EXPECT_EQ(utlReadArray("Lists", "Values", nullptr, 6, appProfileSelector(1)), 0u);
    // A null array is accepted for zero items, but refused as soon as the count promises values.
    EXPECT_TRUE(utlWriteArray("Lists", "Empty", nullptr, 0, appProfileSelector(1)));
    EXPECT_FALSE(utlWriteArray("Lists", "Empty", nullptr, 2, appProfileSelector(1)));
}

}  // namespace

namespace {

TEST(ZylutilUnits, SetAndGetTheRecord) {
    KPXUNIT unit{};
    ASSERT_TRUE(untSet(&unit, 1, -3, 2));
    LONG exponent = 0, form = 0;
    // The kind is the return value, while exponent and form come back through pointers that may
    // each be null.
    EXPECT_EQ(1, untGet(&unit, &exponent, &form));
    EXPECT_EQ(-3, exponent);
    EXPECT_EQ(2, form);
    EXPECT_FALSE(untSet(nullptr, 1, 0, 1));
    // Records that are no unit answer 0 and leave the outputs alone.
    const KPXUNIT none[] = {{0, 0, 1}, {1, 0, 0}};
    for (const KPXUNIT& u : none) {
        exponent = 77;
        EXPECT_EQ(0, untGet(&u, &exponent, nullptr)) << u.kind << " " << u.form;
        EXPECT_EQ(77, exponent);
    }
    EXPECT_EQ(0, untGet(nullptr, nullptr, nullptr));
    const KPXUNIT degree{8, 0, 1};
    EXPECT_EQ(8, untGet(&degree, nullptr, nullptr));
}

// Two records without a unit are equal field by field and still do not count as the same unit. An
// empty list is not the same either, while a single valid unit is.
TEST(ZylutilUnits, SameUnits) {
    const KPXUNIT micro{1, -6, 1}, milli{1, -3, 1}, none{0, 0, 1};
    const struct {
        std::vector<KPXUNIT> units;
        BOOL same;
    } cases[] = {
        {{micro}, TRUE}, {{micro, micro, micro}, TRUE}, {{micro, milli}, FALSE},
        {{none, none}, FALSE}, {{}, FALSE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.same, utlAreSameUnits(c.units.data(), int(c.units.size()))) << c.units.size();
}

// Positions are converted to the first unit before the steps are compared: 1500 nanometres become
// 1.5 micrometres, so 1, 1.5, 2 has a step of 0.5. In the row with 0.5000001 the deviation of 1e-7
// stays below a millionth of the step, 5e-7.
TEST(ZylutilUnits, EvenZSpacing) {
    const KPXUNIT micro{1, -6, 1}, nano{1, -9, 1}, pixel{2, 0, 1};
    const struct {
        std::vector<double> z;
        std::vector<KPXUNIT> units;
        BOOL even;
        double offset, spacing;
    } cases[] = {
        {{2.0, 2.5, 3.0, 3.5}, {micro, micro, micro, micro}, TRUE, 2.0, 0.5},
        {{3.0, 2.0, 1.0}, {micro, micro, micro}, TRUE, 3.0, -1.0},           // downwards
        {{1.0, 1500.0, 2.0}, {micro, nano, micro}, TRUE, 1.0, 0.5},          // converted to the first unit
        {{0.0, 0.5, 1.5}, {micro, micro, micro}, FALSE, 0, 0},               // a gap
        {{0.0, 0.5000001, 1.0}, {micro, micro, micro}, TRUE, 0.0, 0.5},      // within a millionth of the step
        {{1.0, 1.0}, {micro, micro}, FALSE, 0, 0},                           // no step
        {{0.0, 1.0}, {micro, pixel}, FALSE, 0, 0},                           // cannot be compared
        {{5.0}, {micro}, FALSE, 0, 0},                                       // one position
    };
    for (const auto& c : cases) {
        // The value -7 occurs nowhere in the table, so an offset written despite a FALSE result
        // would show.
        double offset = -7, spacing = -7;
        KPXUNIT unit{};
        const BOOL even = utlGetCheckEvenZSpacing(c.z.data(), c.units.data(), int(c.z.size()), &offset, &spacing, &unit);
        EXPECT_EQ(c.even, even) << c.z.size() << " " << c.z.back();
        if (!even) {
            EXPECT_EQ(-7, offset);
            continue;
        }
        EXPECT_NEAR(c.offset, offset, 1e-12);
        EXPECT_NEAR(c.spacing, spacing, 1e-9);
        // The even rows all start with micrometres, so the reported unit is the first position's,
        // even where a nanometre value follows.
        EXPECT_EQ(-6, unit.exponent);
    }
}

}  // namespace
