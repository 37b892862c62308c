// The material assignment archive: its walks over a tree with recording rules (every suiting rule
// assigns itself to every node in pre-order, and mesh surfaces keep only the managed vertex attributes
// their suiting rules require), the built-in reflection rule, the data-specified rules read from a
// database and the creature databases.

#include "tests/files/HR_TestFolder.h"
#include "tests/game/materials/OV_EdgeMeshes.h"
#include "tests/game/support/OV_MaterialDatabases.h"
#include "tests/render/scene/SP_MeshTestFixture.h"
#include "tests/render/scene/SP_SceneTestFixture.h"

#include "game/materials/OV_DeferredRenderControl.h"
#include "game/materials/OV_MaterialAssignmentArchive.h"
#include "game/materials/OV_SurfaceGlowMaterial.h"

#include "files/DK_Data.h"
#include "files/DK_DataFactory.h"
#include "files/DK_Database.h"
#include "files/DK_Object.h"
#include "render/extras/textures/SP_Texture.h"
#include "render/scene/SP_SurfaceProperties.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Suits the nodes whose name begins with its prefix; records its calls as "<rule> <node> <model>".
class RecordingAssignment : public ovMaterialAssignment
{
public:
    // The log is kept by reference, so it must outlive the rule. The tests pass the fixture's
    // m_log, which is still alive when the local archive holding the rules goes out of scope.
    RecordingAssignment(std::string rule, std::string prefix, uint32_t required,
                        std::vector<std::string>& log)
        : m_rule(std::move(rule)), m_prefix(std::move(prefix)), m_required(required), m_log(log)
    {
    }
    // Handed out unfiltered, so a test can give bits outside the managed pair and check that the
    // archive ignores them.
    uint32_t RequiredVertexAttributes() const override { return m_required; }
    bool Suits(spSceneNode& node, const kswString&) const override
    {
        // rfind with position 0 can match only at the very start, which makes this a starts-with
        // test. It respects case, and an empty prefix suits every node.
        return std::string(node.GetName()).rfind(m_prefix, 0) == 0;
    }
    void Assign(spSceneNode& node, const kswString& model) const override
    {
        // Appending is possible in a const method because the log is a reference, not part of the
        // rule's own state.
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
    // Builds a one-triangle mesh and switches on the given attribute bits in addition to those
    // EdgeMesh sets. It is attached as the last child, so siblings stand in the order of the
    // calls.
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

// The tree is body with the children bodyArm and head, and bodyHand under bodyArm. The rule with
// the empty prefix suits all four nodes and the "body" rule three, which gives seven log entries.
TEST_F(ovMaterialAssignmentArchiveTest, EverySuitingRuleAssignsItselfInPreOrder)
{
    spSceneNode root;
    root.SetName("body");
    spSceneNode* arm = spTest::MakeNode("bodyArm", &root);
    spTest::MakeNode("bodyHand", arm);
    spTest::MakeNode("head", &root);
    ovMaterialAssignmentArchive archive;
    // The order of adding matters: on each node the rule added first is also logged first.
    archive.AddAssignment(new RecordingAssignment("all", "", 0, m_log));
    archive.AddAssignment(new RecordingAssignment("body", "body", 0, m_log));
    archive.InitialiseMaterialSynthesis(root, "Riduri");
    // Both rules finish with a node before the walk goes down, and bodyHand comes before head
    // because a child's subtree is walked before its next sibling. The archive's built-in rule
    // leaves no trace, as it writes nothing to this log.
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
    // 0x30000 covers the two managed bits, 0x10000 and 0x20000. All three meshes have the same
    // geometry, so what remains of one mesh's mask serves as the expected remainder for each of
    // them.
    const uint32_t base = plain->GetVertexSet()->GetAttributes() & ~0x30000u;
    ovMaterialAssignmentArchive archive;
    // 0x8 lies outside 0x30000. If the archive wrote the whole mask of a rule, this bit could turn
    // up in the result and break the comparison with base.
    archive.AddAssignment(new RecordingAssignment("glow", "glow", 0x20000 | 0x8, m_log));
    archive.AddAssignment(new RecordingAssignment("shiny", "shiny", 0x10000, m_log));
    archive.AssignVertexSetAttributes(root, "");
    // Bit 0x8 of a rule's mask is not written; a mesh no rule suits loses both managed bits.
    EXPECT_EQ(glow->GetVertexSet()->GetAttributes(), base | 0x20000);
    EXPECT_EQ(shiny->GetVertexSet()->GetAttributes(), base | 0x10000);
    EXPECT_EQ(plain->GetVertexSet()->GetAttributes(), base);
    // Setting the attributes asks the rules only whether they suit and what they require; Assign
    // is left to InitialiseMaterialSynthesis.
    EXPECT_TRUE(m_log.empty());
}

// A mesh surface of one triangle per element, each element with its texture (null: none) and diffuse
// colour; textures live as long as the fixture.
class ovMaterialAssignmentRulesTest : public spTest::MeshFixture
{
protected:
    // The look of one element; its position in the list passed to Surface is the element's index
    // in the mesh.
    struct ElementLook
    {
        const char* texture;
        spColor diffuse;
    };

    // Returns a mesh with as many elements as looks, all drawing the same three vertices. Without
    // a parent the caller has to delete it, which the tests do through a unique_ptr.
    spMeshSurface* Surface(const char* name, const std::vector<ElementLook>& elements, spSceneNode* parent = nullptr)
    {
        std::vector<ovTest::EdgeMeshFaces> faces(elements.size(), ovTest::List({0, 1, 2}));
        spMeshSurface* mesh = ovTest::EdgeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, faces);
        mesh->SetName(name);
        for (size_t i = 0; i < elements.size(); ++i)
        {
            // A helper that returns a value cannot use ASSERT_NE, which needs a void function. The
            // failure is therefore recorded with EXPECT_NE and the element skipped, so that a null
            // pointer is not followed.
            spSurfaceProperties* properties = mesh->GetElement(static_cast<int>(i)).GetSurfaceProperties();
            EXPECT_NE(properties, nullptr);
            if (properties == nullptr)
                continue;
            properties->GetMaterial().m_diffuse = elements[i].diffuse;
            if (elements[i].texture != nullptr)
            {
                // The element is given a raw pointer while the fixture owns the texture. Growth of
                // the vector moves only the unique_ptrs, so the addresses already handed out stay
                // valid.
                m_textures.push_back(std::make_unique<spTexture>(elements[i].texture, elements[i].texture));
                properties->SetTexture(0, m_textures.back().get());
            }
        }
        if (parent != nullptr)
            mesh->SetParent(parent, spSceneNode::c_last);
        return mesh;
    }

    // A record of the type with string fields.
    static dkObject* Record(const char* type, const std::vector<std::pair<const char*, const char*>>& fields)
    {
        auto* record = new dkObject;
        record->SetTypeName(type);
        for (const auto& [label, value] : fields)
        {
            // Compares the first seven characters, so ElementStart and ElementEnd both take the
            // integer path below and all other labels are stored as strings.
            if (std::strncmp(label, "Element", 7) != 0)
            {
                EXPECT_TRUE(record->AddData(label, kswString(value)));
                continue;
            }
            // The element range is a dictionary integer.
            dkData* field = dkDataObjectFactory::MakeData("Integer");
            field->SetLabel(label);
            // The tables write numbers as text; atoi keeps the sign, so "-1" arrives as -1, the
            // value that switches the range off.
            field->SetDataLong(std::atoi(value));
            record->AddField(field);
        }
        return record;
    }
    static dkObject* Rule(const std::vector<std::pair<const char*, const char*>>& fields)
    {
        return Record("MaterialAssignment", fields);
    }
    // The archive's last rule, data-specified.
    static const ovMaterialAssignment_DataSpecified& LastRule(const ovMaterialAssignmentArchive& archive)
    {
        // The cast is unchecked, so this may be called only after a rule was gathered from a
        // database. In a fresh archive the last rule is the built-in one.
        return static_cast<const ovMaterialAssignment_DataSpecified&>(
            archive.GetAssignment(archive.GetAssignmentCount() - 1));
    }
    // An archive of the five kinds and one rule from the fields.
    static std::unique_ptr<ovMaterialAssignmentArchive> OneRule(const std::vector<std::pair<const char*, const char*>>& fields)
    {
        // The built-in rule stays at index 0 and the gathered one follows at index 1. The kinds
        // are set up before gathering, because a rule looks up its parameter set by name. The
        // database ends with this function, so the returned archive is used without it.
        auto archive = std::make_unique<ovMaterialAssignmentArchive>();
        ovInitialiseMaterialAssignmentArchive(*archive);
        dkDatabase database;
        database.AddObject(Rule(fields));
        archive->GatherFromAssignmentDatabase(database);
        return archive;
    }

    // Destroyed with the fixture, after the test body has ended and its local meshes are gone.
    std::vector<std::unique_ptr<spTexture>> m_textures;
};

// The built-in rule is there without any set-up call, while registered kinds and parameter sets
// appear only after ovInitialiseMaterialAssignmentArchive.
TEST_F(ovMaterialAssignmentRulesTest, AFreshArchiveHoldsTheBuiltInRuleForUpperCaseReflNames)
{
    const ovMaterialAssignmentArchive archive;
    ASSERT_EQ(archive.GetAssignmentCount(), 1);
    EXPECT_EQ(archive.GetRegisteredTypeCount(), 0);
    EXPECT_EQ(archive.GetParameterSetCount(), 0);
    const struct
    {
        const char* texture;
        bool suits;
    } rows[] = {{"REFLwater", true}, {"REFL", true}, {"reflwater", false}, {"REF", false}, {"xREFL", false},
                {nullptr, false}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.texture != nullptr ? row.texture : "no texture");
        // The texture under test sits on the second element behind a plain one, so the rule has to
        // look beyond element 0. One matching element is enough for the whole surface to suit.
        std::unique_ptr<spMeshSurface> mesh(Surface("any", {{"plain", spColorWhite}, {row.texture, spColorWhite}}));
        EXPECT_EQ(archive.GetAssignment(0).Suits(*mesh, "Model"), row.suits);
        archive.AssignVertexSetAttributes(*mesh, "");
        // The rule requires 0x2004C, of which only 0x20000 falls inside the managed mask 0x30000.
        // A suiting mesh therefore ends with 0x20000 and any other with 0.
        EXPECT_EQ(mesh->GetVertexSet()->GetAttributes() & 0x30000u, row.suits ? 0x20000u : 0u);
    }
    spSceneNode node;
    // The prefix is looked for in texture names on mesh surfaces; a plain node that merely carries
    // such a name does not suit.
    node.SetName("REFLwater");
    EXPECT_FALSE(archive.GetAssignment(0).Suits(node, ""));
    EXPECT_EQ(archive.GetAssignment(0).RequiredVertexAttributes(), 0x2004Cu);

    // The animated variant under a "MasterActorGroup" of any case, however far up.
    spSceneNode group;
    group.SetName("masteractorgroup");
    spSceneNode* middle = spTest::MakeNode("arm", &group);
    spSceneNode* leaf = spTest::MakeNode("hand", middle);
    // The hand reaches the group by way of the arm, so the search climbs through more than the
    // direct parent.
    EXPECT_TRUE(ovMaterialAssignment_GenericReflectionMap::IsUnderMasterActorGroup(*leaf));
    EXPECT_TRUE(ovMaterialAssignment_GenericReflectionMap::IsUnderMasterActorGroup(*middle));
    EXPECT_FALSE(ovMaterialAssignment_GenericReflectionMap::IsUnderMasterActorGroup(group)); // itself does not count
    spSceneNode other;
    // The beginning of the group's name is not enough; apart from case, the whole name has to
    // match.
    other.SetName("MasterActor");
    EXPECT_FALSE(ovMaterialAssignment_GenericReflectionMap::IsUnderMasterActorGroup(*spTest::MakeNode("x", &other)));
}

// Mesh names are compared as a whole unless the pattern ends in a star, which turns it into a
// prefix. Model names are compared as prefixes without any star, so "Zuviz" takes "ZuvizBoss" but
// not the shorter "Zuv". Case is ignored in both, and an empty pattern takes everything.
TEST_F(ovMaterialAssignmentRulesTest, RulesSuitNodesByMeshNameAndModelsByNamePrefix)
{
    const struct
    {
        const char* meshName;  // the rule's
        const char* modelName; // the rule's
        const char* node;
        const char* model;
        bool suits;
    } rows[] = {
        {"Body*", "", "body01", "x", true},
        {"Body*", "", "BODY", "x", true},
        {"Body*", "", "xbody", "x", false},
        {"Body", "", "BODY", "x", true},
        {"Body", "", "body", "x", true},
        {"Body", "", "body01", "x", false},
        {"", "", "anything", "", true},
        {"", "Zuviz", "n", "Zuviz", true},
        {"", "Zuviz", "n", "ZuvizBoss", true},
        {"", "Zuviz", "n", "zuvizboss", true},
        {"", "Zuviz", "n", "BigZuviz", false},
        {"", "Zuviz", "n", "Zuv", false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.meshName << " " << row.modelName << " / " << row.node << " "
                                        << row.model);
        auto archive = OneRule({{"MaterialIdentifier", "SimpleMaterial"}, {"MeshName", row.meshName},
                                {"ModelName", row.modelName}});
        // The one element is white and untextured because the rule has no colour or texture mask,
        // and absent masks demand just that. Any other look would make all rows fail whatever the
        // names.
        std::unique_ptr<spMeshSurface> mesh(Surface(row.node, {{nullptr, spColorWhite}}));
        EXPECT_EQ(LastRule(*archive).Suits(*mesh, row.model), row.suits);
        spSceneNode plain;
        plain.SetName(row.node);
        EXPECT_FALSE(LastRule(*archive).Suits(plain, row.model)); // not a mesh surface
    }
    // A rule naming no parameter set never suits.
    auto archive = OneRule({{"MaterialIdentifier", "NoSuchSet"}});
    // The rule is still added to the archive, but with a null parameter set. It then has to report
    // no required attributes, since there is no registered kind to take them from.
    std::unique_ptr<spMeshSurface> mesh(Surface("body", {{nullptr, spColorWhite}}));
    EXPECT_EQ(LastRule(*archive).GetParameters(), nullptr);
    EXPECT_FALSE(LastRule(*archive).Suits(*mesh, ""));
    EXPECT_EQ(LastRule(*archive).RequiredVertexAttributes(), 0u);
}

// The tests on index, colour and texture must all pass for an element to be selected. Each row
// therefore loosens or satisfies the masks it is not about.
TEST_F(ovMaterialAssignmentRulesTest, ElementsAreSelectedByRangeColourAndTexture)
{
    // The alpha of 0.1 differs from the mask's 1 on purpose, to show that alpha is not compared.
    const spColor grey(0.5f, 0.5f, 0.5f, 0.1f);
    const struct
    {
        std::vector<std::pair<const char*, const char*>> fields;
        std::vector<ElementLook> elements;
        // One entry per element. For the range 2 to 4 over six elements, indices 2, 3 and 4 are
        // true, so the end is inclusive.
        std::vector<bool> selected;
    } rows[] = {
        // Element range 2 to 4; -1 at either end switches it off. Absent masks demand white, untextured.
        {{{"ElementStart", "2"}, {"ElementEnd", "4"}},
         std::vector<ElementLook>(6, {nullptr, spColorWhite}),
         {false, false, true, true, true, false}},
        {{{"ElementStart", "2"}, {"ElementEnd", "-1"}}, std::vector<ElementLook>(3, {nullptr, spColorWhite}), {true, true, true}},
        // Texture masks.
        {{{"TextureMask", "NoMask"}},
         {{nullptr, spColorWhite}, {"metalPlate", spColorWhite}, {"wood", spColorWhite}},
         {true, true, true}},
        {{{"TextureMask", ""}},
         {{nullptr, spColorWhite}, {"metalPlate", spColorWhite}},
         {true, false}},
        {{},
         {{nullptr, spColorWhite}, {"metalPlate", spColorWhite}},
         {true, false}},
        {{{"TextureMask", "metal*"}},
         {{nullptr, spColorWhite}, {"METALplate", spColorWhite}, {"xmetal", spColorWhite}, {"metal", spColorWhite}},
         {false, true, false, true}},
        {{{"TextureMask", "Metal"}},
         {{"metal", spColorWhite}, {"metalPlate", spColorWhite}},
         {true, false}},
        // The colour mask: red, green and blue within 0.0001, whatever the alpha.
        {{{"DiffuseColorMask", "0.5 0.5 0.5 1"}, {"TextureMask", "NoMask"}},
         {{nullptr, grey},
          {nullptr, spColor(0.50005f, 0.49995f, 0.5f, 1.0f)},
          {nullptr, spColor(0.5002f, 0.5f, 0.5f, 1.0f)},
          {nullptr, spColor(0.5f, 0.5f, 0.4998f, 1.0f)},
          {nullptr, spColorWhite}},
         {true, true, false, false, false}},
        {{{"DiffuseColorMask", "NoMask"}, {"TextureMask", "NoMask"}},
         {{nullptr, grey}, {"any", spColor(0, 0, 0, 0)}},
         {true, true}},
        {{{"TextureMask", "NoMask"}}, {{nullptr, grey}, {nullptr, spColorWhite}}, {false, true}},
    };
    for (size_t r = 0; r < std::size(rows); ++r)
    {
        SCOPED_TRACE(r);
        auto fields = rows[r].fields;
        // Added to a copy of the row's fields, as the rows are const. Without a known identifier
        // the rule would have no parameter set.
        fields.emplace_back("MaterialIdentifier", "SimpleMaterial");
        auto archive = OneRule(fields);
        std::unique_ptr<spMeshSurface> mesh(Surface("m", rows[r].elements));
        const ovMaterialAssignment_DataSpecified& rule = LastRule(*archive);
        // The index is passed beside the element because the range is checked against it. In the
        // colour row, 0.50005 is 0.00005 away from 0.5 and passes, while 0.5002 is 0.0002 away and
        // fails.
        for (size_t e = 0; e < rows[r].selected.size(); ++e)
            EXPECT_EQ(rule.SuitsElement(mesh->GetElement(static_cast<int>(e)), static_cast<int>(e)),
                      rows[r].selected[e])
                << "element " << e;
    }
}

TEST_F(ovMaterialAssignmentRulesTest, GatheringReadsTheKindsSetsThenTheRules)
{
    ovMaterialAssignmentArchive archive;
    ovInitialiseMaterialAssignmentArchive(archive);
    const char* kinds[] = {"GenericReflectionMap", "GenericEdgeGlow", "SimpleMaterial", "DoubleShaderMaterial",
                           "SurfaceGlow"};
    // Initialising registers each kind together with one default parameter set of the same name
    // and at the same index, which lets a rule name a kind directly.
    ASSERT_EQ(archive.GetRegisteredTypeCount(), 5);
    ASSERT_EQ(archive.GetParameterSetCount(), 5);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(archive.GetRegisteredType(i).m_name, kinds[i]);
        EXPECT_EQ(archive.GetParameterSet(i).MaterialIdentifier(), kinds[i]);
        // Compared by address: a set has to lead to the archive's own entry, not to an equal copy.
        EXPECT_EQ(archive.GetParameterSet(i).FindRegisteredType(), &archive.GetRegisteredType(i));
    }
    EXPECT_EQ(archive.GetRegisteredType(0).m_requiredVertexAttributes, 0x2004Cu);
    EXPECT_EQ(archive.GetRegisteredType(2).m_requiredVertexAttributes, 0x20000u);
    // The two kinds are separate entries by name but run the same apply function.
    EXPECT_EQ(archive.GetRegisteredType(3).m_applyFunction, archive.GetRegisteredType(2).m_applyFunction);

    // Rules come after the sets whatever the record order; unknown types are passed over.
    dkDatabase database;
    // This rule stands before the record that defines its set. If the records were handled in one
    // pass, "halo" would not be found. The lower case also shows that identifiers are matched
    // without regard to case.
    database.AddObject(Rule({{"MaterialIdentifier", "halo"}, {"MeshName", "Head"}}));
    database.AddObject(Record("surfaceglow", {{"MaterialIdentifier", "Halo"}, {"Color0", "1 0 0 1"}}));
    // No kind is registered under this type name, so the record adds neither a set nor a rule.
    // That leaves five default sets plus Halo, six in all.
    database.AddObject(Record("Sparkle", {{"MaterialIdentifier", "Sparkle"}}));
    database.AddObject(Record("materialASSIGNMENT", {{"MaterialIdentifier", "genericedgeglow"}}));
    archive.GatherFromAssignmentDatabase(database);
    ASSERT_EQ(archive.GetParameterSetCount(), 6);
    const ovMaterialParameters& halo = archive.GetParameterSet(5);
    EXPECT_EQ(halo.MaterialIdentifier(), "Halo");
    EXPECT_EQ(halo.FindRegisteredType(), &archive.GetRegisteredType(4));
    EXPECT_EQ(static_cast<const ovSurfaceGlowMaterialParameters&>(halo).m_color[0].g, 0.0f);
    // The built-in rule comes first, then the two gathered ones in the order of their records.
    ASSERT_EQ(archive.GetAssignmentCount(), 3);
    EXPECT_EQ(static_cast<const ovMaterialAssignment_DataSpecified&>(archive.GetAssignment(1)).GetParameters(), &halo);
    // A kind's name finds its default set.
    EXPECT_EQ(LastRule(archive).GetParameters(), &archive.GetParameterSet(1));
    EXPECT_EQ(archive.FindParameters("SPARKLE"), nullptr);
}

TEST_F(ovMaterialAssignmentRulesTest, SynthesisPutsTheSuitingKindsOnTheTreeAndKeepsTheirAttributes)
{
    shRandom random;
    ovDeferredRenderControl control;
    auto archive = OneRule({{"MaterialIdentifier", "SurfaceGlow"}, {"MeshName", "Glow*"}, {"TextureMask", "NoMask"}});
    dkDatabase database;
    database.AddObject(Rule({{"MaterialIdentifier", "SimpleMaterial"}, {"MeshName", "Shader"}, {"TextureMask", "NoMask"}}));
    // A second gathering adds to the archive. It now holds the built-in rule, the SurfaceGlow rule
    // and the SimpleMaterial rule.
    archive->GatherFromAssignmentDatabase(database);
    spSceneNode root;
    root.SetName("root");
    spMeshSurface* glowing = Surface("GlowBody", {{"skin", spColorWhite}}, &root);
    spMeshSurface* shader = Surface("shader", {{nullptr, spColorWhite}}, &root);
    spMeshSurface* shiny = Surface("shiny", {{"REFLchrome", spColorWhite}}, &root);
    spMeshSurface* plain = Surface("plain", {{nullptr, spColorWhite}}, &root);
    // Every mesh starts with both managed bits on, so a bit missing afterwards was taken away by
    // the archive.
    for (spMeshSurface* mesh : {glowing, shader, shiny, plain})
        mesh->GetVertexSet()->SetAttribute(0x30000, true);
    archive->AssignVertexSetAttributes(root, "Model");
    // A suited mesh can lose both bits too: the SurfaceGlow kind requires neither of them. The
    // shader mesh keeps 0x20000 through SimpleMaterial and the shiny one through the built-in
    // rule.
    EXPECT_EQ(glowing->GetVertexSet()->GetAttributes() & 0x30000u, 0u);
    EXPECT_EQ(shader->GetVertexSet()->GetAttributes() & 0x30000u, 0x20000u);
    EXPECT_EQ(shiny->GetVertexSet()->GetAttributes() & 0x30000u, 0x20000u);
    EXPECT_EQ(plain->GetVertexSet()->GetAttributes() & 0x30000u, 0u);

    archive->InitialiseMaterialSynthesis(root, "Model");
    // The glow is a node hung below the surface it belongs to. The built-in reflection adds no
    // child and works on the surface's own element.
    ASSERT_NE(glowing->GetFirstChild(), nullptr);
    EXPECT_EQ(glowing->GetFirstChild()->GetTypeInformation(), ovSurfaceGlowMaterial::GetStaticTypeInformation());
    EXPECT_EQ(plain->GetFirstChild(), nullptr);
    EXPECT_EQ(shiny->GetFirstChild(), nullptr);
    // The built-in rule's background map draws the shiny surface through the spherical mapping's
    // block, its texture blend modulating.
    EXPECT_EQ(shiny->GetElement(0).GetSurfaceProperties()->GetRenderStateGroup().GetTextureBlend(),
              spTextureBlendMode_Modulate);
    EXPECT_EQ(shiny->GetElementCount(), 1);
}

TEST_F(ovMaterialAssignmentRulesTest, TheCreatureArchiveReadsBothDatabases)
{
    // Defines the set Halo, which the rule in the assignment database names. The rule is resolved
    // only if this database is read first.
    Write("host/Material/CreatureMaterialType.tdb", ovTest::MaterialDatabaseText(
                                                         "SurfaceGlow", {"\"MaterialIdentifier\"", "\"Color0\""},
                                                         {"NotDefault \"Halo\"\n\t\tNotDefault \"1 0 0 1\""}));
    Write("host/Material/CreatureMaterialAssignment.tdb",
          ovTest::MaterialDatabaseText("MaterialAssignment", {"\"MaterialIdentifier\"", "\"ModelName\""},
                                       {"NotDefault \"Halo\"\n\t\tNotDefault \"Quin\""}));
    Write("host/Material/CreatureMaterial.tmd", ovTest::c_materialDictionaryText);
    ovMaterialAssignmentArchive archive;
    ovInitialiseMaterialAssignmentArchiveForCreatures(archive);
    // Five default sets and Halo, which is therefore at index 5. The rules are the built-in one
    // and the one from the assignment database.
    EXPECT_EQ(archive.GetParameterSetCount(), 6);
    ASSERT_EQ(archive.GetAssignmentCount(), 2);
    EXPECT_EQ(LastRule(archive).GetParameters(), &archive.GetParameterSet(5));
}

TEST_F(ovMaterialAssignmentRulesTest, AMissingCreatureDatabaseIsFatal)
{
    // EXPECT_DEATH compares the message with what the dying process writes to stderr, so fatal
    // errors have to be sent there first.
    hrTest::FatalToStderr();
    {
        // Nothing has been written yet, so the type database is the first to fail.
        ovMaterialAssignmentArchive archive;
        EXPECT_DEATH(ovInitialiseMaterialAssignmentArchiveForCreatures(archive),
                     "ovInitialiseMaterialAssignmentArchive:: Failed to open file\n  "
                     "Material/CreatureMaterialType\nas text or binary.");
    }
    // With an empty type database and the dictionary in place, reading gets past the first step
    // and stops at the assignment database.
    Write("host/Material/CreatureMaterialType.tdb", ovTest::MaterialDatabaseText("SurfaceGlow", {}, {}));
    Write("host/Material/CreatureMaterial.tmd", ovTest::c_materialDictionaryText);
    ovMaterialAssignmentArchive archive;
    EXPECT_DEATH(ovInitialiseMaterialAssignmentArchiveForCreatures(archive),
                 "Material/CreatureMaterialAssignment\nas text or binary.");
}

} // namespace
