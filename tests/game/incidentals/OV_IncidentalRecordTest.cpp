// The stored forms of incidental prototypes and objects: object blocks of old and new versions, the
// "Default" names, message-handler values, prototype blocks and sets with their refusals, the leak
// checks of objects and the database record's round trip.

#include "game/incidentals/OV_IncidentalObject.h"
#include "game/incidentals/OV_IncidentalScene.h"
#include "game/incidentals/OV_IncidentalUtil.h"

#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_RecordingIncidentals.h"

#include "files/DK_Object.h"
#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"
#include "files/OV_Serialise.h"
#include "physics/PL_CollisionEntity.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "support/KSW_Fatal.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace incidentalRecordTest
{

using ovTest::IncidentalLog;

// Writes and reads the stored forms in memory. SetUp registers one recording logic of each of four
// kinds and one prototype, so that every successful lookup gives index 0, and the logics note
// their calls in m_log. Write() turns a function's output into bytes and Read() feeds bytes to a
// function, so a test can pair a hand-written block with the scene's own reader, or the scene's
// writer with a byte search.
class ovIncidentalRecordTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The node factory is started and its types registered before any prototype is read, since
        // the blocks contain scene nodes.
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        ovIncidentalLogicSet& logics = m_scene.LogicSet();
        logics.AddCullLogic(*new ovTest::RecordingCullLogic("Normal", &m_log));
        logics.AddUpdateLogic(*new ovTest::RecordingUpdateLogic("Spin30RPM", &m_log));
        logics.AddCollisionLogic(*new ovTest::RecordingCollisionLogic("Box", &m_log));
        logics.AddMessageHandlerLogic(*new ovTest::RecordingMessageHandlerLogic("GlassDestruction", &m_log));
        ovIncidentalPrototype prototype;
        prototype.SetName("Crate");
        m_scene.Prototypes().Add(prototype);
    }
    void TearDown() override
    {
        // The scene's objects are cleared while the recording logics and their log still exist.
        m_scene.DestroyAllObjects();
        spSceneNodeFactory::Shutdown();
    }

    // Bytes a serialiser wrote through the function.
    static std::string Write(const std::function<void(hrSerialiser&)>& write)
    {
        // The buffer of 65536 bytes is fixed, so everything a test writes has to fit; the check on
        // Good() comes after the function has run. The result is cut at the stream's position and
        // keeps zero bytes, as its length is given.
        std::vector<char> buffer(1 << 16);
        hrBinaryMemoryOutputStream stream(buffer.data(), static_cast<int>(buffer.size()));
        hrSerialiser s(&stream);
        write(s);
        EXPECT_TRUE(s.Good());
        return std::string(buffer.data(), static_cast<size_t>(stream.Tell()));
    }
    // Reads the bytes through the function; whether the stream stayed good and the call said so.
    static bool Read(const std::string& bytes, const std::function<bool(hrSerialiser&)>& read)
    {
        // The input stream takes a writable pointer, so it reads from a copy, which lives until
        // the function has returned.
        std::string copy = bytes;
        hrBinaryMemoryInputStream stream(copy.data(), static_cast<int>(copy.size()));
        hrSerialiser s(&stream);
        // The function runs first, so that Good() judges the stream after the reading and not
        // before.
        return read(s) && s.Good();
    }
    // An old object block written item by item.
    static std::string OldObjectBlock(int version)
    {
        return Write(
            [version](hrSerialiser& s)
            {
                // The items go out in the order the reader expects. There are no keys to search
                // by, so moving one would make it be read as another.
                s.BeginBlock("IncidentalObject");
                int v = version;
                ovSerialise(s, v, "Version");
                mlTransform transform(mlQuaternionIdentity, mlVector3D(1, 2, 3), 2.0f);
                ovSerialise(s, transform);
                for (const char* item : {"Prototype", "Culler", "Updater", "Collision", "Combustion"})
                {
                    // Several names are written in another case than they were registered in,
                    // crate for Crate and BOX for Box, so the reading tests also show that lookup
                    // ignores case. Combustion gets Default, the name for having none.
                    kswString value = std::string(item) == "Prototype" ? "crate" : std::string(item) == "Culler" ? "normal" : std::string(item) == "Updater" ? "Spin30RPM" : std::string(item) == "Collision" ? "BOX" : "Default";
                    ovSerialise(s, value, item);
                }
                // Only version 1 has no message handler. The value holds three spaces between
                // logic and type, which the reader has to skip.
                if (version != 1)
                {
                    kswString handler = "GlassDestruction   shatter";
                    ovSerialise(s, handler, "MessageHandler");
                }
                // From version 5 on the item is a level index; before that the same place holds a
                // float. The float 7 is expected to read as level 0, so it must be consumed but
                // not kept.
                if (version >= 5)
                {
                    int lod = 3;
                    ovSerialise(s, lod, "LodIndex");
                }
                else
                {
                    float scale = 7.0f;
                    ovSerialise(s, scale, "FarClipScale");
                }
                float mass = 4.0f;
                ovSerialise(s, mass, "Mass");
                // The later items came one by one: the class with version 3, the identifier with
                // 4, the priority with 6. A version 4 block thus ends after the identifier.
                kswString text = "door";
                if (version >= 3)
                    ovSerialise(s, text, "StreamlinedClass");
                text = "info";
                if (version >= 4)
                    ovSerialise(s, text, "PrototypeIdentifier");
                int priority = 9;
                if (version >= 6)
                    ovSerialise(s, priority, "Priority");
                s.EndBlock("IncidentalObject");
            });
    }

    // The log is declared before the scene and so destroyed after it, as the logics in the scene
    // hold its address.
    IncidentalLog m_log;
    ovIncidentalScene m_scene{false};
};

} // namespace incidentalRecordTest

using namespace incidentalRecordTest;

TEST_F(ovIncidentalRecordTest, ObjectBlocksOfVersionsOneFourAndSixRead)
{
    struct Case
    {
        int version;
        int messageType; // -1: no handler item
        int lod;
        const char* identifier;
        int priority;
    };
    // Version 1 gives no handler, class or identifier, version 4 adds these but neither level nor
    // priority, and version 6 has them all. What a block lacks is expected at its default.
    const Case cases[] = {{1, -1, 0, "", 0}, {4, 0, 0, "info", 0}, {6, 0, 3, "info", 9}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.version);
        // The object is the test's own and not the scene's. It has to be decommissioned at the end
        // of the round, or its destructor could find collision left on it.
        ovIncidentalObject object;
        ASSERT_TRUE(Read(OldObjectBlock(c.version), [&](hrSerialiser& s) { return m_scene.SerialiseChild(s, object, true); }));
        EXPECT_EQ(object.m_prototypeIndex, 0);
        EXPECT_EQ(object.m_cullerIndex, 0);
        EXPECT_EQ(object.m_updaterIndex, 0);
        EXPECT_EQ(object.m_reactorIndex[ovIncidentalEvent_Collision], 0);
        // The index itself is not compared, only that it leads to no logic, which is what Default
        // has to mean.
        EXPECT_EQ(m_scene.LogicSet().CombustionLogic(object.m_reactorIndex[ovIncidentalEvent_Combustion]), nullptr);
        EXPECT_EQ(object.m_messageType, c.messageType);
        if (c.messageType >= 0)
        {
            EXPECT_STREQ(m_scene.MessageType(object.m_messageType), "shatter");
        }
        EXPECT_EQ(object.m_lodIndex, c.lod);
        EXPECT_EQ(object.m_body.GetMass(), 4.0f);
        EXPECT_STREQ(object.m_streamlinedClass.c_str(), c.version >= 3 ? "door" : "");
        EXPECT_STREQ(object.m_prototypeIdentifier.c_str(), c.identifier);
        EXPECT_EQ(object.m_priority, c.priority);
        EXPECT_EQ(ovTest::Text(object.m_transform.GetTranslation()), ovTest::Text(mlVector3D(1, 2, 3)));
        EXPECT_EQ(object.m_transform.GetScale(), 2.0f);
        // Read with attach: each logic attached once.
        EXPECT_EQ(m_log.front(), "Attach Normal");
        ovIncidentalUtil::DecommissionObject(object, m_scene);
        // Each round starts with an empty log, so the first entry checked is its own.
        m_log.clear();
    }
}

TEST_F(ovIncidentalRecordTest, WhatAnObjectLacksIsWrittenDefaultAndReadBackAsNothing)
{
    ovIncidentalObject bare;
    const std::string bytes = Write([&](hrSerialiser& s) { m_scene.SerialiseChild(s, bare, false); });
    // Prototype, the cull and update logics and the three reactions.
    const std::string defaultValue("\x07\0\0\0Default", 11);
    // A string is stored as a four-byte length, lowest byte first, and then its characters: 7,
    // three zeros and the word, 11 bytes in all. The length is passed to the string above because
    // its zeros would otherwise end it. The search moves on one byte at a time and expects six.
    int defaults = 0;
    for (size_t at = bytes.find(defaultValue); at != std::string::npos; at = bytes.find(defaultValue, at + 1))
        ++defaults;
    EXPECT_EQ(defaults, 6);
    ovIncidentalObject read;
    ASSERT_TRUE(Read(bytes, [&](hrSerialiser& s) { return m_scene.SerialiseChild(s, read, false); }));
    EXPECT_EQ(read.m_prototypeIndex, -1);
    EXPECT_EQ(m_scene.LogicSet().CullLogic(read.m_cullerIndex), nullptr);
    EXPECT_EQ(m_scene.LogicSet().UpdateLogic(read.m_updaterIndex), nullptr);
    // The three kinds of reaction are asked for their logic, since an index that leads nowhere is
    // as good as none.
    for (int kind = 0; kind < 3; ++kind)
        EXPECT_EQ(m_scene.LogicSet().ReactionLogic(static_cast<ovIncidentalEvent>(kind), read.m_reactorIndex[kind]),
                  nullptr);
    ovIncidentalUtil::DecommissionObject(read, m_scene);
}

TEST_F(ovIncidentalRecordTest, TheMessageHandlerValueCarriesTheTypeOnlyWhenOneIsRegistered)
{
    struct Case
    {
        const char* value;
        const char* written;
    };
    // A handler without a type is still written with the separating space. An unknown logic loses
    // its type as well and is written as Default.
    const Case cases[] = {{"GlassDestruction shatter", "GlassDestruction shatter"},
                          {"GlassDestruction", "GlassDestruction "},
                          {"Unknown shatter", "Default"}};
    for (const Case& c : cases)
    {
        ovIncidentalObject object;
        ovIncidentalUtil::ApplyReactionLogic(object, m_scene, ovIncidentalEvent_MessageHandler, c.value, false);
        const std::string bytes = Write([&](hrSerialiser& s) { m_scene.SerialiseChild(s, object, false); });
        // The expected bytes include the length, 24 for the first case and 17 for the second.
        // Without it the second text would also be found inside a longer value.
        const std::string written = static_cast<char>(std::strlen(c.written)) + std::string(3, '\0') + c.written;
        EXPECT_NE(bytes.find(written), std::string::npos) << c.value;
        // The record leaves out an empty type.
        std::unique_ptr<dkObject> record(m_scene.CreateDatastore(object));
        // The word none would come back if the key were missing. For an unknown handler the
        // expected answer is an empty string, so the record holds the key with nothing in it. The
        // trailing space of the binary form is absent here.
        const std::string handler = utGather(*record, "MessageHandler", kswString("none")).c_str();
        EXPECT_EQ(handler, std::string(c.written) == "Default" ? "" : std::string(c.written) == "GlassDestruction " ? "GlassDestruction" : c.written);
        ovIncidentalUtil::DecommissionObject(object, m_scene);
    }
    // With the table full, no type is stored.
    for (int i = 0;; ++i)
    {
        // Each name is new (t0, t1, t2 and so on), so every round takes another place in the
        // table. A negative answer means that no place is left and is the only way out of the
        // loop.
        std::string name = "t";
        name += std::to_string(i);
        if (m_scene.ReactToMessageType(name.c_str()) < 0)
            break;
    }
    ovIncidentalObject late;
    ovIncidentalUtil::ApplyReactionLogic(late, m_scene, ovIncidentalEvent_MessageHandler, "GlassDestruction newtype", false);
    // The handler logic is known, but its type found no place, so the object has none instead of
    // another message's index.
    EXPECT_EQ(late.m_messageType, -1);
    ovIncidentalUtil::DecommissionObject(late, m_scene);
}

// Sends a prototype through the set's writer and reader, then reads a block written by hand with a
// name longer than the field.
TEST_F(ovIncidentalRecordTest, APrototypeBlockRoundTripsWithItsNameCutTo31AndEmptySlotsAsNodes)
{
    ovIncidentalScene source(false);
    ovIncidentalPrototype prototype;
    std::strcpy(prototype.m_name, "");
    const std::string longName(40, 'n');
    prototype.m_scene = new spSceneNode;
    prototype.m_scene->SetName("root");
    // The count is 2 but only slot 1 is filled. Slot 0 stays null and has to keep its place in the
    // file, or the broken scene would come back one slot too early.
    prototype.m_alternativeSceneCount = 2;
    prototype.m_alternativeScenes[1] = new spSceneNode;
    prototype.m_alternativeScenes[1]->SetName("broken");
    (new spSceneNode)->SetParent(prototype.m_alternativeScenes[1]);
    prototype.m_boundingBox = spBoundingBox(mlVector3D(-1, -2, -3), mlVector3D(4, 5, 6));
    source.Prototypes().Add(prototype);
    const std::string bytes = Write(
        [&](hrSerialiser& s)
        {
            // The name is written as it is; a stored one never exceeds 31, so write the long one by hand.
            std::memcpy(source.Prototypes()[0].m_name, longName.data(), 31);
            // The 31 characters fill the field up to its last byte, which has to be the
            // terminating zero.
            source.Prototypes()[0].m_name[31] = '\0';
            source.SerialisePrototypeSet(s, false);
        });
    ovIncidentalScene copy(false);
    ASSERT_TRUE(Read(bytes, [&](hrSerialiser& s) { return copy.SerialisePrototypeSet(s, false); }));
    ASSERT_EQ(copy.PrototypeCount(), 1);
    const ovIncidentalPrototype& read = *copy.Prototype(0);
    EXPECT_EQ(std::string(read.m_name), longName.substr(0, 31));
    ASSERT_NE(read.m_scene, nullptr);
    EXPECT_STREQ(read.m_scene->GetName(), "root");
    ASSERT_EQ(read.m_alternativeSceneCount, 2);
    // The empty slot comes back as a nameless node, not as null.
    ASSERT_NE(read.m_alternativeScenes[0], nullptr);
    EXPECT_STREQ(read.m_alternativeScenes[0]->GetName(), "");
    EXPECT_STREQ(read.m_alternativeScenes[1]->GetName(), "broken");
    // A broken scene and its pieces, first drawn in play, hold their transform storage already.
    for (const spSceneNode* node : {read.m_alternativeScenes[1], read.m_alternativeScenes[1]->GetFirstChild()})
    {
        ASSERT_NE(node, nullptr);
        // The nodes were never given a transform, yet after reading both have one, with a tiny
        // offset of 1.0e-5 in z. Code that only tests for a transform finds it on the child as
        // well as on the root.
        ASSERT_NE(node->GetLocalToParentTransform(), nullptr);
        EXPECT_EQ(ovTest::Text(node->GetLocalToParentTransform()->GetTranslation()),
                  ovTest::Text(mlVector3D(0, 0, 1.0e-5f)));
    }
    EXPECT_EQ(ovTest::Text(read.m_boundingBox.m_max), ovTest::Text(mlVector3D(4, 5, 6)));
    // A 40-character name in the file reads as its first 31.
    const std::string longBytes = Write(
        [&](hrSerialiser& s)
        {
            // This is the layout of a set by hand: version, name, scene, count, template object
            // and box. The count of 0 means that no alternative scenes follow, so the template
            // comes next.
            s.BeginBlock("IncidentalPrototypeSet");
            s.BeginBlock("IncidentalPrototype");
            int version = 1;
            ovSerialise(s, version, "Version");
            kswString name = longName.c_str();
            s.StringData(name);
            spSceneNode().Serialise(s);
            int count = 0;
            ovSerialise(s, count, "AlternativeSceneCount");
            ovIncidentalObject object;
            m_scene.SerialiseChild(s, object, false);
            spBoundingBox box(mlVector3D(0, 0, 0), mlVector3D(0, 0, 0));
            ovSerialise(s, box);
            s.EndBlock("IncidentalPrototype");
            s.EndBlock();
        });
    ovIncidentalScene third(false);
    ASSERT_TRUE(Read(longBytes, [&](hrSerialiser& s) { return third.SerialisePrototypeSet(s, false); }));
    ASSERT_EQ(third.PrototypeCount(), 1);
    EXPECT_EQ(std::string(third.Prototype(0)->m_name), longName.substr(0, 31));
    EXPECT_EQ(third.Prototype(0)->m_alternativeSceneCount, 0);
}

TEST_F(ovIncidentalRecordTest, OnlyUsedPrototypesWithoutObjectsWriteAnEmptySet)
{
    // No object in the scene refers to the Crate prototype, so the first call leaves it out and
    // the second writes it.
    const std::string onlyUsed = Write([&](hrSerialiser& s) { m_scene.SerialisePrototypeSet(s, true); });
    const std::string all = Write([&](hrSerialiser& s) { m_scene.SerialisePrototypeSet(s, false); });
    // The result must match the bare block byte for byte: an empty set is still a block, and a
    // reader takes it as zero prototypes without failing.
    EXPECT_EQ(onlyUsed, Write([](hrSerialiser& s) { s.BeginBlock("IncidentalPrototypeSet"); s.EndBlock(); }));
    EXPECT_GT(all.size(), onlyUsed.size());
    ovIncidentalScene empty(false);
    ASSERT_TRUE(Read(onlyUsed, [&](hrSerialiser& s) { return empty.SerialisePrototypeSet(s, false); }));
    EXPECT_EQ(empty.PrototypeCount(), 0);
}

TEST_F(ovIncidentalRecordTest, AlternativeCountsOfNineOrBelowZeroAreRefused)
{
    for (int count : {9, -1})
    {
        const std::string bytes = Write(
            [&](hrSerialiser& s)
            {
                s.BeginBlock("IncidentalPrototypeSet");
                s.BeginBlock("IncidentalPrototype");
                int version = 1;
                ovSerialise(s, version, "Version");
                kswString name = "bad";
                s.StringData(name);
                spSceneNode().Serialise(s);
                int c = count;
                ovSerialise(s, c, "AlternativeSceneCount");
                // Nine nodes follow whichever count was written, so for 9 the data really is
                // there. The refusal then comes from the count and not from a stream that ran out.
                for (int i = 0; i < 9; ++i)
                    spSceneNode().Serialise(s);
                s.EndBlock("IncidentalPrototype");
                s.EndBlock();
            });
        // The statement runs in a child process, so its death leaves this test running. The
        // expected message is a pattern, which is why its brackets are escaped.
        EXPECT_DEATH(
            {
                ovTest::FatalToStderr();
                ovIncidentalScene scene(false);
                Read(bytes, [&](hrSerialiser& s) { return scene.SerialisePrototypeSet(s, false); });
            },
            "ovSerialise\\( hrSerialiser&, ovIncidentalPrototype& \\) -- too many alternative scenes!")
            << count;
        // Damage that is not fatal: the read fails, nothing is added and nothing leaks.
        kswSetDamageIsFatal(false);
        ovIncidentalScene scene(false);
        EXPECT_FALSE(Read(bytes, [&](hrSerialiser& s) { return scene.SerialisePrototypeSet(s, false); })) << count;
        EXPECT_EQ(scene.PrototypeCount(), 0);
        // The setting is global. It is switched back before the next round, whose death check
        // needs damage to be fatal again.
        kswSetDamageIsFatal(true);
    }
}

TEST_F(ovIncidentalRecordTest, AnObjectStillHoldingCollisionIsFatalToOverwriteOrDestroy)
{
    struct Case
    {
        bool entity;
        bool destroy;
        const char* message;
    };
    const Case cases[] = {
        {false, false, "ovIncidentalObject::operator=\\(\\) -- Leaking collision model"},
        {true, false, "ovIncidentalObject::operator=\\(\\) -- Leaking collision entity"},
        {false, true, "ovIncidentalObject::~ovIncidentalObject\\(\\) -- Leaking collision model"},
        {true, true, "ovIncidentalObject::~ovIncidentalObject\\(\\) -- Leaking collision entity"},
    };
    // The object is built in a static buffer so that its destructor runs only where the case asks
    // for it. The pointer put into it is merely some address that is not null; the process ends at
    // the check, before anything could use it.
    for (const Case& c : cases)
        EXPECT_DEATH(
            {
                ovTest::FatalToStderr();
                alignas(16) static char storage[sizeof(ovIncidentalObject)];
                auto* object = new (storage) ovIncidentalObject;
                if (c.entity)
                    object->m_collisionEntity = reinterpret_cast<plCollisionEntity*>(storage);
                else
                    object->m_collisionModel = reinterpret_cast<plCollisionModel*>(storage);
                if (c.destroy)
                    object->~ovIncidentalObject();
                else
                    *object = ovIncidentalObject();
            },
            c.message);
}

TEST_F(ovIncidentalRecordTest, AssigningAnObjectMovesItsCollisionEntity)
{
    plCollisionEntity entity;
    ovIncidentalObject source;
    // The assignment below takes this pointer out of the source. That also keeps the source's own
    // destructor from reporting a leak.
    source.m_collisionEntity = &entity;
    source.m_priority = 4;
    ovIncidentalObject* slot = m_scene.CreateObject(false);
    *slot = source;
    EXPECT_EQ(slot->m_collisionEntity, &entity);
    EXPECT_EQ(source.m_collisionEntity, nullptr);
    EXPECT_EQ(slot->m_priority, 4);
    // The entity is a local of this test and is gone before TearDown clears the scene, so the
    // object must let go of it here.
    slot->m_collisionEntity = nullptr;
}

TEST_F(ovIncidentalRecordTest, ARecordReadsBackEqualAndMissingKeysTakeTheDefaults)
{
    ovIncidentalPrototype heavy;
    heavy.SetName("Safe");
    // The mass is set only in the prototype's template. Finding 50 on the object read back shows
    // that it came from there.
    heavy.m_template.m_body.SetMass(50.0f);
    m_scene.Prototypes().Add(heavy);
    ovIncidentalObject& object = *m_scene.CreateObject(false);
    object.m_transform = mlTransform(mlQuaternionIdentity, mlVector3D(5, 6, 7), 1.5f);
    object.m_prototypeIndex = 1;
    // The logics are applied without attaching them. The log is cleared before the reading anyway,
    // so that it shows the reader's calls alone.
    ovIncidentalUtil::ApplyCullLogic(object, m_scene, "Normal", false);
    ovIncidentalUtil::ApplyUpdateLogic(object, m_scene, "Spin30RPM", false);
    ovIncidentalUtil::ApplyReactionLogic(object, m_scene, ovIncidentalEvent_Collision, "Box", false);
    ovIncidentalUtil::ApplyReactionLogic(object, m_scene, ovIncidentalEvent_MessageHandler, "GlassDestruction crack", false);
    object.m_lodIndex = 4;
    object.m_streamlinedClass = "door";
    object.m_prototypeIdentifier = "hinge";
    object.m_priority = 2;
    // The caller owns the record that the scene creates, hence the unique_ptr.
    std::unique_ptr<dkObject> record(m_scene.CreateDatastore(object));
    EXPECT_EQ(std::string(record->GetTypeName().c_str()), "IncidentalObject");

    ovIncidentalObject& read = *m_scene.CreateObject(false);
    m_log.clear();
    m_scene.GatherIncidentalObject(*record, read);
    EXPECT_TRUE(read.IsActive());
    EXPECT_EQ(ovTest::Text(read.m_transform.GetTranslation()), ovTest::Text(mlVector3D(5, 6, 7)));
    EXPECT_EQ(read.m_transform.GetScale(), 1.5f);
    // The body is placed from the transform as well; the first object's body was never moved by
    // this test.
    EXPECT_EQ(ovTest::Text(read.m_body.GetPosition()), ovTest::Text(mlVector3D(5, 6, 7)));
    EXPECT_EQ(read.m_prototypeIndex, 1);
    EXPECT_EQ(read.m_body.GetMass(), 50.0f);
    EXPECT_EQ(read.m_body.GetMaximumVelocity(), 0.0f);
    EXPECT_EQ(read.m_cullerIndex, object.m_cullerIndex);
    EXPECT_EQ(read.m_updaterIndex, object.m_updaterIndex);
    // Compared by the logic each index leads to, so two different ways of having none count as
    // equal.
    for (int kind = 0; kind < 3; ++kind)
        EXPECT_EQ(m_scene.LogicSet().ReactionLogic(static_cast<ovIncidentalEvent>(kind), read.m_reactorIndex[kind]),
                  m_scene.LogicSet().ReactionLogic(static_cast<ovIncidentalEvent>(kind), object.m_reactorIndex[kind]))
            << kind;
    EXPECT_EQ(read.m_messageType, object.m_messageType);
    EXPECT_EQ(read.m_lodIndex, 4);
    EXPECT_STREQ(read.m_streamlinedClass.c_str(), "door");
    EXPECT_STREQ(read.m_prototypeIdentifier.c_str(), "hinge");
    EXPECT_EQ(read.m_priority, 2);
    // Read in key order, each logic attached.
    const IncidentalLog attached = {"Attach Normal #1", "Attach Spin30RPM #1", "Attach Box #1",
                                    "Attach GlassDestruction #1"};
    EXPECT_EQ(m_log, attached);

    // A record without any keys still gives an active object, with mass 1, no prototype, no cull
    // logic and the transform at the origin.
    dkObject empty;
    ovIncidentalObject& defaults = *m_scene.CreateObject(false);
    m_scene.GatherIncidentalObject(empty, defaults);
    EXPECT_TRUE(defaults.IsActive());
    EXPECT_EQ(defaults.m_prototypeIndex, -1);
    EXPECT_EQ(defaults.m_body.GetMass(), 1.0f);
    EXPECT_EQ(m_scene.LogicSet().CullLogic(defaults.m_cullerIndex), nullptr);
    EXPECT_EQ(defaults.m_lodIndex, 0);
    EXPECT_EQ(defaults.m_priority, 0);
    EXPECT_TRUE(defaults.m_streamlinedClass.empty());
    EXPECT_EQ(ovTest::Text(defaults.m_transform.GetTranslation()), ovTest::Text(mlVector3D(0, 0, 0)));
    // The default type leads to an empty string and not to null, which this comparison would tell
    // apart.
    EXPECT_STREQ(m_scene.MessageType(defaults.m_messageType), "");
}
