/*
 * Checks the array, list and map classes by driving each through a short series of changes and
 * comparing the full contents afterwards. The last test writes two arrays through an archive into
 * a memory file, checks the byte count and reads them back in the same order, which the format
 * needs because nothing in the stream names the types.
 */
#include <afx/afx.h>

#include <gtest/gtest.h>

#include <map>

TEST(Collections, ArrayInsertRemoveGrow) {
    CDWordArray a;
    for (DWORD i = 0; i < 5; ++i) a.Add(i);
    // 0 1 2 3 4 becomes 0 99 99 1 2 3 4. Removing two at index 4 drops the 2 and the 3, and
    // setting index 8 fills 5 to 7 with zeros.
    a.InsertAt(1, 99, 2);
    a.RemoveAt(4, 2);
    a.SetAtGrow(8, 7);
    const DWORD expected[] = {0, 99, 99, 1, 4, 0, 0, 0, 7};
    ASSERT_EQ(a.GetSize(), 9);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(a[i], expected[i]) << i;
    a.Add(a[0]);  // an element of the array itself, while the array grows
    EXPECT_EQ(a[9], 0u);
    // The array has ten elements here, so only 8 and 9 go and the upper bound becomes 7.
    a.RemoveAt(8, 100);  // more than there is
    EXPECT_EQ(a.GetUpperBound(), 7);
}

TEST(Collections, ListPositionsAndFind) {
    CStringList list;
    list.AddTail("b");
    list.AddHead("a");
    POSITION c = list.AddTail("c");
    list.InsertBefore(c, "b2");
    list.InsertAfter(c, "d");
    EXPECT_EQ(list.GetCount(), 5);
    CString joined;
    for (POSITION p = list.GetHeadPosition(); p;) joined += list.GetNext(p);
    EXPECT_EQ(joined, "abb2cd");
    EXPECT_EQ(list.Find("b2"), list.FindIndex(2));
    EXPECT_EQ(list.Find("zz"), nullptr);
    list.RemoveAt(list.Find("b2"));
    EXPECT_EQ(list.RemoveHead(), "a");
    EXPECT_EQ(list.RemoveTail(), "d");
    joined.Empty();
    for (POSITION p = list.GetTailPosition(); p;) joined += list.GetPrev(p);
    EXPECT_EQ(joined, "cb");
    EXPECT_EQ(list.FindIndex(5), nullptr);
}

TEST(Collections, MapsLookupRemoveAndVisitEveryAssociationOnce) {
    CMapStringToPtr map;
    // Forty keys in seven buckets force several keys into one bucket, so lookup, removal and the
    // walk must follow chains.
    map.InitHashTable(7);
    int values[40];
    for (int i = 0; i < 40; ++i) {
        CString key;
        key.Format("key%d", i);
        map.SetAt(key, &values[i]);
    }
    EXPECT_EQ(map.GetCount(), 40);
    void* found = nullptr;
    EXPECT_TRUE(map.Lookup("key17", found));
    EXPECT_EQ(found, &values[17]);
    EXPECT_FALSE(map.Lookup("KEY17", found));  // keys are case-sensitive
    EXPECT_TRUE(map.RemoveKey("key17"));
    EXPECT_FALSE(map.RemoveKey("key17"));
    std::map<std::string, void*> seen;
    for (POSITION p = map.GetStartPosition(); p;) {
        CString key;
        void* value;
        map.GetNextAssoc(p, key, value);
        // emplace reports false for a key already seen, which catches an association visited
        // twice.
        EXPECT_TRUE(seen.emplace(key.str(), value).second);
    }
    EXPECT_EQ(seen.size(), 39u);

    CMapWordToPtr words;
    words[5] = &values[0];
    words[5] = &values[1];
    EXPECT_EQ(words.GetCount(), 1);
    EXPECT_TRUE(words.Lookup(5, found));
    EXPECT_EQ(found, &values[1]);
}

TEST(Collections, SerializeArraysAndLists) {
    CMemFile file;
    {
        CStringArray strings;
        strings.Add("x");
        strings.Add("yz");
        CWordArray words;
        words.Add(0x0102);
        CArchive ar(&file, CArchive::store);
        strings.Serialize(ar);
        words.Serialize(ar);
        ar.Close();
    }
    // Each array starts with a two-byte count. The strings take a length byte plus their
    // characters, 2 and 3 bytes, and the single word takes 2, which makes 11.
    EXPECT_EQ(file.GetLength(), 2u + 2 + 3 + 2 + 2);
    file.SeekToBegin();
    CArchive in(&file, CArchive::load);
    CStringArray strings;
    CWordArray words;
    strings.Serialize(in);
    words.Serialize(in);
    ASSERT_EQ(strings.GetSize(), 2);
    EXPECT_EQ(strings[1], "yz");
    ASSERT_EQ(words.GetSize(), 1);
    EXPECT_EQ(words[0], 0x0102);
}
