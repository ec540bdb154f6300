// Property records: values by id, conversions between kinds, and the
// records of several values.
#include <gtest/gtest.h>

#include "kit_fixtures.h"

namespace {

// What reading a record of one kind as an integer or a text gives.
struct ValueCase {
    const char* name;
    // A maker and not a finished record, because the container takes over the record it is given
    // and each run needs a new one.
    CODProperty* (*make)();
    // False means that the read must throw a conversion exception; the value beside it is then not
    // looked at. The same holds for textReads.
    bool intReads;
    int intValue;
    bool textReads;
    const char* textValue;
};

// A boolean reads as 1 and a colour as its packed number: RGB(1, 2, 3) is 1 + 2 * 256 + 3 * 65536
// = 197121. Numbers do not turn into texts, nor texts into numbers, and a record of several values
// reads as neither.
const ValueCase kValueCases[] = {
    {"int", [] { return static_cast<CODProperty*>(new CODIntProperty(0x10001, -7)); }, true, -7, false, ""},
    {"bool", [] { return static_cast<CODProperty*>(new CODBoolProperty(0x10001, TRUE)); }, true, 1, false, ""},
    {"colour", [] { return static_cast<CODProperty*>(new CODColorProperty(0x10001, RGB(1, 2, 3))); }, true,
     int(RGB(1, 2, 3)), false, ""},
    {"string", [] { return static_cast<CODProperty*>(new CODStringProperty(0x10001, "Image 1")); }, false, 0, true,
     "Image 1"},
    {"line record", [] { return static_cast<CODProperty*>(new CODLineProperties); }, false, 0, false, ""},
};

template <class F>
bool throwsConversion(F read) {
    // Only the conversion exception counts; another kind passes through and fails the test. A read
    // that merely returns FALSE gives false here, so a missing record is not mistaken for a
    // refused one.
    try {
        read();
    } catch (CODPropertyConversionException* e) {
        e->Delete();
        return true;
    }
    return false;
}

TEST(KitProperties, ValuesReadInTheirKindAndRefuseOthers) {
    for (const ValueCase& c : kValueCases) {
        SCOPED_TRACE(c.name);
        CODPropertyContainer records;
        CODProperty* record = c.make();
        const DWORD id = record->GetId();
        records.AddProperty(record);
        ASSERT_TRUE(records.HasProperty(id));
        // Starts with a number that none of the cases expects, so a read that reports success
        // without writing the value is noticed.
        int number = 12345;
        CString text;
        if (c.intReads) {
            EXPECT_TRUE(records.GetValue(id, number));
            EXPECT_EQ(number, c.intValue);
        } else {
            EXPECT_TRUE(throwsConversion([&] { records.GetValue(id, number); }));
        }
        if (c.textReads) {
            EXPECT_TRUE(records.GetValue(id, text));
            EXPECT_STREQ(text.GetString(), c.textValue);
        } else {
            EXPECT_TRUE(throwsConversion([&] { records.GetValue(id, text); }));
        }
    }
}

TEST(KitProperties, SettingAddsARecordOfTheValuesKindOrChangesTheOneThere) {
    CODPropertyContainer records;
    int number = 0;
    CString text;
    EXPECT_FALSE(records.GetValue(0x10023, number));  // absent is not 0
    records.SetValue(0x10023, 150);
    records.SetBool(0x10028, TRUE);
    records.SetValue(0x1002d, CString("nm"));
    records.SetColor(310, RGB(200, 0, 0));
    EXPECT_TRUE(records.GetProperty(0x10023)->IsKindOf(RUNTIME_CLASS(CODIntProperty)));
    EXPECT_TRUE(records.GetProperty(0x10028)->IsKindOf(RUNTIME_CLASS(CODBoolProperty)));
    EXPECT_TRUE(records.GetProperty(0x1002d)->IsKindOf(RUNTIME_CLASS(CODStringProperty)));
    EXPECT_TRUE(records.GetProperty(310)->IsKindOf(RUNTIME_CLASS(CODColorProperty)));
    // A boolean record keeps its kind when an integer is set into it.
    records.SetValue(0x10028, 5);
    EXPECT_TRUE(records.GetProperty(0x10028)->IsKindOf(RUNTIME_CLASS(CODBoolProperty)));
    ASSERT_TRUE(records.GetValue(0x10028, number));
    // The 5 was reduced to a boolean, so it reads back as 1.
    EXPECT_EQ(number, 1);
    EXPECT_TRUE(throwsConversion([&] { records.SetValue(0x1002d, 3); }));
    EXPECT_TRUE(throwsConversion([&] { records.SetValue(0x10023, CString("x")); }));
    // Four ids were set. Setting 0x10028 a second time changed the record already there, and the
    // two refused settings added none.
    EXPECT_EQ(records.GetCount(), 4);
    EXPECT_TRUE(records.RemoveProperty(0x10023));
    EXPECT_FALSE(records.HasProperty(0x10023));
}

TEST(KitProperties, RecordsCopyAndCompareByValue) {
    CODPropertyContainer a;
    auto* font = new CODFontProperties;
    font->m_faceName = "Serif";
    font->m_pointSize = 14;
    a.AddProperty(font);
    auto* edit = new CODEditProperties;
    edit->SetReadOnly(TRUE);
    a.AddProperty(edit);
    a.AddProperty(new CODOrientationProperties);
    CODPropertyContainer b = a;
    EXPECT_TRUE(a.IsEqual(b));
    // Changes the record of the copy only. The source must still be read-only afterwards, which
    // fails if both containers share one record.
    static_cast<CODEditProperties*>(b.GetProperty(OD_PROP_EDIT))->SetReadOnly(FALSE);
    EXPECT_FALSE(a.IsEqual(b));
    EXPECT_TRUE(static_cast<CODEditProperties*>(a.GetProperty(OD_PROP_EDIT))->IsReadOnly());
}

TEST(KitProperties, TheModelHasRecords40And50) {
    CODModel model;
    ASSERT_NE(model.GetEditProperties(), nullptr);
    EXPECT_FALSE(model.GetEditProperties()->IsReadOnly());
    EXPECT_TRUE(model.GetEditProperties()->Get(CODEditProperties::CanMove));
    ASSERT_NE(model.GetProperty(OD_PROP_PAGE), nullptr);
    EXPECT_TRUE(model.GetProperty(OD_PROP_PAGE)->IsKindOf(RUNTIME_CLASS(CODFillProperties)));
    model.GetEditProperties()->SetReadOnly(TRUE);
    static_cast<CODFillProperties*>(model.GetProperty(OD_PROP_PAGE))->m_color = RGB(192, 192, 192);
    // Puts both records back to their defaults: editing allowed and a white page. The checks fetch
    // the records again and do not use pointers from before the reset.
    model.ResetProperties();
    EXPECT_FALSE(model.GetEditProperties()->IsReadOnly());
    EXPECT_EQ(static_cast<CODFillProperties*>(model.GetProperty(OD_PROP_PAGE))->m_color, RGB(255, 255, 255));
}

}  // namespace
