// The Zazadi's creature shell: the placement's start place, the boss bar while it holds its body, a
// released body's pose taken up again, and the answers it forwards to the body.

#include "tests/game/bosses/zazadi/OV_ZazadiBed.h"
#include "tests/game/support/OV_HudGame.h"

#include "game/bosses/zazadi/OV_CreatureZazadi.h"
#include "game/creatures/OV_CreatureDB.h"

#include "files/DK_DataTypes.h"
#include "files/DK_Object.h"

#include <gtest/gtest.h>

#include <memory>

namespace zazadiCreatureTest
{

// The shell under test makes and initialises its own bodies here, so these tests call neither
// InPlay nor Step of the bed and leave its m_body empty.
class ovCreatureZazadiTest : public ovTest::ZazadiBed
{
protected:
    void SetUp() override
    {
        // The bed's set-up comes first because the weapon pools are started in the weapon system
        // it brings up.
        ZazadiBed::SetUp();
        StartFightPools();
    }
};

TEST_F(ovCreatureZazadiTest, ThePlacementGivesTheStartPlaceAndTheNameIsTheBodysClass)
{
    dkObject placement;
    placement.SetId(30);
    placement.AddData(ovCreatureDB::c_positionName, mlVector3D(1.0f, 2.0f, 3.0f));
    placement.AddData(ovCreatureDB::c_orientationName, mlQuaternion(mlAxis_Z, 0.5f));
    ovCreatureZazadi zazadi(&placement);
    EXPECT_FLOAT_EQ(zazadi.GetPosition().y, 2.0f);
    EXPECT_FLOAT_EQ(zazadi.GetOrientation().z, mlQuaternion(mlAxis_Z, 0.5f).z);
    EXPECT_TRUE(zazadi.IsPersistant());
    EXPECT_TRUE(zazadi.ValidTarget());
    EXPECT_EQ(zazadi.GetActorName(), "ovActorZazadi");
    // No body has been given to the shell yet, so it has no targets; with a body in stage one the
    // next test expects 1.
    EXPECT_EQ(zazadi.GetTargetPositionCount(), 0);
}

TEST_F(ovCreatureZazadiTest, TheBossBarShowsWhileItHoldsItsBodyAndTheBodyResumesAtTheReleasedPose)
{
    auto game = std::make_unique<ovTest::HudGame>();
    ovCreatureZazadi zazadi(nullptr);
    // The test owns the body through this pointer and the shell only borrows it, so ReleaseActor
    // hands back the same address and nothing is deleted twice.
    std::unique_ptr<Z> body(zazadi.CreateActor());
    zazadi.SetActor(body.get());
    EXPECT_EQ(game->Boss(), &zazadi);
    EXPECT_EQ(body->GetCreature(), &zazadi);
    EXPECT_EQ(body->GetStage(), &Z::StageOne);
    EXPECT_EQ(zazadi.GetTargetPositionCount(), 1);
    EXPECT_FLOAT_EQ(zazadi.GetMaxHealth(), 80.0f);
    EXPECT_EQ(zazadi.GetNode(), body->GetNode());
    EXPECT_EQ(zazadi.GetCollisionNode(), nullptr);
    zazadi.Update(c_step);
    EXPECT_NE(zazadi.GetStatus(), ovCreatureBase::StatusDead);
    EXPECT_NE(body->GetGlowVoice(), 0u);

    // The pose is set on the body's animation actor, not on the shell, so the 12 read from the
    // shell after the release can only have come from the body.
    body->GetActor()->SetPosition(mlVector3D(12.0f, 1.0f, 2.0f));
    body->GetActor()->SetOrientation(mlQuaternion(mlAxis_Z, 1.0f));
    body->SetHealth(30.0f);
    EXPECT_FLOAT_EQ(zazadi.GetCurrentHealth(), 30.0f);
    EXPECT_EQ(zazadi.ReleaseActor(), body.get());
    EXPECT_EQ(game->Boss(), nullptr);
    EXPECT_EQ(zazadi.GetActor(), nullptr);
    EXPECT_FALSE(body->IsInitialised());
    EXPECT_FLOAT_EQ(zazadi.GetPosition().x, 12.0f);

    zazadi.SetActor(body.get());
    EXPECT_EQ(game->Boss(), &zazadi);
    EXPECT_FLOAT_EQ(body->GetPosition().x, 12.0f);
    EXPECT_FLOAT_EQ(body->GetPosition().z, 2.0f);
    EXPECT_FLOAT_EQ(body->GetOrientation().z, mlQuaternion(mlAxis_Z, 1.0f).z);
    // The body is declared after the shell and so is destroyed first; releasing it here keeps the
    // shell from holding a pointer to a deleted body.
    zazadi.ReleaseActor();
}

} // namespace zazadiCreatureTest
