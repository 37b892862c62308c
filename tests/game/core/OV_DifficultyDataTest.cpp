/*
 * Checks the strength kept for each listed creature type, the multipliers derived from it and the
 * changer creatures that alter it during play. Strengths, attacker count and last changer are
 * static state, so the fixture sets them up before a test and puts them back afterwards. Tests
 * describe a creature with a Placement, build it from that, drive it through Apply, Update or an
 * event, and read the shared state back by list index. A relative changer adds its values again
 * only after another changer has been applied in between.
 */
#include "game/core/OV_DifficultyData.h"

#include "game/creatures/OV_CreatureActivation.h"
#include "game/creatures/OV_CreatureAi2.h"
#include "game/creatures/kinds/OV_CreatureRiduri2.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/enemies/OV_EnemyCreatures.h"
#include "game/player/OV_PlayerManager.h"

#include "files/DK_DataTypes.h"
#include "files/DK_Object.h"

#include <gtest/gtest.h>

namespace
{

// A placement object with integer, boolean and point fields.
class Placement
{
public:
    // Returns the placement itself, as the other setters do, so fields can be chained in one
    // expression.
    Placement& Integer(const char* label, int value)
    {
        dkLongData* field = new dkLongData;
        field->SetLabel(label);
        field->SetDataLong(value);
        m_object.AddField(field);
        return *this;
    }
    Placement& Bool(const char* label, bool value)
    {
        dkBoolData* field = new dkBoolData;
        field->SetLabel(label);
        field->SetDataBool(value);
        m_object.AddField(field);
        return *this;
    }
    Placement& Float(const char* label, float value)
    {
        m_object.AddData(label, value);
        return *this;
    }
    Placement& Point(const char* label, const mlVector3D& value)
    {
        m_object.AddData(label, value);
        return *this;
    }
    // Both accessors hand out a pointer into this object, so it is valid only while the Placement
    // lives.
    const dkObject* operator->() const { return &m_object; }
    const dkObject* Get() const { return &m_object; }

private:
    dkObject m_object;
};

class ovDifficultyDataTest : public testing::Test
{
protected:
    // The event system comes up first and goes down last, so it is there for everything a test
    // builds on it.
    void SetUp() override
    {
        ovEvent::Startup();
        ovDifficultyData::Initialise();
    }
    void TearDown() override
    {
        ovDifficultyData::Deinitialise();
        // These two statics are put back by hand: tests leave them changed, and the next one
        // expects no last changer and 50 attackers.
        ovDifficultyData::s_lastChanger = nullptr;
        ovDifficultyData::s_simAttackingCreatures = 50;
        ovPlayerManager::Shutdown();
        ovEvent::Shutdown();
    }

    // Sets an absolute strength for every listed type, going from list index to type because the
    // setter takes a type. Tests use it to move away from 50, so that a reset can be told from a
    // value nobody touched.
    static void SetAll(int strength)
    {
        for (int i = 0; i < ovDifficultyData::c_typeCount; ++i)
            ovDifficultyData::SetCreatureStrength(ovDifficultyData::GetTypeAt(i), strength, false);
    }

    // A placement without fields, for creatures that should run on their defaults.
    Placement m_empty;
};

} // namespace

TEST_F(ovDifficultyDataTest, TypesInListOrderAtNormalStrength)
{
    // The position in this table is the list index. Other tests rely on fixed positions: 0
    // Riduri2, 14 Shnoova, 17 Zudured, 19 CornFace, 20 DogPoop. A type inserted in the middle
    // shifts them all.
    const char* const names[] = {
        "ovCreatureRiduri2",    "ovCreatureDezuzuz2",    "ovCreatureZoror2",           "ovCreatureRedZoror",
        "ovCreatureMulkoran",   "ovCreatureVivizore2",   "ovCreatureRuvazuva2",        "ovCreatureKelortian2",
        "ovCreatureZevodivivu", "ovCreatureRottermite2", "ovCreatureRottermiteBlack2", "ovCreatureDrepp",
        "ovCreatureEnthoran",   "ovCreatureBlueRiduri",  "ovCreatureShnoova",          "ovCreatureHoverDroid",
        "ovCreaturePlantGuy",   "ovCreatureZudured",     "ovCreatureSharkGuy",         "ovCreatureCornFace",
        "ovCreatureDogPoop",    "ovCreatureBrainoid",
    };
    // The loop runs to c_typeCount, not to the table's length, so the table needs a name for each
    // listed type.
    for (int i = 0; i < ovDifficultyData::c_typeCount; ++i)
    {
        EXPECT_STREQ(ovDifficultyData::GetTypeAt(i)->name(), names[i]);
        EXPECT_EQ(ovDifficultyData::GetStrengthAt(i), 50);
    }
    EXPECT_EQ(ovDifficultyData::s_simAttackingCreatures, 50);
    // Matched by exact run-time type: CornFace has a row of its own though it derives from Zudured.
    EXPECT_EQ(ovDifficultyData::GetIndexOfCreatureType(OV_TYPEID(ovCreatureCornFace)), 19);
    // A type that is not listed gives -1 instead of an index.
    EXPECT_EQ(ovDifficultyData::GetIndexOfCreatureType(OV_TYPEID(ovCreatureAi2)), -1);
    // A record of another address with the same name is another type.
    static constexpr ovTypeInfo c_copy{"ovCreatureZudured"};
    EXPECT_EQ(ovDifficultyData::GetIndexOfCreatureType(&c_copy), -1);
}

TEST_F(ovDifficultyDataTest, MultipliersByStrength)
{
    // One row of expected results. Speed climbs from 0.75 to 1 over strengths 0 to 50, then twice
    // as steeply per half to 2 at 100. Health is strength / 50, but 0.1 at strength 0. Clip sizes
    // are scaled by strength / 50, cut to whole rounds and held at 1 or more: 5 rounds at 25 give
    // 2.5, so 2, and 1 round at 25 gives 0.5, so 1.
    struct Case
    {
        int strength;
        float speed;
        float health;
        int clipOfFive;
        int clipOfOne;
    };
    const Case cases[] = {
        {0, 0.75f, 0.1f, 1, 1}, {25, 0.875f, 0.5f, 2, 1}, {50, 1.0f, 1.0f, 5, 1},
        {75, 1.5f, 1.5f, 7, 1}, {100, 2.0f, 2.0f, 10, 2},
    };
    ovCreatureRiduri2 riduri(m_empty.Get());
    for (const Case& c : cases)
    {
        ovDifficultyData::SetCreatureStrength(OV_TYPEID(ovCreatureRiduri2), c.strength, false);
        // The strength is streamed into each check so that a failure names its row.
        EXPECT_FLOAT_EQ(ovDifficultyData::GetSpeedScale(&riduri), c.speed) << c.strength;
        EXPECT_FLOAT_EQ(ovDifficultyData::GetHealthScale(&riduri), c.health) << c.strength;
        EXPECT_EQ(ovDifficultyData::GetClipSize(&riduri, 5), c.clipOfFive) << c.strength;
        EXPECT_EQ(ovDifficultyData::GetClipSize(&riduri, 1), c.clipOfOne) << c.strength;
    }
    // Not listed, or no lists: strength 50.
    SetAll(0);
    // The base type has no row in the list, so the zeros just set do not reach it and a clip of 4
    // stays 4.
    ovCreatureBase other(m_empty.Get());
    EXPECT_FLOAT_EQ(ovDifficultyData::GetSpeedScale(&other), 1.0f);
    EXPECT_EQ(ovDifficultyData::GetClipSize(&other, 4), 4);
    ovDifficultyData::Deinitialise();
    // Riduri2 stood at strength 0, which would give 0.1; without the lists it counts as 50 and
    // gives 1.
    EXPECT_FLOAT_EQ(ovDifficultyData::GetHealthScale(&riduri), 1.0f);
    // With no lists there are no strengths to change, yet the attacker count still moves: 50 + 3 =
    // 53.
    ovDifficultyData::ChangeAllRelative(10, 3);
    EXPECT_EQ(ovDifficultyData::s_simAttackingCreatures, 53);
    // Brings the lists back so that the Deinitialise in TearDown has its matching call.
    ovDifficultyData::Initialise();
}

TEST_F(ovDifficultyDataTest, StrengthsStayWithinRange)
{
    const ovTypeInfo* dogPoop = OV_TYPEID(ovCreatureDogPoop);
    ovDifficultyData::SetCreatureStrength(dogPoop, 90, false);
    // The last argument makes the value an addition: 90 + 30 = 120, held at 100.
    ovDifficultyData::SetCreatureStrength(dogPoop, 30, true);
    EXPECT_EQ(ovDifficultyData::GetStrengthAt(20), 100);
    ovDifficultyData::SetCreatureStrength(dogPoop, -5, false);
    EXPECT_EQ(ovDifficultyData::GetStrengthAt(20), 0);
    // The strength is 0 here, so the largest int can be added without overflow before the result
    // is held at 100.
    ovDifficultyData::SetCreatureStrength(dogPoop, 0x7FFFFFFF, true);
    EXPECT_EQ(ovDifficultyData::GetStrengthAt(20), 100);
    // An unlisted type has no strength to set. No check follows; the call just has to return.
    ovDifficultyData::SetCreatureStrength(OV_TYPEID(ovCreatureAi2), 10, false);

    SetAll(95);
    // 95 + 10 is held at 100, while the attackers go from 50 to 52. The next change takes the
    // strengths from 100 - 200 up to 0 and the attackers to 52 - 60 = -8.
    ovDifficultyData::ChangeAllRelative(10, 2);
    for (int i = 0; i < ovDifficultyData::c_typeCount; ++i)
        EXPECT_EQ(ovDifficultyData::GetStrengthAt(i), 100);
    EXPECT_EQ(ovDifficultyData::s_simAttackingCreatures, 52);
    // The attacker count is not clamped.
    ovDifficultyData::ChangeAllRelative(-200, -60);
    EXPECT_EQ(ovDifficultyData::GetStrengthAt(0), 0);
    EXPECT_EQ(ovDifficultyData::s_simAttackingCreatures, -8);
}

TEST_F(ovDifficultyDataTest, ChangersWithoutFields)
{
    // Neither 80 nor 3 is a default, so the checks below show which values a changer without
    // fields really writes.
    SetAll(80);
    ovDifficultyData::s_simAttackingCreatures = 3;
    // Without an AbsoluteChange field a changer is absolute: it writes the default 50 to each
    // strength and to the attacker count.
    ovDifficultyChanger absolute(m_empty.Get());
    EXPECT_FALSE(absolute.IsRelative());
    absolute.Apply();
    for (int i = 0; i < ovDifficultyData::c_typeCount; ++i)
        EXPECT_EQ(ovDifficultyData::GetStrengthAt(i), 50);
    EXPECT_EQ(ovDifficultyData::s_simAttackingCreatures, 50);
    EXPECT_EQ(ovDifficultyData::s_lastChanger, &absolute);

    SetAll(80);
    ovDifficultyData::s_simAttackingCreatures = 3;
    Placement relativePlacement;
    // Relative mode has to be asked for with an explicit false.
    relativePlacement.Bool("AbsoluteChange", false);
    ovDifficultyChanger relative(relativePlacement.Get());
    EXPECT_TRUE(relative.IsRelative());
    relative.Apply();
    for (int i = 0; i < ovDifficultyData::c_typeCount; ++i)
        EXPECT_EQ(ovDifficultyData::GetStrengthAt(i), 80);
    // Only strengths are relative. The attacker count is overwritten in both modes, here from 3 to
    // the default 50, unlike ChangeAllRelative, which adds to it.
    EXPECT_EQ(ovDifficultyData::s_simAttackingCreatures, 50);
}

TEST_F(ovDifficultyDataTest, AbsoluteChangerSetsNamedKindsAndResetsTheRest)
{
    Placement placement;
    // The labels lack the trailing digit of some type names: strengthRiduri feeds Riduri2 at index
    // 0.
    placement.Bool("AbsoluteChange", true)
        .Integer("SimultaneousAttacks", 4)
        .Integer("strengthRiduri", 90)
        .Integer("strengthZudured", 10)
        .Integer("strengthCornFace", 120);
    SetAll(70);
    ovDifficultyChanger changer(placement.Get());
    changer.Apply();
    EXPECT_EQ(ovDifficultyData::GetStrengthAt(0), 90);   // Riduri2
    EXPECT_EQ(ovDifficultyData::GetStrengthAt(17), 10);  // Zudured
    EXPECT_EQ(ovDifficultyData::GetStrengthAt(19), 100); // CornFace, clamped
    EXPECT_EQ(ovDifficultyData::GetStrengthAt(1), 50);   // Dezuzuz2: its default
    EXPECT_EQ(ovDifficultyData::GetStrengthAt(2), 50);   // Zoror2: put back
    EXPECT_EQ(ovDifficultyData::s_simAttackingCreatures, 4);
}

TEST_F(ovDifficultyDataTest, RelativeChangerAddsOnceWhileItIsTheLast)
{
    Placement placement;
    placement.Bool("AbsoluteChange", false).Integer("strengthRiduri", 10).Integer("SimultaneousAttacks", 7);
    ovDifficultyChanger relative(placement.Get());
    ovDifficultyChanger absolute(m_empty.Get());
    relative.Apply();
    // The second Apply adds nothing because this changer is already the last one: 50 + 10 stays
    // 60. The attacker count becomes 7, not 57.
    relative.Apply();
    EXPECT_EQ(ovDifficultyData::GetStrengthAt(0), 60);
    EXPECT_EQ(ovDifficultyData::s_simAttackingCreatures, 7);
    // Puts the strengths back to 50 and takes over as last changer, which lets the relative one
    // add its 10 once more.
    absolute.Apply();
    EXPECT_EQ(ovDifficultyData::GetStrengthAt(0), 50);
    relative.Apply();
    relative.Apply();
    EXPECT_EQ(ovDifficultyData::GetStrengthAt(0), 60);
}

TEST_F(ovDifficultyDataTest, ChangerAppliesWhenThePlayerComesInRange)
{
    Placement placement;
    placement.Bool("AbsoluteChange", false)
        .Integer("strengthShnoova", 5)
        .Float("ActivationProximity", 10.0f)
        .Point("Position", mlVector3D(0.0f, 0.0f, 0.0f));
    ovDifficultyChanger changer(placement.Get());
    // An absolute changer with defaults, used further down to replace the first as last changer.
    ovDifficultyChanger other(m_empty.Get());
    // Distance tests run on the steps of the changer's spawn ID modulo 7: this one tests every step
    // while the step count stands still.
    changer.SetUID(ovCreatureSystem::GetFrameCount());
    changer.Initialise(nullptr);
    EXPECT_EQ(changer.GetStatus(), ovCreatureBase::StatusActive);
    // The range is kept squared, so 10 becomes 100.
    EXPECT_FLOAT_EQ(changer.GetActivation().GetProximitySquared(), 100.0f);

    Placement playerPlacement;
    // 20 away is 400 squared, beyond the 100 allowed.
    playerPlacement.Point("Position", mlVector3D(20.0f, 0.0f, 0.0f));
    ovCreatureBase farPlayer(playerPlacement.Get());
    ovPlayerManager::Startup();
    ovPlayerManager::GetInstance()->RegisterPlayer(farPlayer);
    changer.Update(0.02f);
    EXPECT_EQ(ovDifficultyData::GetStrengthAt(14), 50);

    // Near in the plane but 0.8 above: not in range.
    Placement highPlacement;
    highPlacement.Point("Position", mlVector3D(3.0f, 0.0f, 0.8f));
    ovCreatureBase highPlayer(highPlacement.Get());
    // The previous player is taken out before the next is registered, so each result comes from a
    // single known position.
    ovPlayerManager::GetInstance()->DeregisterPlayer(farPlayer);
    ovPlayerManager::GetInstance()->RegisterPlayer(highPlayer);
    changer.Update(0.02f);
    EXPECT_EQ(ovDifficultyData::GetStrengthAt(14), 50);

    Placement nearPlacement;
    // In the plane 3² + 4² = 25 is within 100, and a height difference of 0.5 is accepted where
    // 0.8 was not.
    nearPlacement.Point("Position", mlVector3D(3.0f, 4.0f, 0.5f));
    ovCreatureBase nearPlayer(nearPlacement.Get());
    ovPlayerManager::GetInstance()->DeregisterPlayer(highPlayer);
    ovPlayerManager::GetInstance()->RegisterPlayer(nearPlayer);
    changer.Update(0.02f);
    EXPECT_EQ(ovDifficultyData::GetStrengthAt(14), 55);
    // Still the last changer: staying in range adds nothing.
    changer.Update(0.02f);
    changer.Update(0.02f);
    EXPECT_EQ(ovDifficultyData::GetStrengthAt(14), 55);
    EXPECT_TRUE(changer.GetActivation().HasBeenActivated());
    // Another changer applied: the next activation adds again.
    other.Apply();
    EXPECT_EQ(ovDifficultyData::GetStrengthAt(14), 50);
    // The player has not moved; the changer adds its 5 again because it is no longer the last one.
    changer.Update(0.02f);
    EXPECT_EQ(ovDifficultyData::GetStrengthAt(14), 55);

    // Reset also clears the activation flag, not just the status.
    changer.Reset();
    EXPECT_EQ(changer.GetStatus(), ovCreatureBase::StatusInactive);
    EXPECT_FALSE(changer.GetActivation().HasBeenActivated());
}

TEST_F(ovDifficultyDataTest, DestroyedChangerIsNoLongerTheLast)
{
    {
        // The inner scope destroys the changer before the last check. Its destructor has to clear
        // s_lastChanger, or the pointer would dangle from there on.
        ovDifficultyChanger changer(m_empty.Get());
        changer.Apply();
        EXPECT_EQ(ovDifficultyData::s_lastChanger, &changer);
    }
    EXPECT_EQ(ovDifficultyData::s_lastChanger, nullptr);
}

TEST_F(ovDifficultyDataTest, ActivationByEvent)
{
    kswString event("WakeUp");
    dkObject object;
    object.AddData("ActivationEvent", event);
    // Counts Trigger calls, so that a repeated activation would show.
    struct Counter : ovCreatureBase
    {
        using ovCreatureBase::ovCreatureBase;
        void Trigger() override { ++triggers; }
        int triggers = 0;
    } creature(&object);
    ovCreatureActivation activation(&object);
    // False means not activated yet: here the activation has to wait for its event.
    EXPECT_FALSE(activation.Initialise(&creature, false, 0.0f, 0.0f));
    ovEvent::TriggerEvent("WakeUp", nullptr);
    // A second event while already activated must not trigger the creature again, so the count
    // stays at 1.
    ovEvent::TriggerEvent("WakeUp", nullptr);
    EXPECT_TRUE(activation.HasBeenActivated());
    EXPECT_EQ(creature.triggers, 1);
    // Clears the activated state and stops listening, so the event that follows leaves it unset.
    activation.Uninitialise();
    ovEvent::TriggerEvent("WakeUp", nullptr);
    EXPECT_FALSE(activation.HasBeenActivated());

    dkObject always;
    always.AddField(
        []
        {
            dkBoolData* field = new dkBoolData;
            field->SetLabel("ActivationAlways");
            field->SetDataBool(true);
            return field;
        }());
    ovCreatureActivation alwaysOn(&always);
    // Initialise returns false here too although the activation is on at once, so callers must ask
    // HasBeenActivated for the state.
    EXPECT_FALSE(alwaysOn.Initialise(&creature, true, 1.0f, 15.0f));
    EXPECT_TRUE(alwaysOn.HasBeenActivated());
}
