// The material assignment archive's walks over a tree with recording rules: every suiting rule assigns
// itself to every node in pre-order, and mesh surfaces keep only the managed vertex attributes their
// suiting rules require.

#include "tests/game/materials/OV_EdgeMeshes.h"
#include "tests/render/scene/SP_MeshTestFixture.h"
#include "tests/render/scene/SP_SceneTestFixture.h"

#include "game/materials/OV_MaterialAssignmentArchive.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{

// Suits the nodes whose name begins with its prefix; records its calls as "<rule> <node> <model>".
class RecordingAssignment : public ovMaterialAssignment
{
public:
    RecordingAssignment(std::string rule, std::string prefix, uint32_t required,
                        std::vector<std::string>& log)
        : m_rule(std::move(rule)), m_prefix(std::move(prefix)), m_required(required), m_log(log)
    {
    }
    uint32_t RequiredVertexAttributes() const override { return m_required; }
    bool Suits(spSceneNode& node, const kswString&) const override
    {
        return std::string(node.GetName()).rfind(m_prefix, 0) == 0;
    }
    void Assign(spSceneNode& node, const kswString& model) const override
    {
        m_log.push_back(m_rule + " " + node.GetName() + " " + model.c_str());
    }

private:
    std::string m_rule;
    std::string m_prefix;
    uint32_t m_required;
    std::vector<std::string>& m_log;
};

class ovMaterialAssignmentArchiveTest : public spTest::MeshFixture
{
protected:
    static spMeshSurface* Mesh(const char* name, spSceneNode* parent, uint32_t extra)
    {
        spMeshSurface* mesh = ovTest::EdgeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {ovTest::List({0, 1, 2})});
        mesh->SetName(name);
        mesh->GetVertexSet()->SetAttribute(extra, true);
        mesh->SetParent(parent, spSceneNode::c_last);
        return mesh;
    }

    std::vector<std::string> m_log;
};

TEST_F(ovMaterialAssignmentArchiveTest, EverySuitingRuleAssignsItselfInPreOrder)
{
    spSceneNode root;
    root.SetName("body");
    spSceneNode* arm = spTest::MakeNode("bodyArm", &root);
    spTest::MakeNode("bodyHand", arm);
    spTest::MakeNode("head", &root);
    ovMaterialAssignmentArchive archive;
    archive.AddAssignment(new RecordingAssignment("all", "", 0, m_log));
    archive.AddAssignment(new RecordingAssignment("body", "body", 0, m_log));
    archive.InitialiseMaterialSynthesis(root, "Riduri");
    EXPECT_EQ(m_log, (std::vector<std::string>{"all body Riduri", "body body Riduri", "all bodyArm Riduri",
                                               "body bodyArm Riduri", "all bodyHand Riduri",
                                               "body bodyHand Riduri", "all head Riduri"}));
}

TEST_F(ovMaterialAssignmentArchiveTest, MeshesKeepOnlyTheManagedAttributesTheirRulesRequire)
{
    spSceneNode root;
    spMeshSurface* glow = Mesh("glowBody", &root, 0x10000 | 0x20000);
    spMeshSurface* shiny = Mesh("shinyBody", &root, 0x10000);
    spMeshSurface* plain = Mesh("plain", &root, 0x10000 | 0x20000);
    const uint32_t base = plain->GetVertexSet()->GetAttributes() & ~0x30000u;
    ovMaterialAssignmentArchive archive;
    archive.AddAssignment(new RecordingAssignment("glow", "glow", 0x20000 | 0x8, m_log));
    archive.AddAssignment(new RecordingAssignment("shiny", "shiny", 0x10000, m_log));
    archive.AssignVertexSetAttributes(root, "");
    // Bit 0x8 of a rule's mask is not written; a mesh no rule suits loses both managed bits.
    EXPECT_EQ(glow->GetVertexSet()->GetAttributes(), base | 0x20000);
    EXPECT_EQ(shiny->GetVertexSet()->GetAttributes(), base | 0x10000);
    EXPECT_EQ(plain->GetVertexSet()->GetAttributes(), base);
    EXPECT_TRUE(m_log.empty());
}

TEST_F(ovMaterialAssignmentArchiveTest, TheCreaturesArchiveHoldsNoRules)
{
    ovMaterialAssignmentArchive archive;
    ovInitialiseMaterialAssignmentArchiveForCreatures(archive);
    EXPECT_EQ(archive.GetAssignmentCount(), 0);
}

} // namespace
