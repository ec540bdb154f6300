// Data elements and data sets: padding, duplicates, trimming, values, counts.
#include "data/DicomDataSet.h"

#include <gtest/gtest.h>

namespace {

constexpr DicomTag kTag = 0x00100020;

// Copies the stored value through iterators, so a trailing pad byte, even a NUL, stays in the
// string and can be compared.
std::string Bytes(const CDicomElement& element) {
    return std::string(element.Value().begin(), element.Value().end());
}

}  // namespace

TEST(DicomDataSet, TextIsPaddedByVr) {
    struct Case {
        DicomVrCode vr;
        // A std::string rather than a char pointer, because a pad byte may be NUL. The two NUL
        // rows also give the length 4, since a plain literal would end at the NUL and hold only
        // "ABC".
        std::string expected;
    } cases[] = {{dicomvr::CS, std::string("ABC ")},
                 {dicomvr::UI, std::string("ABC\0", 4)},
                 {dicomvr::OB, std::string("ABC\0", 4)},
                 {dicomvr::AE, std::string("ABC ")}};
    for (const auto& c : cases) {
        CDicomDataSet set;
        set.InsertString(kTag, c.vr, "ABC");
        auto element = set.GetElement(kTag);
        ASSERT_TRUE(element);
        EXPECT_EQ(element->Length(), 4u);
        EXPECT_EQ(Bytes(*element), c.expected);
    }
    // An empty value has an even length already, so it must stay empty and gain no pad byte.
    CDicomDataSet set;
    set.InsertString(kTag, dicomvr::CS, "");
    EXPECT_EQ(set.GetElement(kTag)->Length(), 0u);
    EXPECT_TRUE(set.GetElement(kTag)->Value().empty());
}

TEST(DicomDataSet, SecondInsertKeepsTheFirst) {
    CDicomDataSet set;
    EXPECT_TRUE(set.InsertUS(kTag, 1).second);
    EXPECT_FALSE(set.InsertUS(kTag, 2).second);
    // The refused insert must not have touched the stored value: still 1, not 2.
    EXPECT_EQ(set.GetUS(kTag), 1);
}

TEST(DicomDataSet, GetStringTrimsAsTheNamedVr) {
    CDicomDataSet set;
    // Stored untrimmed, because trimming happens on reading and follows the VR passed to
    // GetString, not the stored one. IS drops blanks at both ends, PN only the trailing one, and
    // OB returns the bytes as they are.
    set.InsertValue(kTag, dicomvr::IS, 5, {' ', ' ', '1', '2', ' '});
    EXPECT_EQ(set.GetString(kTag, dicomvr::IS), "12");
    EXPECT_EQ(set.GetString(kTag, dicomvr::PN), "  12");
    EXPECT_EQ(set.GetString(kTag, dicomvr::OB), "  12 ");
    // Here the pad is a NUL, which reading as UI removes, so the text compares equal to the UID
    // without its padding.
    set.InsertValue(0x00080018, dicomvr::UI, 4, {'1', '.', '2', 0});
    EXPECT_EQ(set.GetString(0x00080018, dicomvr::UI), "1.2");
    std::string out = "unchanged";
    EXPECT_FALSE(set.GetString(out, 0x00100010, dicomvr::PN));
}

TEST(DicomDataSet, StringValuesBySeparator) {
    CDicomDataSet set;
    set.InsertValue(kTag, dicomvr::LO, 3, {'A', '\\', 'B'});
    EXPECT_EQ(set.GetStringValue(kTag, 0, dicomvr::LO), "A");
    EXPECT_EQ(set.GetStringValue(kTag, 1, dicomvr::LO), "B");
    EXPECT_EQ(set.GetStringValue(kTag, 2, dicomvr::LO), "");
    // The backslash splits under OB too. A trailing separator opens a second, empty value, but
    // index 1 would give "" for a value out of range as well, so the two Count checks below tell
    // these apart: "" holds one value and "A\" two.
    set.InsertValue(0x00100021, dicomvr::OB, 2, {'A', '\\'});
    EXPECT_EQ(set.GetStringValue(0x00100021, 0, dicomvr::OB), "A");
    EXPECT_EQ(set.GetStringValue(0x00100021, 1, dicomvr::OB), "");
    EXPECT_EQ(CDicomValueList("").Count(), 1u);
    EXPECT_EQ(CDicomValueList("A\\").Count(), 2u);
}

TEST(DicomDataSet, TypedGettersCheckTheRange) {
    // The index counts values, not bytes: two bytes hold one US, so index 1 is already out of
    // range and gives 0.
    CDicomElement twoBytes(dicomvr::US, 2, {1, 0});
    EXPECT_EQ(twoBytes.GetUS(0), 1);
    EXPECT_EQ(twoBytes.GetUS(1), 0);
    // A UL needs four bytes and only three are there. The returning getter answers 0, while the
    // other one reports false and leaves the caller's 7 alone.
    CDicomElement threeBytes(dicomvr::UL, 3, {1, 2, 3});
    uint32_t value = 7;
    EXPECT_EQ(threeBytes.GetUL(0), 0u);
    EXPECT_FALSE(threeBytes.GetUL(value, 0));
    EXPECT_EQ(value, 7u);
    EXPECT_DOUBLE_EQ(CDicomElement::MakeFD(2.5)->GetFD(0), 2.5);
    EXPECT_EQ(CDicomElement::MakeSS(-3)->GetSS(0), -3);
}

TEST(DicomDataSet, CountsElementsOfItems) {
    CDicomSequence items;
    for (int i = 0; i < 2; ++i) {
        auto item = std::make_shared<CDicomDataSet>();
        item->InsertUS(0x00280010, 1);
        item->InsertUS(0x00280011, 2);
        item->InsertString(0x00080018, dicomvr::UI, "1.2");
        items.push_back(item);
    }
    CDicomDataSet set;
    set.InsertSequence(0x00081115, items);
    set.InsertUS(kTag, 1);
    // Counting into the items gives the sequence and the US on top, plus two items of three
    // elements: 2 + 2 * 3 = 8. Without the items only the top two remain.
    EXPECT_EQ(set.CountElements(true), 8u);
    EXPECT_EQ(set.CountElements(false), 2u);
}

TEST(DicomDataSet, SequenceLengthFollowsItems) {
    CDicomDataSet set;
    set.InsertSequence(0x00081115, {});
    EXPECT_EQ(set.GetElement(0x00081115)->Length(), 0u);
    // One item is enough for the undefined length, even though that item has no elements. Only a
    // sequence without items has length 0.
    set.InsertSequence(0x00081140, {std::make_shared<CDicomDataSet>()});
    EXPECT_EQ(set.GetElement(0x00081140)->Length(), kDicomUndefinedLength);
    EXPECT_TRUE(set.GetSequence(0x00081140));
    EXPECT_FALSE(set.GetSequence(kTag));
}

TEST(DicomDataSet, CopyElementsSharesTheSource) {
    CDicomDataSet source;
    source.InsertUS(0x00280010, 512);
    source.InsertUS(0x00280011, 256);
    CDicomDataSet target;
    // The zero ends the tag list, so it must come last. The middle tag is missing from the source
    // and is passed over without adding an empty element, which leaves one copied element.
    const DicomTag tags[] = {0x00280010, 0x00100010, 0};
    target.CopyElements(tags, source);
    EXPECT_EQ(target.size(), 1u);
    // Compares what GetElement hands out, not the bytes: both sets must hold the same element
    // object.
    EXPECT_EQ(target.GetElement(0x00280010), source.GetElement(0x00280010));
}
