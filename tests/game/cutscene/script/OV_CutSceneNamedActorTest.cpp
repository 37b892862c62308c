// Named actors and keyframes read from their definition lines over a test level: a game with one view,
// the creature system with a pool of animated bodies and level creatures to borrow, and the cut-scene
// sub-scene.

#include "game/cutscene/script/OV_CutSceneNamedActor.h"

#include "tests/game/cutscene/OV_CutSceneLevelFixture.h"
#include "tests/game/support/OV_GameFolder.h"
#include "tests/game/support/OV_PoolBody.h"
#include "tests/game/support/OV_TestLevelFiles.h"

#include "game/actors/animation/OV_AnimationManager.h"
#include "game/core/OV_CollisionManager.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/cutscene/system/OV_CutSceneSystem.h"
#include "game/cutscene/script/OV_CutSceneNamedKeyframe.h"
#include "game/cutscene/script/OV_CutSceneScript.h"
#include "game/cutscene/system/OV_CutSceneInterface.h"
#include "game/cutscene/system/OV_CutSceneInterfaceManager.h"
#include "game/materials/OV_SubScene.h"
#include "game/player/OV_PlayerManager.h"

#include "animation/BK_AnimationActor.h"
#include "files/DK_Dictionary.h"

#include <gtest/gtest.h>

namespace
{

// This name has to agree in several places: the pool file and maker set up by the fixture, the
// creatures from AddExtra, and the third word of the "creature grunt" lines, which spell it out as
// a literal. Change one alone and the actor finds nothing to borrow.
constexpr const char* c_borrowedBody = "ovActorRiduri2";
// Used both as a mask on GetAttributes and as the argument of SetAttribute and HasAttribute, so it
// has to stay a bit value, not a bit index.
constexpr uint32_t c_actorShown = 0x2;

// A pool body with an animation actor of its own.
class BorrowedAnimatedBody : public ovTest::PoolBody
{
public:
    // Matches the maker signature that m_makers takes. Each call gives a fresh body, so two
    // creatures never share one animation actor.
    static ovActorBase* Make() { return new BorrowedAnimatedBody; }
    // Returns the address of a member: the animation actor lives exactly as long as its body and
    // must not be deleted on its own.
    bkAnimationActor* GetActor() override { return &m_animation; }
    bkAnimationActor m_animation;
};

// A level creature wearing a body of the actor name.
class BorrowedExtra : public ovCreatureBase
{
public:
    // The name is stored as a member because GetActorName returns a reference, which needs
    // something that lives as long as the creature.
    explicit BorrowedExtra(const char* actorName) : ovCreatureBase(nullptr), m_actorName(actorName) {}
    const kswString& GetActorName() const override { return m_actorName; }
    // Counts the calls and does not pass them on to the base, so a test can tell whether the
    // creature was stepped, be it by the creature system or by the actor that borrowed it.
    void Update(float) override { ++m_updates; }
    kswString m_actorName;
    int m_updates = 0;
};

class ovCutSceneNamedActorTest : public ovTest::GameFolder
{
protected:
    // The order matters: the base makes the folder that Write fills, and the pool, animation and
    // creature files are written before the managers they belong to are started. The game and the
    // script come last, on top of the running managers.
    void SetUp() override
    {
        ovTest::GameFolder::SetUp();
        ovEvent::Startup();
        ovTransientOptions::SetGameContext(ovGameContext_InGame);
        ovMetaGameTransientData::SetSubLevel(7);
        ovMetaGameTransientData::SetCharacter(0, static_cast<ovMetaGameCharacter>(0));
        Write("host/levels/demo/Creature.pol", "~PoolData\n{\n\t1\n\t\"" + std::string(c_borrowedBody) + "\" 2\n}\n");
        Write("host/levels/demo/AnimManagerConfig.stxt", "Version:        \t2\n\n");
        ovAnimationManager::Startup(nullptr, false);
        Write("host/creature.tmd", ovTest::CreatureDictionaryText());
        Write("host/creature_Demo.tdb", ovTest::CreatureDatabaseText({}));
        ovCreatureSystem::Startup("creature_Demo");
        m_game = std::make_unique<ovTest::CutSceneGame>();
        m_script = std::make_unique<ovCutSceneScript>();
        // Messages and error flag are static and outlive a test. Clearing them as the last step
        // lets a test compare the message count with an exact number.
        ovCutSceneSystem::m_messages.clear();
        ovCutSceneSystem::m_compileErrorFound = false;
    }
    void TearDown() override
    {
        // The script goes first because its end gives borrowed creatures back, which needs the
        // creature system still running.
        m_script.reset();
        // A test may have set a sub-scene that was a local variable and is gone by now, so the
        // static pointer is dropped before the game is taken down.
        ovCutSceneSystem::SetSubScene(nullptr);
        ovCutSceneSystem::SetCutSceneDebug(false);
        ovCutSceneInterfaceManager::Shutdown();
        m_game.reset();
        if (ovCreatureSystem::IsUp())
            ovCreatureSystem::Shutdown();
        // AllCreaturesVisible(false) switches updates off. Switching them on here keeps a test
        // that stopped halfway from leaving later tests with creatures that don't move.
        ovCreatureSystem::EnableUpdates(true);
        ovAnimationManager::Shutdown();
        if (ovCollisionManager::IsStarted())
            ovCollisionManager::Shutdown();
        dkDictionaryManager::Shutdown();
        ovPlayerManager::Shutdown();
        ovEvent::Shutdown();
        ovCutSceneSystem::m_messages.clear();
        ovCutSceneSystem::m_compileErrorFound = false;
        ovTest::GameFolder::TearDown();
    }

    // Gives null when the line is rejected, so tests of bad lines compare the result with nullptr.
    ovCutSceneNamedActor* Add(const char* line) { return ovTest::AddActorLine(*m_script, line); }
    // The raw pointer is handed to the creature system and no test deletes it. With inPlay the
    // creature is also spawned, which makes it active and puts it in the list that Listed walks.
    static BorrowedExtra* AddExtra(bool inPlay)
    {
        auto* extra = new BorrowedExtra(c_borrowedBody);
        ovCreatureSystem::AddCreature(extra);
        if (inPlay)
            ovCreatureSystem::SpawnCreature(extra, 0);
        return extra;
    }
    // Compares pointers along the active list. A borrowed creature is missing from that list until
    // it is given back, which is how the tests see a loan from outside the actor.
    static bool Listed(const ovCreatureBase* creature)
    {
        for (const ovCreatureBase* c = ovCreatureSystem::GetFirstActiveCreature(); c != nullptr; c = c->GetNextActive())
            if (c == creature)
                return true;
        return false;
    }

    // Built with the fixture object, so the maker is in place before SetUp starts the pool. As the
    // first member it is also destroyed after the game and the script.
    ovTest::ScopedActorMakers m_makers{{c_borrowedBody}, &BorrowedAnimatedBody::Make};
    std::unique_ptr<ovTest::CutSceneGame> m_game;
    std::unique_ptr<ovCutSceneScript> m_script;
};

TEST_F(ovCutSceneNamedActorTest, KindsComeFromTheirLines)
{
    // The test owns this actor. The registry and the "hero" line merely refer to it, so it is
    // deleted by hand after the script has gone.
    auto* global = new bkAnimationActor;
    ovCutSceneInterfaceManager::AddGlobalActor("Hero", global);
    const struct
    {
        const char* line;
        ovCutSceneNamedActor::Kind kind;
        // The expected number of interface functions; -1 skips the check for the creature line,
        // since no creature is in play here to be borrowed.
        int functions;
    } cases[] = {{"actor agent Player", ovCutSceneNamedActor::Kind_Player, 0},
                 {"actor eye Camera", ovCutSceneNamedActor::Kind_Camera, 0},
                 {"actor screen SecondaryCamera", ovCutSceneNamedActor::Kind_SecondaryCamera, 3},
                 {"creature grunt ovActorRiduri2", ovCutSceneNamedActor::Kind_Creature, -1},
                 {"actor door SceneNode", ovCutSceneNamedActor::Kind_SceneNode, 0},
                 {"actor hero Hero", ovCutSceneNamedActor::Kind_Actor, 0}};
    for (const auto& c : cases)
    {
        ovCutSceneNamedActor* actor = Add(c.line);
        ASSERT_NE(actor, nullptr) << c.line;
        EXPECT_EQ(actor->GetType(), c.kind) << c.line;
        // A creature's interface would borrow it.
        if (c.functions >= 0)
        {
            EXPECT_EQ(actor->GetInterface()->GetCount(), c.functions) << c.line;
        }
    }
    // The camera stands for the first view's camera, has no node of its own and cannot be hidden.
    ovCutSceneNamedActor* eye = m_script->GetNamedActor("eye");
    EXPECT_EQ(eye->GetSceneNode(), m_game->View().GetCamera());
    EXPECT_EQ(eye->GetActorSafe(), nullptr);
    const uint32_t attributes = m_game->View().GetCamera()->GetAttributes();
    eye->Hide(!(attributes & c_actorShown));
    EXPECT_EQ(m_game->View().GetCamera()->GetAttributes(), attributes);
    // The global actor stays the registry's; no creature was borrowed by reading the lines.
    EXPECT_EQ(m_script->GetNamedActor("hero")->GetSceneNode(), global);
    EXPECT_FALSE(m_script->GetNamedActor("grunt")->IsBorrowed());
    // The script still holds "hero", which points at the global actor, so it has to go before the
    // delete.
    m_script.reset();
    delete global;

    // Fewer than three words: logged and dropped.
    m_script = std::make_unique<ovCutSceneScript>();
    EXPECT_EQ(Add("actor lonely"), nullptr);
    EXPECT_TRUE(ovCutSceneSystem::m_compileErrorFound);
    // One message also shows that the six good lines above logged nothing, because the list was
    // last cleared in SetUp.
    ASSERT_EQ(ovCutSceneSystem::m_messages.size(), 1u);
    EXPECT_STREQ(ovCutSceneSystem::m_messages[0].c_str(), "Error reading actor: \"actor lonely\"");
}

TEST_F(ovCutSceneNamedActorTest, ACreatureIsBorrowedAtFirstUseAndGivenBackWithItsStatusWhenTheScriptGoes)
{
    BorrowedExtra* extra = AddExtra(true);
    ASSERT_EQ(extra->GetStatus(), ovCreatureBase::StatusActive);
    ovCutSceneNamedActor* grunt = Add("creature grunt ovActorRiduri2");
    // This getter looks without borrowing, so the creature is still in the active list afterwards.
    EXPECT_EQ(grunt->GetCreatureNoBorrow(), nullptr);
    EXPECT_TRUE(Listed(extra));

    // Asking for the scene node is the first real use and triggers the loan. The node returned is
    // the body's own animation actor, not a copy.
    spSceneNode* node = grunt->GetSceneNode();
    EXPECT_TRUE(grunt->IsBorrowed());
    EXPECT_EQ(grunt->GetCreatureNoBorrow(), extra);
    EXPECT_FALSE(Listed(extra));
    auto* body = static_cast<BorrowedAnimatedBody*>(extra->GetActor());
    EXPECT_EQ(node, &body->m_animation);
    // The flag is set for the length of the loan and cleared again when the creature goes back.
    EXPECT_TRUE(body->m_animation.m_alwaysApply);
    // "Return" once, however often the creature is borrowed.
    const int functions = grunt->GetInterface()->GetCount();
    EXPECT_NE(grunt->GetInterface()->GetFunction("Return"), nullptr);
    grunt->CreatureBorrow();
    EXPECT_EQ(grunt->GetCreatureNoBorrow(), extra);
    EXPECT_EQ(grunt->GetInterface()->GetCount(), functions);

    // The lent creature is stepped by its actor unless paused.
    grunt->Update(0.1f);
    // Of the two Update calls around this line the first reaches the creature and the second does
    // not, so the counter ends at 1.
    m_script->PauseActors(true);
    grunt->Update(0.1f);
    EXPECT_EQ(extra->m_updates, 1);

    // Hidden by hand so that the check after the script's end proves that giving back shows the
    // creature again, whatever the scene left behind.
    body->m_animation.SetAttribute(c_actorShown, false);
    m_script.reset();
    EXPECT_TRUE(Listed(extra));
    EXPECT_TRUE(extra->IsAlive());
    EXPECT_TRUE(body->m_animation.HasAttribute(c_actorShown));
    EXPECT_FALSE(body->m_animation.m_alwaysApply);

    // Borrowed again and given back by its "Return" command, then borrowed again by a command.
    m_script = std::make_unique<ovCutSceneScript>();
    grunt = Add("creature grunt ovActorRiduri2");
    grunt->GetActor();
    ovCutSceneWords words;
    ovCutSceneRoutines::Split(words, "Return");
    ovCutSceneCommand command(words);
    // The words are allocated by Split and freed here, while the command is executed twice further
    // down; it must not depend on them after construction.
    kswClearContainerOfPointers(words);
    EXPECT_EQ(grunt->GetInterface()->Execute(command), 1);
    EXPECT_FALSE(grunt->IsBorrowed());
    EXPECT_TRUE(Listed(extra));
    // "Return" on an actor that holds no creature must still end with nothing borrowed.
    grunt->TryCommand(command);
    EXPECT_FALSE(grunt->IsBorrowed());
}

TEST_F(ovCutSceneNamedActorTest, NoCreatureToBorrowIsFatalAndTheDebugModeBorrowsAtOnce)
{
    // Reading the line succeeds although no creature wears this body; outside debug mode the
    // search waits until first use.
    ovCutSceneNamedActor* ghost = Add("creature ghost ovActorNobody");
    ASSERT_NE(ghost, nullptr);
    // The comma expression first sends fatal messages to stderr, where EXPECT_DEATH looks. The
    // expected text is a regular expression, hence the escaped brackets. The call dies in a child
    // process, so the test goes on with its own state unharmed.
    EXPECT_DEATH((hrTest::FatalToStderr(), ghost->GetSceneNode()),
                 "ovCutSceneNamedActor: Couldn't borrow creature ghost \\(ovActorNobody\\)");
    BorrowedExtra* extra = AddExtra(true);
    // Debug mode borrows while the line is read, so the extra has to be in play before Add is
    // called.
    ovCutSceneSystem::SetCutSceneDebug(true);
    ovCutSceneNamedActor* grunt = Add("creature grunt ovActorRiduri2");
    EXPECT_TRUE(grunt->IsBorrowed());
    EXPECT_EQ(grunt->GetCreatureNoBorrow(), extra);
}

TEST_F(ovCutSceneNamedActorTest, AllCreaturesVisibleHidesAndShowsEveryActiveCreatureAndSwitchesUpdates)
{
    BorrowedExtra* first = AddExtra(true);
    BorrowedExtra* second = AddExtra(true);
    auto shown = [](BorrowedExtra* extra)
    { return static_cast<BorrowedAnimatedBody*>(extra->GetActor())->m_animation.HasAttribute(c_actorShown); };
    // Hiding comes first, so the second pass proves that both creatures and the updates come back.
    // The counter is expected to stay put in the first pass and to rise by one in the second.
    for (bool visible : {false, true})
    {
        ovCutSceneNamedActor::AllCreaturesVisible(visible);
        EXPECT_EQ(shown(first), visible);
        EXPECT_EQ(shown(second), visible);
        const int before = first->m_updates;
        ovCreatureSystem::Update(1.0f / 30.0f);
        EXPECT_EQ(first->m_updates, before + (visible ? 1 : 0));
    }
}

TEST_F(ovCutSceneNamedActorTest, KeyframeLinesNeedTenWords)
{
    ovCutSceneNamedKeyframe keyframe;
    // The ten words are keyword, name, three for the position, four for the orientation and one
    // for the field of view: 1 + 1 + 3 + 4 + 1. The bad lines below have eleven and nine.
    ASSERT_TRUE(keyframe.LoadSource("keyframeDef door (1 2 3) (0 0 0 1) 60", 0));
    EXPECT_STREQ(keyframe.GetName(), "door");
    EXPECT_EQ(keyframe.GetPosition().y, 2.0f);
    // The orientation is written w first, so (0 0 0 1) gives w = 0 and the 1 lands in z.
    EXPECT_EQ(keyframe.GetOrientation().w, 0.0f);
    EXPECT_EQ(keyframe.GetFov(), 60.0f);
    for (const char* line : {"keyframeDef door (1 2 3) (0 0 0 1) 60 7", "keyframeDef door (1 2 3) (0 0 0 1)"})
    {
        ovCutSceneSystem::m_messages.clear();
        ovCutSceneNamedKeyframe bad;
        EXPECT_FALSE(bad.LoadSource(line, 0)) << line;
        ASSERT_EQ(ovCutSceneSystem::m_messages.size(), 2u);
        EXPECT_STREQ(ovCutSceneSystem::m_messages[0].c_str(), "Error reading keyframe on this line:");
        EXPECT_EQ(ovCutSceneSystem::m_messages[1].front(), '"');
    }
    // Stored form round trip.
    char buffer[256];
    hrBinaryMemoryOutputStream out(buffer, sizeof(buffer));
    {
        hrSerialiser s(&out);
        keyframe.Serialise(s);
    }
    ovCutSceneNamedKeyframe read;
    // The reader gets just the bytes written, as told by Tell, not the whole buffer.
    hrBinaryMemoryInputStream in(buffer, static_cast<int>(out.Tell()));
    hrSerialiser s(&in);
    read.Serialise(s);
    EXPECT_STREQ(read.GetName(), "door");
    EXPECT_EQ(read.GetFov(), 60.0f);
    EXPECT_EQ(read.GetPosition().z, 3.0f);
}

TEST_F(ovCutSceneNamedActorTest, AParticleModelThatIsNoEffectGroupIsDropped)
{
    // Three words pass the length check, so it is the model name that gets this line dropped.
    EXPECT_EQ(Add("ParticleEffect sparks NoSuchModel"), nullptr);
    EXPECT_TRUE(ovCutSceneSystem::m_compileErrorFound);
}

TEST_F(ovCutSceneNamedActorTest, TheSubSceneFunctionsRunItAttachActorsAndPutEverythingBack)
{
    ovSubScene subScene;
    ovCutSceneSystem::SetSubScene(&subScene);
    // GetActor on the system looks through registered scripts, so "hero" can't be found by name
    // without this.
    ovCutSceneSystem::AddScript(m_script.get());
    auto* global = new bkAnimationActor;
    ovCutSceneInterfaceManager::AddGlobalActor("Hero", global);
    ovCutSceneNamedActor* screen = Add("actor screen SecondaryCamera");
    Add("actor hero Hero");
    EXPECT_EQ(screen->GetSceneNode(), &subScene.Camera());
    EXPECT_EQ(ovCutSceneSystem::GetActor("hero"), m_script->GetNamedActor("hero"));

    spScene* main = m_game->GetScene();
    // Sends one line through the same path as a script statement: split, made into a command,
    // tried on the secondary camera's actor. 1 means the command was carried out.
    auto run = [&](const char* line)
    {
        ovCutSceneWords words;
        ovCutSceneRoutines::Split(words, line);
        ovCutSceneCommand command(words);
        kswClearContainerOfPointers(words);
        return screen->TryCommand(command);
    };
    EXPECT_EQ(run("Activate String(hero)"), 1);
    EXPECT_TRUE(m_game->IsSubSceneActive(&subScene));
    // Activation hangs the main scene under the sub-scene; Deactivate has to undo this and release
    // attached actors too.
    EXPECT_EQ(main->GetParent(), &subScene);
    EXPECT_EQ(run("Attach String(hero)"), 1);
    EXPECT_EQ(global->GetParent(), &subScene);
    // A second activation keeps the one slot.
    run("Activate String(hero)");
    // Slot 1 staying empty shows that the second activation did not register the sub-scene twice.
    EXPECT_EQ(m_game->GetSubScene(1), nullptr);
    EXPECT_EQ(run("Deactivate"), 1);
    EXPECT_FALSE(m_game->IsSubSceneActive(&subScene));
    EXPECT_EQ(main->GetParent(), nullptr);
    EXPECT_EQ(global->GetParent(), nullptr);
    // Only its own camera stays under it.
    EXPECT_EQ(subScene.GetFirstChild(), &subScene.Camera());
    EXPECT_EQ(subScene.GetChildCount(), 1);
    // The script's actors point at the sub-scene's camera and the global actor, so it ends before
    // either of them.
    m_script.reset();
    delete global;
}

} // namespace
