// The stored form: every class stored, loaded and stored again the same,
// byte for byte; damaged and forged files refused with an exception.
#include <gtest/gtest.h>

#include "kit_page.h"

#include <random>

namespace {

using kittest::load;
using kittest::refused;
using kittest::store;

TEST(KitStoredForm, EveryClassStoresLoadsAndStoresTheSame) {
    int n = 0;
    for (const kittest::ComponentCase& c : kittest::componentCases()) {
        SCOPED_TRACE(c.type);
        CODModel model;
        CODComponent* component = c.make();
        kittest::addRecords(*component);
        // Turning and mirroring give the component a transform that is not the default one, so a
        // loader that drops or reorders its values is noticed.
        component->Rotate(900, 40, 40);
        component->Scale(-1, 2, 0, 0);
        component->SetName(c.type);
        model.InsertComponent(component);
        const std::vector<BYTE> first = store(model);
        auto loaded = load(first);
        ASSERT_EQ(loaded->GetComponentCount(), 1);
        CODComponent* back = loaded->GetComponent(0);
        // Compares the exact class. IsKindOf would also accept a derived class.
        EXPECT_EQ(back->GetRuntimeClass(), component->GetRuntimeClass());
        EXPECT_STREQ(back->GetType().GetString(), c.type);
        EXPECT_EQ(back->GetBounds(), component->GetBounds());
        EXPECT_TRUE(back->GetProperties().IsEqual(component->GetProperties()));
        EXPECT_EQ(back->GetTransform(), component->GetTransform());
        EXPECT_EQ(back->GetChildCount(), component->GetChildCount());
        // The second store covers what the checks above do not ask about: a field that is written
        // but not read back correctly changes the bytes.
        EXPECT_EQ(store(*loaded), first);
        ++n;
    }
    // Guards the list itself: a case that drops out would otherwise go unnoticed. A new component
    // class needs its case and a higher number here.
    EXPECT_EQ(n, 12);
    // A picture component without a picture.
    CODModel model;
    model.InsertComponent(new CODMetafileComponent);
    const std::vector<BYTE> empty = store(model);
    EXPECT_EQ(store(*load(empty)), empty);
}

TEST(KitStoredForm, AWholePageStoresLoadsAndStoresTheSame) {
    auto page = kittest::fullPage();
    const std::vector<BYTE> first = store(*page);
    auto loaded = load(first);
    EXPECT_EQ(loaded->GetComponentCount(), page->GetComponentCount());
    ASSERT_NE(loaded->GetBackgroundComponent(), nullptr);
    EXPECT_TRUE(loaded->GetEditProperties()->IsReadOnly());
    // The indexes here and below follow the order in which fullPage adds its components, so a
    // change there has to be carried over to these lines.
    EXPECT_FALSE(loaded->GetComponent(4)->IsVisible());
    EXPECT_TRUE(loaded->GetComponent(0)->IsOutlineOnly());
    EXPECT_TRUE(loaded->GetComponent(0)->IsTracking());
    // The letter outside ASCII shows that the text comes through the archive unchanged.
    EXPECT_STREQ(static_cast<CODTextComponent*>(loaded->GetComponent(9))->GetText().GetString(), "Näme 1");
    EXPECT_NE(static_cast<CODMetafileComponent*>(loaded->GetComponent(11))->GetMetafile(), nullptr);
    EXPECT_EQ(store(*loaded), first);
}

TEST(KitStoredForm, EveryShortenedPageIsRefused) {
    const std::vector<BYTE> bytes = store(*kittest::fullPage());
    // Every length up to the end of the components, then a coarser walk.
    for (size_t length = 0; length < bytes.size(); length += length < 1500 ? 1 : 37) {
        SCOPED_TRACE(length);
        EXPECT_TRUE(refused(std::vector<BYTE>(bytes.begin(), bytes.begin() + long(length))));
    }
}

TEST(KitStoredForm, ChangedBytesNeverCrashTheLoader) {
    const std::vector<BYTE> bytes = store(*kittest::fullPage());
    // The fixed seed gives the same changes on each run, so a failure can be repeated.
    std::mt19937 random(49);
    for (int round = 0; round < 400; ++round) {
        std::vector<BYTE> changed = bytes;
        // Changes one to four bytes, depending on the round. The same place may be hit twice, or a
        // byte may receive the value it had.
        for (int k = 0; k < 1 + round % 4; ++k) changed[random() % changed.size()] = BYTE(random());
        try {
            // Both outcomes are allowed: the page loads and can then be stored, or an exception of
            // the library refuses it. Anything else ends the test as a failure.
            auto model = load(changed);
            store(*model);  // what loads also stores
        } catch (CException* e) {
            e->Delete();
        }
    }
}

// ---- forged files ----

// A component's fixed part as the kit writes it.
void component(CArchive& ar, DWORD records, DWORD children, DWORD switches = 1) {
    // The order is fixed: id, name, switches, the six numbers of an identity transform, then both
    // counts. Only the counts are written here; the caller adds that many records and then that
    // many children, or leaves them out to forge a file.
    ar << DWORD(1) << CString("x") << switches;
    for (float v : {1.f, 0.f, 0.f, 1.f, 0.f, 0.f}) ar << v;
    ar.WriteCount(records);
    ar.WriteCount(children);
}

// The model's part after its components.
void pageTail(CArchive& ar) {
    // The L suffix matters: it makes the listed values LONG, so each goes into the archive with
    // the width the loader reads. The first three are paper width, paper height and orientation.
    for (LONG v : {21000L, 29700L, 1L, 0L, 0L, 0L, 0L}) ar << v;
    for (LONG v : {2100L, 2970L, 0L, 0L}) ar << v;
    // The background mark: 0 here, as the page has none.
    ar << DWORD(0);
}

struct ForgedCase {
    const char* name;
    std::function<void(CArchive&)> write;
};

TEST(KitStoredForm, ForgedFilesAreRefused) {
    const ForgedCase cases[] = {
        {"a well-formed empty page (the control)", [](CArchive& ar) {
             // This case must load. It proves that the two helpers write a form the loader
             // accepts, so the cases below are not refused because of a mistake in the helpers.
             component(ar, 0, 0);
             pageTail(ar);
         }},
        {"a child count far beyond the data", [](CArchive& ar) { component(ar, 0, 0x0FFFFFFF); }},
        {"a record count far beyond the data", [](CArchive& ar) { component(ar, 0x7FFFFFFF, 0); }},
        {"unknown switches", [](CArchive& ar) {
             // Apart from the switch value the page is the same as the control, so only the switch
             // can cause the refusal.
             component(ar, 0, 0, 0x100);
             pageTail(ar);
         }},
        {"children nested 100 deep", [](CArchive& ar) {
             component(ar, 0, 1);
             for (int i = 0; i < 100; ++i) {
                 // Each level announces one child and the last one none, so the counts agree with
                 // the data and the depth alone is wrong.
                 ar.WriteClass(RUNTIME_CLASS(CODComponent));
                 component(ar, 0, i == 99 ? 0 : 1);
             }
             pageTail(ar);
         }},
        {"a model inside the page", [](CArchive& ar) {
             component(ar, 0, 1);
             ar.WriteClass(RUNTIME_CLASS(CODModel));
             component(ar, 0, 0);
             // The inner model gets its own page part and the outer one follows, so the data does
             // not run out and the refusal is due to the class.
             pageTail(ar);
             pageTail(ar);
         }},
        {"a record where a component belongs", [](CArchive& ar) {
             component(ar, 0, 1);
             // The class exists and can be loaded, but it is not a component. The loader has to
             // check the kind before it treats the object as a child.
             ar.WriteClass(RUNTIME_CLASS(CODIntProperty));
             ar << DWORD(5) << LONG(5);
         }},
        {"a component where a record belongs", [](CArchive& ar) {
             component(ar, 1, 0);
             ar.WriteClass(RUNTIME_CLASS(CODRectComponent));
             component(ar, 0, 0);
         }},
        {"a record id stored twice", [](CArchive& ar) {
             component(ar, 2, 0);
             ar.WriteClass(RUNTIME_CLASS(CODIntProperty));
             ar << DWORD(0x10001) << LONG(1);
             ar.WriteClass(RUNTIME_CLASS(CODIntProperty));
             ar << DWORD(0x10001) << LONG(2);
             pageTail(ar);
         }},
        {"a value list of a billion values", [](CArchive& ar) {
             component(ar, 1, 0);
             ar.WriteClass(RUNTIME_CLASS(CODValueListProperty));
             ar << DWORD(60);
             // The count promises a billion values and none follow. The loader must not reserve
             // room on the strength of the count alone.
             ar.WriteCount(1000000000);
             pageTail(ar);
         }},
        {"a line of two billion points", [](CArchive& ar) {
             component(ar, 0, 1);
             ar.WriteClass(RUNTIME_CLASS(CODLineComponent));
             component(ar, 0, 0);
             ar.WriteCount(0x7FFFFFFF);
             ar << LONG(1) << LONG(2);
         }},
        {"a picture longer than the file", [](CArchive& ar) {
             component(ar, 0, 1);
             ar.WriteClass(RUNTIME_CLASS(CODMetafileComponent));
             component(ar, 0, 0);
             for (LONG v : {0L, 0L, 10L, 10L}) ar << v;
             // Claims 4294967280 bytes of picture and supplies four.
             ar << DWORD(0xFFFFFFF0);
             ar << DWORD(0);
         }},
        {"a picture that is no metafile", [](CArchive& ar) {
             component(ar, 0, 1);
             ar.WriteClass(RUNTIME_CLASS(CODMetafileComponent));
             component(ar, 0, 0);
             for (LONG v : {0L, 0L, 10L, 10L}) ar << v;
             ar << DWORD(100);
             // 25 values of four bytes are exactly the 100 announced, so the length is right and
             // the content is what must be refused.
             for (int i = 0; i < 25; ++i) ar << DWORD(0xDEADBEEF);
             pageTail(ar);
         }},
        {"a name of four billion characters", [](CArchive& ar) {
             // The name's length is written by hand in the archive's stepped form: a byte of 0xFF
             // leads to a word, and a word of 0xFFFF leads to the full 32-bit length, here
             // 4294967280.
             ar << DWORD(1) << BYTE(0xFF) << WORD(0xFFFF) << DWORD(0xFFFFFFF0);
         }},
        {"an unknown orientation", [](CArchive& ar) {
             component(ar, 0, 0);
             for (LONG v : {21000L, 29700L, 7L, 0L, 0L, 0L, 0L}) ar << v;
         }},
        {"a second background mark", [](CArchive& ar) {
             component(ar, 0, 0);
             for (LONG v : {21000L, 29700L, 1L, 0L, 0L, 0L, 0L, 2100L, 2970L, 0L, 0L}) ar << v;
             // The same page part as in the control, with 2 as the background mark in place of 0.
             ar << DWORD(2);
         }},
    };
    for (const ForgedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The control is recognised by its address, so it has to stay first in the list and the
        // loop has to go through the cases by reference.
        const bool control = &c == &cases[0];
        EXPECT_EQ(refused(kittest::written(c.write)), !control);
    }
    std::mt19937 random(26);
    for (int round = 0; round < 50; ++round) {
        // Between 0 and 399 bytes, so an empty file is possible too.
        std::vector<BYTE> garbage(size_t(random() % 400));
        for (BYTE& b : garbage) b = BYTE(random());
        EXPECT_TRUE(refused(garbage)) << round;
    }
}

}  // namespace
