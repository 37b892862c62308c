/*
 * Checks the text writer by a round trip: a tree of nodes is written as text, read back, and
 * compared with the first tree through the bytes both give when serialised as binary. The fixture
 * starts the node factory and registers the node types, which reading needs to make nodes. A
 * second test covers trees the writer refuses.
 */
#include "tools/SP_SceneTextWriter.h"

#include "tests/files/HR_SerialiserFixture.h"

#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneStreamConnection.h"

#include "support/ML_Transform.h"

namespace
{

class spSceneTextWriterTest : public hrTest::SerialiserFolder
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

    static std::string Binary(spSceneNode& root)
    {
        return WriteBinary([&](hrSerialiser& s) { root.Serialise(s); }, 1 << 16);
    }
};

spSceneNode* Node(const char* name, spSceneNode* parent)
{
    spSceneNode* node = new spSceneNode;
    node->SetName(name);
    if (parent != nullptr)
        node->SetParent(parent, spSceneNode::c_last);
    return node;
}

TEST_F(spSceneTextWriterTest, TextReadsBackIntoTheSameTree)
{
    spSceneNode* root = Node("root \\ slashed", nullptr);
    root->SetBoundingVolume(spBoundingVolume(mlVector3D(0.1f, -2.5e-7f, 3e8f), 12.345678f));
    spSceneNode* a = Node("a", root);
    // A third has no short decimal form, so too few digits in the text would show as differing
    // bytes.
    a->SetPosition(mlVector3D(1.0f / 3.0f, -2, 1e-20f));
    a->SetOrientation(mlQuaternion(mlVector3D(0.0f, 0.6f, 0.8f), 1.2f));
    a->SetScale(0.7f);
    a->SetAttributes(0xF2u | spSceneNodeAttribute_KeepName | 0xABCD0000u);
    Node("a1\ttabbed", a)->SetBoundingVolumeTree(spBoundingVolume(mlVector3D(1, 2, 3), 4));
    Node(nullptr, root);
    Node("b", root)->SetPosition(mlVector3D(0, 0, -9));
    // The bytes are taken here because the tree is deleted before the comparison.
    std::string binary = Binary(*root);

    kswString text;
    ASSERT_TRUE(spSceneTextWriter::Write(*root, text));
    delete root;
    Write("host/written.stxt", text.c_str());
    spSceneStreamConnection connection("written", spSceneFileFormat_Text);
    connection.Update();
    ASSERT_EQ(connection.GetStatus(), spSceneStreamStatus_Finished) << text.c_str();
    spSceneNode* read = connection.GetSceneNode();
    EXPECT_EQ(Binary(*read), binary) << text.c_str();

    // The same text also has to read through a serialiser directly, without the stream connection.
    spSceneNode* whole = nullptr;
    EXPECT_TRUE(ReadText(text.c_str(),
                         [&](hrSerialiser& s) { whole = spInternal_CreateSceneNodeFromSerialiser(s); }));
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(Binary(*whole), binary);
    delete whole;
    delete read;
}

TEST_F(spSceneTextWriterTest, OnlyPlainNodesWithoutQuotesInTheirNamesAreWritten)
{
    spSceneNode quoted;
    quoted.SetName("say \"hi\"");
    kswString refused = "unchanged";
    EXPECT_FALSE(spSceneTextWriter::Write(quoted, refused));

    // A derived class with type information of its own, placed below a plain root, so the refusal
    // has to come from looking at the children too.
    class Other : public spSceneNode
    {
        SP_DECLARE_TYPE(Other)
    };
    spSceneNode root;
    (new Other)->SetParent(&root);
    kswString text = "unchanged";
    EXPECT_FALSE(spSceneTextWriter::Write(root, text));
    EXPECT_EQ(text, "unchanged");
}

} // namespace
