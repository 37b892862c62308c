// Gathering from an authored scene: the names of standins, their prototype numbers and alternative
// slots, the parameter records that describe prototypes and the prototypes built from standins.

#include "game/incidentals/OV_IncidentalScene.h"

#include "tests/game/support/OV_RecordingIncidentals.h"

#include "files/DK_Database.h"
#include "files/DK_Object.h"
#include "files/UT_DataAccess.h"

#include <gtest/gtest.h>

#include <string>

namespace incidentalGatherTest
{

spSceneNode* Named(const char* name, spSceneNode* parent = nullptr)
{
    auto* node = new spSceneNode;
    node->SetName(name);
    if (parent != nullptr)
        node->SetParent(parent);
    return node;
}

dkObject* Parameters(const char* name, float mass)
{
    auto* record = new dkObject;
    record->SetTypeName("IncidentalParameters");
    utWrite(*record, "Name", kswString(name));
    record->AddData("Mass", mass);
    return record;
}

} // namespace incidentalGatherTest

using namespace incidentalGatherTest;

TEST(ovIncidentalGatherTest, StandinNamesGiveThePrototypeItsNumberAndTheAlternativeDigit)
{
    struct Case
    {
        const char* node;
        bool standin;
        const char* prototype;
        const char* number;
        bool hasDigit;
        const char* digit;
    };
    const std::string longName = "D_" + std::string(40, 'c');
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
        char buffer[32] = "junk";
        EXPECT_EQ(ovIncidentalScene::GetPrototypeName(node, buffer, sizeof buffer), c.standin) << c.node;
        EXPECT_STREQ(buffer, c.prototype) << c.node;
        char number[16] = "junk";
        EXPECT_TRUE(ovIncidentalScene::GetPrototypeNumber(node, number, sizeof number));
        EXPECT_STREQ(number, c.number) << c.node;
        char digit[4] = "jk";
        EXPECT_EQ(ovIncidentalScene::GetAlternativeIndexNumber(node, digit, sizeof digit), c.hasDigit) << c.node;
        EXPECT_STREQ(digit, c.digit) << c.node;
    }
}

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
    ASSERT_EQ(scene.PrototypeCount(), 3);
    const ovIncidentalPrototype& chairPrototype = *scene.Prototype(0);
    EXPECT_STREQ(chairPrototype.GetName(), "Chair");
    EXPECT_EQ(chairPrototype.m_scene, chair);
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
    EXPECT_EQ(scene.LogicSet().CullLogic(chairPrototype.m_template.m_cullerIndex), nullptr);
    EXPECT_EQ(chairPrototype.m_template.m_body.GetMass(), 1.0f);
}

TEST(ovIncidentalGatherTest, ParameterRecordsAreFoundByTheWholeNameAndDefaultServesTheRest)
{
    ovIncidentalScene scene(true);
    spSceneNode chair;
    chair.SetName("D_Chair_3");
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
    EXPECT_EQ(scene.FindParametersObjectForStandin(lamp), nullptr);

    // The parameters give the template its logics and mass; placeholders stand for unknown logics.
    spSceneNode* standin = Named("D_Chair");
    scene.GatherPrototypes(*standin);
    const ovIncidentalPrototype& prototype = *scene.Prototype(0);
    EXPECT_EQ(prototype.m_template.m_body.GetMass(), 5.0f);
}
