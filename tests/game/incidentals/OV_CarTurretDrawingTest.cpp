// The car and the turret's light drawn through a scene display, the console device and the whole
// hardware model: the light's disc where the beam meets the ground, white while scanning and red
// while attacking, bright in the middle and faint at the rim; the car's wheels raised by their
// travel; nothing of a car that has exploded.

#include "tests/game/support/OV_RecordingIncidentals.h"
#include "tests/game/support/OV_ConsoleGeometrySets.h"
#include "tests/render/extras/SP_PS2DrawingTestDevice.h"
#include "tests/render/scene/SP_SceneViewTestSetUp.h"

#include "game/core/OV_CollisionManager.h"
#include "game/incidentals/OV_IncidentalObjectStreamlined_Car.h"
#include "game/incidentals/OV_IncidentalScene.h"
#include "game/incidentals/OV_TurretTorchTerminator.h"
#include "game/materials/OV_RenderingInfo.h"

#include "render/device/ps2/SP_PS2GeometrySet.h"
#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneOptimiser.h"
#include "render/scene/ps2/SP_PS2GeometrySource.h"
#include "render/scene/ps2/SP_PS2VertexSet.h"

#include <gtest/gtest.h>

#include <memory>

namespace carTurretDrawingTest
{

constexpr uint32_t c_nothing = 0xFF000000u;
constexpr uint16_t c_wheelIndices[6] = {0, 1, 2, 2, 1, 3};

// A red square in the plane x = 0 facing the camera at (-50, 0, 0), 2 units wide, centred on the
// node's origin.
spMeshSurface* WheelSquare()
{
    spVertexSet* set =
        spRenderDeviceBase::GetInstance()->CreateVertexSet(4, spVertexSet::Position | spVertexSet::Color);
    set->InitialiseDefaultAttributes();
    {
        spVertexIteratorGroup group(*set, spVertexSet::Write);
        for (int i = 0; i < 4; ++i)
        {
            group.m_position[i] = mlVector3D(0.0f, (i & 1) != 0 ? 1.0f : -1.0f, (i >> 1) != 0 ? 1.0f : -1.0f);
            group.m_color[i] = spColor(1, 0, 0, 1);
        }
    }
    set->Unlock();
    return ovTest::TriangleListMesh(set, c_wheelIndices, 6);
}

uint32_t RedOf(uint32_t pixel)
{
    return pixel & 0xFFu;
}

uint32_t GreenOf(uint32_t pixel)
{
    return (pixel >> 8) & 0xFFu;
}

class ovCarTurretDrawingTest : public spTest::PS2DrawingFixture, protected spTest::SceneView
{
protected:
    void SetUp() override
    {
        PS2DrawingFixture::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        m_maker = spPS2GetVertexSetMaker();
        m_reader = spPS2GetGeometrySourceReader();
        spPS2InstallVertexSetMaker();
        spPS2InstallGeometrySourceReader();
        ovCollisionManager::Startup();
        MakeSceneView();
        m_incidentals = new ovIncidentalScene(false);
        m_incidentals->SetParent(m_scene);
    }
    void TearDown() override
    {
        if (m_device != nullptr)
            StopDevice();
        DeleteSceneView();
        ovCollisionManager::Shutdown();
        spPS2SetGeometrySourceReader(m_reader);
        spPS2SetVertexSetMaker(m_maker);
        spSceneNodeFactory::Shutdown();
        PS2DrawingFixture::TearDown();
    }

    // Once the device is up: a car at the origin whose two front wheels are squares 5 below and 10 to
    // either side.
    ovIncidentalObjectStreamlined_Car& PlaceCar()
    {
        ovIncidentalPrototype prototype;
        prototype.SetName("Car");
        prototype.m_boundingBox = spBoundingBox(mlVector3D(-2, -12, -6), mlVector3D(2, 12, 0));
        auto* root = new spSceneNode;
        const char* names[2] = {"Wheel_FR", "Wheel_FL"};
        for (int i = 0; i < 2; ++i)
        {
            auto* wheel = new spSceneNode;
            wheel->SetName(names[i]);
            wheel->SetPosition(mlVector3D(0, i == 0 ? -10.0f : 10.0f, -5));
            WheelSquare()->SetParent(wheel);
            wheel->SetParent(root);
        }
        prototype.m_scene = root;
        m_incidentals->Prototypes().Add(prototype);
        std::unique_ptr<dkObject> record(ovTest::StreamlinedRecord("Car", "car", mlVector3D(0, 0, 0)));
        auto* car = new ovIncidentalObjectStreamlined_Car(*record, *m_incidentals);
        m_incidentals->ReserveStreamlinedObjects(1);
        m_incidentals->AddStreamlinedObject(*car);
        return *car;
    }

    std::unique_ptr<gsPicture> Draw(const std::function<void()>& started)
    {
        ovRenderingInfo info(*m_display, nullptr, 0);
        return DrawDisplayTwice(*m_display, started);
    }

    uint32_t At(const gsPicture& picture, const mlVector3D& world) const
    {
        mlVector2D screen;
        EXPECT_TRUE(m_display->TransformPointToScreen(world, screen));
        return picture.At(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

    ovIncidentalScene* m_incidentals = nullptr;
    spPS2VertexSetMaker m_maker;
    spPS2GeometrySourceReader m_reader = nullptr;
};

} // namespace carTurretDrawingTest

using namespace carTurretDrawingTest;

TEST_F(ovCarTurretDrawingTest, TheLightsDiscShowsWhereTheBeamMeetsTheGroundBrightInTheMiddleAndFaintAtTheRim)
{
    // The "ground" is the plane x = 3 facing the camera; the beam comes from behind the camera's
    // axis and meets it at (3, 4, 2), lifted 0.05 along z.
    const mlVector4D ground(-1, 0, 0, -3);
    const mlVector3D spot(3, 4, 2.05f);
    struct Case
    {
        const char* name;
        spColor colour;
    };
    for (const Case& c : {Case{"scanning", spColorWhite}, Case{"attacking", spColorRed}})
    {
        SCOPED_TRACE(c.name);
        ovTurretTorchTerminator* torch = nullptr;
        auto picture = Draw([&] {
            torch = new ovTurretTorchTerminator;
            torch->m_tanHalfAngle = 2.5f / 20.0f;
            torch->m_colour = c.colour;
            torch->SetTorch(mlVector3D(-10, 4, 2), mlVector3D(1, 0, 0), ground);
            torch->SetParent(m_scene);
        });
        const uint32_t centre = At(*picture, spot);
        const uint32_t nearRim = At(*picture, spot + mlVector3D(0, 2.2f, 0));
        EXPECT_GT(RedOf(centre), 150u);
        EXPECT_GT(RedOf(nearRim), 0u);
        EXPECT_LT(RedOf(nearRim), RedOf(centre) / 2);
        EXPECT_EQ(GreenOf(centre) > 150u, c.colour.g > 0.0f);
        // Outside the disc and where the camera looks past it: nothing.
        EXPECT_EQ(At(*picture, spot + mlVector3D(0, 3.2f, 0)), c_nothing);
        EXPECT_EQ(At(*picture, mlVector3D(3, -4, -2)), c_nothing);
        EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
        delete torch;
        StopDevice();
    }
}

TEST_F(ovCarTurretDrawingTest, TheWheelsShowRaisedByTheirTravelAndAnExplodedCarShowsNothing)
{
    ovIncidentalObjectStreamlined_Car* car = nullptr;
    auto picture = Draw([&] {
        car = &PlaceCar();
        car->m_wheels[0].m_travel = 3.0f;
    });
    const uint32_t red = Drawn(0xFFFF0000u);
    // The right front wheel raised by 3, the left one where it was built.
    EXPECT_EQ(At(*picture, mlVector3D(0, -10, -2)), red);
    EXPECT_EQ(At(*picture, mlVector3D(0, -10, -5.5f)), c_nothing);
    EXPECT_EQ(At(*picture, mlVector3D(0, 10, -5)), red);
    EXPECT_EQ(At(*picture, mlVector3D(0, 10, -2)), c_nothing);
    // The shared tree's wheels keep the rest positions between frames of other cars.
    EXPECT_EQ(ovTest::Text(car->m_wheelNodes[1]->GetPosition()), ovTest::Text(mlVector3D(0, 10, -5)));
    StopDevice();

    auto after = Draw([&] { car->m_smoulderDelay = 0.25f; });
    EXPECT_EQ(At(*after, mlVector3D(0, -10, -2)), c_nothing);
    EXPECT_EQ(At(*after, mlVector3D(0, 10, -5)), c_nothing);
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
}
