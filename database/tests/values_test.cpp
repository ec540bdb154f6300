// Value forms by field type, dates, text lengths, binary values and the
// variadic field lists.
#include <cstring>
#include <ctime>
#include <iterator>
#include <vector>

#include "fixture.h"

// Gives each test a new table "v" with one field for each kind of value, and a recordset open on
// it. The counter field ID is not in the list, yet it can be read like the others.
class Values : public ZyldbTest {
protected:
    // The base class goes first, since the table and the recordset are made in its `database`.
    void SetUp() override {
        ZyldbTest::SetUp();
        createTable(database, "v", {"flag:1", "count:4", "ratio:7", "taken:8", "name:10:50", "notes:12", "blob:11"});
        rs = open("v");
    }
    // Runs `fill` between the start of an addition and its save, then moves to the last record so
    // that the reads that follow see the new one. A failed ASSERT leaves only this helper; the
    // calling test goes on.
    void addRow(const std::function<void()>& fill) {
        ASSERT_EQ(dbAddNewRec(rs), 0);
        fill();
        ASSERT_EQ(dbUpdateRec(rs), 0) << lastErrorText();
        ASSERT_EQ(dbMoveLast(rs), 0);
    }
    HDBRECORDSET rs = 0;
};

TEST_F(Values, PlainFormsRoundTrip) {
    addRow([&] {
        // Stores 7 on purpose: the flag reads back as 1, so the number given is not kept, only
        // that it was not zero.
        EXPECT_EQ(dbSetField(rs, "flag", 7), 0);
        EXPECT_EQ(dbSetField(rs, "count", -42), 0);
        EXPECT_EQ(dbSetField(rs, "ratio", 2.5), 0);
        EXPECT_EQ(dbSetField(rs, "name", "Probe"), 0);
    });
    int flag = -5, count = 0;
    double ratio = 0;
    char name[20] = {};
    EXPECT_EQ(dbGetField(rs, "flag", &flag), 0);
    EXPECT_EQ(flag, 1);  // true reads as 1
    EXPECT_EQ(dbGetField(rs, "count", &count), 0);
    EXPECT_EQ(count, -42);
    EXPECT_EQ(dbGetField(rs, "ratio", &ratio), 0);
    EXPECT_EQ(ratio, 2.5);
    EXPECT_EQ(dbGetField(rs, "name", name, 20), 0);
    EXPECT_STREQ(name, "Probe");
}

TEST_F(Values, TextLengthsAndNullsWhenReading) {
    addRow([&] { dbSetField(rs, "name", "0123456789"); });
    struct Case {
        int maxLength;
        const char* expected;
    };
    // The length counts the terminator: 5 leaves room for "0123", 11 just holds all ten digits and
    // 1 holds only the empty string. With -1 there is no limit, so the buffer itself must be large
    // enough.
    for (const Case& c : {Case{5, "0123"}, Case{-1, "0123456789"}, Case{11, "0123456789"}, Case{1, ""}}) {
        char buffer[32];
        // With no zero byte left in the buffer, the comparison below can only succeed if the call
        // wrote the terminator itself.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(dbGetField(rs, "name", buffer, c.maxLength), 0);
        EXPECT_STREQ(buffer, c.expected) << c.maxLength;
    }
    // Reading a null succeeds and leaves the destination alone, so the result code doesn't tell a
    // null from a value; dbIsNullValue does.
    char untouched[8] = "keep";
    EXPECT_EQ(dbGetField(rs, "notes", untouched, 8), 0);  // null memo
    EXPECT_STREQ(untouched, "keep");
    EXPECT_EQ(dbIsNullValue(rs, "notes"), 1);
    EXPECT_EQ(dbIsNullValue(rs, "name"), 0);
    // The size is -1 for a null, and for text the number of characters without the terminator.
    int size = 0;
    EXPECT_EQ(dbGetCurrentFieldSize(rs, "notes", &size), 0);
    EXPECT_EQ(size, -1);
    EXPECT_EQ(dbGetCurrentFieldSize(rs, "name", &size), 0);
    EXPECT_EQ(size, 10);
}

TEST_F(Values, DateRules) {
    struct Case {
        const char* what;
        std::tm set;
        int result;
        std::tm expected;  // year, month, day as read back
    };
    // Takes the values as std::tm counts them, years from 1900 and months from 0: (101, 1, 28) is
    // 28 February 2001 and a year of -100 is 1800. Members not listed stay zero.
    auto tm = [](int year, int mon, int mday, int h, int m, int s) {
        std::tm t{};
        t.tm_year = year, t.tm_mon = mon, t.tm_mday = mday, t.tm_hour = h, t.tm_min = m, t.tm_sec = s;
        return t;
    };
    // In the first case a day of 0 means that there is no date: the year 5 and month 3 given with
    // it are dropped and read back as 0. Impossible dates and hours are refused, not carried over
    // into the next month or day.
    const Case cases[] = {
        {"time only", tm(5, 3, 0, 12, 30, 0), 0, tm(0, 0, 0, 12, 30, 0)},
        {"full date", tm(101, 1, 28, 23, 59, 58), 0, tm(101, 1, 28, 23, 59, 58)},
        {"before the epoch", tm(-100, 0, 1, 6, 0, 0), 0, tm(-100, 0, 1, 6, 0, 0)},
        {"2001-02-30 is refused", tm(101, 1, 30, 0, 0, 0), 3421, {}},
        {"hour 25 is refused", tm(101, 1, 1, 25, 0, 0), 3421, {}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(dbAddNewRec(rs), 0);
        EXPECT_EQ(dbSetField(rs, "taken", &c.set), c.result) << c.what;
        // The addition begun above is dropped after a refused value, so that the next case starts
        // a new one.
        if (c.result) {
            dbCancelUpdate(rs);
            continue;
        }
        ASSERT_EQ(dbUpdateRec(rs), 0);
        ASSERT_EQ(dbMoveLast(rs), 0);
        std::tm back{};
        // 77 is no weekday, so any write to this member would show.
        back.tm_wday = 77;
        EXPECT_EQ(dbGetField(rs, "taken", &back), 0);
        EXPECT_EQ(back.tm_year, c.expected.tm_year) << c.what;
        EXPECT_EQ(back.tm_mon, c.expected.tm_mon) << c.what;
        EXPECT_EQ(back.tm_mday, c.expected.tm_mday) << c.what;
        EXPECT_EQ(back.tm_hour, c.expected.tm_hour) << c.what;
        EXPECT_EQ(back.tm_min, c.expected.tm_min) << c.what;
        EXPECT_EQ(back.tm_sec, c.expected.tm_sec) << c.what;
        EXPECT_EQ(back.tm_wday, 77) << "fields other than the date and time stay untouched";
    }
}

TEST_F(Values, LongBinaryCapacities) {
    std::vector<BYTE> bytes(100);
    // The product wraps at 256, so byte 37 is 259 - 256 = 3. No two of the 100 bytes are equal,
    // which makes a shifted copy show up in the comparison.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<BYTE>(i * 7);
    DB_BINARY in{100, bytes.data()};
    addRow([&] { EXPECT_EQ(dbSetField(rs, "blob", &in), 0); });
    std::vector<BYTE> out(100, 0);
    // The size goes in as the room available and comes out as the number of bytes copied. A value
    // cut short still returns 0.
    DB_BINARY small{40, out.data()};
    EXPECT_EQ(dbGetField(rs, "blob", &small), 0);
    EXPECT_EQ(small.size, 40);
    EXPECT_EQ(std::memcmp(out.data(), bytes.data(), 40), 0);
    // Byte 40 of the stored value is 280 - 256 = 24, so a zero here proves that the copy stopped
    // at the capacity.
    EXPECT_EQ(out[40], 0);
    // With a null data pointer nothing is copied and the size becomes the full length, 100,
    // whatever went in. A caller can use this to learn how much room to provide.
    DB_BINARY sizeOnly{1000, nullptr};
    EXPECT_EQ(dbGetField(rs, "blob", &sizeOnly), 0);
    EXPECT_EQ(sizeOnly.size, 100);
}

TEST_F(Values, VariadicListsReadDoublesAndStopAtANullName) {
    // The second argument 1 adds and saves a record, where 0 edits the current one. The double
    // stands first because a variadic call carries no types: read as another type, it would spoil
    // the arguments after it.
    ASSERT_EQ(dbSetFields(rs, 1, "ratio", 0.125, "count", 9, "name", "after the double", nullptr), 0) << lastErrorText();
    ASSERT_EQ(dbMoveLast(rs), 0);
    double ratio = 0;
    int count = 0, id = 0;
    char name[40] = {};
    // A text field takes two arguments, the buffer and its length, the others one. The field's
    // type therefore decides where the next name is found, and a missing length would put the rest
    // of the list out of step.
    EXPECT_EQ(dbGetFields(rs, "ratio", &ratio, "name", name, 40, "count", &count, "ID", &id, nullptr), 0);
    EXPECT_EQ(ratio, 0.125);
    EXPECT_EQ(count, 9);
    EXPECT_STREQ(name, "after the double");
    EXPECT_EQ(id, 1);
    // Editing through the list: the current record changes.
    ASSERT_EQ(dbSetFields(rs, 0, "count", 10, nullptr), 0);
    EXPECT_EQ(dbGetField(rs, "count", &count), 0);
    EXPECT_EQ(count, 10);
}

// Field names are remembered by where their text lies and what it said: a
// text changed in place names the field it now says, or none.
TEST_F(Values, ANameTextChangedInPlaceNamesTheFieldItNowSays) {
    addRow([&] {
        dbSetField(rs, "count", 9);
        dbSetField(rs, "name", "Probe");
    });
    char fieldName[16] = "count";
    int count = 0;
    char name[20] = {};
    // Repeated so that the name is surely remembered before its text changes.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(dbGetFields(rs, fieldName, &count, "name", name, 20, nullptr), 0);
        EXPECT_EQ(count, 9);
    }
    // The address stays the same and only the text differs. A lookup by address alone would still
    // take this for the number field.
    std::strcpy(fieldName, "name");
    std::memset(name, 0, sizeof name);
    EXPECT_EQ(dbGetFields(rs, fieldName, name, 20, nullptr), 0);
    EXPECT_STREQ(name, "Probe");
    struct Case {
        const char* says;
        int result, count;
    };
    // "coun" and "counts" are a shorter and a longer form of a name that was found before, so the
    // comparison has to reach the end of both texts. Case makes no difference.
    for (const Case& c : {Case{"coun", 3265, -1}, Case{"counts", 3265, -1}, Case{"COUNT", 0, 9}, Case{"count", 0, 9}}) {
        SCOPED_TRACE(c.says);
        std::strcpy(fieldName, c.says);
        // Reset in each round, so that the 9 of an earlier read can't pass for a new one, and a
        // failed read shows that it wrote nothing.
        count = -1;
        EXPECT_EQ(dbGetField(rs, fieldName, &count), c.result);
        EXPECT_EQ(count, c.count);
    }
}

// The first field is accepted and the second is unknown, so the call ends before the save. The
// record stays in add mode, and the caller has to cancel or complete it.
TEST_F(Values, AFailedListLeavesTheAdditionOpen) {
    EXPECT_EQ(dbSetFields(rs, 1, "count", 1, "nosuchfield", 2, nullptr), 3265);
    int mode = 0;
    EXPECT_EQ(dbGetEditMode(rs, &mode), 0);
    EXPECT_EQ(mode, DB_EDITADD);
    EXPECT_EQ(dbCancelUpdate(rs), 0);
    EXPECT_EQ(dbGetEditMode(rs, &mode), 0);
    EXPECT_EQ(mode, DB_EDITNONE);
}

TEST_F(Values, VariantsCarryEveryForm) {
    std::tm when{};
    when.tm_year = 120, when.tm_mon = 5, when.tm_mday = 1;
    BYTE raw[3] = {1, 2, 3};
    DB_BINARY blob{3, raw};
    ASSERT_EQ(dbSetFields(rs, 1, "flag", 1, "count", 5, "ratio", 1.5, "taken", &when, "name", "n", "blob", &blob, nullptr), 0);
    ASSERT_EQ(dbMoveLast(rs), 0);
    struct Case {
        const char* field;
        VARTYPE vt;
    };
    // "notes" was given no value above, so it stands for the null case; the binary field arrives
    // as an array of bytes.
    for (const Case& c : {Case{"flag", VT_BOOL}, Case{"count", VT_I4}, Case{"ratio", VT_R8}, Case{"taken", VT_DATE},
                          Case{"name", VT_BSTR}, Case{"blob", VT_ARRAY | VT_UI1}, Case{"notes", VT_NULL}}) {
        VARIANT v;
        VariantInit(&v);
        EXPECT_EQ(dbGetFieldVariant(rs, c.field, &v), 0);
        EXPECT_EQ(v.vt, c.vt) << c.field;
        // Writing the value back through a variant stores the same value.
        ASSERT_EQ(dbEditRec(rs), 0);
        EXPECT_EQ(dbSetFieldVariant(rs, c.field, &v), 0) << c.field;
        EXPECT_EQ(dbUpdateRec(rs), 0) << c.field;
        VARIANT again;
        VariantInit(&again);
        EXPECT_EQ(dbGetFieldVariant(rs, c.field, &again), 0);
        EXPECT_EQ(again.vt, c.vt) << c.field;
        VariantClear(&again);
        // Cleared only now, since the write back needed its contents. VariantClear frees the text
        // or array that a variant owns.
        VariantClear(&v);
    }
}

// Whether two variants of the plain forms hold the same value.
bool sameVariant(const VARIANT& a, const VARIANT& b) {
    // The type comes first because the values share one union: only the member that belongs to
    // `vt` may be read.
    if (a.vt != b.vt) return false;
    switch (a.vt) {
    case VT_EMPTY:
    case VT_NULL: return true;
    case VT_I4: return a.lVal == b.lVal;
    case VT_R8: return a.dblVal == b.dblVal;
    case VT_DATE: return a.date == b.date;
    case VT_BOOL: return a.boolVal == b.boolVal;
    case VT_BSTR: return std::strcmp(a.bstrVal, b.bstrVal) == 0;
    // Other types, such as the byte array of a binary field, count as different even when equal,
    // so they need a case of their own before they are compared here.
    default: return false;
    }
}

TEST_F(Values, VariantsOfSeveralFieldsInOneCallEqualThoseReadOneByOne) {
    std::tm when{};
    when.tm_year = 121, when.tm_mon = 2, when.tm_mday = 9;
    ASSERT_EQ(dbSetFields(rs, 1, "flag", 1, "count", -7, "ratio", 0.25, "taken", &when, "name", "probe", nullptr), 0);
    ASSERT_EQ(dbMoveLast(rs), 0);
    // The order is not that of the table and "count" appears twice, so each result must follow its
    // place in the list.
    const LPCSTR fields[] = {"name", "flag", "count", "ratio", "taken", "notes", "count"};
    constexpr int kCount = int(std::size(fields));
    VARIANT together[kCount];
    for (VARIANT& v : together) VariantInit(&v);
    ASSERT_EQ(dbGetFieldVariants(rs, fields, kCount, together), 0);
    for (int i = 0; i < kCount; ++i) {
        VARIANT alone;
        VariantInit(&alone);
        ASSERT_EQ(dbGetFieldVariant(rs, fields[i], &alone), 0);
        EXPECT_TRUE(sameVariant(together[i], alone)) << fields[i];
        VariantClear(&alone);
    }
    // A missing field fails with the fields before it read; a null name or
    // list is refused before anything is read; no fields read nothing.
    const LPCSTR missing[] = {"count", "nothing", "flag"};
    VARIANT out[3];
    for (VARIANT& v : out) VariantInit(&v);
    EXPECT_EQ(dbGetFieldVariants(rs, missing, 3, out), 3265);
    EXPECT_EQ(out[0].vt, VT_I4);
    EXPECT_EQ(out[2].vt, VT_EMPTY);
    const LPCSTR withNull[] = {"flag", nullptr};
    // Passes the slots from out[1] on, as out[0] already holds a count. The null name comes
    // second, yet the valid "flag" before it is not read either: the names are checked before the
    // first read.
    EXPECT_EQ(dbGetFieldVariants(rs, withNull, 2, out + 1), DB_ERR_HANDLE);
    EXPECT_EQ(out[1].vt, VT_EMPTY);
    EXPECT_EQ(dbGetFieldVariants(rs, nullptr, 1, out), DB_ERR_HANDLE);
    // A null list is accepted when the number of fields is 0, but refused above when it is 1.
    EXPECT_EQ(dbGetFieldVariants(rs, nullptr, 0, nullptr), 0);
    for (VARIANT& v : out) VariantClear(&v);
    for (VARIANT& v : together) VariantClear(&v);
}
