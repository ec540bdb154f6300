// The order of pick list values by their field's type, and the insertion
// sort built on it.
#include <gtest/gtest.h>

#include <string>

#include "picklist_values.h"

namespace picklist_values_test {

// Checks the comparison of two pick list values and the sorted list that uses it. Values are built
// as VARIANTs whose type tag must agree with the member filled in; numbers and dates own no
// memory, while texts are held by a small owner that frees them. The comparison is tested by
// itself first, and the sort test then shows what its rule for equal values does to the order.
VARIANT number(double value, VARTYPE type) {
    VARIANT v;
    VariantInit(&v);
    v.vt = type;
    if (type == VT_I4) v.lVal = static_cast<LONG>(value);
    else if (type == VT_DATE) v.date = value;
    else v.dblVal = value;
    return v;
}

struct Owned {
    explicit Owned(const char* text) {
        VariantInit(&v);
        v.vt = VT_BSTR;
        v.bstrVal = SysAllocStringLen(text, static_cast<UINT>(std::string(text).size()));
    }
    // Frees the text, so an object of this type must not be copied: both copies would free the
    // same string.
    ~Owned() { VariantClear(&v); }
    VARIANT v;
};

}  // namespace picklist_values_test

using namespace picklist_values_test;

TEST(PicklistValues, EachTypeHasItsOrderAndEqualValuesStayBehind) {
    struct Case {
        int type;
        VARIANT a, b;
        bool ascendingBefore, descendingBefore;
    };
    const Case cases[] = {
        {4, number(-3, VT_I4), number(9, VT_I4), true, false},
        {4, number(9, VT_I4), number(9, VT_I4), false, true},  // equal: a counts as the greater
        {7, number(2.5, VT_R8), number(10, VT_R8), true, false},
        {8, number(43900.5, VT_DATE), number(43900.25, VT_DATE), false, true},
        {11, number(1, VT_I4), number(2, VT_I4), false, true},  // other types: a always the greater
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(arcPicklistBelongsBefore(c.type, c.a, c.b, true), c.ascendingBefore);
        EXPECT_EQ(arcPicklistBelongsBefore(c.type, c.a, c.b, false), c.descendingBefore);
    }
    const Owned upper("Zeiss"), lower("leica"), same("leica");
    EXPECT_TRUE(arcPicklistBelongsBefore(10, upper.v, lower.v, true)) << "byte order: capitals first";
    // Equal texts come before each other in neither direction, unlike equal numbers, which do so
    // in descending order.
    EXPECT_FALSE(arcPicklistBelongsBefore(12, lower.v, same.v, true));
    EXPECT_FALSE(arcPicklistBelongsBefore(12, lower.v, same.v, false));
}

TEST(PicklistValues, AscendingSortKeepsEqualValuesInTheirOrderDescendingTurnsThem) {
    ArcPicklistValues values(4);
    const int numbers[] = {5, 1, 5, 3};
    const char* texts[] = {"five", "one", "FIVE", "three"};
    for (size_t i = 0; i < 4; ++i) {
        VARIANT v = number(numbers[i], VT_I4);
        // Inserting at Size() appends, so the list starts unsorted as five, one, FIVE, three.
        values.Insert(values.Size(), v, texts[i]);
    }
    values.Sort(true);
    std::string order;
    for (const auto& entry : values.Entries()) order += entry.text + " ";
    EXPECT_EQ(order, "one three five FIVE ");
    // Starts from one, three, five, FIVE. FIVE is placed last and, counting as greater than the
    // equal five, goes in front of it.
    values.Sort(false);
    order.clear();
    for (const auto& entry : values.Entries()) order += entry.text + " ";
    EXPECT_EQ(order, "FIVE five three one ") << "an equal number counts as the greater";
    // Found although the stored text is "three", so case is ignored.
    EXPECT_EQ(values.FindText("Three"), 2);
    EXPECT_EQ(values.FindText("two"), -1);
    const VARIANT four = number(4, VT_I4);
    // In 5, 5, 3, 1 the 4 belongs behind both fives, at index 2.
    EXPECT_EQ(values.SortedPlace(four, false), 2u);
}
