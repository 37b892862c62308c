// The level's decal sets: made once per kind, kept and run by the scheduled-object archive, found by
// the kind's creation function.

#include "tests/files/HR_TestFolder.h"

#include "game/core/OV_MetaGameTransientData.h"
#include "game/effects/OV_OrientedDecalSet.h"
#include "game/materials/OV_MaterialAttachmentArchive.h"
#include "game/particles/OV_ScheduledObjectArchive.h"

#include <gtest/gtest.h>

namespace
{

// The scheduled-object archive is a member, so it exists before a test body makes an attachment
// archive. Constructing one without it is fatal.
class ovMaterialAttachmentArchiveTest : public ::testing::Test
{
protected:
    // The sub-level is static and would carry over into later tests, where 13 would add a fifth
    // set.
    void TearDown() override { ovMetaGameTransientData::SetSubLevel(ovMetaGameSubLevel_None); }

    ovScheduledObjectArchive m_scheduled;
};

// Only the address matters: FindSet uses a creation function as its key, and no set is kept under
// this one.
ovScheduledObject* NeverRecorded()
{
    return nullptr;
}

} // namespace

TEST_F(ovMaterialAttachmentArchiveTest, EachKindHasOneBegunSetAndTheRayBurnOnlyOnSubLevel13)
{
    // Both levels share one scheduled-object archive, which still holds the four sets of the first
    // round when the second begins. The counts are therefore taken relative to the number at the
    // start of each round.
    for (int subLevel : {3, 13})
    {
        ovMetaGameTransientData::SetSubLevel(subLevel);
        const int floating = m_scheduled.GetFloatingObjectCount();
        {
            // The inner block ends the attachment archive's life early, so that the checks after
            // it see what remains.
            ovMaterialAttachmentArchive archive;
            EXPECT_EQ(ovMaterialAttachmentArchive::GetInstance(), &archive);
            const bool boss = subLevel == 13;
            EXPECT_EQ(archive.GetSetCount(), boss ? 5 : 4);
            EXPECT_EQ(m_scheduled.GetFloatingObjectCount(), floating + (boss ? 5 : 4));

            struct Kind
            {
                ovOrientedDecalSet* set;
                int slot, capacity;
                float lifeTime, keepWhenFull;
            };
            const Kind kinds[] = {
                {ovMaterialAttachmentArchive_FindSet<ovParticleEmitterBehaviour_SlimeSplatterSet>(), 0, 200,
                 10, 0.5f},
                {ovMaterialAttachmentArchive_FindSet<ovParticleEmitterBehaviour_LaserBurnSet>(), 1, 100, 10,
                 0.5f},
                {ovMaterialAttachmentArchive_FindSet<ovParticleEmitterBehaviour_PlasmaBurnSet>(), 3, 100, 10,
                 1.0f},
                {ovMaterialAttachmentArchive_FindSet<ovGloopFootstepAttachment>(), 4, 30, 3, 1.0f},
            };
            for (const Kind& kind : kinds)
            {
                ASSERT_NE(kind.set, nullptr) << kind.slot;
                EXPECT_EQ(archive.GetSlot(kind.slot), kind.set);
                EXPECT_TRUE(kind.set->IsActive());
                EXPECT_EQ(kind.set->GetSetIndex(), -1);
                EXPECT_EQ(kind.set->GetCapacity(), kind.capacity);
                EXPECT_EQ(kind.set->GetDecalLifeTime(), kind.lifeTime);
                EXPECT_EQ(kind.set->GetKeepWhenFullChance(), kind.keepWhenFull);
            }
            auto* ray =
                ovMaterialAttachmentArchive_FindSet<ovParticleEmitterBehaviour_MutantBossRayBurnSet>();
            EXPECT_EQ(ray != nullptr, boss) << subLevel;
            // Slots are fixed per kind. On sub-level 3 slot 2 is null, and the plasma and footstep
            // sets stay in 3 and 4 instead of moving up.
            EXPECT_EQ(archive.GetSlot(2), ray);
            if (ray != nullptr)
            {
                EXPECT_EQ(ray->GetCapacity(), 1000);
                // The ray set is a laser burn set, yet the laser kind finds its own set.
                EXPECT_NE(static_cast<ovOrientedDecalSet*>(ray), kinds[1].set);
            }
            EXPECT_EQ(archive.FindSet(&NeverRecorded), nullptr);
        }
        // The sets outlive this archive: the scheduled-object archive keeps and deletes them.
        EXPECT_EQ(ovMaterialAttachmentArchive::GetInstance(), nullptr);
        // The lookup goes through the current instance and gives null without one, even though the
        // set itself still exists.
        EXPECT_EQ(ovMaterialAttachmentArchive_FindSet<ovParticleEmitterBehaviour_LaserBurnSet>(), nullptr);
        EXPECT_EQ(m_scheduled.GetFloatingObjectCount(), floating + (subLevel == 13 ? 5 : 4));
    }
}

// A plain TEST without the fixture, so no scheduled-object archive is alive when the constructor
// runs.
TEST(ovMaterialAttachmentArchiveDeathTest, WithoutAScheduledObjectArchiveItIsFatal)
{
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            ovMaterialAttachmentArchive archive;
        },
        "no ovScheduledObjectArchive");
}
