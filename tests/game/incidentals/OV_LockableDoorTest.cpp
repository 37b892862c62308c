// The lockable doors: the strict opening radius, locking and unlocking with the box collision that
// blocks the doorway until the door is fully open, the hold loop while shut, which controllers a
// prototype's name picks, the open sound by sub-level and name, and the swing door's moving leaves.

#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_StreamlinedBed.h"

#include <gtest/gtest.h>

namespace lockableDoorTest
{

using Door = ovIncidentalObjectStreamlined_LockableDoor;
using SwingDoor = ovIncidentalObjectStreamlined_LockableSwingDoor;

// A bed with one registered player, which the tests move about to open and shut doors. The player
// starts 100 away, outside the radii used here, so a new door begins shut.
class ovLockableDoorTest : public ovTest::StreamlinedBed
{
protected:
    void SetUp() override
    {
        StreamlinedBed::SetUp();
        ovPlayerManager::GetInstance()->RegisterPlayer(m_player);
        m_player.PlaceAt(mlVector3D(100, 0, 0));
    }
    void TearDown() override
    {
        ovPlayerManager::GetInstance()->DeregisterPlayer(m_player);
        StreamlinedBed::TearDown();
    }

    // A "door" prototype with a one-second opening animation and the keys.
    Door& MakeDoor(std::vector<std::pair<const char*, const char*>> keys, const char* name = "door")
    {
        ovTest::StreamlinedPrototype prototype;
        prototype.m_name = name;
        prototype.m_keys = std::move(keys);
        prototype.m_clips = {{"open", 1.0f}};
        AddPrototype(prototype);
        return Make<Door>("door", name);
    }
    // Reads the collision node without a null check, so a door made without a prototype must not
    // be passed here.
    static bool Blocking(const Door& door) { return !door.CollisionNode()->IsDisabled(); }

    ovTest::RecordingCreature m_player;
};

} // namespace lockableDoorTest

using namespace lockableDoorTest;

TEST_F(ovLockableDoorTest, APlayerStrictlyInsideTheRadiusOpensTheDoor)
{
    struct Case
    {
        const char* radius;
        float distance;
        bool opens;
    };
    int made = 0;
    for (const Case& c : {Case{nullptr, 0.0f, false}, Case{"5", 4.99f, true}, Case{"5", 5.0f, false},
                          Case{"5.0", 6.0f, false}})
    {
        SCOPED_TRACE(c.distance);
        std::vector<std::pair<const char*, const char*>> keys;
        if (c.radius != nullptr)
            keys.push_back({"OpenRadius", c.radius});
        // Each round adds its own prototype, door0 to door3, so a lookup by name cannot find the
        // keys of an earlier row.
        Door& door = MakeDoor(keys, ("door" + std::to_string(made++)).c_str());
        m_player.PlaceAt(door.m_transform.GetTranslation() + mlVector3D(0, c.distance, 0));
        Step();
        ASSERT_NE(door.m_openController, nullptr);
        // A door that does not open is still playing: the clip runs in reverse towards its start
        // and is held there, so the direction tells open from shut.
        EXPECT_EQ(door.m_openController->GetPlayReverse(), !c.opens);
        EXPECT_TRUE(door.m_openController->IsPlaying());
        EXPECT_EQ(door.m_openController->GetPlaybackType(), bkAnimationPlaybackType::onceAndHold);
        m_scene->DestroyAllObjects();
    }
}

// Two things move the collision: the lock events switch it at once, and each step sets it again
// from the door's state. That is why the test checks both right after Fire and after a Step.
TEST_F(ovLockableDoorTest, ALockedDoorBlocksAndClosesAndTheCollisionFollowsLocksAndTheOpening)
{
    Door& door = MakeDoor(
        {{"OpenRadius", "3"}, {"LockByDefault", "1"}, {"LockEvent", "Shut"}, {"UnlockEvent", "Free"}});
    EXPECT_TRUE(door.m_locked);
    ASSERT_NE(door.CollisionNode(), nullptr);
    m_player.PlaceAt(mlVector3D(1, 0, 0));
    Step(40);
    // Locked: shut and blocking, the player inside or not.
    EXPECT_TRUE(door.m_openController->GetPlayReverse());
    EXPECT_TRUE(Blocking(door));

    // Unlocking frees the way at once; the next step blocks again while the player is outside.
    m_player.PlaceAt(mlVector3D(10, 0, 0));
    Fire("Free");
    EXPECT_FALSE(door.m_locked);
    EXPECT_FALSE(Blocking(door));
    Step();
    EXPECT_TRUE(Blocking(door));

    // Inside: it opens and blocks until fully open (one second of animation).
    m_player.PlaceAt(mlVector3D(1, 0, 0));
    // 15 steps are not enough for the one-second clip, so the way is still barred; 20 more take it
    // past its end and free it.
    Step(15);
    EXPECT_FALSE(door.m_openController->GetPlayReverse());
    EXPECT_TRUE(Blocking(door));
    Step(20);
    EXPECT_TRUE(door.m_openController->IsFinished());
    EXPECT_FALSE(Blocking(door));
    EXPECT_FALSE(door.m_collisionEnabled);

    // Locking blocks at once and the next step closes it.
    Fire("Shut");
    EXPECT_TRUE(Blocking(door));
    Step();
    EXPECT_TRUE(door.m_openController->GetPlayReverse());
    EXPECT_TRUE(Blocking(door));
}

// A name that begins with "door" takes the actor's first controller and gets no hold loop. The
// others, "dor" among them, use the controllers called "openanim" and "holdanim".
TEST_F(ovLockableDoorTest, TheNamePicksTheControllersAndTheHoldLoopPlaysOnlyWhileShut)
{
    struct Case
    {
        const char* name;
        const char* open;
        const char* hold;
    };
    for (const Case& c : {Case{"door", "first", nullptr}, Case{"doorway7", "first", nullptr},
                          Case{"hatch", "openanim", "holdanim"}, Case{"dor", "openanim", "holdanim"}})
    {
        SCOPED_TRACE(c.name);
        ovTest::StreamlinedPrototype prototype;
        prototype.m_name = c.name;
        prototype.m_keys = {{"OpenRadius", "2"}};
        // "first" stands first in the list, so a door that picks by position and one that picks by
        // name end up with different controllers.
        prototype.m_clips = {{"first", 1.0f}, {"openanim", 1.0f}, {"holdanim", 0.5f}};
        AddPrototype(prototype);
        Door& door = Make<Door>("animdoor", c.name);
        ASSERT_NE(door.m_openController, nullptr);
        EXPECT_STREQ(door.m_openController->GetName().c_str(), c.open);
        if (c.hold == nullptr)
        {
            EXPECT_EQ(door.m_holdController, nullptr);
            m_scene->DestroyAllObjects();
            continue;
        }
        ASSERT_NE(door.m_holdController, nullptr);
        EXPECT_STREQ(door.m_holdController->GetName().c_str(), c.hold);
        m_player.PlaceAt(mlVector3D(50, 0, 0));
        Step(3);
        EXPECT_TRUE(door.m_holdController->IsPlaying());
        EXPECT_EQ(door.m_holdController->GetPlaybackType(), bkAnimationPlaybackType::loop);
        EXPECT_FALSE(door.m_openController->IsPlaying());
        // While the hold loop plays, the opening animation is neither playing nor advancing; the
        // step after the player comes in swaps the two.
        const float still = door.m_openController->GetTime();
        Step(3);
        EXPECT_EQ(door.m_openController->GetTime(), still);
        m_player.PlaceAt(mlVector3D(1, 0, 0));
        Step();
        EXPECT_FALSE(door.m_holdController->IsPlaying());
        EXPECT_TRUE(door.m_openController->IsPlaying());
        EXPECT_FALSE(door.m_openController->GetPlayReverse());
        m_scene->DestroyAllObjects();
    }
}

TEST_F(ovLockableDoorTest, TheOpenSoundStartsOncePerChangeAndStopsWhenFullyShut)
{
    // Set before the door is made, because the sound is chosen while it is being built:
    // m_openSound is checked with no call in between.
    ovMetaGameTransientData::SetSubLevel(static_cast<ovMetaGameSubLevel>(10));
    Door& door = MakeDoor({{"OpenRadius", "3"}});
    ASSERT_EQ(door.m_openSound, ovSoundList::Door_Automatic_Small);
    uint32_t mark = Mark();
    Step(5);
    EXPECT_TRUE(SoundsSince(mark).empty());

    m_player.PlaceAt(mlVector3D(1, 0, 0));
    Step(10);
    // Ten steps of opening give one sound, not ten: a voice starts on the change of direction.
    EXPECT_EQ(SoundsSince(mark), std::vector<ovSoundList::soundIDlist>{ovSoundList::Door_Automatic_Small});
    const uint32_t opening = door.m_openVoice;
    ASSERT_NE(opening, 0u);

    // Leaving: the opening voice stopped, the closing one started.
    mark = Mark();
    m_player.PlaceAt(mlVector3D(10, 0, 0));
    Step();
    EXPECT_EQ(SoundsSince(mark).size(), 1u);
    EXPECT_FALSE(OneShot().IsVoicePlaying(opening));
    const uint32_t closing = door.m_openVoice;
    EXPECT_TRUE(OneShot().IsVoicePlaying(closing));
    // Ten steps open take ten steps to close: then the voice is cut off.
    Step(8);
    // The step after leaving was the first closing one, so 9 of the ten are done and the voice is
    // still held. Three more make 12: the door is shut and the voice is 0, meaning none.
    EXPECT_EQ(door.m_openVoice, closing);
    Step(3);
    EXPECT_EQ(door.m_openVoice, 0u);
    EXPECT_FALSE(OneShot().IsVoicePlaying(closing));
}

TEST_F(ovLockableDoorTest, TheOpenSoundFollowsTheSubLevelAndTheWholeName)
{
    struct Case
    {
        int subLevel;
        const char* name;
        ovSoundList::soundIDlist sound;
    };
    Door& door = MakeDoor({});
    const ovSoundList::soundIDlist none = static_cast<ovSoundList::soundIDlist>(0);
    // Both parts of the key count: "door8" is silent at sub-level 10 and has a sound at 11, while
    // "door9" already has one at 10. At 7, "door" and "door3" have different sounds, so the digits
    // are not dropped.
    for (const Case& c :
         {Case{10, "door8", none}, Case{11, "door8", ovSoundList::Door_Automatic_Large},
          Case{10, "door9", ovSoundList::Door_Automatic_Large}, Case{7, "door", ovSoundList::Warehouse_Door},
          Case{7, "door3", ovSoundList::Crate_Door}, Case{8, "door1", none},
          Case{24, "door", ovSoundList::Door_Automatic_Large}, Case{17, "door", ovSoundList::Office_Door},
          Case{16, "doors", none}, Case{3, "door", none}})
    {
        ovMetaGameTransientData::SetSubLevel(static_cast<ovMetaGameSubLevel>(c.subLevel));
        door.SetDoorOpenSound(c.name);
        EXPECT_EQ(door.m_openSound, c.sound) << c.subLevel << " " << c.name;
    }
}

TEST_F(ovLockableDoorTest, ADoorWithoutPrototypeOrAnimationStaysInertOrStill)
{
    // No prototype name: the door gets no collision node and its lock callback is not set up, so
    // Blocking must not be asked here.
    Door& bare = Make<Door>("door", nullptr);
    EXPECT_EQ(bare.CollisionNode(), nullptr);
    EXPECT_FALSE(bare.m_lockCallBack.IsInitialised());
    // A still door (no animation) blocks for good.
    ovTest::StreamlinedPrototype still;
    still.m_name = "door";
    still.m_keys = {{"OpenRadius", "3"}};
    AddPrototype(still);
    Door& door = Make<Door>("door", "door");
    m_player.PlaceAt(mlVector3D(1, 0, 0));
    // The way is freed by an opening that has finished, and without a clip there is none, so the
    // box still blocks after 40 steps with the player inside.
    Step(40);
    EXPECT_EQ(door.m_animationActor, nullptr);
    ASSERT_NE(door.CollisionNode(), nullptr);
    EXPECT_TRUE(Blocking(door));
}

TEST_F(ovLockableDoorTest, ASwingDoorsLeavesCollideAsTheyMoveAndItSwingsForAPlayer)
{
    ovMetaGameTransientData::SetSubLevel(static_cast<ovMetaGameSubLevel>(7));
    ovTest::StreamlinedPrototype prototype;
    prototype.m_name = "cratedoor2";
    prototype.m_keys = {{"OpenRadius", "4"}, {"UnlockEvent", "CratesOpen"}, {"LockByDefault", "1"}};
    prototype.m_clips = {{"swing", 1.0f}};
    // These two nodes give the door its m_door1Node and m_door2Node, whose user data points back
    // to the door.
    prototype.m_nodes = {{"CollGeo_Door1", mlVector3D(1, 0, 0)}, {"CollGeo_Door2", mlVector3D(-1, 0, 0)}};
    AddPrototype(prototype);
    SwingDoor& door = Make<SwingDoor>("swingdoor", "cratedoor2");
    EXPECT_EQ(door.m_openSound, ovSoundList::Crate_Door);
    for (plxCollisionNode* leaf : {door.m_door1Node, door.m_door2Node})
    {
        ASSERT_NE(leaf, nullptr);
        EXPECT_FALSE(leaf->IsDisabled());
        EXPECT_EQ(leaf->GetUserData(), &door);
        EXPECT_STREQ(leaf->GetTypeName().c_str(), ovCollisionEntity::c_strIncidentalBackground.c_str());
    }
    m_player.PlaceAt(mlVector3D(1, 0, 0));
    // The player stands inside the radius of 4, but the lock wins and the swing runs in reverse
    // until CratesOpen is fired.
    Step();
    EXPECT_TRUE(door.m_locked);
    bkAnimationController* swing = door.m_animationActor->GetController(0);
    EXPECT_TRUE(swing->GetPlayReverse());
    // Taken after the locked step and before the event, so the one sound counted is that of the
    // opening.
    const uint32_t mark = Mark();
    Fire("CratesOpen");
    Step();
    EXPECT_FALSE(swing->GetPlayReverse());
    EXPECT_EQ(SoundsSince(mark), std::vector<ovSoundList::soundIDlist>{ovSoundList::Crate_Door});
    EXPECT_FALSE(door.m_door1Node->IsDisabled());

    // Without a prototype a swing door stays locked; without the key the default is unlocked.
    SwingDoor& bare = Make<SwingDoor>("swingdoor", nullptr);
    EXPECT_TRUE(bare.m_locked);
    ovTest::StreamlinedPrototype plain;
    plain.m_name = "swing";
    AddPrototype(plain);
    EXPECT_FALSE(Make<SwingDoor>("swingdoor", "swing").m_locked);
}
