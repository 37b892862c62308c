/*
 * Compares the bytes an information node writes with byte strings assembled by hand, and reads the
 * same bytes back through the scene node factory. The entry helpers encode single key and value
 * pairs, and Node wraps their concatenation in the three dictionary blocks and adds the base
 * record. Reading creates nodes by class name, so the fixture starts the factory and registers the
 * node types before a test and shuts the factory down afterwards. Nodes that come from reading or
 * Clone belong to the test, which deletes them.
 */
#include "SP_SceneFileBytes.h"

#include "render/scene/SP_InformationNode.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using spTest::Block;
using spTest::c_infinite;
using spTest::Int32;
using spTest::Raw;
using spTest::PlainNodeText;
using spTest::Record;

// Closes the node's block, after the dictionaries. Its arguments are fixed, so a mismatch in a
// comparison points to the dictionaries or the name.
std::string Base()
{
    return Record(3, 7, "", 0, -1.0f, c_infinite);
}

std::string String(const std::string& text)
{
    // The length goes before the characters and no terminating zero follows: "hum" is the count 3
    // and then three characters.
    return Int32(static_cast<int32_t>(text.size())) + text;
}

std::string IntegerEntry(const std::string& key, int32_t value)
{
    return String(key) + Int32(value);
}

std::string StringEntry(const std::string& key, const std::string& value)
{
    return String(key) + String(value);
}

std::string BooleanEntry(const std::string& key, bool value)
{
    return String(key) + Raw({value ? 1 : 0});
}

// An information node of version 2 with the three dictionaries' entries.
std::string Node(const char* name, const std::string& integers, const std::string& strings,
                 const std::string& booleans)
{
    // "KELP" stands once at the front of the file, outside the node's block. The dictionary blocks
    // take a null name, while the node's own block takes a name even if it is empty. The
    // dictionaries have to come in this order, before the base record.
    return "KELP" + Block("InformationNode", name,
                          Int32(2) + Block("IntegerDictionary", nullptr, integers) +
                              Block("StringDictionary", nullptr, strings) +
                              Block("BooleanDictionary", nullptr, booleans) + Base());
}

class spInformationNodeTest : public hrTest::SerialiserFolder
{
protected:
    void SetUp() override
    {
        hrTest::SerialiserFolder::SetUp();
        // The factory has to be running before the node types are registered with it.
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

    static spInformationNode* ReadNode(const std::string& bytes)
    {
        // Stays null if the reader makes no node, so callers test the result before they use it.
        // The checks here are EXPECT because a fatal ASSERT cannot stand in a function that
        // returns a value.
        spSceneNode* root = nullptr;
        EXPECT_TRUE(
            ReadBinary(bytes, [&](hrSerialiser& s) { root = spInternal_CreateSceneNodeFromSerialiser(s); }));
        if (root != nullptr)
        {
            // The static_cast below checks nothing at run time, so the class name is compared
            // first.
            EXPECT_EQ(spSceneNodeFactory::FindTypeClassName(root->GetTypeInformation()), "InformationNode");
        }
        return static_cast<spInformationNode*>(root);
    }
};

TEST_F(spInformationNodeTest, EmptyDictionariesAreEmptyBlocks)
{
    spInformationNode node;
    node.SetName("info");
    // An empty dictionary is written as a block without content rather than left out. Writing the
    // node that was read must give the same bytes again, which shows that reading adds no entries.
    const std::string bytes = Node("info", "", "", "");
    EXPECT_EQ(WriteTree(node), bytes);
    spInformationNode* read = ReadNode(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(WriteTree(*read), bytes);
    delete read;
}

TEST_F(spInformationNodeTest, EntriesReadInKeyOrderAndTheLaterOfTwoEqualKeysWins)
{
    // "speed" stands twice among the integers, with 3 and then 7, and once among the strings. The
    // integer 7 must win, and the string "fast" must be unaffected, as each dictionary has its own
    // keys.
    spInformationNode* read =
        ReadNode(Node("lift", IntegerEntry("speed", 3) + IntegerEntry("floors", 4) + IntegerEntry("speed", 7),
                      StringEntry("sound", "hum") + StringEntry("speed", "fast"),
                      BooleanEntry("locked", true) + BooleanEntry("broken", false)));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetString("sound"), "hum");
    EXPECT_EQ(read->GetString("speed"), "fast");
    EXPECT_TRUE(read->GetBoolean("locked"));
    EXPECT_FALSE(read->GetBoolean("broken"));
    // Keys are written in byte order.
    EXPECT_EQ(WriteTree(*read), Node("lift", IntegerEntry("floors", 4) + IntegerEntry("speed", 7),
                                     StringEntry("sound", "hum") + StringEntry("speed", "fast"),
                                     BooleanEntry("broken", false) + BooleanEntry("locked", true)));

    // Comparing written bytes covers all three dictionaries of the copy at once, integers
    // included.
    spSceneNode* copy = read->Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(WriteTree(*copy), WriteTree(*read));
    delete copy;
    delete read;
}

TEST_F(spInformationNodeTest, LookingUpAnAbsentKeyAddsIt)
{
    spInformationNode node;
    // The lookup is not read-only: it inserts an empty string or false under the missing key, so
    // "target" and "on" turn up in the bytes written below.
    EXPECT_EQ(node.GetString("target"), "");
    EXPECT_FALSE(node.GetBoolean("on"));
    // GetString returns a reference into the dictionary, so assigning through it stores "door"
    // under the new key.
    node.GetString("name") = "door";
    EXPECT_EQ(WriteTree(node), Node("", "", StringEntry("name", "door") + StringEntry("target", ""),
                                    BooleanEntry("on", false)));
}

TEST_F(spInformationNodeTest, VersionOneHasNoBooleans)
{
    // In version 1 the base record follows the string dictionary directly. The reader must
    // therefore not look for a boolean block, and writing the node again gives version 2 with an
    // empty one.
    const std::string bytes =
        "KELP" + Block("InformationNode", "",
                       Int32(1) + Block("IntegerDictionary", nullptr, IntegerEntry("a", 1)) +
                           Block("StringDictionary", nullptr, StringEntry("b", "c")) + Base());
    spInformationNode* read = ReadNode(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(WriteTree(*read), Node("", IntegerEntry("a", 1), StringEntry("b", "c"), ""));
    delete read;
}

TEST_F(spInformationNodeTest, TextFileReadsTheSameDictionaries)
{
    // The text form has the same order as the binary one: version, three dictionaries, base part.
    // "speed" is repeated here too, so the rule for equal keys is tested on this path as well.
    // PlainNodeText supplies the base part and the last brace closes the node.
    const std::string text = std::string("~InformationNode \"lift\"\n"
                                         "{\n"
                                         "\tVersion\t2\n"
                                         "\t~IntegerDictionary\n"
                                         "\t{\n"
                                         "\t\t\"speed\" 3\n"
                                         "\t\t\"floors\" 4\n"
                                         "\t\t\"speed\" 7\n"
                                         "\t}\n"
                                         "\t~StringDictionary\n"
                                         "\t{\n"
                                         "\t\t\"sound\" \"hum\"\n"
                                         "\t}\n"
                                         "\t~BooleanDictionary\n"
                                         "\t{\n"
                                         "\t\t\"locked\" true\n"
                                         "\t\t\"broken\" false\n"
                                         "\t}\n") +
                             PlainNodeText() + "}\n";
    spSceneNode* node = nullptr;
    EXPECT_TRUE(ReadText(text, [&](hrSerialiser& s) { node = spInternal_CreateSceneNodeFromSerialiser(s); }));
    ASSERT_NE(node, nullptr);
    // The node read from text is written as binary, so both readers are held to the same kind of
    // expected bytes: 7 for "speed", and "broken" before "locked".
    EXPECT_EQ(WriteTree(*node),
              Node("lift", IntegerEntry("floors", 4) + IntegerEntry("speed", 7), StringEntry("sound", "hum"),
                   BooleanEntry("broken", false) + BooleanEntry("locked", true)));
    delete node;
}

} // namespace
