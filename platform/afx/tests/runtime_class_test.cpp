/*
 * Checks run-time class records on a small hierarchy: a base with type information alone, one
 * derived class that can also be created by record, and one that can also be serialized. The test
 * follows a live object to its record, makes an object from a record, looks records up by name,
 * and casts down from a base pointer.
 */
#include <afx/afx.h>

#include <gtest/gtest.h>

#include <memory>

namespace runtime_test {
class CAnimal : public CObject {
    DECLARE_DYNAMIC(CAnimal)
};
class CDogDoc : public CAnimal {
    DECLARE_DYNCREATE(CDogDoc)
};
class CCatView : public CAnimal {
    DECLARE_SERIAL(CCatView)
};
IMPLEMENT_DYNAMIC(CAnimal, CObject)
IMPLEMENT_DYNCREATE(CDogDoc, CAnimal)
IMPLEMENT_SERIAL(CCatView, CAnimal, 3)
}  // namespace runtime_test
using namespace runtime_test;


TEST(RuntimeClass, NamesBasesAndDynamicCreation) {
    CDogDoc dog;
    const CRuntimeClass* cls = dog.GetRuntimeClass();
    EXPECT_STREQ(cls->m_lpszClassName, "CDogDoc");
    EXPECT_EQ(cls->m_pBaseClass, RUNTIME_CLASS(CAnimal));
    EXPECT_TRUE(dog.IsKindOf(RUNTIME_CLASS(CAnimal)));
    EXPECT_TRUE(dog.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(dog.IsKindOf(RUNTIME_CLASS(CCatView)));
    EXPECT_FALSE(dog.IsSerializable());

    // CreateObject hands over a heap object, so the unique_ptr owns it.
    std::unique_ptr<CObject> made(RUNTIME_CLASS(CDogDoc)->CreateObject());
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetRuntimeClass()->m_lpszClassName, "CDogDoc");
    EXPECT_EQ(RUNTIME_CLASS(CAnimal)->CreateObject(), nullptr);  // no dynamic creation

    EXPECT_EQ(CRuntimeClass::FromName("CCatView"), RUNTIME_CLASS(CCatView));
    EXPECT_EQ(CRuntimeClass::FromName("CFileException"), RUNTIME_CLASS(CFileException));
    EXPECT_EQ(CRuntimeClass::FromName("CNoSuchClass"), nullptr);
    EXPECT_TRUE(CCatView().IsSerializable());

    CAnimal* animal = &dog;
    // The cast goes by the object's own class, not the pointer's declared type, and gives null on
    // a mismatch.
    EXPECT_EQ(DYNAMIC_DOWNCAST(CDogDoc, animal), &dog);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CCatView, animal), nullptr);
}
