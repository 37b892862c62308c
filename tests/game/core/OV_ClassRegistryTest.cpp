#include "game/core/OV_ClassRegistry.h"

#include "tests/files/HR_TestFolder.h"

#include <gtest/gtest.h>

namespace
{

struct Made
{
    virtual ~Made() = default;
    virtual const ovTypeInfo* GetTypeInfo() const = 0;
};

struct Riduri : Made
{
    OV_TYPE_RECORD(Riduri)
    const ovTypeInfo* GetTypeInfo() const override { return &c_typeInfo; }
};

struct Portal : Made
{
    OV_TYPE_RECORD(Portal)
    const ovTypeInfo* GetTypeInfo() const override { return &c_typeInfo; }
};

template <typename T>
Made* MakeOne()
{
    return new T;
}

using Registry = ovClassRegistry<Made* (*)(), 4>;

TEST(ovClassRegistryTest, NamesMakeTheirClassAndEachClassKeepsItsFirstName)
{
    Registry registry;
    EXPECT_TRUE(registry.Register("ovCreatureRiduri", OV_TYPEID(Riduri), &MakeOne<Riduri>));
    EXPECT_TRUE(registry.Register("ovCreaturePortal", OV_TYPEID(Portal), &MakeOne<Portal>));
    EXPECT_TRUE(registry.Register("ovCreatureDestructiblePortal", OV_TYPEID(Portal), &MakeOne<Portal>));
    // A held name keeps its first class.
    EXPECT_FALSE(registry.Register("ovCreatureRiduri", OV_TYPEID(Portal), &MakeOne<Portal>));
    EXPECT_EQ(registry.GetCount(), 3);

    const Registry::Entry* riduri = registry.FindName("ovCreatureRiduri");
    ASSERT_NE(riduri, nullptr);
    Made* made = riduri->m_maker();
    EXPECT_EQ(made->GetTypeInfo(), OV_TYPEID(Riduri));
    delete made;
    // Exact names only.
    EXPECT_EQ(registry.FindName("ovcreatureriduri"), nullptr);
    EXPECT_EQ(registry.FindName("ovCreatureRiduri "), nullptr);

    // A class answers with the first name registered for it.
    EXPECT_STREQ(registry.FindType(OV_TYPEID(Portal))->m_name, "ovCreaturePortal");
    EXPECT_EQ(registry.FindType(OV_TYPEID(Riduri)), riduri);
    EXPECT_EQ(registry.FindType(nullptr), nullptr);
}

TEST(ovClassRegistryTest, ClassesAreKnownByTheirRecordNotByItsName)
{
    Registry registry;
    registry.Register("ovCreatureRiduri", OV_TYPEID(Riduri), &MakeOne<Riduri>);
    // A record of another class that happens to carry the same name is another class.
    static constexpr ovTypeInfo c_sameName{"Riduri"};
    EXPECT_EQ(registry.FindType(&c_sameName), nullptr);
    // A class registered without a record is found by its name only.
    registry.Register("ovActorRiduri2", nullptr, &MakeOne<Riduri>);
    EXPECT_NE(registry.FindName("ovActorRiduri2"), nullptr);
    EXPECT_EQ(registry.FindType(OV_TYPEID(Riduri))->m_maker, &MakeOne<Riduri>);
    EXPECT_STREQ(registry.FindType(OV_TYPEID(Riduri))->m_name, "ovCreatureRiduri");
}

TEST(ovClassRegistryTest, RemovingAnEntryKeepsTheOrderOfTheOthers)
{
    Registry registry;
    registry.Register("a", OV_TYPEID(Portal), &MakeOne<Portal>);
    registry.Register("b", OV_TYPEID(Riduri), &MakeOne<Riduri>);
    registry.Register("c", OV_TYPEID(Portal), &MakeOne<Portal>);
    registry.Remove(registry.FindName("a"));
    ASSERT_EQ(registry.GetCount(), 2);
    EXPECT_STREQ(registry.GetAt(0).m_name, "b");
    EXPECT_STREQ(registry.GetAt(1).m_name, "c");
    // The class's next name takes over, and the freed name can be registered again.
    EXPECT_STREQ(registry.FindType(OV_TYPEID(Portal))->m_name, "c");
    EXPECT_TRUE(registry.Register("a", OV_TYPEID(Riduri), &MakeOne<Riduri>));
    EXPECT_STREQ(registry.FindType(OV_TYPEID(Riduri))->m_name, "b");
    // An entry of another registry is left alone.
    Registry other;
    other.Register("d", OV_TYPEID(Portal), &MakeOne<Portal>);
    registry.Remove(other.FindName("d"));
    EXPECT_EQ(registry.GetCount(), 3);
}

TEST(ovClassRegistryTest, AFullTableIsFatal)
{
    Registry registry;
    for (const char* name : {"a", "b", "c", "d"})
        ASSERT_TRUE(registry.Register(name, OV_TYPEID(Riduri), &MakeOne<Riduri>));
    // A held name is refused before the table is counted.
    EXPECT_FALSE(registry.Register("d", OV_TYPEID(Riduri), &MakeOne<Riduri>));
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            registry.Register("e", OV_TYPEID(Riduri), &MakeOne<Riduri>);
        },
        "ovClassRegistry::Register no room for e: all 4 entries in use");
}

} // namespace
