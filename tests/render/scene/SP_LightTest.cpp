/*
 * Checks how the two light classes are stored, cloned and transformed, by comparing the bytes they
 * write with byte strings built from the helpers below. SoftImage lays out the versioned record of
 * the soft-image light, while the plain light's shorter record is put together in the tests. Most
 * tests read a light through the scene node factory, which the fixture starts and fills before
 * each test, look at a few getters and then write the light again to cover the remaining fields.
 * The tests delete the nodes they read or clone.
 */
#include "SP_SceneFileBytes.h"

#include "render/scene/SP_Light.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include "support/ML_Transform.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using spTest::Block;
using spTest::c_infinite;
using spTest::Float;
using spTest::Int32;
using spTest::Raw;
using spTest::PlainNodeText;
using spTest::Record;

std::string Floats(float a, float b, float c)
{
    return Float(a) + Float(b) + Float(c);
}

// A plain base record: no transform, no file attributes, no volumes, optional children.
std::string Base(const std::string& children = "")
{
    return Record(3, 7, "", 0, -1.0f, c_infinite, children);
}

// The soft-image record of version 1 with the fields given, then intensity, colour and the base record.
std::string SoftImage(int type, bool active, const std::string& interest, float cone, float spread,
                      float start, float end, float intensity, const std::string& colour)
{
    // The version comes first because the reader decides by it whether the remaining fields can be
    // read. The active flag goes through Raw as a single 1 or 0, between the type and the interest
    // position, and the base record closes the whole.
    return Int32(1) + Int32(type) + Raw({active ? 1 : 0}) + interest + Float(cone) + Float(spread) +
           Float(start) + Float(end) + Float(intensity) + colour + Base();
}

// The colour of a new light. Its four components are equal, so tests that care about component
// order use other values.
const std::string c_white = Float(1) + Float(1) + Float(1) + Float(1);

class spLightTest : public hrTest::SerialiserFolder
{
protected:
    void SetUp() override
    {
        hrTest::SerialiserFolder::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
    }
    void TearDown() override
    {
        spSceneNodeFactory::Shutdown();
        hrTest::SerialiserFolder::TearDown();
    }

    static std::string WriteTree(spSceneNode& root)
    {
        return WriteBinary([&](hrSerialiser& s) { root.Serialise(s); }, 1 << 14);
    }

    static spSceneNode* ReadTree(const std::string& bytes)
    {
        spSceneNode* root = nullptr;
        EXPECT_TRUE(
            ReadBinary(bytes, [&](hrSerialiser& s) { root = spInternal_CreateSceneNodeFromSerialiser(s); }));
        // Returned as the base type and owned by the caller, who casts it to the light class the
        // bytes name.
        return root;
    }
};

TEST_F(spLightTest, NewLightsWriteTheirDefaults)
{
    // A new soft-image light has type 0, is active, has zero for the interest position, cone,
    // spread and both falloffs, and has intensity 1 with a white colour.
    spLightSoftImage soft;
    soft.SetName("lamp");
    EXPECT_EQ(WriteTree(soft), "KELP" + Block("LightSoftImage", "lamp",
                                              SoftImage(0, true, Floats(0, 0, 0), 0, 0, 0, 0, 1, c_white)));

    spLight light;
    // The plain light has no version field: its block begins with the intensity, followed by the
    // colour and the base record.
    EXPECT_EQ(WriteTree(light), "KELP" + Block("Light", "", Float(1) + c_white + Base()));
    EXPECT_EQ(light.GetColor().a, 1.0f);
    EXPECT_EQ(light.GetColor().r, 1.0f);
}

TEST_F(spLightTest, FieldsTravelThroughBinaryFilesAndClones)
{
    // Colours are written red, green, blue, alpha.
    const std::string colour = Float(0.25f) + Float(0.5f) + Float(0.75f) + Float(0.5f);
    // Type, cone, spread, falloffs and intensity all get different values (1, 30, 5, 10, 50, 2),
    // so two of these fields swapped in reading or writing would show in the bytes.
    const std::string bytes = "KELP" + Block("LightSoftImage", "spot",
                                             SoftImage(1, false, Floats(1, 2, 3), 30, 5, 10, 50, 2, colour));
    spSceneNode* node = ReadTree(bytes);
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(spSceneNodeFactory::FindTypeClassName(node->GetTypeInformation()), "LightSoftImage");
    auto* light = static_cast<spLightSoftImage*>(node);
    EXPECT_EQ(light->GetSoftImageType(), 1);
    EXPECT_EQ(light->GetStartFalloff(), 10.0f);
    EXPECT_EQ(light->GetEndFalloff(), 50.0f);
    // Checks the components by name: the file's order of red, green, blue, alpha must land as r
    // 0.25, g 0.5, b 0.75 and a 0.5.
    spColor c = light->GetColor();
    EXPECT_EQ(c.a, 0.5f);
    EXPECT_EQ(c.r, 0.25f);
    EXPECT_EQ(c.g, 0.5f);
    EXPECT_EQ(c.b, 0.75f);
    EXPECT_EQ(WriteTree(*light), bytes);

    // The clone must write the source's bytes, name included.
    spSceneNode* copy = light->Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(WriteTree(*copy), bytes);
    delete copy;

    const std::string plain = "KELP" + Block("Light", "bulb", Float(3) + colour + Base());
    spSceneNode* bulb = ReadTree(plain);
    ASSERT_NE(bulb, nullptr);
    EXPECT_EQ(static_cast<spLight*>(bulb)->GetColor().b, 0.75f);
    spSceneNode* bulbCopy = bulb->Clone();
    EXPECT_EQ(WriteTree(*bulbCopy), plain);
    delete bulbCopy;
    delete bulb;
    // The same object as node, so it is deleted only once.
    delete light;
}

TEST_F(spLightTest, UnknownSoftImageVersionKeepsTheDefaultsAndTheReaderGoesOn)
{
    // Version 2 is unknown to the reader. The type 7 and the nines are there to be noticed if they
    // were taken over, and the block has no base record, so the reader cannot go on field by field
    // and has to step over the rest of the block.
    const std::string light =
        Block("LightSoftImage", "future", Int32(2) + Int32(7) + Raw({0}) + Floats(9, 9, 9));
    const std::string next = Block("SceneNode", "next", Base());
    spSceneNode* root = ReadTree("KELP" + Block("SceneNode", "root", Base(light + next)));
    ASSERT_NE(root, nullptr);
    // Two children mean that the reader found the start of the next block after the one it did not
    // understand.
    ASSERT_EQ(root->GetChildCount(), 2);
    auto* read = static_cast<spLightSoftImage*>(root->GetChild(0));
    // The name belongs to the block's header, ahead of the version, so it is kept even though the
    // fields are not.
    EXPECT_STREQ(read->GetName(), "future");
    EXPECT_EQ(read->GetSoftImageType(), 0);
    EXPECT_STREQ(root->GetChild(1)->GetName(), "next");
    // Written back, it is a new light of version 1.
    read->SetParent(nullptr);
    // The name is the one thing taken from the file, so it is cleared before the comparison with a
    // fresh light.
    read->SetName(nullptr);
    spLightSoftImage fresh;
    EXPECT_EQ(WriteTree(*read), WriteTree(fresh));
    // It was detached from root above, so it is deleted separately.
    delete read;
    delete root;
}

TEST_F(spLightTest, TextFileReadsTheSameLight)
{
    // The fields stand in the order of the binary record, with the values of the binary test
    // above. Vectors and colours are in parentheses, and the line holding only a tab is part of
    // the input the reader must accept.
    const std::string text = std::string("~LightSoftImage \"spot\"\n"
                                         "{\n"
                                         "\tVersion\t1\n"
                                         "\tsoftImageType   1\n"
                                         "\tactive          false\n"
                                         "\tinterestPosition ( 1 2 3 )\n"
                                         "\t\n"
                                         "\tcone            30\n"
                                         "\tspread          5\n"
                                         "\tstartFalloff    10\n"
                                         "\tendFalloff      50\n"
                                         "\tintensity       2\n"
                                         "\tcolor           ( 0.25 0.5 0.75 0.5 )\n") +
                             PlainNodeText() + "}\n";
    spSceneNode* node = nullptr;
    EXPECT_TRUE(ReadText(text, [&](hrSerialiser& s) { node = spInternal_CreateSceneNodeFromSerialiser(s); }));
    ASSERT_NE(node, nullptr);
    const std::string colour = Float(0.25f) + Float(0.5f) + Float(0.75f) + Float(0.5f);
    // Binary output of the node read from text must match the bytes that the binary test uses for
    // the same light.
    EXPECT_EQ(WriteTree(*node),
              "KELP" + Block("LightSoftImage", "spot",
                             SoftImage(1, false, Floats(1, 2, 3), 30, 5, 10, 50, 2, colour)));
    delete node;
}

TEST_F(spLightTest, BakingATransformMovesOnlyTheInterestPosition)
{
    // The interest position starts at (1, 0, 0), off the axis of the coming move, so a replaced
    // position could be told from an added one.
    const std::string before = SoftImage(1, true, Floats(1, 0, 0), 30, 5, 10, 50, 1, c_white);
    spSceneNode* node = ReadTree("KELP" + Block("LightSoftImage", nullptr, before));
    ASSERT_NE(node, nullptr);
    auto* light = static_cast<spLightSoftImage*>(node);
    mlTransform move;
    move.SetTranslation(mlVector3D(0, 5, 0));
    light->TransformCoordinates(move);
    // The node itself keeps its place: its transform becomes the inverse of the move.
    EXPECT_EQ(light->GetPosition().y, -5.0f);
    // Without this reset the inverse move would be written with the base record, which the
    // expected bytes give without a transform.
    light->SetLocalToParentTransform(mlTransform());
    EXPECT_EQ(light->GetStartFalloff(), 10.0f);
    EXPECT_EQ(light->GetEndFalloff(), 50.0f);
    // (1, 0, 0) moved by (0, 5, 0) gives (1, 5, 0). Cone, spread, falloffs and intensity must be
    // as before.
    EXPECT_EQ(
        WriteTree(*light),
        "KELP" + Block("LightSoftImage", "", SoftImage(1, true, Floats(1, 5, 0), 30, 5, 10, 50, 1, c_white)));
    delete light;
}

} // namespace
