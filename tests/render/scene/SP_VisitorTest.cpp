/*
 * Checks that visitors can be chained so that an action written for one kind of object reaches
 * each such object in a scene tree. Collecting visitors at the end of a chain record what arrives,
 * and the tests compare the record with the expected order. Control runs from the tree walker
 * through mesh surfaces and elements to surface properties and textures, each link calling the
 * next one. Chains are therefore declared from the inside out, with the final action first. The
 * fixture's small tree has plain nodes as well as meshes, so the filtering shows too.
 */
#include "SP_SceneTestFixture.h"

#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SurfaceProperties.h"
#include "render/scene/SP_Visitor.h"

#include <string>
#include <vector>

namespace
{

// Textures are only compared as pointers here: no texture library is linked.
char g_textureStorage[3];
// Gives distinct addresses for i from 0 to 2. There is no texture object behind them, so a visitor
// may store or compare these pointers but must not dereference them.
spTexture* Texture(int i)
{
    return reinterpret_cast<spTexture*>(&g_textureStorage[i]);
}

class NameVisitor : public spVisitor_SceneNode
{
public:
    void Visit(spSceneNode* node) const override { m_names.push_back(node->GetName()); }
    // Mutable because Visit is const in the visitor interface, and collecting names changes the
    // list.
    mutable std::vector<std::string> m_names;
};

class TextureVisitor : public spVisitor_Texture
{
public:
    void Visit(spTexture* texture) const override { m_textures.push_back(texture); }
    mutable std::vector<spTexture*> m_textures;
};

class ElementVisitor : public spVisitor_MeshElement
{
public:
    // Records "surface:index". The index is the distance from element 0, which relies on the
    // surface keeping its elements in one contiguous array.
    void Visit(spMeshElement* element, spMeshSurface* surface) const override
    {
        m_visits.push_back(std::string(surface->GetName()) + ":" +
                           std::to_string(element - &surface->GetElement(0)));
    }
    mutable std::vector<std::string> m_visits;
};

class spVisitorTest : public spTest::SceneFixture
{
protected:
    void SetUp() override
    {
        // Must come first: it starts the node factory and registers the types before the nodes
        // below are made.
        spTest::SceneFixture::SetUp();
        m_root.SetName("root");
        spSceneNode* group = spTest::MakeNode("group", &m_root);
        m_first = Mesh("first", group);
        m_first->CreateElement(nullptr, spMaterialDefault, Texture(0));
        // Created without a texture, so slot 0 stays null and the texture walk has an empty slot
        // to step over.
        m_first->CreateElement(nullptr, spMaterialDefault, nullptr);
        // Only the second slot holds a texture.
        m_first->GetElement(1).GetSurfaceProperties()->SetTexture(1, Texture(1));
        spTest::MakeNode("leaf", group);
        m_second = Mesh("second", &m_root);
        m_second->CreateElement(nullptr, spMaterialDefault, Texture(2));
        spTest::MakeNode("after", &m_root);
    }

    static spMeshSurface* Mesh(const char* name, spSceneNode* parent)
    {
        auto* mesh = new spMeshSurface;
        mesh->SetName(name);
        // The tests need this to append: "second" is expected after "group", which was already a
        // child of the root.
        mesh->SetParent(parent);
        return mesh;
    }

    // A member and not a heap node, so the tests do not delete it; it goes with the fixture
    // object, which gtest destroys after TearDown.
    spSceneNode m_root;
    spMeshSurface* m_first = nullptr;
    spMeshSurface* m_second = nullptr;
};

TEST_F(spVisitorTest, ForEachNodeInTreeWalksTheSubtreeInPreOrder)
{
    NameVisitor names;
    spVisitor_ForEachNodeInTree tree(names);
    spVisitorAliases::ForSceneNode(&m_root, tree);
    const std::vector<std::string> all = {"root", "group", "first", "leaf", "second", "after"};
    EXPECT_EQ(names.m_names, all);

    names.m_names.clear();
    // Started at "group", the walk covers that subtree and does not go on to its sibling "second".
    tree.Visit(m_root.FindNode("group"));
    const std::vector<std::string> below = {"group", "first", "leaf"};
    EXPECT_EQ(names.m_names, below);

    // Without the tree walker only the node itself is visited.
    names.m_names.clear();
    spVisitorAliases::ForSceneNode(&m_root, names);
    EXPECT_EQ(names.m_names, std::vector<std::string>{"root"});
}

TEST_F(spVisitorTest, ChainsReachEveryElementAndTextureOfATree)
{
    ElementVisitor elements;
    spVisitor_ForEachElement eachElement(elements);
    spVisitor_ForEachMeshSurface eachMesh(eachElement);
    // The temporary walker lives until the end of this statement, which covers the whole walk.
    // Plain nodes such as "leaf" are visited by the walker but stopped by the mesh surface link.
    spVisitorAliases::ForSceneNode(&m_root, spVisitor_ForEachNodeInTree(eachMesh));
    const std::vector<std::string> visits = {"first:0", "first:1", "second:0"};
    EXPECT_EQ(elements.m_visits, visits);

    TextureVisitor textures;
    spVisitor_ForEachTexture eachTexture(textures);
    spVisitor_ForEachSurfaceProperties eachProperties(eachTexture);
    spVisitor_ForEachElement eachElementTexture(eachProperties);
    spVisitor_ForEachMeshSurface eachMeshTexture(eachElementTexture);
    spVisitorAliases::ForSceneNode(&m_root, spVisitor_ForEachNodeInTree(eachMeshTexture));
    // Texture(1) sits in slot 1 of an element whose slot 0 is null, so the walk has to look at
    // each slot and pass on the non-null ones.
    const std::vector<spTexture*> expected = {Texture(0), Texture(1), Texture(2)};
    EXPECT_EQ(textures.m_textures, expected);
}

TEST_F(spVisitorTest, ApplyTextureAndBlendChangeEverySurface)
{
    spSurfaceProperties& properties = *m_first->GetElement(0).GetSurfaceProperties();
    spRenderStatePackedGroup& group = properties.GetRenderStateGroup();
    // Fills the fields on both sides of the blend field, so that a write spilling over its edges
    // can be seen.
    group.SetPixelBlend(5);
    group.SetTextureClamp(3);
    group.SetTextureBlend(1);

    // 0x1A has five bits, one more than the field holds. It is cut to 0xA; the extra bit would
    // otherwise land in bit 9, where the clamp value starts.
    spVisitor_ApplyTextureBlend blend(0x1A);
    spVisitor_ForEachSurfaceProperties eachBlend(blend);
    spVisitor_ForEachElement elementsBlend(eachBlend);
    spVisitorAliases::ForSceneNode(&m_root,
                                   spVisitor_ForEachNodeInTree(spVisitor_ForEachMeshSurface(elementsBlend)));
    // Only bits 5 to 8 change, to the low four bits of the value.
    EXPECT_EQ(group.GetWord(), (5u | 3u << 9 | 0xAu << 5));
    // Nothing was set on this element before, so the whole word is the blend value, 0x140, and a
    // stray bit 9 would show.
    EXPECT_EQ(m_second->GetElement(0).GetSurfaceProperties()->GetRenderStateGroup().GetWord(), 0xAu << 5);

    spVisitor_ApplyTexture apply(Texture(2), 1);
    spVisitor_ForEachSurfaceProperties eachApply(apply);
    spVisitor_ForEachElement elementsApply(eachApply);
    // Starts the chain at one surface without a tree walker, which is why the second mesh keeps
    // its null slot 1 below.
    spVisitor_ForEachMeshSurface(elementsApply).Visit(m_first);
    EXPECT_EQ(m_first->GetElement(0).GetSurfaceProperties()->GetTexture(0), Texture(0));
    EXPECT_EQ(m_first->GetElement(0).GetSurfaceProperties()->GetTexture(1), Texture(2));
    // This slot held Texture(1) from SetUp: applying a texture replaces what is there as well as
    // filling empty slots.
    EXPECT_EQ(m_first->GetElement(1).GetSurfaceProperties()->GetTexture(1), Texture(2));
    EXPECT_EQ(m_second->GetElement(0).GetSurfaceProperties()->GetTexture(1), nullptr);
}

} // namespace
