// Gathering from an authored scene: the names of standins, their prototype numbers and alternative
// slots, the parameter records that describe prototypes, the prototypes built from standins, and the
// objects a level's standins place (their LOD groups, placements, logics and information nodes).

#include "game/incidentals/OV_IncidentalScene.h"

#include "tests/game/support/OV_RecordingIncidentals.h"
#include "tests/render/SP_TestVertexSet.h"

#include "files/DK_Database.h"
#include "files/DK_Object.h"
#include "files/UT_DataAccess.h"
#include "render/extras/textures/SP_Texture.h"
#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_InformationNode.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace incidentalGatherTest
{

// Makes the node on the heap. With a parent it goes after the children already there, so the order
// of the calls in a test is the order in which a gather meets the nodes.
spSceneNode* Named(const char* name, spSceneNode* parent = nullptr)
{
    auto* node = new spSceneNode;
    node->SetName(name);
    if (parent != nullptr)
        node->SetParent(parent);
    return node;
}

// Builds a record of the type GatherParameters looks for. A null culler leaves the entry out
// altogether instead of writing an empty name. The tests give their records different masses, so
// that a mass read back tells which record was used.
dkObject* Parameters(const char* name, float mass, const char* culler = nullptr)
{
    auto* record = new dkObject;
    record->SetTypeName("IncidentalParameters");
    utWrite(*record, "Name", kswString(name));
    record->AddData("Mass", mass);
    if (culler != nullptr)
        utWrite(*record, "Culler", kswString(culler));
    return record;
}

// The position is relative to the parent. The place expected of a gathered object is therefore the
// sum along its ancestors: a chair at (0, 0, 1) below a group at (10, 0, 0) ends at (10, 0, 1).
spSceneNode* Placed(const char* name, spSceneNode* parent, const mlVector3D& at)
{
    spSceneNode* node = Named(name, parent);
    node->SetPosition(at);
    return node;
}

// The names of the node's children, in order.
std::string Children(const spSceneNode& node)
{
    std::string names;
    for (const spSceneNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        names += std::string(names.empty() ? "" : " ") + child->GetName();
    return names;
}

} // namespace incidentalGatherTest

using namespace incidentalGatherTest;

// Runs the three name readers over the same node names. They judge separately: a name that is no
// standin can still yield a number or an alternative character, so a caller has to ask
// GetPrototypeName whether the node counts at all.
TEST(ovIncidentalGatherTest, StandinNamesGiveThePrototypeItsNumberAndTheAlternativeDigit)
{
    // hasDigit is true whenever a name starting with D has no underscore in second place. It does
    // not promise a digit: "Dx_Chair" gives "x" and a lone "D" gives true with an empty text.
    struct Case
    {
        const char* node;
        bool standin;
        const char* prototype;
        const char* number;
        bool hasDigit;
        const char* digit;
    };
    // 40 letters after the prefix overflow the 32 byte buffer below, so the name comes back cut to
    // 31 letters and its terminator.
    const std::string longName = "D_" + std::string(40, 'c');
    // The number runs from the first underscore at or after the third character to the end,
    // underscore included. "D_Chair_12" is searched from "Chair_12" and gives "_12", while
    // "D3_Chair_2" is searched from "_Chair_2" and gives all of it.
    const Case cases[] = {
        {"D_Chair", true, "Chair", "", false, ""},
        {"D_Chair_12", true, "Chair", "_12", false, ""},
        // The number starts at the third character: an alternative's holds its name.
        {"D3_Chair_2", true, "Chair", "_Chair_2", true, "3"},
        {"D0_Chair", true, "Chair", "_Chair", true, "0"},
        {"D9_Chair", true, "Chair", "_Chair", true, "9"},
        {"D__x_1", true, "_x_1", "_x_1", false, ""},
        {"Dx_Chair", false, "", "_Chair", true, "x"},
        {"DChair", false, "", "", true, "C"},
        {"D", false, "", "", true, ""},
        {"L_3", false, "", "", false, ""},
        {longName.c_str(), true, "ccccccccccccccccccccccccccccccc", "", false, ""},
    };
    for (const Case& c : cases)
    {
        spSceneNode node;
        node.SetName(c.node);
        // The buffers start with junk to show that a reader writes its buffer even when it returns
        // false: "DChair" must leave an empty text, not the old one.
        char buffer[32] = "junk";
        EXPECT_EQ(ovIncidentalScene::GetPrototypeName(node, buffer, sizeof buffer), c.standin) << c.node;
        EXPECT_STREQ(buffer, c.prototype) << c.node;
        char number[16] = "junk";
        // This reader returns true for every name in the table, with or without a number, so a
        // missing number shows only as an empty text.
        EXPECT_TRUE(ovIncidentalScene::GetPrototypeNumber(node, number, sizeof number));
        EXPECT_STREQ(number, c.number) << c.node;
        char digit[4] = "jk";
        EXPECT_EQ(ovIncidentalScene::GetAlternativeIndexNumber(node, digit, sizeof digit), c.hasDigit) << c.node;
        EXPECT_STREQ(digit, c.digit) << c.node;
    }
}

// The name alone joins trees into one prototype: "D3_Chair_2" makes "Chair" and "D_Chair_7" later
// adds the main tree to it, whatever their numbers and their order.
TEST(ovIncidentalGatherTest, StandinsBecomeMainAndAlternativeTreesOwnedByTheScene)
{
    ovIncidentalScene scene(false);
    spSceneNode root;
    spSceneNode* group = Named("L1", &root);
    // An alternative before its main tree, in a group; slot 2 of "Chair".
    spSceneNode* broken = Named("D3_Chair_2", group);
    spSceneNode* chair = Named("D_Chair_7", &root);
    Named("leg", chair);
    // Not alternatives in this reader: their children are searched.
    spSceneNode* zero = Named("D0_Lamp", &root);
    spSceneNode* lamp = Named("D_Lamp", zero);
    spSceneNode* nine = Named("D9_Lamp", &root);
    Named("Dx_Chair", &root);
    const std::string longName = "D_" + std::string(40, 'b');
    Named(longName.c_str(), &root);

    scene.GatherPrototypes(root);
    // Chair, Lamp and the long name. "Dx_Chair" adds none, nor do the digits 0 and 9, although
    // GetPrototypeName accepts names with those two digits.
    ASSERT_EQ(scene.PrototypeCount(), 3);
    const ovIncidentalPrototype& chairPrototype = *scene.Prototype(0);
    EXPECT_STREQ(chairPrototype.GetName(), "Chair");
    EXPECT_EQ(chairPrototype.m_scene, chair);
    // Digit 3 fills slot 2. The count of 3 below reaches up to the highest slot used, so it takes
    // in slots 0 and 1, for which no tree was given; a loop over the count has to expect gaps.
    EXPECT_EQ(chairPrototype.m_alternativeScenes[2], broken);
    EXPECT_EQ(chairPrototype.m_alternativeSceneCount, 3);
    EXPECT_EQ(chair->GetParent(), nullptr);
    EXPECT_EQ(broken->GetParent(), nullptr);
    EXPECT_EQ(scene.Prototype(1)->m_scene, lamp);
    EXPECT_EQ(lamp->GetParent(), nullptr);
    EXPECT_EQ(std::string(scene.Prototype(2)->GetName()), std::string(31, 'b'));
    // What was not taken stays; the scene deletes what it took.
    EXPECT_EQ(zero->GetParent(), &root);
    EXPECT_EQ(nine->GetParent(), &root);
    EXPECT_EQ(group->GetFirstChild(), nullptr);
    // Without parameters the template takes no logic and mass 1.
    EXPECT_EQ(chairPrototype.m_template.m_cullerIndex, scene.LogicSet().FindCuller("Default"));
    // The index found for "Default" has no logic behind it, so whoever looks up a template's
    // culler must allow for null.
    EXPECT_EQ(scene.LogicSet().CullLogic(chairPrototype.m_template.m_cullerIndex), nullptr);
    EXPECT_EQ(chairPrototype.m_template.m_body.GetMass(), 1.0f);
}

// A record matches when its type is right and its whole name equals the standin's, ignoring case.
// For "D_Chair_3" that is "chair" with mass 5: "Chairs" is longer and the record with mass 7 has
// another type. In the same way "DEFAULT" serves as the default and "defaultx" does not.
TEST(ovIncidentalGatherTest, ParameterRecordsAreFoundByTheWholeNameAndDefaultServesTheRest)
{
    ovIncidentalScene scene(true);
    spSceneNode chair;
    chair.SetName("D_Chair_3");
    // Before any records are gathered both lookups return null instead of failing.
    EXPECT_EQ(scene.FindParametersObjectForStandin(chair), nullptr);
    EXPECT_EQ(scene.FindDefaultParametersObject(), nullptr);

    dkDatabase database;
    database.AddObject(Parameters("defaultx", 2.0f));
    database.AddObject(Parameters("Chairs", 3.0f));
    database.AddObject(Parameters("chair", 5.0f));
    auto* other = Parameters("Chair", 7.0f);
    other->SetTypeName("IncidentalObject");
    database.AddObject(other);
    database.AddObject(Parameters("DEFAULT", 11.0f));
    scene.GatherParameters(database);

    const dkObject* found = scene.FindParametersObjectForStandin(chair);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(utGather(*found, "Mass", 0.0f), 5.0f);
    const dkObject* fallback = scene.FindDefaultParametersObject();
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(utGather(*fallback, "Mass", 0.0f), 11.0f);
    spSceneNode lamp;
    lamp.SetName("D_Lamp");
    // The lookup by standin does not fall back by itself. It returns null even though a default
    // record exists, and the caller has to ask for that one separately.
    EXPECT_EQ(scene.FindParametersObjectForStandin(lamp), nullptr);

    // The parameters give the template its logics and mass; placeholders stand for unknown logics.
    spSceneNode* standin = Named("D_Chair");
    // The node passed in is itself a standin without a parent, so the walk looks at its starting
    // node as well as at the nodes below it. It is on the heap because the scene takes it over.
    scene.GatherPrototypes(*standin);
    const ovIncidentalPrototype& prototype = *scene.Prototype(0);
    EXPECT_EQ(prototype.m_template.m_body.GetMass(), 5.0f);
}

// Follows one level through GatherAndRemove: which standins become objects, where their prototypes
// come from when the prototype scene had no main tree, and what is left in the level afterwards.
TEST(ovIncidentalGatherTest, ALevelsStandinsBecomeObjectsInTheirGroupsAndThoseWithoutAPrototypeStay)
{
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    {
        // The inner block destroys the scene, the databases and both trees before the node factory
        // is shut down.
        ovIncidentalScene scene(true);
        // One record for each way a prototype can come about: Chair also has a main tree, Stool
        // has nothing but its record, and the default serves Table, which has no record of its
        // own.
        dkDatabase parameters;
        parameters.AddObject(Parameters("Chair", 3.0f, "Normal"));
        parameters.AddObject(Parameters("Stool", 2.0f, "Spinner"));
        parameters.AddObject(Parameters("default", 6.0f, "Plain"));
        scene.GatherParameters(parameters);
        // A chair with a main tree, a table with only an alternative.
        spSceneNode prototypes;
        Named("seat", Named("D_Chair", &prototypes));
        Named("D1_Table", &prototypes);
        scene.GatherPrototypes(prototypes);
        ASSERT_EQ(scene.PrototypeCount(), 2);

        spSceneNode level;
        level.SetName("level");
        spSceneNode* chair = Placed("D_Chair_12", &level, mlVector3D(1, 2, 3));
        (new spInformationNode)->SetParent(chair);
        spSceneNode* l1 = Placed("L1", &level, mlVector3D(10, 0, 0));
        spSceneNode* l3 = Named("L_3", l1);
        Placed("D_Chair_7", l3, mlVector3D(0, 0, 1));
        Placed("D_Table_1", &level, mlVector3D(0, 5, 0));
        Named("leg", Placed("D_Stool_2", &level, mlVector3D(0, 0, 2)));
        // The ghost has neither a prototype nor a record under its name. The default record does
        // not help it: it fills in the template of a prototype, but does not cause one to be made.
        // The chair below it is there to show that the search goes on beneath a standin that was
        // refused.
        spSceneNode* ghost = Named("D_Ghost_3", &level);
        Placed("D_Chair_9", ghost, mlVector3D(4, 0, 0));
        Named("Lamp", &level);

        std::vector<kswString> missing;
        scene.GatherAndRemove(level, missing);
        // The standins went; the ghost, which names no prototype, stays with what is not a standin.
        EXPECT_EQ(Children(level), "L1 D_Ghost_3 Lamp");
        EXPECT_EQ(Children(*l1), "L_3");
        EXPECT_EQ(l3->GetFirstChild(), nullptr);
        // The ghost stays in the level, but the chair under it was taken.
        EXPECT_EQ(ghost->GetFirstChild(), nullptr);
        ASSERT_EQ(missing.size(), 1u);
        // Both names are padded on the left to the same width, so the spaces are part of the
        // expected text.
        EXPECT_STREQ(missing[0].c_str(),
                     "PrototypeName: (                         Ghost) Node (                     D_Ghost_3)");

        struct Case
        {
            const char* identifier;
            const char* prototype;
            mlVector3D at;
            int lod;
            const char* culler;
        };
        // The objects come in the order of a depth first walk through the level: the chair under
        // L1 and L_3 is second, before the table that follows L1, and the one under the ghost is
        // last.
        const Case cases[] = {
            {"IncidentalInfo_12", "Chair", mlVector3D(1, 2, 3), 0, "Normal"},
            // L_3 lies below L1: the group nearest the root wins.
            {"IncidentalInfo_7", "Chair", mlVector3D(10, 0, 1), 1, "Normal"},
            // The table's tree is made from its first standin, its template from the default record.
            {"IncidentalInfo_1", "Table", mlVector3D(0, 5, 0), 0, "Plain"},
            // The stool's prototype is made from its record alone.
            {"IncidentalInfo_2", "Stool", mlVector3D(0, 0, 2), 0, "Spinner"},
            // Under the ghost, placed through it.
            {"IncidentalInfo_9", "Chair", mlVector3D(4, 0, 0), 0, "Normal"},
        };
        ASSERT_EQ(scene.ObjectCount(), 5);
        for (int i = 0; i < 5; ++i)
        {
            const Case& c = cases[i];
            SCOPED_TRACE(c.identifier);
            const ovIncidentalObject& object = *scene.Object(i);
            EXPECT_TRUE(object.IsActive());
            EXPECT_STREQ(object.m_prototypeIdentifier.c_str(), c.identifier);
            ASSERT_NE(scene.Prototype(object.m_prototypeIndex), nullptr);
            EXPECT_STREQ(scene.Prototype(object.m_prototypeIndex)->GetName(), c.prototype);
            EXPECT_EQ(ovTest::Text(object.m_transform.GetTranslation()), ovTest::Text(c.at));
            // The physics body has to be placed together with the transform, or the two would
            // disagree from the start.
            EXPECT_EQ(ovTest::Text(object.m_body.GetPosition()), ovTest::Text(c.at));
            EXPECT_EQ(object.m_lodIndex, c.lod);
            // Each record names a culler, so null here would mean that the name was lost; the
            // check also guards the GetName call after it.
            ASSERT_NE(scene.LogicSet().CullLogic(object.m_cullerIndex), nullptr);
            EXPECT_STREQ(scene.LogicSet().CullLogic(object.m_cullerIndex)->GetName().c_str(), c.culler);
        }

        const ovIncidentalPrototype& chairPrototype = *scene.Prototype(0);
        // The standin's information node moved to the front of the prototype's tree, renamed.
        ASSERT_NE(chairPrototype.m_scene, nullptr);
        // The new name is "IncidentalInfo" and the standin's number, the same text the object
        // holds as m_prototypeIdentifier. Chairs 7 and 9 had no information node, so the tree
        // gains only this one.
        EXPECT_EQ(Children(*chairPrototype.m_scene), "IncidentalInfo_12 seat");
        const ovIncidentalPrototype& table = *scene.Prototype(1);
        ASSERT_NE(table.m_scene, nullptr);
        EXPECT_EQ(table.m_scene->GetParent(), nullptr);
        // The name shows which tree was taken: the level's standin, not "D1_Table", which is an
        // alternative and does not serve as the main tree.
        EXPECT_STREQ(table.m_scene->GetName(), "D_Table_1");
        // At the origin, not where its standin stood.
        EXPECT_EQ(table.m_scene->GetLocalToParentTransform(), nullptr);
        // Mass 6 comes from the default record, as no record is named "Table".
        EXPECT_EQ(table.m_template.m_body.GetMass(), 6.0f);
        ASSERT_EQ(scene.PrototypeCount(), 3);
        const ovIncidentalPrototype& stool = *scene.Prototype(2);
        ASSERT_NE(stool.m_scene, nullptr);
        EXPECT_EQ(Children(*stool.m_scene), "leg");
        EXPECT_EQ(stool.m_template.m_body.GetMass(), 2.0f);

        // Written back as records with their LODs and identifiers.
        dkDatabase written;
        scene.Write(written);
        ASSERT_EQ(written.GetObjectCount(), 5);
        // Record 2 belongs to scene.Object(1), the chair found below L1 and L_3.
        const dkObject& second = *written.GetObject(2);
        EXPECT_EQ(utGather(second, "LodIndex", -1), 1);
        EXPECT_STREQ(utGather(second, "PrototypeIdentifier", kswString()).c_str(), "IncidentalInfo_7");
        EXPECT_STREQ(utGather(second, "Culler", kswString()).c_str(), "Normal");
        scene.DestroyAllObjects();
    }
    spSceneNodeFactory::Shutdown();
}

// Builds one mesh for each case, strips the whole tree and then reads the vertex sets back. One
// reflecting texture on any of its elements is enough for a mesh to keep its normals.
TEST(ovIncidentalGatherTest, NormalsAreStrippedFromEveryMeshButThoseDrawnWithAReflectionTexture)
{
    // Declared first, so it is destroyed last, after the textures and the tree that were made
    // while it was there.
    spTest::TestRenderDevice device;
    spTest::UseMemoryVertexSets(device);
    // A texture counts as reflecting when its name starts with the four letters "refl" in either
    // case. "ReFl" is just long enough, "ref" is one letter short, and "wallrefl" has them in the
    // wrong place.
    spTexture upper("REFLwall", "REFLwall");
    spTexture lower("reflector", "reflector");
    spTexture mixed("ReFl", "ReFl");
    spTexture shortName("ref", "ref");
    spTexture inside("wallrefl", "wallrefl");
    spTexture plain("wood", "wood");
    struct Case
    {
        const char* name;
        spTexture* first;
        spTexture* second;
        bool keeps;
    };
    // The second element case has a plain texture first, so a test of the first element alone
    // would strip it. The untextured case has a null texture, which must be tolerated and counts
    // as not reflecting.
    const Case cases[] = {
        {"upper", &upper, nullptr, true},      {"lower", &lower, nullptr, true},
        {"mixed", &mixed, nullptr, true},      {"second element", &plain, &upper, true},
        {"short", &shortName, nullptr, false}, {"inside", &inside, nullptr, false},
        {"plain", &plain, nullptr, false},     {"untextured", nullptr, nullptr, false},
    };
    spSceneNode root;
    std::vector<spMeshSurface*> meshes;
    for (const Case& c : cases)
    {
        spVertexSet* set = spRenderDeviceBase::GetInstance()->CreateVertexSet(
            3, spVertexSet::Position | spVertexSet::Normal | spVertexSet::TextureCoords);
        {
            // The inner braces end the iterator group before the set is unlocked. The texture
            // coordinates are left unwritten, since only their presence is checked later.
            spVertexIteratorGroup group(*set, spVertexSet::Write);
            for (int i = 0; i < 3; ++i)
            {
                group.m_position[i] = mlVector3D(static_cast<float>(i), 2.0f, 3.0f);
                group.m_normal[i] = mlVector3D(0.0f, 0.0f, 1.0f);
            }
        }
        set->Unlock();
        const uint16_t list[3] = {0, 1, 2};
        const int count = c.second != nullptr ? 2 : 1;
        spFaceSet* faces[2] = {new spFaceSet(spFaceSet::TriangleList, list, 3),
                               count == 2 ? new spFaceSet(spFaceSet::TriangleList, list, 3) : nullptr};
        const spMaterial materials[2] = {spMaterialDefault, spMaterialDefault};
        spTexture* textures[2] = {c.first, c.second};
        auto* mesh = new spMeshSurface(set, faces, materials, textures, count);
        // Drops the reference held from creating the set. The mesh keeps the set alive from here
        // on.
        set->RemoveReference();
        mesh->SetName(c.name);
        // Each under a group: the whole tree is walked.
        mesh->SetParent(Named("group", &root));
        meshes.push_back(mesh);
    }

    ovStripNormals(root);
    for (size_t i = 0; i < meshes.size(); ++i)
    {
        const Case& c = cases[i];
        // Fetched from the mesh again, because stripping can give it another vertex set; a pointer
        // kept from the loop above could be out of date.
        spVertexSet* set = meshes[i]->GetVertexSet();
        ASSERT_NE(set, nullptr) << c.name;
        EXPECT_EQ((set->GetAttributes() & spVertexSet::Normal) != 0, c.keeps) << c.name;
        // What stays is copied across.
        EXPECT_NE(set->GetAttributes() & spVertexSet::TextureCoords, 0u) << c.name;
        {
            spVertexIteratorGroup group(*set, spVertexSet::Read);
            // The last vertex was written as (2, 2, 3). Its x differs from that of the others, so
            // a copy that stepped by the wrong vertex size would show here.
            EXPECT_EQ(ovTest::Text(group.m_position[2]), ovTest::Text(mlVector3D(2.0f, 2.0f, 3.0f))) << c.name;
        }
        set->Unlock();
    }
}
