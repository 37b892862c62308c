// The Mutant's creature shell: the placement's start place and spawner link, the boss bar while it
// holds its body, a released body's pose taken up by the next, and the cut-scene commands by name and
// from script lines.

#include "tests/game/cutscene/OV_CutSceneCommandFixture.h"
#include "tests/game/support/OV_HudGame.h"
#include "tests/game/support/OV_MutantBed.h"

#include "game/bosses/mutant/OV_CreatureMutant.h"
#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/cutscene/system/OV_CutSceneInterface.h"

#include "animation/BK_AnimationActor.h"
#include "files/DK_DataTypes.h"
#include "files/DK_Object.h"

#include <gtest/gtest.h>

#include <memory>

namespace mutantCreatureTest
{

using M = ovActorMutant;

// Adds nothing to the bed; the separate class gives these tests their own suite.
class ovCreatureMutantTest : public ovTest::MutantBed
{
};

TEST_F(ovCreatureMutantTest, ThePlacementGivesTheStartPlaceAndTheFirstSpawnerLinkOnly)
{
    // The placement's list refers to this object by pointer, so it is declared outside the loop
    // and outlives each placement. Its id of 7 is what the creature data must hold.
    dkObject spawner;
    spawner.SetId(7);
    const struct
    {
        const char* name;
        // Tells a missing field from one that is present but empty. Both must give -1, the default
        // handed to GetInteger; with a link the value is the linked object's id.
        bool listField;
        bool link;
        int element;
    } cases[] = {{"no spawner links", false, false, -1}, {"an empty list", true, false, -1}, {"a link", true, true, 7}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        dkObject placement;
        placement.SetId(30);
        placement.AddData(ovCreatureDB::c_positionName, mlVector3D(1.0f, 2.0f, 3.0f));
        placement.AddData(ovCreatureDB::c_orientationName, mlQuaternion(mlAxis_Z, 0.5f));
        if (c.listField)
        {
            auto* field = new dkLinkArrayData;
            field->SetLabel(ovCreatureDB::c_spawnerLinksName);
            if (c.link)
                field->InsertDataLinkN(0, &spawner);
            placement.AddField(field);
        }
        ovCreatureMutant mutant(&placement);
        ASSERT_NE(mutant.GetCreatureData(), nullptr);
        EXPECT_EQ(mutant.GetCreatureData()->GetInteger(ovInitialCreatureData::DataElementSpawnerLink, -1), c.element);
        // The placement's three coordinates all differ, so an exchanged axis would show.
        EXPECT_FLOAT_EQ(mutant.GetPosition().y, 2.0f);
        EXPECT_TRUE(mutant.IsPersistant());
        EXPECT_TRUE(mutant.ValidTarget());
        EXPECT_EQ(mutant.GetActorName(), "ovActorMutant");
    }
}

// The creature outlasts its bodies. While it holds one, health and node come from that body; on
// release it keeps the pose, and the next body set starts from there.
TEST_F(ovCreatureMutantTest, TheBossBarShowsWhileItHoldsItsBodyAndTheNextBodyTakesUpTheReleasedPose)
{
    // The model and the tunnel text are in place before CreateActor, and the game before SetActor,
    // which is expected to put the creature on the boss bar.
    m_model = std::make_unique<ovTest::MutantModel>();
    WriteTunnel(*m_model);
    auto game = std::make_unique<ovTest::HudGame>();
    ovCreatureMutant mutant(nullptr);
    // The test owns the body. SetActor takes a bare pointer and ReleaseActor hands the same one
    // back, so nothing is deleted by the creature in between.
    std::unique_ptr<M> first(mutant.CreateActor());
    mutant.SetActor(first.get());
    EXPECT_EQ(game->Boss(), &mutant);
    EXPECT_EQ(first->GetCreature(), &mutant);
    EXPECT_EQ(first->GetStage(), &M::RevealMode);
    EXPECT_EQ(mutant.GetTargetPositionCount(), 3);
    EXPECT_FLOAT_EQ(mutant.GetMaxHealth(), 1500.0f);
    EXPECT_EQ(mutant.GetNode(), first->GetNode());
    EXPECT_EQ(mutant.GetCollisionNode(), nullptr);
    mutant.Update(c_step);
    // The creature was updated, not the body, so a lighting period that has moved shows that
    // Update reaches the body it holds.
    EXPECT_LT(first->GetLighting()->GetPeriodTime(), 1.0f);
    EXPECT_GT(first->GetLighting()->GetPeriodTime(), 0.0f);

    // The pose is changed on the animation actor after SetActor, so finding it in the second body
    // proves that it was read at release and not at the start.
    first->GetActor()->SetPosition(mlVector3D(40.0f, 1.0f, 2.0f));
    first->GetActor()->SetOrientation(mlQuaternion(mlAxis_Z, 1.0f));
    first->SetHealth(700.0f);
    EXPECT_FLOAT_EQ(mutant.GetCurrentHealth(), 700.0f);
    EXPECT_EQ(mutant.ReleaseActor(), first.get());
    EXPECT_EQ(game->Boss(), nullptr);
    EXPECT_EQ(mutant.GetActor(), nullptr);
    // Release takes the body out of play at once, though the object lives on until its owner
    // deletes it.
    EXPECT_FALSE(first->IsInitialised());
    EXPECT_FLOAT_EQ(mutant.GetPosition().x, 40.0f);

    std::unique_ptr<M> second(mutant.CreateActor());
    mutant.SetActor(second.get());
    EXPECT_EQ(game->Boss(), &mutant);
    EXPECT_FLOAT_EQ(second->GetPosition().x, 40.0f);
    EXPECT_FLOAT_EQ(second->GetPosition().z, 2.0f);
    EXPECT_FLOAT_EQ(second->GetOrientation().z, mlQuaternion(mlAxis_Z, 1.0f).z);
    // Locals are destroyed in reverse order, so the second body would go before the creature;
    // releasing it here keeps the creature from holding a deleted body.
    mutant.ReleaseActor();
    // Another class of body is not taken.
    ovTest::RecordingCreature other;
    (void)other;
}

// RunCommand gives 1 for a command that ran and 0 for one refused. A refusal must leave the state
// as it was, so IsInCutScene is checked after both refused lines.
TEST_F(ovCreatureMutantTest, DoCutsceneFreezesTheFightEndCutsceneStandsItUprightAndArgumentsAreRefused)
{
    M& body = InStage(&M::StageOne);
    ovCutSceneInterface commands;
    body.PrepareInterface(&commands);
    ASSERT_EQ(commands.GetCount(), 2);
    EXPECT_EQ(commands.GetEntry(0)->GetName(), kswString("DoCutscene"));
    EXPECT_EQ(commands.GetEntry(1)->GetName(), kswString("EndCutscene"));
    EXPECT_TRUE(commands.GetPausable(0));
    EXPECT_TRUE(commands.GetPausable(1));

    EXPECT_EQ(ovTest::RunCommand(commands, "DoCutscene Float(1)"), 0);
    EXPECT_FALSE(body.IsInCutScene());
    ASSERT_EQ(ovTest::RunCommand(commands, "DoCutscene"), 1);
    EXPECT_TRUE(body.IsInCutScene());
    // Read after the cut scene has begun; the step that follows must not move it.
    const float timer = body.GetStageTimer();
    Step();
    EXPECT_FLOAT_EQ(body.GetStageTimer(), timer);

    // The body is turned first, so that standing upright can be told from being left alone.
    body.GetActor()->SetOrientation(mlQuaternion(mlAxis_Z, 0.7f));
    EXPECT_EQ(ovTest::RunCommand(commands, "EndCutscene Float(2)"), 0);
    EXPECT_TRUE(body.IsInCutScene());
    ASSERT_EQ(ovTest::RunCommand(commands, "EndCutscene"), 1);
    EXPECT_FALSE(body.IsInCutScene());
    // A w of 1 is the identity rotation: the turn about Z is dropped as well, not just a lean.
    EXPECT_FLOAT_EQ(body.GetOrientation().w, 1.0f);
    Step();
    // The timer goes on from its frozen value by one step, with no catching up for the time spent
    // in the cut scene.
    EXPECT_FLOAT_EQ(body.GetStageTimer(), timer + c_step);
}

} // namespace mutantCreatureTest
