/*
 * Checks the string class on short literals: searches and slices that leave the string as it is,
 * edits made in place, and direct writes into its buffer. The edits run one after another on the
 * same string, so an expected value there depends on the steps before it.
 */
#include <afx/afx.h>

#include <gtest/gtest.h>

TEST(CStringTest, SearchAndSlice) {
    CString s("Grain size: 12.5 um");
    EXPECT_EQ(s.GetLength(), 19);
    EXPECT_EQ(s.Find(':'), 10);
    EXPECT_EQ(s.Find("size"), 6);
    // The search starts at 7, just past the match at 6.
    EXPECT_EQ(s.Find("size", 7), -1);
    EXPECT_EQ(s.Find('x'), -1);
    EXPECT_EQ(s.Find('G', 99), -1);
    EXPECT_EQ(s.ReverseFind(' '), 16);
    EXPECT_EQ(s.FindOneOf("0123456789"), 12);
    EXPECT_EQ(s.Left(5), "Grain");
    EXPECT_EQ(s.Right(2), "um");
    EXPECT_EQ(s.Mid(12, 4), "12.5");
    EXPECT_EQ(s.Mid(17), "um");
    EXPECT_EQ(s.Left(-3), "");      // out-of-range counts are clamped
    EXPECT_EQ(s.Mid(30, 2), "");
    EXPECT_EQ(s.Right(99), s);
    EXPECT_EQ(s.SpanExcluding(":"), "Grain size");
    EXPECT_EQ(CString("123abc").SpanIncluding("0123456789"), "123");
}

TEST(CStringTest, EditingAndComparing) {
    CString s("  a;b;;c \t");
    s.Trim();
    EXPECT_EQ(s, "a;b;;c");
    EXPECT_EQ(s.Replace(";", ", "), 3);
    EXPECT_EQ(s, "a, b, , c");
    // Remove returns how many characters it took out; Insert and Delete return the new length. "a,
    // b, , c" becomes "a b  c" (6), then "xa b  c" (7), then " b  c" (5).
    EXPECT_EQ(s.Remove(','), 3);
    EXPECT_EQ(s.Insert(0, "x"), 7);
    EXPECT_EQ(s.Delete(0, 2), 5);
    EXPECT_EQ(s, " b  c");
    CString t("..Name..");
    EXPECT_EQ(t.TrimLeft('.'), "Name..");
    EXPECT_EQ(t.TrimRight("."), "Name");
    EXPECT_EQ(CString("AbC").CompareNoCase("aBc"), 0);
    EXPECT_LT(CString("abc").Compare("abd"), 0);
    EXPECT_EQ(CString("MiXed").MakeUpper(), "MIXED");
    EXPECT_EQ(CString("Grün").MakeLower(), "grün");  // bytes outside ASCII stay

    CString f;
    f.Format("%s=%04d", "Id", 42);
    f.AppendFormat(";%.2f", 1.5);
    EXPECT_EQ(f, "Id=0042;1.50");
}

TEST(CStringTest, BufferAccessForCharacterFunctions) {
    CString s;
    char* p = s.GetBuffer(16);
    strcpy(p, "abc");
    // Without a count the length is taken from the terminator strcpy wrote.
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 3);
    p = s.GetBufferSetLength(2);
    EXPECT_EQ(s, "ab");
    p[1] = 'z';
    s.ReleaseBuffer(2);
    EXPECT_EQ(s, "az");
}
