// Detail levels: the detail trees' mesh elements appended to the main tree's meshes and chosen by
// the controller's level, with trees of other shapes matched as far as both go.

#include "render/extras/mesh/SP_MeshDetail.h"
#include "render/extras/mesh/SP_MeshPrimitives.h"

#include "tests/render/scene/SP_MeshTestFixture.h"

#include "render/scene/SP_MeshSurface.h"

#include <memory>

namespace
{

class spxMeshDetailTest : public spTest::MeshFixture
{
protected:
    // A plain root with a plain child holding one box mesh, and the mesh itself.
    static spSceneNode* Tree(spMeshSurface** mesh = nullptr)
    {
        auto* root = new spSceneNode;
        auto* holder = new spSceneNode;
        holder->SetParent(root);
        spMeshSurface* box = spxMeshPrimitives::CreateBox(1, 1, 1);
        box->SetParent(holder);
        if (mesh != nullptr)
            *mesh = box;
        return root;
    }
    // The element indices the mesh lets through at the level.
    static std::vector<int> Drawn(spMeshSurface* mesh, spxMeshDetailController& controller, int level)
    {
        controller.SetDetailLevel(level);
        std::vector<int> drawn;
        for (int i = 0; i < mesh->GetElementCount(); ++i)
            if (mesh->GetElementBehaviour()->Render(mesh, &mesh->GetElement(i), i))
                drawn.push_back(i);
        return drawn;
    }
};

TEST_F(spxMeshDetailTest, EachLevelDrawsOnlyItsOwnElements)
{
    spMeshSurface* mesh = nullptr;
    std::unique_ptr<spSceneNode> root(Tree(&mesh));
    std::unique_ptr<spSceneNode> first(Tree());
    std::unique_ptr<spSceneNode> second(Tree());
    spSceneNode* details[] = {first.get(), second.get()};
    std::unique_ptr<spxMeshDetailController> controller(
        spxMeshDetailManager::CreateTreeDetailController(root.get(), details, 2));
    EXPECT_EQ(controller->GetLevelCount(), 3);
    EXPECT_EQ(controller->GetDetailLevel(), 0);
    ASSERT_EQ(mesh->GetElementCount(), 3);
    // The plain nodes get no behaviour.
    EXPECT_EQ(spMeshSurfaceUtil::DynamicCastToMeshSurface(root->GetFirstChild()), nullptr);

    const struct
    {
        int level;
        std::vector<int> drawn;
    } cases[] = {{0, {0}}, {1, {1}}, {2, {2}}, {3, {}}, {100, {}}, {-1, {}}};
    for (const auto& c : cases)
        EXPECT_EQ(Drawn(mesh, *controller, c.level), c.drawn) << c.level;

    // A clone of the mesh chooses by the same controller.
    std::unique_ptr<spSceneNode> clone(mesh->Clone());
    auto* copy = static_cast<spMeshSurface*>(clone.get());
    ASSERT_NE(copy->GetElementBehaviour(), nullptr);
    EXPECT_EQ(Drawn(copy, *controller, 2), std::vector<int>{2});
}

TEST_F(spxMeshDetailTest, TreesOfAnotherShapeAreMatchedAsFarAsBothGo)
{
    spMeshSurface* mesh = nullptr;
    std::unique_ptr<spSceneNode> root(Tree(&mesh));
    // The first detail tree stops at its root; the second holds its mesh one level up.
    std::unique_ptr<spSceneNode> bare(new spSceneNode);
    std::unique_ptr<spSceneNode> shallow(new spSceneNode);
    spxMeshPrimitives::CreateBox(2, 2, 2)->SetParent(shallow.get());
    std::unique_ptr<spSceneNode> full(Tree());
    spSceneNode* details[] = {bare.get(), shallow.get(), full.get(), nullptr};
    std::unique_ptr<spxMeshDetailController> controller(
        spxMeshDetailManager::CreateTreeDetailController(root.get(), details, 4));
    // Only the full tree has a mesh where the main tree has one; the others' levels are empty there.
    ASSERT_EQ(mesh->GetElementCount(), 2);
    EXPECT_EQ(Drawn(mesh, *controller, 0), std::vector<int>{0});
    EXPECT_EQ(Drawn(mesh, *controller, 1), std::vector<int>{});
    EXPECT_EQ(Drawn(mesh, *controller, 2), std::vector<int>{});
    EXPECT_EQ(Drawn(mesh, *controller, 3), std::vector<int>{1});
    EXPECT_EQ(Drawn(mesh, *controller, 4), std::vector<int>{});
}

} // namespace
