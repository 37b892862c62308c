// Breakable geometry and a door drawn through a scene display, the console device and the whole
// hardware model: the planks stand until their event, then only their pieces show, each where its
// child of the broken scene puts it; a door's panel, moved by its opening animation, shows at its
// open pose once a player has come near; a bridge without its fallen pieces, which show where their
// rubble is, then with its pile; a railing's post leaning after a swipe.

#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_RecordingIncidentals.h"
#include "tests/game/support/OV_ConsoleGeometrySets.h"
#include "tests/render/extras/SP_PS2DrawingTestDevice.h"
#include "tests/render/scene/SP_SceneViewTestSetUp.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Event.h"
#include "game/core/OV_Game.h"
#include "game/incidentals/OV_IncidentalObjectFactory.h"
#include "game/incidentals/OV_IncidentalObject_QueenRailing.h"
#include "game/incidentals/OV_IncidentalObject_Reusable.h"
#include "game/incidentals/OV_IncidentalSceneInGame.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/player/OV_PlayerManager.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationChannel.h"
#include "animation/BK_AnimationSourceSet.h"
#include "animation/BK_AnimationSplines.h"
#include "animation/BK_AnimationStream.h"
#include "render/device/ps2/SP_PS2GeometrySet.h"
#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_InformationNode.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneOptimiser.h"
#include "render/scene/ps2/SP_PS2GeometrySource.h"
#include "render/scene/ps2/SP_PS2VertexSet.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <memory>

namespace reusableDrawingTest
{

constexpr uint32_t c_black = 0xFF000000u;
// Two triangles sharing the edge 1-2. Square numbers its corners with bit 0 choosing the side in y
// and bit 1 the side in z, so 0-1-2 and 2-1-3 cover the whole square.
constexpr uint16_t c_squareIndices[6] = {0, 1, 2, 2, 1, 3};
// Thirty steps make one second. The fixture gives this to ovGame, and the door test also passes it
// to the animation by hand, so both advance at the same rate.
constexpr float c_reusableStep = 1.0f / 30.0f;

// A red square in the plane x = 0 facing the camera at (-50, 0, 0), 4 units wide, centred on the
// node's origin.
spMeshSurface* Square()
{
    // The vertices come from the current render device, so each test calls StartWithFormat before
    // its first Square.
    spVertexSet* set =
        spRenderDeviceBase::GetInstance()->CreateVertexSet(4, spVertexSet::Position | spVertexSet::Color);
    set->InitialiseDefaultAttributes();
    {
        // The inner block ends the iterator group's life before the set is unlocked; keep the two
        // in that order.
        spVertexIteratorGroup group(*set, spVertexSet::Write);
        for (int i = 0; i < 4; ++i)
        {
            // For example i = 1 gives (0, 2, -2) and i = 2 gives (0, -2, 2).
            group.m_position[i] = mlVector3D(0.0f, (i & 1) != 0 ? 2.0f : -2.0f, (i >> 1) != 0 ? 2.0f : -2.0f);
            group.m_color[i] = spColor(1, 0, 0, 1);
        }
    }
    set->Unlock();
    return ovTest::TriangleListMesh(set, c_squareIndices, 6);
}

// Builds a node of text keys; numbers are passed as text too, such as "10" for a radius. The
// node's name matches the "Info" that Add puts in the record, so the two must change together. The
// caller receives a node without a parent and has to attach it to the prototype's scene.
spInformationNode* Information(std::initializer_list<std::pair<const char*, const char*>> keys)
{
    auto* information = new spInformationNode;
    information->SetName("Info");
    for (const auto& [key, value] : keys)
        information->GetString(kswString(key)) = value;
    return information;
}

// Each test starts the device, builds a prototype scene by hand, registers it with m_incidentals
// and then calls Add, which names that prototype. Shot draws the scene and At reads the pixel
// under a world point, so a test compares colours at places where a square should or should not
// be. Squares reach 2 units from their centres, and the places compared are far enough apart for
// one square not to cover another's centre.
class ovReusableDrawingTest : public spTest::PS2DrawingFixture, protected spTest::SceneView
{
protected:
    void SetUp() override
    {
        PS2DrawingFixture::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        // The maker and reader in force are read before the PS2 ones are installed, so that
        // TearDown can put them back for later tests.
        m_maker = spPS2GetVertexSetMaker();
        m_reader = spPS2GetGeometrySourceReader();
        spPS2InstallVertexSetMaker();
        spPS2InstallGeometrySourceReader();
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(c_reusableStep);
        ovEvent::Startup();
        ovCollisionManager::Startup();
        m_random = std::make_unique<shRandom>();
        MakeSceneView();
        // The fixture does not delete this itself. It becomes a child of m_scene below, and
        // TearDown empties it and shuts it down before the scene view is deleted.
        m_incidentals = new ovIncidentalSceneInGame;
        m_incidentals->Startup();
        m_incidentals->ReserveObjects(0);
        m_incidentals->ReserveStreamlinedObjects(4);
        m_incidentals->SetParent(m_scene);
        ovPlayerManager::GetInstance()->RegisterPlayer(m_player);
        // Ten units in front of the camera and some 40 from the objects. The door at (0, -6, 0)
        // with its radius of 10 therefore starts with the player out of reach.
        m_player.PlaceAt(mlVector3D(-40, 0, 0));
    }
    // Undoes SetUp largely in reverse. The objects are destroyed while the event and collision
    // managers still exist, and the base fixture goes last.
    void TearDown() override
    {
        ovPlayerManager::GetInstance()->DeregisterPlayer(m_player);
        ovPlayerManager::Shutdown();
        // SetUp starts no device, the tests do, so this allows for a test that ended without one.
        if (m_device != nullptr)
            StopDevice();
        m_incidentals->DestroyAllObjects();
        m_incidentals->Shutdown();
        DeleteSceneView();
        m_random.reset();
        ovCollisionManager::Shutdown();
        ovEvent::Shutdown();
        ovGame::SetStepTime(m_savedStep);
        spPS2SetGeometrySourceReader(m_reader);
        spPS2SetVertexSetMaker(m_maker);
        spSceneNodeFactory::Shutdown();
        PS2DrawingFixture::TearDown();
    }

    // className must be one the factory can make, since the result is dereferenced at once. The
    // record lives just until this function returns.
    void Add(const char* className, const char* prototype, const mlVector3D& at)
    {
        std::unique_ptr<dkObject> record(ovTest::StreamlinedRecord(prototype, "Info", at));
        m_incidentals->AddStreamlinedObject(
            *ovIncidentalObjectFactory::CreateInstance(className, record.get(), *m_incidentals));
    }

    // One frame drawn and thrown away, or drawn and shown.
    void Frame()
    {
        // Clearing to 0 makes a place where nothing was drawn read as c_black.
        m_device->SetRenderState(spRenderState_BackgroundColor, 0);
        m_device->BeginFrame();
        m_display->Render();
        m_device->EndFrame();
    }
    // Draws the scene twice: once through Frame, then again for the picture, which is taken after
    // ShowFrame and before EndFrame closes the frame.
    std::unique_ptr<gsPicture> Shot()
    {
        Frame();
        m_device->SetRenderState(spRenderState_BackgroundColor, 0);
        m_device->BeginFrame();
        m_display->Render();
        ShowFrame();
        auto picture = Displayed();
        m_device->EndFrame();
        return picture;
    }
    // Projects the world point with the display's own transform and drops the fraction to get a
    // pixel. A point that cannot be projected fails the test but does not stop it.
    uint32_t At(const gsPicture& picture, const mlVector3D& world) const
    {
        mlVector2D screen;
        EXPECT_TRUE(m_display->TransformPointToScreen(world, screen));
        return picture.At(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

    ovIncidentalSceneInGame* m_incidentals = nullptr;
    // Registered with the player manager by SetUp, and taken out by TearDown before this member is
    // destroyed.
    ovTest::RecordingCreature m_player;
    std::unique_ptr<shRandom> m_random;
    float m_savedStep = 0.0f;
    spPS2VertexSetMaker m_maker;
    spPS2GeometrySourceReader m_reader = nullptr;
};

} // namespace reusableDrawingTest

using namespace reusableDrawingTest;

TEST_F(ovReusableDrawingTest, PlanksStandUntilTheirEventThenOnlyTheirPiecesShowAtTheirPlaces)
{
    ovRenderingInfo info(*m_display, nullptr, 0);
    const mlVector3D planks(0, 0, 0);
    // Ten to the side and six up or down, so neither piece touches the planks' own square, which
    // ends at 2.
    const mlVector3D pieces[2] = {mlVector3D(0, -10, 6), mlVector3D(0, 10, -6)};
    StartWithFormat(4);
    ovIncidentalPrototype prototype;
    prototype.SetName("planks");
    prototype.m_scene = Square();
    // EventName carries the same text that is triggered further down; if they differ the planks
    // stay up.
    Information({{"EventName", "BreakPlanks"}, {"BarrierNumber", "1"}})->SetParent(prototype.m_scene);
    auto* broken = new spSceneNode;
    for (const mlVector3D& at : pieces)
    {
        spMeshSurface* piece = Square();
        piece->SetPosition(at);
        piece->SetParent(broken, spSceneNode::c_last);
    }
    // The barrier stands at the origin, so each piece's position within the broken scene is also
    // the world point compared below.
    prototype.m_alternativeScenes[0] = broken;
    prototype.m_alternativeSceneCount = 1;
    m_incidentals->Prototypes().Add(prototype);
    Add("dBarrier", "planks", planks);

    const uint32_t red = Drawn(0xFFFF0000u);
    auto before = Shot();
    EXPECT_EQ(At(*before, planks), red);
    for (const mlVector3D& at : pieces)
        EXPECT_EQ(At(*before, at), c_black);

    // No Update runs between the event and the next shot, so the change has to show without a
    // simulation step.
    ovEvent::TriggerEvent("BreakPlanks", nullptr);
    auto after = Shot();
    EXPECT_EQ(At(*after, planks), c_black);
    for (const mlVector3D& at : pieces)
        EXPECT_EQ(At(*after, at), red);
    // The hardware model must also have had nothing to report while drawing; its last report is
    // printed if it did.
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
}

TEST_F(ovReusableDrawingTest, ADoorsPanelShowsAtItsOpenPoseOnceAPlayerIsNear)
{
    ovRenderingInfo info(*m_display, nullptr, 0);
    const mlVector3D door(0, -6, 0);
    // Three times the panel's width: shut it covers y from -8 to -4, open from 4 to 8, so the two
    // poses cannot be confused.
    const mlVector3D slide(0, 12, 0);
    StartWithFormat(4);
    ovIncidentalPrototype prototype;
    prototype.SetName("door");
    prototype.m_scene = new spSceneNode;
    Information({{"OpenRadius", "10"}})->SetParent(prototype.m_scene);
    auto* animation = static_cast<bkAnimationPrototype*>(bkAnimationPrototypeMaker::CreateInstance());
    auto* model = new spSceneNode;
    spMeshSurface* panel = Square();
    // The translation channel below bears the same name, which ties its movement to this node.
    panel->SetName("panel");
    panel->SetParent(model);
    model->SetParent(animation);
    animation->SetParent(prototype.m_scene, spSceneNode::c_last);
    auto* clips = new bkAnimationSourceSet;
    auto* open = new bkAnimationStream;
    open->SetName("open");
    auto* channel = new bkAnimationTranslation;
    channel->SetName("panel");
    // The clip lasts one second and moves the panel from its rest position to the full slide in a
    // straight line.
    const float times[] = {0.0f, 1.0f};
    const mlVector3D values[] = {mlVector3D(0, 0, 0), slide};
    channel->SetSpline(new bkAnimationSplineLinear<mlVector3D>(2, times, values));
    open->AddChannel(channel);
    clips->AddAnimationSource(open);
    clips->SetParent(prototype.m_scene, spSceneNode::c_last);
    m_incidentals->Prototypes().Add(prototype);
    Add("door", "door", door);
    // The cast relies on "door" being the class name given to Add and on this being the first
    // streamlined object made.
    auto& made =
        *static_cast<ovIncidentalObjectStreamlined_LockableDoor*>(m_incidentals->StreamlinedObject(0));
    // Stops here if the door found no opening animation, because the controller is dereferenced
    // after the loop.
    ASSERT_NE(made.m_openController, nullptr);

    const uint32_t red = Drawn(0xFFFF0000u);
    auto shut = Shot();
    EXPECT_EQ(At(*shut, door), red);
    EXPECT_EQ(At(*shut, door + slide), c_black);

    // The player comes within the radius; each step the scene updates, the door is seen, its
    // animation applied.
    m_player.PlaceAt(door + mlVector3D(-5, 0, 0));
    // Forty steps of 1/30 are about 1.33 seconds, enough for the one-second clip with some steps
    // to spare for the door to notice the player.
    for (int step = 0; step < 40; ++step)
    {
        m_incidentals->Update();
        Frame();
        made.m_animationActor->UpdateAnimation(c_reusableStep);
    }
    EXPECT_TRUE(made.m_openController->IsFinished());
    auto opened = Shot();
    EXPECT_EQ(At(*opened, door), c_black);
    EXPECT_EQ(At(*opened, door + slide), red);
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
}

TEST_F(ovReusableDrawingTest, ABridgeDrawsWithoutItsFallenPiecesWhichShowAtTheirRubbleAndThenThePile)
{
    ovRenderingInfo info(*m_display, nullptr, 0);
    // The centres are 5 apart and the squares 4 wide, leaving a gap of 1 between neighbours.
    const mlVector3D places[3] = {mlVector3D(0, -5, 0), mlVector3D(0, 0, 0), mlVector3D(0, 5, 0)};
    const mlVector3D pile(0, 0, 7);
    StartWithFormat(4);
    ovIncidentalPrototype prototype;
    prototype.SetName("bridge");
    prototype.m_scene = new spSceneNode;
    const char* names[3] = {"Bit_01", "Bit_02", "Bit_03"};
    for (int i = 0; i < 3; ++i)
    {
        spMeshSurface* piece = Square();
        piece->SetName(names[i]);
        piece->SetPosition(places[i]);
        piece->SetParent(prototype.m_scene, spSceneNode::c_last);
    }
    spMeshSurface* rubble = Square();
    // Part of the same scene as the bits, yet it must stay undrawn while the bridge stands; its
    // name sets it apart from them.
    rubble->SetName("BridgePile");
    rubble->SetPosition(pile);
    rubble->SetParent(prototype.m_scene, spSceneNode::c_last);
    m_incidentals->Prototypes().Add(prototype);
    Add("destructobridge", "bridge", mlVector3D(0, 0, 0));
    auto& bridge = *static_cast<ovIncidentalObjectStreamlined_DestructoBridge*>(m_incidentals->StreamlinedObject(0));

    const uint32_t red = Drawn(0xFFFF0000u);
    auto standing = Shot();
    for (const mlVector3D& at : places)
        EXPECT_EQ(At(*standing, at), red);
    EXPECT_EQ(At(*standing, pile), c_black);

    // Two pieces down: the third still stands; the fallen draw only as their rubble.
    ovEvent::TriggerEvent("DestroyBridge", nullptr);
    // The limit of 20 steps keeps a bridge that does not fall from hanging the test; the assertion
    // after it then reports the failure.
    for (int step = 0; step < 20 && bridge.FallenCount() < 2; ++step)
        m_incidentals->Update();
    ASSERT_EQ(bridge.FallenCount(), 2);
    // Hidden at their places while their objects, moved 7 down, draw them there.
    auto dropRubble = [this] {
        for (int i = 0; i < m_incidentals->ObjectCount(); ++i)
        {
            ovIncidentalObject& rubble = *m_incidentals->Object(i);
            // Worked out from the body and not from the previous transform, so a second call does
            // not lower a piece by another 7. A body still at (0, -5, 0) is drawn at (0, -5, -7),
            // covering z from -9 to -5, clear of both the bridge and the pile.
            if (rubble.IsActive())
                rubble.m_transform.SetTranslation(rubble.m_body.GetPosition() - mlVector3D(0, 0, 7));
        }
    };
    dropRubble();
    auto falling = Shot();
    EXPECT_EQ(At(*falling, places[0]), c_black);
    EXPECT_EQ(At(*falling, places[1]), c_black);
    EXPECT_EQ(At(*falling, places[2]), red);
    EXPECT_EQ(At(*falling, mlVector3D(0, -5, -7)), red);
    EXPECT_EQ(At(*falling, mlVector3D(0, 0, -7)), red);
    // The third piece has not fallen, so nothing may be drawn below it yet.
    EXPECT_EQ(At(*falling, mlVector3D(0, 5, -7)), c_black);
    EXPECT_EQ(At(*falling, pile), c_black);

    // The last falls and the pile shows.
    for (int step = 0; step < 20 && !bridge.PileShown(); ++step)
        m_incidentals->Update();
    // Repeated because the last piece now has rubble too, and the updates may have moved the
    // others. Left near the bridge, rubble could turn the black checks below red.
    dropRubble();
    auto gone = Shot();
    for (const mlVector3D& at : places)
        EXPECT_EQ(At(*gone, at), c_black);
    EXPECT_EQ(At(*gone, pile), red);
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
}

TEST_F(ovReusableDrawingTest, RailingPostsDrawLeaningTowardTheirPointsAfterASwipe)
{
    ovRenderingInfo info(*m_display, nullptr, 0);
    StartWithFormat(4);
    ovIncidentalPrototype prototype;
    prototype.SetName("railing");
    prototype.m_scene = new spSceneNode;
    const mlVector3D posts[3] = {mlVector3D(0, -8, 0), mlVector3D(0, 0, 0), mlVector3D(0, 8, 0)};
    for (int i = 0; i < 3; ++i)
    {
        spMeshSurface* post = Square();
        post->SetName("railpostv");
        post->SetPosition(posts[i]);
        post->SetParent(prototype.m_scene, spSceneNode::c_last);
    }
    m_incidentals->Prototypes().Add(prototype);
    Add("QueenRailing", "railing", mlVector3D(0, 0, 0));
    auto& railing = *static_cast<ovIncidentalObjectStreamlined_QueenRailing*>(m_incidentals->StreamlinedObject(0));

    // Beside the upright square, inside it once it has turned about 64 degrees toward +y.
    const mlVector3D beyond(0, 2.4f, -0.83f);
    const uint32_t red = Drawn(0xFFFF0000u);
    auto upright = Shot();
    EXPECT_EQ(At(*upright, posts[1]), red);
    EXPECT_EQ(At(*upright, beyond), c_black);

    // The middle point pushed out to +y: the post turns about the view axis toward it.
    ovSendIncidentalMessage("DistortQueenRailing 0 -1 0.95 3");
    // One step carries the message's effect into the body orientation read next.
    m_incidentals->Update();
    const ovQueenRailingElement& middle = *railing.m_elements[1];
    const mlVector3D up = middle.m_body.GetOrientation().TransformVector(mlVector3D(0, 0, 1));
    // The y part of the turned up axis is the sine of the lean, so 0.8 asks for more than about 53
    // degrees; 64 degrees would give 0.90.
    EXPECT_GT(up.y, 0.8f);
    auto leaning = Shot();
    // The post turns about its own centre, so this point stays covered at whatever angle; the
    // proof of the lean is the point beyond.
    EXPECT_EQ(At(*leaning, posts[1]), red);
    EXPECT_EQ(At(*leaning, beyond), red);
    EXPECT_EQ(middle.m_drawState, 1);
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
}
