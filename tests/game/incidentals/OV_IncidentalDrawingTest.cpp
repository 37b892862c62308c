// Incidental objects drawn through a scene display, the console device and the whole hardware model:
// one prototype tree shared by several objects shows at each placement in one frame, full objects
// through the normal cull and streamlined ones through their own; beyond its level-of-detail distance
// an object is not drawn.

#include "tests/game/support/OV_RecordingIncidentals.h"
#include "tests/game/support/OV_ConsoleGeometrySets.h"
#include "tests/render/extras/SP_PS2DrawingTestDevice.h"
#include "tests/render/scene/SP_SceneViewTestSetUp.h"

#include "game/incidentals/OV_IncidentalCullLogic_Normal.h"
#include "game/incidentals/OV_IncidentalObjectStreamlined.h"
#include "game/incidentals/OV_IncidentalScene.h"
#include "game/incidentals/OV_IncidentalUtil.h"
#include "game/materials/OV_DynamicLightingControl.h"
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

namespace incidentalDrawingTest
{

constexpr uint32_t c_black = 0xFF000000u;
constexpr uint16_t c_squareIndices[6] = {0, 1, 2, 2, 1, 3};

// A red square in the plane x = 0 facing the camera at (-50, 0, 0), 8 units wide, centred on the
// node's origin.
spMeshSurface* Square()
{
    spVertexSet* set =
        spRenderDeviceBase::GetInstance()->CreateVertexSet(4, spVertexSet::Position | spVertexSet::Color);
    set->InitialiseDefaultAttributes();
    {
        spVertexIteratorGroup group(*set, spVertexSet::Write);
        for (int i = 0; i < 4; ++i)
        {
            group.m_position[i] = mlVector3D(0.0f, (i & 1) != 0 ? 4.0f : -4.0f, (i >> 1) != 0 ? 4.0f : -4.0f);
            group.m_color[i] = spColor(1, 0, 0, 1);
        }
    }
    set->Unlock();
    return ovTest::TriangleListMesh(set, c_squareIndices, 6);
}

class ovIncidentalDrawingTest : public spTest::PS2DrawingFixture, protected spTest::SceneView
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
        MakeSceneView();
        m_incidentals = new ovIncidentalScene(false);
        m_incidentals->SetParent(m_scene);
    }
    void TearDown() override
    {
        if (m_device != nullptr)
            StopDevice();
        DeleteSceneView();
        spPS2SetGeometrySourceReader(m_reader);
        spPS2SetVertexSetMaker(m_maker);
        spSceneNodeFactory::Shutdown();
        PS2DrawingFixture::TearDown();
    }

    // Once the device is up: the prototype "Crate" (a square, owned by the scene) and an active
    // streamlined object of it at each placement.
    void Place(std::initializer_list<mlVector3D> placements, bool lit)
    {
        ovIncidentalPrototype crate;
        crate.SetName("Crate");
        crate.m_scene = Square();
        m_incidentals->Prototypes().Add(crate);
        m_incidentals->ReserveStreamlinedObjects(static_cast<int>(placements.size()));
        for (const mlVector3D& at : placements)
        {
            std::unique_ptr<dkObject> record(ovTest::StreamlinedRecord("Crate", "crate", at));
            auto* object = new ovTest::RecordingStreamlined(*record, *m_incidentals);
            if (lit)
                object->m_lightingSwitcher = new ovDynamicLightingDomainSwitcher(
                    ovDynamicLightingDomain_Creatures, ovDynamicLightingDomainSwitcher::s_defaultSample,
                    ovDynamicLightingDomainSwitcher::SamplePointMode_World);
            m_incidentals->AddStreamlinedObject(*object);
        }
    }

    // Once the device is up: the prototype and a full object of it with the normal cull at each place.
    void PlaceFull(std::initializer_list<mlVector3D> placements)
    {
        ovIncidentalPrototype crate;
        crate.SetName("Crate");
        crate.m_scene = Square();
        m_incidentals->Prototypes().Add(crate);
        m_incidentals->LogicSet().AddCullLogic(*new ovIncidentalCullLogic_Normal("Normal"));
        m_incidentals->ReserveObjects(static_cast<int>(placements.size()));
        for (const mlVector3D& at : placements)
        {
            ovIncidentalObject& object = *m_incidentals->CreateObject(false);
            object.m_prototypeIndex = 0;
            object.m_transform.SetTranslation(at);
            ovIncidentalUtil::ApplyCullLogic(object, *m_incidentals, "Normal", true);
        }
    }

    std::unique_ptr<gsPicture> Draw(std::initializer_list<mlVector3D> placements, bool lit)
    {
        ovRenderingInfo info(*m_display, nullptr, 0);
        return DrawDisplayTwice(*m_display, [&] { Place(placements, lit); });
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

} // namespace incidentalDrawingTest

using namespace incidentalDrawingTest;

TEST_F(ovIncidentalDrawingTest, TwoObjectsOfOnePrototypeTreeShowAtTheirTwoPlacementsInOneFrame)
{
    const mlVector3D left(0, -12, 0);
    const mlVector3D right(0, 12, 5);
    auto picture = Draw({left, right}, false);
    const uint32_t red = Drawn(0xFFFF0000u);
    EXPECT_EQ(At(*picture, left), red);
    EXPECT_EQ(At(*picture, right), red);
    EXPECT_EQ(At(*picture, right + mlVector3D(0, 3, 3)), red);
    // Where the tree itself stands and between the two: nothing.
    EXPECT_EQ(At(*picture, mlVector3D(0, 0, 0)), c_black);
    EXPECT_EQ(At(*picture, right + mlVector3D(0, 0, -6)), c_black);
    EXPECT_EQ(m_incidentals->StreamlinedObject(0)->m_visibility, 1);
    EXPECT_EQ(m_incidentals->StreamlinedObject(1)->m_visibility, 1);
    // The shared tree is put back where it was, lifted by a hair.
    const mlTransform* own = m_incidentals->Prototype(0)->m_scene->GetLocalToParentTransform();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(ovTest::Text(own->GetTranslation()), ovTest::Text(mlVector3D(0, 0, 1.0e-5f)));
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
}

TEST_F(ovIncidentalDrawingTest, WithALightingSwitcherAnObjectBeyondItsLevelOfDetailDistanceIsAbsent)
{
    // The camera stands at (-50, 0, 0): the near object is 50 away, the far one about 90.
    m_incidentals->SetClipDistanceForLOD(0, 70.0f);
    const mlVector3D nearby(0, -12, 0);
    const mlVector3D beyond(40, 12, 0);
    auto picture = Draw({nearby, beyond}, true);
    EXPECT_EQ(At(*picture, nearby), Drawn(0xFFFF0000u));
    EXPECT_EQ(At(*picture, beyond), c_black);
    EXPECT_EQ(m_incidentals->StreamlinedObject(0)->m_visibility, 1);
    EXPECT_EQ(m_incidentals->StreamlinedObject(1)->m_visibility, 2);
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
}

TEST_F(ovIncidentalDrawingTest, ThreeFullObjectsOfOnePrototypeShowAndAFourthBeyondItsDistanceDoesNot)
{
    // The camera stands at (-50, 0, 0) looking along +x; the level-of-detail clip is 70 from it.
    m_incidentals->SetClipDistanceForLOD(0, 70.0f);
    const mlVector3D places[] = {{0, -14, 0}, {0, 0, 8}, {0, 14, -8}, {60, 0, -14}};
    std::unique_ptr<gsPicture> picture;
    {
        ovRenderingInfo info(*m_display, nullptr, 0);
        picture = DrawDisplayTwice(*m_display, [&] { PlaceFull({places[0], places[1], places[2], places[3]}); });
    }
    const uint32_t red = Drawn(0xFFFF0000u);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(At(*picture, places[i]), red) << i;
        EXPECT_EQ(m_incidentals->Object(i)->m_visibility, 1) << i;
    }
    EXPECT_EQ(At(*picture, places[3]), c_black);
    EXPECT_EQ(m_incidentals->Object(3)->m_visibility, 2);
    EXPECT_EQ(At(*picture, mlVector3D(0, -7, 0)), c_black);
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
    m_incidentals->DestroyAllObjects();
}
