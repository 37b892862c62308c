/*
 * Checks the state of a fresh geometry set, the summing of descriptions and the point at which
 * Release deletes a set. A set built directly has no reference, while one created by the device
 * starts with the creator's.
 */
#include "tests/render/SP_TestRenderDevice.h"

#include "render/device/SP_GeometrySet.h"

#include <gtest/gtest.h>

namespace
{

using spTest::RecordingGeometrySet;

TEST(spGeometrySetTest, NewSetHasDefaultWordsAndNoReference)
{
    RecordingGeometrySet set;
    EXPECT_EQ(set.GetShaderBlock(), 0x80000001u);
    EXPECT_EQ(set.GetVertexFormat(), spVertexFormat_None);
    EXPECT_EQ(set.GetVertexAttributeGroup(), 0u);
    EXPECT_EQ(set.GetReferenceCount(), 0);
    EXPECT_EQ(spSharedResource<5>::c_kind, 5);
}

TEST(spGeometrySetTest, DescriptionsAccumulate)
{
    spGeometryDescription total;
    // The stale 99 shows that the reset really clears the total; after it, 12 + 30 gives 42.
    total.m_vertexReferenceCount = 99;
    spGeometryDescriptionReset(total);
    spGeometryDescription part;
    RecordingGeometrySet(12).GetDescription(part);
    spGeometryDescriptionAccumulate(total, part);
    RecordingGeometrySet(30).GetDescription(part);
    spGeometryDescriptionAccumulate(total, part);
    EXPECT_EQ(total.m_vertexReferenceCount, 42u);
}

TEST(spGeometrySetTest, OneReleaseDeletesASetOfTheCreatorAndOneHolder)
{
    spTest::TestRenderDevice device;
    // The test device reads nothing of the sets it compiles.
    alignas(16) char storage[64] = {};
    spVertexSet* vertices = reinterpret_cast<spVertexSet*>(storage);
    spFaceSet* faces = reinterpret_cast<spFaceSet*>(storage);
    const spGeometrySetInfo* info = reinterpret_cast<const spGeometrySetInfo*>(storage);
    struct Case
    {
        int holders;
        int deleted;
    };
    // Release deletes once at most one reference remains. With no holder the count goes from 1 to
    // 0 and with one holder from 2 to 1, and both delete. With two holders it goes from 3 to 2, so
    // the set survives until the second release brings it to 1.
    for (Case c : {Case{0, 1}, Case{1, 1}, Case{2, 0}})
    {
        // The deletion count is static and would otherwise carry over from the previous case.
        RecordingGeometrySet::s_deleted = 0;
        spGeometrySet* set = device.CreateGeometrySet(*vertices, *faces, *info);
        EXPECT_EQ(set->GetReferenceCount(), 1);
        for (int i = 0; i < c.holders; ++i)
            set->AddReference();
        set->Release();
        EXPECT_EQ(RecordingGeometrySet::s_deleted, c.deleted) << c.holders;
        if (c.deleted == 0)
        {
            EXPECT_EQ(set->GetReferenceCount(), 2);
            set->Release();
            EXPECT_EQ(RecordingGeometrySet::s_deleted, 1);
        }
    }
}

} // namespace
