// Surface particle sets made by the set tool for a test creature (a root "Riduri" body and two
// child sets, "RiduriBlaster" and "Fulcrum"), read back from the host folder, and the test manager
// lending iterators over them.

#include "tests/animation/BK_AnimationTestHelpers.h"
#include "tests/game/support/OV_GameFolder.h"

#include "game/particles/OV_SurfaceParticleSet.h"
#include "game/particles/OV_SurfaceParticleTestManager.h"
#include "tools/OV_SurfaceParticleWriter.h"

#include "animation/BK_AnimationManager.h"
#include "platform/host/HOST_Image.h"
#include "render/scene/SP_Scene.h"
#include "shell/SH_Random.h"
#include "support/KSW_Fatal.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace
{

// A unit square in the xy plane facing +z.
const char* const c_square = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n";
// A unit square in the xz plane facing -y.
const char* const c_wall = "v 0 0 0\nv 1 0 0\nv 1 0 1\nv 0 0 1\nf 1 2 3 4\n";

// Points 10, 6 and 4 on the three sets.
std::vector<ovSurfaceParticleWriter::Node> Riduri(bool normals = true)
{
    // List order decides the hints: read back, the root has 0, RiduriBlaster 1 and Fulcrum 2. The
    // second string names the parent set, empty for the root. Several checks lean on these sizes:
    // 10 + 6 + 4 = 20 points in all.
    return {{"Riduri", "", c_square, 10, normals, nullptr},
            {"RiduriBlaster", "Riduri", c_wall, 6, normals, nullptr},
            {"Fulcrum", "Riduri", c_square, 4, normals, nullptr}};
}

// Builds the set tree and returns the file bytes in the binary or the text form. An empty order
// writes an iterator order count of 0, which leaves the iterator walking point by point.
std::string Bytes(const std::vector<ovSurfaceParticleWriter::Node>& nodes, bool binary,
                  const std::vector<int32_t>& order = {})
{
    ovSurfaceParticleSet root;
    kswString error;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function must
    // return a string. A failed build is therefore reported, and the write still runs on whatever
    // the root holds.
    EXPECT_TRUE(ovSurfaceParticleWriter::Build(nodes, order, root, error)) << error.c_str();
    return ovSurfaceParticleWriter::Write(root, binary);
}

// Begins the iterator anew, so the count does not depend on where it stood, and leaves it at its
// end. Points of hidden sets are not counted.
int Visited(ovSurfaceParticleIterator& iterator)
{
    int count = 0;
    for (iterator.Begin(); !iterator.IsEnd(); iterator.Next())
        ++count;
    return count;
}

// Fixture with a temporary host folder and a running animation manager. Files and prototypes must
// be in place before Start(), since the particle manager decides at its startup which kinds to
// load.
class ovSurfaceParticleSetTest : public ovTest::GameFolder
{
protected:
    void SetUp() override
    {
        ovTest::GameFolder::SetUp();
        bkAnimationManager::Startup();
    }
    void TearDown() override
    {
        // The particle manager goes first, while the prototypes and the animation manager still
        // exist. Left to the member's own destructor, it would outlive both.
        m_manager.reset();
        // The fixture made these prototypes and holds them by raw pointer, so it deletes them
        // here. The animation manager is given the same pointers.
        for (bkAnimationPrototype* prototype : m_prototypes)
            delete prototype;
        bkAnimationManager::Shutdown();
        ovTest::GameFolder::TearDown();
    }

    // Makes a kind loadable where its rule asks for a prototype of this name. It has no effect on
    // a manager that has already started.
    void LoadPrototype(const char* name)
    {
        m_prototypes.push_back(bkTest::MakePrototype(name));
        bkAnimationManager::AddPrototype(m_prototypes.back());
    }
    // The extension carries the form: .spb for binary, .spt for text. A file written to
    // host/animation is loaded under /animation/, so base is the bare file name, such as
    // "riduri1000".
    void WriteSet(const std::string& base, const std::string& bytes, bool binary)
    {
        Write("host/animation/" + base + (binary ? ".spb" : ".spt"), bytes);
    }
    // The manager started over what the host folder holds.
    ovSurfaceParticleTestManager& Start()
    {
        // A second call replaces the earlier manager, so references from a previous Start(), and
        // iterators lent by it, must not be used afterwards.
        m_manager = std::make_unique<ovSurfaceParticleTestManager>();
        m_manager->Startup();
        return *m_manager;
    }
    // The Riduri's files and prototype, the manager started.
    ovSurfaceParticleTestManager& StartRiduri(const std::vector<int32_t>& order = {})
    {
        // Prototype and file both come before Start(): without the prototype the Riduri kind stays
        // unloaded even when its file is there.
        LoadPrototype("AnimProto_Riduri");
        WriteSet("riduri1000", Bytes(Riduri(), true, order), true);
        return Start();
    }
    // Reads the text as the Riduri's text file; the damage policy decides what a damaged one does.
    bool ReadText(const std::string& text, ovSurfaceParticleSet& set)
    {
        // Each call overwrites the same file, so one test can read many variants in turn. The
        // false passed below selects the text form and has to agree with the extension.
        WriteSet("riduri1000", text, false);
        return set.LoadFromFile("/animation/riduri1000.spt", false);
    }

    shRandom m_random;
    std::vector<bkAnimationPrototype*> m_prototypes;
    std::unique_ptr<ovSurfaceParticleTestManager> m_manager;
};

TEST_F(ovSurfaceParticleSetTest, AToolMadeFileReadsBackInBothForms)
{
    ovSurfaceParticleSet made;
    kswString error;
    // Order entries are hints, not child positions: 2 is Fulcrum and 0 the root. An order may
    // leave sets out, as this one does with RiduriBlaster.
    ASSERT_TRUE(ovSurfaceParticleWriter::Build(Riduri(), {2, 0}, made, error));
    for (bool binary : {true, false})
    {
        SCOPED_TRACE(binary ? "binary" : "text");
        WriteSet("riduri1000", ovSurfaceParticleWriter::Write(made, binary), binary);
        ovSurfaceParticleSet read;
        ASSERT_TRUE(read.LoadFromFile(binary ? "/animation/riduri1000.spb" : "/animation/riduri1000.spt", binary));
        EXPECT_STREQ(read.GetSceneNodeName(), "Riduri");
        EXPECT_EQ(read.GetIteratorHint(), 0);
        EXPECT_EQ(read.GetParticleCount(), 10);
        ASSERT_EQ(read.GetIteratorOrderCount(), 2);
        EXPECT_EQ(read.GetIteratorOrder()[0], 2);
        const ovSurfaceParticleSet* blaster = read.GetFirstChild();
        ASSERT_NE(blaster, nullptr);
        EXPECT_STREQ(blaster->GetSceneNodeName(), "RiduriBlaster");
        EXPECT_EQ(blaster->GetIteratorHint(), 1);
        // The parent link must lead to the set that was read, not to the one the tool built.
        EXPECT_EQ(blaster->GetParent(), &read);
        // Siblings are walked through the parent, which takes the previous child and returns the
        // next, or null after the last.
        const ovSurfaceParticleSet* fulcrum = read.GetNextChild(blaster);
        ASSERT_NE(fulcrum, nullptr);
        EXPECT_EQ(fulcrum->GetIteratorHint(), 2);
        EXPECT_EQ(fulcrum->GetParticleCount(), 4);
        EXPECT_EQ(read.GetNextChild(fulcrum), nullptr);
        // The count includes the set it is called on: the root and its two children each have
        // points, giving 3.
        EXPECT_EQ(read.Recursive_GetChildCountWithParticleData(), 3);
        const ovSurfacePositionData& got = blaster->GetSurfaceElement(0).GetSurfaceParticleData(0);
        // The tool chooses where the points fall, so the expected positions come from the built
        // tree and not from constants.
        const ovSurfacePositionData& want = made.GetFirstChild()->GetSurfaceElement(0).GetSurfaceParticleData(0);
        ASSERT_TRUE(got.HasNormals());
        for (int i = 0; i < 6; ++i)
        {
            EXPECT_NEAR(got.m_positions[i].x, want.m_positions[i].x, 1e-5f);
            EXPECT_NEAR(got.m_positions[i].z, want.m_positions[i].z, 1e-5f);
            // The wall lies in the plane y = 0, so y can be compared exactly, while x and z get a
            // small tolerance.
            EXPECT_EQ(got.m_positions[i].y, 0.0f);
            // With no picture given, each point is opaque white.
            EXPECT_EQ(got.m_colours[i], 0xFFFFFFFFu);
            // The normal follows from the winding of the face: the edges (1,0,0) and (1,0,1) have
            // the cross product (0,-1,0), so the wall faces -y.
            EXPECT_FLOAT_EQ(got.m_normals[i].y, -1.0f);
        }
    }
}

TEST_F(ovSurfaceParticleSetTest, PointsTakeTheTexelsOfAPngPictureAtTheirTextureCoordinates)
{
    // Rows from the top, red in the low byte: red, green over blue, white (half transparent).
    const uint32_t rgba[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0x80FFFFFFu};
    const std::string path = (m_top / "host" / "quadrants.png").string();
    ASSERT_TRUE(host::WritePng(path.c_str(), 2, 2, rgba));
    ovSurfaceParticleWriter::Picture picture;
    kswString error;
    ASSERT_TRUE(ovSurfaceParticleWriter::ReadPicture(path.c_str(), picture, error)) << error.c_str();
    ASSERT_EQ(picture.m_width, 2);
    ASSERT_EQ(picture.m_height, 2);
    // Reading swaps the red and blue bytes: red goes in as 0xFF0000FF and comes out as 0xFFFF0000.
    // Green and white look the same either way, and the alpha 0x80 is kept.
    EXPECT_EQ(picture.m_texels, (std::vector<uint32_t>{0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x80FFFFFFu}));

    // A unit square whose texture coordinates are its x and y: v runs up, the picture's rows down.
    const char* const c_mapped = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                                 "f 1/1 2/2 3/3 4/4\n";
    ovSurfaceParticleSet made;
    // The node holds a pointer to the picture, so the picture must stay alive until Build has
    // returned.
    ASSERT_TRUE(ovSurfaceParticleWriter::Build({{"Riduri", "", c_mapped, 40, true, &picture}}, {}, made, error))
        << error.c_str();
    const ovSurfacePositionData& data = made.GetSurfaceElement(0).GetSurfaceParticleData(0);
    ASSERT_EQ(data.GetCount(), 40);
    int quadrants[4] = {};
    for (int i = 0; i < data.GetCount(); ++i)
    {
        const mlVector3D& p = data.m_positions[static_cast<size_t>(i)];
        // Maps a point back to its texel. The row is flipped because v runs up: the point (0.2,
        // 0.8) gives column 0 and row 0, index 0, which is red.
        const int column = p.x < 0.5f ? 0 : 1;
        const int row = p.y < 0.5f ? 1 : 0;
        EXPECT_EQ(data.m_colours[static_cast<size_t>(i)], picture.m_texels[static_cast<size_t>(row * 2 + column)])
            << p.x << ", " << p.y;
        ++quadrants[row * 2 + column];
    }
    // Each quarter must receive at least one point. Otherwise a texel could go unsampled and the
    // colour check above would still pass.
    for (int count : quadrants)
        EXPECT_GT(count, 0);

    // What is not a PNG is refused, naming the file.
    Write("host/not.png", "not a picture");
    const std::string bad = (m_top / "host" / "not.png").string();
    EXPECT_FALSE(ovSurfaceParticleWriter::ReadPicture(bad.c_str(), picture, error));
    EXPECT_NE(std::string(error.c_str()).find(bad + ": not a PNG"), std::string::npos) << error.c_str();
}

TEST_F(ovSurfaceParticleSetTest, TheTextFileIsReadOnlyWhenTheBinaryOneFails)
{
    LoadPrototype("AnimProto_Riduri");
    std::vector<ovSurfaceParticleWriter::Node> small = Riduri();
    // A different root count, 3 against 10, tells which of the two files was read.
    small[0].m_points = 3;
    WriteSet("riduri1000", Bytes(Riduri(), false), false);
    {
        // The block ends this reference's life before the second Start() destroys the manager it
        // refers to.
        ovSurfaceParticleTestManager& manager = Start();
        ASSERT_TRUE(manager.IsLoaded(1));
        EXPECT_EQ(manager.GetParticleSet(ovSurfaceParticleTestManager::SurfaceParticleObject_Riduri).GetParticleCount(), 10);
    }
    // The text file stays in place beside the new binary one, so a count of 3 shows that the
    // binary file wins when both can be read.
    WriteSet("riduri1000", Bytes(small, true), true);
    ovSurfaceParticleTestManager& manager = Start();
    EXPECT_EQ(manager.GetParticleSet(ovSurfaceParticleTestManager::SurfaceParticleObject_Riduri).GetParticleCount(), 3);
}

TEST_F(ovSurfaceParticleSetTest, KindsLoadByTheirRules)
{
    // Every kind has its file; only the rules decide.
    for (int32_t kind = 0; kind < 23; ++kind)
        WriteSet(std::string(ovSurfaceParticleTestManager::FileName(kind)).substr(11), Bytes(Riduri(), true), true);
    struct Case
    {
        int subLevel;
        bool eggLoaded;
    };
    // The egg kind, 7, depends on the sub-level and not on a prototype: none is loaded yet, and it
    // still loads in 16 and 17.
    for (const Case& c : {Case{16, true}, Case{17, true}, Case{5, false}, Case{0, false}})
    {
        SCOPED_TRACE(c.subLevel);
        // Set before Start(), because the rule is applied during startup. Changing the sub-level
        // later would not load or drop a kind in a running manager.
        ovMetaGameTransientData::SetSubLevel(static_cast<ovMetaGameSubLevel>(c.subLevel));
        ovSurfaceParticleTestManager& manager = Start();
        EXPECT_EQ(manager.IsLoaded(7), c.eggLoaded);
        // Kind 1 has its file but no prototype so far, so it stays out in each of these
        // sub-levels. Kind 23 is one past the last kind and simply reports not loaded.
        EXPECT_FALSE(manager.IsLoaded(1));
        EXPECT_FALSE(manager.IsLoaded(23));
    }
    LoadPrototype("AnimProto_Riduri");
    LoadPrototype("AnimProto_Mutant");
    // The sub-level is still 0 from the last case, so the new prototypes alone bring in kinds 1
    // and 20. Kind 0 has its file too, but nothing here meets its rule.
    ovSurfaceParticleTestManager& manager = Start();
    EXPECT_TRUE(manager.IsLoaded(1));
    EXPECT_TRUE(manager.IsLoaded(20));
    EXPECT_FALSE(manager.IsLoaded(0));
    // Kinds outside 0 to 22 give null rather than a fatal error, and so does a valid kind that is
    // not loaded. Callers must check what they capture.
    for (int32_t kind : {23, -1, 24})
        EXPECT_EQ(manager.CaptureIterator(kind, nullptr), nullptr) << kind;
    EXPECT_EQ(manager.CaptureIterator(0, nullptr), nullptr);
}

TEST_F(ovSurfaceParticleSetTest, EachKindLendsItsNumberOfIterators)
{
    const char* const prototypes[] = {"AnimProto_Riduri", "AnimProto_ZivuvodShort", "AnimProto_ZivuvodTall",
                                      "AnimProto_Mutant"};
    for (const char* prototype : prototypes)
        LoadPrototype(prototype);
    // FileName gives the path without an extension. The substr drops the 11 characters of
    // "/animation/", which WriteSet supplies itself.
    for (int32_t kind : {1, 16, 17, 20})
        WriteSet(std::string(ovSurfaceParticleTestManager::FileName(kind)).substr(11), Bytes(Riduri(), true), true);
    ovSurfaceParticleTestManager& manager = Start();
    struct Case
    {
        int32_t kind;
        int count;
    };
    // The number of iterators belongs to the kind, not to the file: all four kinds hold the same
    // Riduri bytes, yet lend 6, 1, 1 and 2.
    for (const Case& c : {Case{1, 6}, Case{16, 1}, Case{17, 1}, Case{20, 2}})
    {
        SCOPED_TRACE(c.kind);
        std::vector<ovSurfaceParticleIterator*> lent;
        for (int i = 0; i < c.count; ++i)
        {
            lent.push_back(manager.CaptureIterator(c.kind, nullptr));
            ASSERT_NE(lent.back(), nullptr);
            // The total spans the whole tree, 10 + 6 + 4, and not just the root's points.
            EXPECT_EQ(lent.back()->GetTotalParticleCount(), 20);
        }
        // With all of them lent out, a capture gives null: no further iterator is made and none is
        // taken back from its holder.
        EXPECT_EQ(manager.CaptureIterator(c.kind, nullptr), nullptr);
        // The one released is now the sole free iterator of its kind, so the next capture has to
        // return that same pointer.
        manager.ReleaseIterator(lent.back());
        EXPECT_EQ(manager.CaptureIterator(c.kind, nullptr), lent.back());
    }
}

TEST_F(ovSurfaceParticleSetTest, HiddenSetsYieldNothingUntilTheNextCapture)
{
    ovSurfaceParticleTestManager& manager = StartRiduri();
    ovSurfaceParticleIterator* iterator = manager.CaptureIterator(1, nullptr);
    ASSERT_NE(iterator, nullptr);
    EXPECT_EQ(Visited(*iterator), 20);
    // Names match without regard to case. Hiding takes away the 6 points of that set alone,
    // leaving 14.
    iterator->HideIteratorsByName("riduriBLASTER");
    EXPECT_EQ(Visited(*iterator), 14);
    // Hiding a parent does not hide its children, and earlier hides stay in force: 14 - 10 leaves
    // Fulcrum's 4 points.
    iterator->HideIteratorsByName("Riduri");
    EXPECT_EQ(Visited(*iterator), 4);
    // The random query counts the visible points anew after a Begin.
    for (int i = 0; i < 20; ++i)
    {
        mlVector3D position;
        uint32_t colour = 0;
        mlVector3D normal;
        iterator->GetDataInWorldSpaceOfRandomParticle(position, colour, normal);
        // Fulcrum alone is visible and faces +z. A point drawn from the hidden wall would give a z
        // of 0, and twenty draws make such a slip likely to show.
        EXPECT_FLOAT_EQ(normal.z, 1.0f);
    }
    manager.ReleaseIterator(iterator);
    // The same object comes back, so the full count below shows that capturing clears the hidden
    // marks of its last use.
    ASSERT_EQ(manager.CaptureIterator(1, nullptr), iterator);
    EXPECT_EQ(Visited(*iterator), 20);
}

TEST_F(ovSurfaceParticleSetTest, PointsFollowTheirNodesAndMeasureVelocityAgainstTheIdentity)
{
    ovSurfaceParticleTestManager& manager = StartRiduri();
    spScene scene;
    auto* body = new spSceneNode;
    body->SetName("Riduri");
    body->SetParent(&scene);
    // The offsets add up along the parent chain: the body stands at (10, 0, 0) and the blaster at
    // (0, 0, 5) within it, so the blaster's world position is (10, 0, 5).
    body->SetPosition(mlVector3D(10.0f, 0.0f, 0.0f));
    auto* blaster = new spSceneNode;
    blaster->SetName("RiduriBlaster");
    blaster->SetParent(body);
    blaster->SetPosition(mlVector3D(0.0f, 0.0f, 5.0f));
    // Sets are tied to scene nodes by name, starting at the node passed in: the body itself
    // matches the root set, and the child below it matches RiduriBlaster.
    ovSurfaceParticleIterator* iterator = manager.CaptureIterator(1, body);
    ASSERT_NE(iterator, nullptr);
    // Must come before the world space reads, which use the transforms built here.
    iterator->BuildLocalToWorldTransform(false);
    // With the root hidden, Begin lands on the first point of RiduriBlaster, which is index 0 of
    // the local data fetched below.
    iterator->HideIteratorsByName("Riduri");
    iterator->Begin();
    mlVector3D position;
    mlVector3D normal;
    mlVector3D velocity;
    uint32_t colour = 0;
    const ovSurfacePositionData& local =
        manager.GetParticleSet(ovSurfaceParticleTestManager::SurfaceParticleObject_Riduri).GetFirstChild()->GetSurfaceElement(0).GetSurfaceParticleData(0);
    iterator->GetDataInWorldSpaceWithVelocity(position, colour, normal, velocity);
    EXPECT_FLOAT_EQ(position.x, local.m_positions[0].x + 10.0f);
    EXPECT_FLOAT_EQ(position.z, local.m_positions[0].z + 5.0f);
    // A single transform has been built, so the motion is measured from the identity and equals
    // the node's whole offset, 10 in x and 5 in z.
    EXPECT_FLOAT_EQ(velocity.x, 10.0f);
    EXPECT_FLOAT_EQ(velocity.z, 5.0f);
    // The nodes are moved but not turned, so the normal stays as it is in the file.
    EXPECT_FLOAT_EQ(normal.y, -1.0f);
    // Fulcrum has no node: its points stay in their own space.
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(iterator->Next());
    // Five steps reach the blaster's last point and the sixth crosses into the next visible set.
    // GetCurrent gives the hint of the set, not the index of the point.
    EXPECT_EQ(iterator->GetCurrent(), 2);
    iterator->GetDataInWorldSpace(position, colour);
    const ovSurfaceParticleSet& fulcrum =
        *manager.GetParticleSet(ovSurfaceParticleTestManager::SurfaceParticleObject_Riduri).GetFirstChild()->GetParent()->GetNextChild(
            manager.GetParticleSet(ovSurfaceParticleTestManager::SurfaceParticleObject_Riduri).GetFirstChild());
    // No 10 is added, although the parent set's node has moved: a set without a node does not take
    // over its parent's transform.
    EXPECT_FLOAT_EQ(position.x, fulcrum.GetSurfaceElement(0).GetSurfaceParticleData(0).m_positions[0].x);
}

TEST_F(ovSurfaceParticleSetTest, ARandomQueryWithNoVisiblePointGivesZeroAndOpaqueWhite)
{
    ovSurfaceParticleTestManager& manager = StartRiduri();
    ovSurfaceParticleIterator* iterator = manager.CaptureIterator(1, nullptr);
    for (const char* name : {"Riduri", "RiduriBlaster", "Fulcrum"})
        iterator->HideIteratorsByName(name);
    // Begin skips hidden sets, so with all three hidden it goes straight to the end.
    iterator->Begin();
    EXPECT_TRUE(iterator->IsEnd());
    // The outputs start with values other than the expected ones, to show that the query writes
    // them even when it finds no point.
    mlVector3D position(1.0f, 1.0f, 1.0f);
    mlVector3D normal(1.0f, 1.0f, 1.0f);
    uint32_t colour = 0;
    iterator->GetDataInWorldSpaceOfRandomParticle(position, colour, normal);
    EXPECT_EQ(position.x, 0.0f);
    EXPECT_EQ(position.z, 0.0f);
    EXPECT_EQ(colour, 0xFFFFFFFFu);
    EXPECT_EQ(normal.z, 0.0f);
}

TEST_F(ovSurfaceParticleSetTest, OrderedIterationStopsOneEntryEarly)
{
    // The order reverses the hints: Fulcrum, RiduriBlaster, then the root.
    ovSurfaceParticleTestManager& manager = StartRiduri({2, 1, 0});
    ovSurfaceParticleIterator* iterator = manager.CaptureIterator(1, nullptr);
    iterator->Begin();
    EXPECT_EQ(iterator->GetCurrent(), 2);
    EXPECT_FALSE(iterator->IsEnd());
    // With an order, one step moves on by a whole entry: Fulcrum has 4 points, yet a single Next
    // leads to set 1.
    EXPECT_TRUE(iterator->Next());
    EXPECT_EQ(iterator->GetCurrent(), 1);
    // The end is reported while standing on the second of three entries. GetCurrent is still valid
    // there, but Next refuses to move, so the root, last in the order, is not reached.
    EXPECT_TRUE(iterator->IsEnd());
    EXPECT_FALSE(iterator->Next());
    // A hidden entry is passed over.
    iterator->HideIteratorsByName("Fulcrum");
    // Hiding takes effect in the order as well: Begin skips entry 2 and starts at set 1.
    iterator->Begin();
    EXPECT_EQ(iterator->GetCurrent(), 1);
}

TEST_F(ovSurfaceParticleSetTest, DamagedFilesAreFatalNamingTheFileOrNotLoaded)
{
    ovSurfaceParticleSet made;
    kswString error;
    ASSERT_TRUE(ovSurfaceParticleWriter::Build(Riduri(), {}, made, error));
    const std::string good = ovSurfaceParticleWriter::Write(made, false);
    // Damages the good text at the first match. The patterns rely on the writer's exact tabs and
    // padding, so a change in its layout fails the check here, and the replace then throws because
    // the position is out of range.
    auto replace = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        return text;
    };
    // Damages the tree instead of the text: it builds a good set, lets the caller break it and
    // writes it out. This works because Write does not refuse a tree that the reader will reject.
    auto child = [](const std::function<void(ovSurfaceParticleSet&)>& change) {
        ovSurfaceParticleSet copy;
        kswString e;
        ovSurfaceParticleWriter::Build(Riduri(), {}, copy, e);
        change(copy);
        return ovSurfaceParticleWriter::Write(copy, false);
    };
    struct Case
    {
        const char* name;
        std::string text;
        const char* message;
    };
    // The messages are used as regular expressions, hence the escaped brackets in the last one. In
    // the hint cases, 0 repeats the root's hint, 5 leaves a gap in 0 to 2, and an order entry of 3
    // is one past the last hint.
    const Case cases[] = {
        {"negative element count", replace("Element Count\t  1", "Element Count\t  -1"), "a count is negative"},
        {"points beyond the data", replace("Array Count\t    10", "Array Count\t    11"), "beyond the data"},
        {"huge order", replace("Iterator Order Count\t 0", "Iterator Order Count\t 2000000000"), "beyond the data"},
        {"repeated hint", child([](ovSurfaceParticleSet& s) { s.GetFirstChild()->SetIteratorHint(0); }),
         "hints are repeated or have gaps"},
        {"gap", child([](ovSurfaceParticleSet& s) { s.GetFirstChild()->SetIteratorHint(5); }),
         "hints are repeated or have gaps"},
        {"order naming no set", child([](ovSurfaceParticleSet& s) { s.SetIteratorOrder({0, 3}); }),
         "an iterator order entry names no set"},
        {"empty child type", replace("\t~SurfaceParticleSet\n", "\t\n"),
         "Illegal \\(empty string\\)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // With fatal damage off, a bad file makes the load return false and must leave the set
        // empty, with neither children nor elements from the part already read.
        kswSetDamageIsFatal(false);
        ovSurfaceParticleSet set;
        EXPECT_FALSE(ReadText(c.text, set));
        EXPECT_EQ(set.GetFirstChild(), nullptr);
        EXPECT_EQ(set.GetElementCount(), 0);
        // The policy is global, so it is put back to fatal for the death check and for later
        // tests.
        kswSetDamageIsFatal(true);
        // The statement runs in a child process, so the fatal error ends that process alone.
        // EXPECT_DEATH matches what is written to stderr, which is why the fatal output is sent
        // there first.
        EXPECT_DEATH(
            {
                ovTest::FatalToStderr();
                ovSurfaceParticleSet fatal;
                ReadText(c.text, fatal);
            },
            std::string("ovSurfaceParticleSet::LoadFromFile\\(\\) -- .*") + c.message + ".* in /animation/riduri1000.spt");
    }
}

TEST_F(ovSurfaceParticleSetTest, IteratorMisuseIsFatal)
{
    ovSurfaceParticleSet made;
    kswString error;
    ASSERT_TRUE(ovSurfaceParticleWriter::Build(Riduri(), {}, made, error));
    // A default iterator has no sets attached, so it must go through a set's Iterator(), or be
    // captured from the manager, before Begin.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovSurfaceParticleIterator iterator;
            iterator.Begin();
        },
        "ovSurfaceParticleIterator::Begin\\(\\) -- bad iterator index");
    // One iterator can be filled once. The second call would replace the array it already holds,
    // so it stops with an error.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovSurfaceParticleIterator iterator;
            made.Iterator(iterator);
            made.Iterator(iterator);
        },
        "ovSurfaceParticleIterator::CreateIteratorArray\\(\\) -- leaking iterator array");
    // Building transforms needs attached sets just as Begin does, and fails in the same way
    // without them.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovSurfaceParticleIterator iterator;
            iterator.BuildLocalToWorldTransform(false);
        },
        "ovSurfaceParticleIterator::BuildIteratorTransform -- bad iterator index");
}

// The Rottermite eggs' set on the disc (tools/levels/nest/ writes it) is the writer's of the egg's shell, hung
// under the egg model's own node names, so that an egg's burst finds its points on the shell.
TEST(ovSurfaceParticleSetDisc, TheEggsSetIsTheShellsPointsUnderTheModelsNodes)
{
    const std::string sources = ORV_SOURCE_DIR "/tools/levels/gallery/";
    // Reads in binary mode, so line endings and bytes reach the comparison unchanged. A file that
    // cannot be opened gives an empty string, which then fails the checks below.
    const auto contents = [](const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    // Sets find their nodes by name, so both names used below must occur in the model. Renaming a
    // node there would leave its points without a node to follow.
    const std::string model = contents(sources + "RotterEgg.stxt");
    EXPECT_NE(model.find("~SceneNode \"RotterEgg\""), std::string::npos);
    EXPECT_NE(model.find("~SceneNode \"egg\""), std::string::npos);
    // The root has no mesh and no points and is there for its name. All 160 points belong to the
    // child, "egg".
    const std::vector<ovSurfaceParticleWriter::Node> nodes = {
        {"RotterEgg", "", "", 0, true, nullptr}, {"egg", "RotterEgg", contents(sources + "egg.obj"), 160, true, nullptr}};
    const std::string disc = ORV_SOURCE_DIR "/disc/ORV2/ANIMATION/ROTTEREGG1000.";
    // Compares whole files, so a change to the writer's output or to egg.obj calls for the disc
    // files to be written again. EXPECT_TRUE keeps a mismatch from printing the full contents of
    // both.
    EXPECT_TRUE(Bytes(nodes, true) == contents(disc + "SPB"));
    EXPECT_TRUE(Bytes(nodes, false) == contents(disc + "SPT"));
    // The tree the files hold.
    ovSurfaceParticleSet set;
    kswString error;
    // Checks the tree built from the same nodes. It stands for the disc files because their bytes
    // were compared with the writer's output above.
    ASSERT_TRUE(ovSurfaceParticleWriter::Build(nodes, {}, set, error)) << error.c_str();
    EXPECT_STREQ(set.GetSceneNodeName(), "RotterEgg");
    ASSERT_NE(set.GetFirstChild(), nullptr);
    EXPECT_STREQ(set.GetFirstChild()->GetSceneNodeName(), "egg");
    EXPECT_EQ(set.GetFirstChild()->GetParticleCount(), 160);
}

} // namespace
