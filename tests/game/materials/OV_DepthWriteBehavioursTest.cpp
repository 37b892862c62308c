/*
 * Checks which surfaces, effect groups and prototypes get behaviours that switch depth write off
 * for translucent drawing, and that depth write is switched on again afterwards. Most tests build
 * small surfaces with one blend mode per element, attach behaviours to a tree, then either read
 * the flags per element or compare the device's log. The optimiser tests depend on scope: a
 * background environment changes a shared default element behaviour while it lives, and its end
 * must undo that without disturbing a default set later.
 */
#include "game/materials/OV_DepthWriteBehaviours.h"

#include "game/materials/OV_RegulatedRenderState.h"
#include "game/particles/OV_PrototypeSet.h"

#include "tests/game/materials/OV_EdgeMeshes.h"
#include "tests/render/scene/SP_MeshTestFixture.h"

#include "render/extras/effects/SP_EffectGroup.h"
#include "render/scene/SP_SceneNodeInstance.h"
#include "render/scene/SP_SceneOptimiser.h"
#include "render/scene/SP_SurfaceProperties.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

class ovDepthWriteBehaviourTest : public spTest::MeshFixture
{
protected:
    // A surface with one element per blend mode.
    static spMeshSurface* Surface(const std::vector<spPixelBlendMode>& blends)
    {
        // Every element gets the same single triangle, so the elements of a surface differ in
        // blend mode alone.
        std::vector<ovTest::EdgeMeshFaces> elements(blends.size(), ovTest::List({0, 1, 2}));
        spMeshSurface* surface = ovTest::EdgeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, elements);
        for (size_t i = 0; i < blends.size(); ++i)
            surface->GetElement(static_cast<int>(i))
                .GetSurfaceProperties()
                ->GetRenderStateGroup()
                .SetPixelBlend(blends[i]);
        return surface;
    }
    static const ovSelectiveTranslucentElementBehaviour* Selective(const spMeshSurface& surface)
    {
        // The cast is unchecked: use it on surfaces whose element behaviour is known to be the
        // selective one. For a surface that may have none, the tests compare GetElementBehaviour()
        // with nullptr instead.
        return static_cast<const ovSelectiveTranslucentElementBehaviour*>(surface.GetElementBehaviour());
    }
    static std::vector<bool> Flags(const spMeshSurface& surface)
    {
        std::vector<bool> flags;
        for (int i = 0; i < surface.GetElementCount(); ++i)
            flags.push_back(Selective(surface)->GetDepthWrite(i));
        return flags;
    }
    // The depth-write lines of the device log.
    std::vector<std::string> DepthWrites()
    {
        // Taking the log also empties it, which is why tests call Take() and drop the result just
        // before the step they measure.
        std::vector<std::string> lines = m_device->Take();
        // State-block lines are kept beside option 7 so that the optimiser tests can see on which
        // side of a block a depth-write change falls.
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [](const std::string& line) {
                                       return line.rfind("SetRenderOption 7", 0) != 0 &&
                                              line != "GetStateBlock";
                                   }),
                    lines.end());
        return lines;
    }

    // A member, so the environment exists before each test body runs and lasts until the fixture
    // is destroyed.
    ovRegulatedRenderStateEnvironment m_environment;
};

TEST_F(ovDepthWriteBehaviourTest, TranslucentModes)
{
    // Of the 14 modes, three clear depth write; comparing against the whole range also catches a
    // mode that is wrongly added.
    for (int mode = 0; mode < 14; ++mode)
        EXPECT_EQ(ovClearDepthWriteForBlendMode(static_cast<spPixelBlendMode>(mode)),
                  mode == 2 || mode == 4 || mode == 10)
            << mode;
}

TEST_F(ovDepthWriteBehaviourTest, SelectiveBehaviourGoesOnlyWhereItIsNeeded)
{
    spSceneNode root;
    // Neither of these modes clears depth write, so the surface must be left without an element
    // behaviour and without a render behaviour.
    spMeshSurface* opaque = Surface({spPixelBlendMode_Opaque, spPixelBlendMode_AlphaThreshold});
    opaque->SetParent(&root);
    ovSelectiveTranslucentElementBehaviour::AttachToTree(root, false);
    EXPECT_EQ(opaque->GetElementBehaviour(), nullptr);
    EXPECT_EQ(opaque->GetRenderBehaviour(), nullptr);

    // All elements: the start node only; below it, a surface is treated by its own modes.
    spMeshSurface* start = Surface({spPixelBlendMode_Opaque, spPixelBlendMode_AlphaThreshold});
    spMeshSurface* mixed =
        Surface({spPixelBlendMode_Opaque, spPixelBlendMode_Add, spPixelBlendMode_Multiply});
    mixed->SetParent(start);
    spMeshSurface* below = Surface({spPixelBlendMode_Opaque});
    below->SetParent(start);
    ovSelectiveTranslucentElementBehaviour::AttachToTree(*start, true);
    // Both flags are false although neither mode is translucent: passing true overrides the modes
    // on the start node.
    EXPECT_EQ(Flags(*start), (std::vector<bool>{false, false}));
    // Here the modes decide: Add loses depth write, while Opaque and Multiply keep it.
    EXPECT_EQ(Flags(*mixed), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(below->GetElementBehaviour(), nullptr);
    // The last element may leave depth write off, so the surface also needs a render behaviour
    // that turns it on again.
    ASSERT_NE(start->GetRenderBehaviour(), nullptr);
    EXPECT_EQ(start->GetRenderBehaviour()->GetTypeInformation(),
              ovReenableDepthWriteBehaviour::GetStaticTypeInformation());

    // An existing element behaviour is kept, its children still visited.
    const spMeshElementBehaviour* before = start->GetElementBehaviour();
    // Added after the first call, so its flags can come from the second call alone, reached
    // through a start node that was already treated.
    spMeshSurface* late = Surface({spPixelBlendMode_Alpha});
    late->SetParent(start);
    ovSelectiveTranslucentElementBehaviour::AttachToTree(*start, true);
    EXPECT_EQ(start->GetElementBehaviour(), before);
    EXPECT_EQ(Flags(*late), std::vector<bool>{false});
    delete start;
}

TEST_F(ovDepthWriteBehaviourTest, EachElementDrawsWithItsOwnDepthWrite)
{
    std::unique_ptr<spMeshSurface> mixed(Surface({spPixelBlendMode_Opaque, spPixelBlendMode_AddAlpha}));
    ovSelectiveTranslucentElementBehaviour::AttachToTree(*mixed, false);
    m_device->Take();
    mixed->Render();
    // The first two log lines come from the elements, 1 for Opaque and 0 for AddAlpha. This call
    // gives the third, which leaves depth write on for whatever is drawn next.
    mixed->GetRenderBehaviour()->PostRender();
    EXPECT_EQ(DepthWrites(), (std::vector<std::string>{"SetRenderOption 7 1", "SetRenderOption 7 0",
                                                       "SetRenderOption 7 1"}));

    // A clone keeps the flags; an element added later keeps depth write.
    std::unique_ptr<spMeshElementBehaviour> copy(mixed->GetElementBehaviour()->Clone());
    auto& selective = static_cast<ovSelectiveTranslucentElementBehaviour&>(*copy);
    EXPECT_EQ(selective.GetElementCount(), 2);
    EXPECT_FALSE(selective.GetDepthWrite(1));
    // Index 2 lies past the two stored flags and must answer true rather than read out of range.
    EXPECT_TRUE(selective.GetDepthWrite(2));
}

TEST_F(ovDepthWriteBehaviourTest, ClearingBehavioursGoOnMeshesAndEffectGroups)
{
    for (bool groupsOnly : {false, true})
    {
        spSceneNode root;
        spMeshSurface* mesh = Surface({spPixelBlendMode_Opaque});
        mesh->SetParent(&root);
        auto* group = new spxEffectGroup;
        group->SetParent(mesh);
        if (groupsOnly)
            ovPreciseColorBlendAndDepthWriteClearBehaviour::ApplyToEffectGroups(root);
        else
            ovDepthWriteClearBehaviour::ApplyToSceneTree(root);
        EXPECT_EQ(root.GetRenderBehaviour(), nullptr);
        // The mesh is treated by the whole-tree call and left alone by the groups-only call, so
        // being null must match groupsOnly.
        EXPECT_EQ(mesh->GetRenderBehaviour() == nullptr, groupsOnly);
        ASSERT_NE(group->GetRenderBehaviour(), nullptr);
        // The group sits below the mesh, so both calls have to descend; the owner check shows that
        // the behaviour is bound to the group itself.
        EXPECT_EQ(group->GetRenderBehaviour()->GetOwner(), group);
        m_device->Take();
        group->GetRenderBehaviour()->PreRender();
        group->GetRenderBehaviour()->PostRender();
        EXPECT_EQ(DepthWrites(), (std::vector<std::string>{"SetRenderOption 7 0", "SetRenderOption 7 1"}));
        std::unique_ptr<spSceneNodeBehaviour> clone(group->GetRenderBehaviour()->Clone());
        // Compares the dynamic type, so a clone that fell back to a base class would be noticed.
        EXPECT_EQ(clone->GetTypeInformation(), group->GetRenderBehaviour()->GetTypeInformation());
    }
}

TEST_F(ovDepthWriteBehaviourTest, TranslucentBackgroundCompilesWithoutDepthWrite)
{
    std::vector<std::string> inside;
    {
        ovBackgroundOptimisationEnvironment environment;
        std::unique_ptr<spMeshSurface> mesh(Surface({spPixelBlendMode_Opaque, spPixelBlendMode_Add}));
        m_device->Take();
        spSceneOptimiser::Optimise(mesh.get(), 0x200);
        // The log is taken while the environment still lives, so nothing its destructor does can
        // end up in these lines.
        inside = DepthWrites();
    }
    // One state block per element. The 0 stands between them, so it follows the opaque element's
    // block and applies by the time the translucent one is fetched.
    EXPECT_EQ(inside, (std::vector<std::string>{"GetStateBlock", "SetRenderOption 7 0", "GetStateBlock"}));
    // Leaving the environment restored the preferred depth write.
    std::unique_ptr<spMeshSurface> mesh(Surface({spPixelBlendMode_Opaque, spPixelBlendMode_Add}));
    m_device->Take();
    spSceneOptimiser::Optimise(mesh.get(), 0x200);
    // The same surface outside the environment fetches its two blocks with no depth-write change,
    // which shows that the effect ended with the scope.
    EXPECT_EQ(DepthWrites(), (std::vector<std::string>{"GetStateBlock", "GetStateBlock"}));
    EXPECT_EQ(spMeshElementBehaviour::s_defaultBehaviour, nullptr);
}

TEST_F(ovDepthWriteBehaviourTest, ALaterDefaultBehaviourIsKept)
{
    // Declared outside the inner block so that it outlives the environment, whose destructor must
    // find a default that is no longer its own and leave it in place.
    spMeshElementBehaviour later;
    {
        ovBackgroundOptimisationEnvironment environment;
        spMeshElementBehaviour::s_defaultBehaviour = &later;
    }
    EXPECT_EQ(spMeshElementBehaviour::s_defaultBehaviour, &later);
    // The shared pointer refers to a local object, so it is reset before that object goes;
    // otherwise later tests would use a dangling default.
    spMeshElementBehaviour::s_defaultBehaviour = nullptr;
}

TEST_F(ovDepthWriteBehaviourTest, PrototypesOfASetAreTreatedToo)
{
    auto* prototype = new spSceneNodePrototype(Surface({spPixelBlendMode_Alpha}));
    spSceneNode tree;
    (new spSceneNodeInstance(prototype, 0))->SetParent(&tree);
    ovPrototypeSet set;
    // Gather has to run before the attach call, because it fills the set from the instances in the
    // tree. The surface hangs under the prototype and is not a child of the tree.
    set.Gather(tree);
    ovSelectiveTranslucentElementBehaviour::AttachToTree(set, false);
    EXPECT_NE(static_cast<spMeshSurface*>(prototype->GetRoot())->GetElementBehaviour(), nullptr);
}

} // namespace
