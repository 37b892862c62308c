/*
 * Checks dkObject, a labelled set of typed fields with an optional parent that supplies the fields
 * it lacks. Most tests start from the three-object chain built by Chain and look at lookup, adding
 * and cloning. An object owns its parent, so deleting the child frees the chain; tests that link
 * objects owned elsewhere must undo those links before the objects are destroyed.
 */
#include "DK_TestFixture.h"

#include "support/KSW_Memory.h"

namespace
{

using hrTest::FatalToStderr;

// A chain child -> parent -> grandparent, owned by the child.
dkObject* Chain()
{
    // Each label tests one case: Position is on all three levels, Shared on the upper two, while
    // Deep, Middle and Own each sit on a single level.
    dkObject* grandparent = new dkObject;
    grandparent->SetTypeName("Thing");
    grandparent->AddData("Position", mlVector3D(1, 1, 1));
    grandparent->AddData("Shared", 1.0f);
    grandparent->AddData("Deep", kswString("grand"));
    dkObject* parent = new dkObject;
    parent->SetTypeName("Placed");
    parent->AddData("Position", mlVector3D(2, 2, 2));
    parent->AddData("Shared", 2.0f);
    parent->AddData("Middle", 5);
    parent->SetParent(grandparent);
    dkObject* child = new dkObject;
    child->SetTypeName("Actor");
    child->SetId(12);
    child->AddData("Position", mlVector3D(3, 3, 3));
    child->AddData("Own", kswString("mine"));
    child->SetParent(parent);
    return child;
}

TEST(dkObjectTest, FieldsAreFoundOnTheObjectThenUpItsChain)
{
    std::unique_ptr<dkObject> child(Chain());
    // The nearest object wins: Position comes from the child as 3, Shared from the parent as 2 and
    // not from the grandparent as 1.
    EXPECT_EQ(child->GetData("Position")->GetDataVector().x, 3.0f);
    EXPECT_EQ(child->GetData("Shared")->GetDataFloat(), 2.0f);
    EXPECT_EQ(child->GetData("Deep")->GetDataString(), "grand");
    EXPECT_EQ(child->GetData("Missing"), nullptr);
    // GetOwnData stops at the object itself, so an inherited label gives null.
    EXPECT_EQ(child->GetOwnData("Shared"), nullptr);

    EXPECT_TRUE(child->IsOfType("Actor"));
    EXPECT_TRUE(child->IsOfType("Placed"));
    EXPECT_TRUE(child->IsOfType("Thing"));
    // The type test walks upwards only, and it compares whole names, so "Thin" does not match
    // "Thing".
    EXPECT_FALSE(child->GetParent()->IsOfType("Actor"));
    EXPECT_FALSE(child->IsOfType("Thin"));
}

TEST(dkObjectTest, AddDataMakesOwnFieldsOfTheValuesType)
{
    std::unique_ptr<dkObject> child(Chain());
    // A label the object already owns is refused and the old value stays.
    EXPECT_FALSE(child->AddData("Own", kswString("other")));
    EXPECT_EQ(child->GetData("Own")->GetDataString(), "mine");
    // Inherited labels do not count.
    EXPECT_TRUE(child->AddData("Shared", 9.0f));
    EXPECT_EQ(child->GetData("Shared")->GetDataFloat(), 9.0f);
    // The new field hides the inherited one for the child; the parent keeps its 2.
    EXPECT_EQ(child->GetParent()->GetData("Shared")->GetDataFloat(), 2.0f);

    dkObject object;
    // The overload chosen by the argument decides the field type, and a plain int makes an enum
    // field.
    EXPECT_TRUE(object.AddData("E", 3));
    EXPECT_TRUE(object.AddData("Q", mlQuaternion(0, 1, 0, 0)));
    EXPECT_TRUE(object.AddData("Zero", 0.0f));
    EXPECT_EQ(object.GetData("E")->GetTypeCode(), dkData::Type_Enum);
    EXPECT_EQ(object.GetData("E")->GetDataEnum(), 3);
    EXPECT_FALSE(object.GetData("E")->IsDefault());
    EXPECT_EQ(object.GetData("Q")->GetTypeCode(), dkData::Type_Quaternion);
    // A value equal to the initial one leaves the field default.
    EXPECT_TRUE(object.GetData("Zero")->IsDefault());
    // Own fields iterate in byte order of their labels.
    ASSERT_EQ(object.GetFieldCount(), 3);
    EXPECT_EQ(object.GetField(0)->GetLabel(), "E");
    EXPECT_EQ(object.GetField(1)->GetLabel(), "Q");
    EXPECT_EQ(object.GetField(2)->GetLabel(), "Zero");
}

TEST(dkObjectTest, AnIntIsAnEnumFieldNotAnInteger)
{
    // Reading a field as the wrong type is fatal, not converted: the 4 is stored as an enum, so
    // GetDataLong stops the program.
    dkObject object;
    object.AddData("Count", 4);
    EXPECT_DEATH((FatalToStderr(), object.GetData("Count")->GetDataLong()),
                 "dkData::GetDataLong\\(\\): Data labeled \"Count\" is not of type int");
}

TEST(dkObjectTest, SetParentRefusesCyclesAndOverlongChains)
{
    dkObject a;
    // A refused parent is dropped without an error; the object simply stays without one.
    a.SetParent(&a);
    EXPECT_EQ(a.GetParent(), nullptr);

    // A chain of exactly 100 objects is accepted, one of 101 refused.
    std::vector<std::unique_ptr<dkObject>> chain;
    // chain[i] heads a chain of i + 1 objects. The last link joins chain[100] to a chain of
    // exactly 100, which is still allowed.
    for (int i = 0; i < 101; ++i)
    {
        chain.push_back(std::make_unique<dkObject>());
        if (i > 0)
            chain[i]->SetParent(chain[i - 1].get());
    }
    dkObject on100;
    // chain[99] heads 100 objects and is accepted; chain[100] heads 101 and is refused below.
    on100.SetParent(chain[99].get());
    EXPECT_EQ(on100.GetParent(), chain[99].get());
    // The vector owns chain[99], so the link must be cut before on100 is destroyed, or the object
    // would be deleted twice.
    on100.SetParent(nullptr);
    dkObject on101;
    on101.SetParent(chain[100].get());
    EXPECT_EQ(on101.GetParent(), nullptr);

    // A parent whose chain already holds the object.
    dkObject b;
    dkObject c;
    c.SetParent(&b);
    // c already has b as its parent. Accepting c here would close a loop, and a lookup going up
    // the chain would not end.
    b.SetParent(&c);
    EXPECT_EQ(b.GetParent(), nullptr);
    // b lives on the stack, so c must let go of it before its destructor runs.
    c.SetParent(nullptr);
    // Each object has a unique_ptr and also a child that would delete it, so the links are cut
    // before the vector is destroyed.
    for (auto& object : chain)
        object->SetParent(nullptr);
}

TEST(dkObjectTest, CloneCopiesTheWholeChainPrivately)
{
    std::unique_ptr<dkObject> source(Chain());
    std::unique_ptr<dkObject> clone(source->Clone(0));
    dkTest::ExpectSameObject(source.get(), clone.get());
    int depth = 0;
    // Both chains are walked in step to show that the clone shares no object and no field with its
    // source.
    for (const dkObject *a = source.get(), *b = clone.get(); a != nullptr;
         a = a->GetParent(), b = b->GetParent())
    {
        EXPECT_NE(a, b);
        for (int i = 0; i < a->GetFieldCount(); ++i)
            EXPECT_NE(a->GetField(i), b->GetField(i));
        ++depth;
    }
    EXPECT_EQ(depth, 3);
    // Deleting the clone frees its own copies of the ancestors, so the source can still reach its
    // grandparent's field.
    clone.reset();
    EXPECT_EQ(source->GetData("Deep")->GetDataString(), "grand");
}

TEST(dkObjectTest, CloneFlagsMergeOrDropTheChain)
{
    std::unique_ptr<dkObject> source(Chain());

    // Merging puts the fields of the chain into one object: Position, Own, Shared, Middle and Deep
    // make 5. Shared becomes 1 here, although a lookup on the source finds the parent's 2, so a
    // merged clone can answer differently from its source.
    std::unique_ptr<dkObject> merged(source->Clone(dkObject::c_cloneMerge));
    EXPECT_EQ(merged->GetParent(), nullptr);
    EXPECT_EQ(merged->GetTypeName(), "Actor");
    EXPECT_EQ(merged->GetId(), 12);
    // The farthest ancestor's field wins among the ancestors; the object's own field over all.
    EXPECT_EQ(merged->GetOwnData("Shared")->GetDataFloat(), 1.0f);
    EXPECT_EQ(merged->GetOwnData("Position")->GetDataVector().x, 3.0f);
    EXPECT_NE(merged->GetOwnData("Middle"), nullptr);
    EXPECT_NE(merged->GetOwnData("Deep"), nullptr);
    EXPECT_EQ(merged->GetFieldCount(), 5);

    // The ancestors are left out and nothing is merged, so Shared can no longer be found.
    std::unique_ptr<dkObject> alone(source->Clone(dkObject::c_cloneWithoutParent));
    EXPECT_EQ(alone->GetParent(), nullptr);
    EXPECT_EQ(alone->GetData("Position")->GetDataVector().x, 3.0f);
    EXPECT_EQ(alone->GetData("Shared"), nullptr);

    // Dictionary info is copied only on request; the same field cloned with 0 has none.
    source->GetOwnData("Own")->MakeDictionaryInfo()->SetFlag(true);
    std::unique_ptr<dkObject> withInfo(source->Clone(dkObject::c_cloneDictionaryInfo));
    ASSERT_NE(withInfo->GetOwnData("Own")->GetDictionaryInfo(), nullptr);
    EXPECT_TRUE(withInfo->GetOwnData("Own")->GetDictionaryInfo()->GetFlag());
    std::unique_ptr<dkObject> withoutInfo(source->Clone(0));
    EXPECT_EQ(withoutInfo->GetOwnData("Own")->GetDictionaryInfo(), nullptr);
}

// A clone is one heap block with its chain and fields, and still takes fields afterwards: a new label
// grows the table, a replaced field gives back its place.
TEST(dkObjectTest, CloneIsOneBlockThatStillTakesFields)
{
    std::unique_ptr<dkObject> source(Chain());
    // The count is taken after the source is built, so it covers the clone alone: three objects
    // and eight fields in a single request.
    const uint64_t before = kswMemoryAllocator::GetRequestCount();
    std::unique_ptr<dkObject> clone(source->Clone(0));
    EXPECT_EQ(kswMemoryAllocator::GetRequestCount() - before, 1u);

    EXPECT_TRUE(clone->AddData("Added", 7));
    // AddData refuses a label that exists, whatever the type of the value; AddField below replaces
    // the field instead.
    EXPECT_FALSE(clone->AddData("Own", 1.0f));
    auto* replacement = new dkFloatData;
    replacement->SetLabel("Own");
    replacement->SetDataFloat(4.0f);
    // The clone stores this very pointer and takes ownership, so the test does not delete it.
    clone->AddField(replacement);
    clone->GetParent()->AddData("Late", kswString("parent's"));
    // The labels are added out of order, so the sorted walk below shows that each one was put in
    // its place.
    for (const char* label : {"Alpha", "Zulu", "Beta"})
        EXPECT_TRUE(clone->AddData(label, 1.0f));
    // Position, Own, Added, Alpha, Beta and Zulu make 6. The replaced Own counts once, and Late
    // went to the parent.
    EXPECT_EQ(clone->GetFieldCount(), 6);
    EXPECT_EQ(clone->GetOwnData("Own"), replacement);
    EXPECT_EQ(clone->GetOwnData("Added")->GetDataEnum(), 7);
    EXPECT_EQ(clone->GetData("Late")->GetDataString(), "parent's");
    EXPECT_EQ(clone->GetData("Deep")->GetDataString(), "grand");
    // The strict comparison also rules out a label that appears twice.
    for (int i = 1; i < clone->GetFieldCount(); ++i)
        EXPECT_LT(clone->GetField(i - 1)->GetLabel(), clone->GetField(i)->GetLabel());
    EXPECT_EQ(source->GetOwnData("Own")->GetDataString(), "mine");
}

} // namespace
