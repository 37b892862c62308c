// The sprite pool on the recording device: lending by lowest free index, what a borrowed sprite keeps,
// binding and unbinding by behaviours (also from inside the effect manager's walk), the drawing of each
// type between the behaviour's hooks, and the archive's end.

#include "game/effects/OV_Sprite.h"

#include "game/particles/OV_EffectsManager.h"

#include "tests/render/extras/effects/SP_EffectTestFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace spriteTest
{

// Unit axes and no translation. Seen through it a sprite lies in the plane of y and z, with x
// constant, so the expected corners can be read off directly.
const mlMatrix3x4 c_camera(mlVector3D(1, 0, 0), mlVector3D(0, 1, 0), mlVector3D(0, 0, 1), mlVector3D(0, 0, 0));

// Shared by all recording behaviours and never emptied by them, so a test clears it right before
// the render it wants to examine.
std::vector<std::string> g_hooks;

// Counts updates and notes the order of the render hooks, which still run the base behaviour. The
// callback lets a test run code from inside the effect manager's walk.
class RecordingBehaviour : public ovSpriteBehaviour
{
public:
    // The count goes up before the callback, which may end this behaviour. Unlike the hooks, this
    // does not call the base.
    void Update() override
    {
        ++m_updates;
        if (m_onUpdate)
            m_onUpdate();
    }
    void PreRender(const mlMatrix3x4& camera) override
    {
        g_hooks.push_back("pre");
        ovSpriteBehaviour::PreRender(camera);
    }
    void PostRender(const mlMatrix3x4& camera) override
    {
        g_hooks.push_back("post");
        ovSpriteBehaviour::PostRender(camera);
    }

    int m_updates = 0;
    // Empty unless a test sets it. Calling an empty std::function throws, hence the check in
    // Update.
    std::function<void()> m_onUpdate;
};

// A pool of the game's size and the world-space group the behaviours put their sprites in.
class ovSpriteTest : public spTest::EffectFixture
{
protected:
    // The effect fixture comes up first, then the group, which must exist before a behaviour can
    // put a sprite in it.
    void SetUp() override
    {
        spTest::EffectFixture::SetUp();
        g_hooks.clear();
        m_group = std::make_unique<ovWorldSpaceEffectGroup>();
        m_archive = std::make_unique<ovSpriteArchive>(ovSpriteArchive::c_gameSpriteCount);
    }
    // The reverse of SetUp: the archive goes while the group still exists, so sprites that are
    // still grouped can leave it.
    void TearDown() override
    {
        m_archive.reset();
        m_group.reset();
        spTest::EffectFixture::TearDown();
    }

    std::unique_ptr<ovWorldSpaceEffectGroup> m_group;
    std::unique_ptr<ovSpriteArchive> m_archive;
};

} // namespace spriteTest

using namespace spriteTest;

TEST_F(ovSpriteTest, ThePoolLendsTheLowestFreeSpriteAsItsLastUserLeftIt)
{
    EXPECT_EQ(ovSpriteArchive::GetInstance(), m_archive.get());
    std::vector<ovSprite*> lent;
    // Takes the whole pool, in index order. The capture after the loop finds nothing free and gets
    // null.
    for (int i = 0; i < 200; ++i)
    {
        lent.push_back(m_archive->CaptureSprite());
        ASSERT_EQ(lent.back(), &m_archive->GetSprite(i));
    }
    EXPECT_EQ(m_archive->CaptureSprite(), nullptr);

    ovSprite& old = *lent[7];
    old.SetPosition(mlVector3D(1, 2, 3));
    old.SetRadius(4.0f);
    old.SetColor(spColor(0.5f, 0.25f, 0.75f, 1.0f));
    old.SetPixelBlend(10);
    old.SetType(ovSpriteType_MirroredQuarters);
    // 150 is released before 7, yet 7 is lent first below: the index decides, not the order of
    // release.
    m_archive->ReleaseSprite(lent[150]);
    m_archive->ReleaseSprite(&old);
    m_archive->ReleaseSprite(nullptr);
    EXPECT_FALSE(m_archive->IsLent(7));
    ovSprite* again = m_archive->CaptureSprite();
    ASSERT_EQ(again, &old);
    // Capturing resets none of these values, so a borrower has to set whatever it relies on.
    EXPECT_EQ(again->GetPosition().z, 3.0f);
    EXPECT_EQ(again->GetRadius(), 4.0f);
    EXPECT_EQ(again->GetColor().g, 0.25f);
    EXPECT_EQ(again->GetPixelBlend(), 10);
    EXPECT_EQ(again->GetType(), ovSpriteType_MirroredQuarters);
    EXPECT_EQ(m_archive->CaptureSprite(), lent[150]);

    // A sprite not of the pool is given back by being destroyed.
    auto* stranger = new ovSprite;
    // Putting it in the group makes its destruction observable: the group's count drops back to 0.
    // The pointer must not be used after the release.
    m_group->AddEffect(stranger);
    m_archive->ReleaseSprite(stranger);
    EXPECT_EQ(m_group->GetEffectCount(), 0);
}

TEST_F(ovSpriteTest, BeginBindsShowsAndGroupsTheSpriteAndEndGivesItBack)
{
    RecordingBehaviour behaviour;
    behaviour.End(); // holds none: nothing
    ovSprite* first = m_archive->CaptureSprite();
    // Disabled beforehand, so that finding it enabled later proves that Begin shows it.
    first->SetDisabled(true);
    first->SetType(ovSpriteType_MirroredQuarters); // lost: Begin sets the standard type
    behaviour.Begin(*first);
    EXPECT_EQ(behaviour.GetSprite(), first);
    EXPECT_EQ(first->GetBehaviour(), &behaviour);
    EXPECT_EQ(first->GetType(), ovSpriteType_Standard);
    EXPECT_FALSE(first->IsDisabled());
    // No group was passed to Begin; it finds the world-space group by itself.
    EXPECT_EQ(first->GetGroup(), m_group.get());
    EXPECT_TRUE(spxEffectManager::IsInUpdateList(first));
    // One walk reaches the behaviour through its sprite exactly once.
    spxEffectManager::Update(1.0f / 30.0f);
    EXPECT_EQ(behaviour.m_updates, 1);

    // Beginning another sprite gives the first back.
    ovSprite* second = m_archive->CaptureSprite();
    // The second sprite was captured while the first was still lent, so it has index 1. Begin on a
    // behaviour that already holds a sprite first does what End does, which frees index 0.
    behaviour.Begin(*second);
    EXPECT_FALSE(m_archive->IsLent(0));
    EXPECT_TRUE(first->IsDisabled());
    EXPECT_EQ(first->GetGroup(), nullptr);
    EXPECT_EQ(first->GetBehaviour(), nullptr);
    EXPECT_FALSE(spxEffectManager::IsInUpdateList(first));
    // One sprite left and one joined, so the count stays at 1.
    EXPECT_EQ(m_group->GetEffectCount(), 1);

    behaviour.End();
    EXPECT_EQ(behaviour.GetSprite(), nullptr);
    EXPECT_FALSE(m_archive->IsLent(1));
    EXPECT_TRUE(second->IsDisabled());
    EXPECT_EQ(m_group->GetEffectCount(), 0);
    EXPECT_FALSE(spxEffectManager::IsInUpdateList(second));
    // A sprite updated without a behaviour does nothing.
    second->Update();
}

TEST_F(ovSpriteTest, EachTypeDrawsBetweenTheBehavioursHooks)
{
    struct Case
    {
        bool m_behaviour;
        // A plain integer, so that the table can also hold 2 and 7. These draw nothing, yet the
        // hooks still run around the empty drawing.
        int32_t m_type;
        size_t m_quads;
        size_t m_strips;
    };
    const Case cases[] = {
        {false, ovSpriteType_Standard, 1, 0},
        {true, ovSpriteType_Standard, 1, 0},
        {true, ovSpriteType_MirroredQuarters, 0, 2},
        {true, 2, 0, 0},
        {true, 7, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.m_behaviour << " type " << c.m_type);
        RecordingBehaviour behaviour;
        ovSprite* sprite = m_archive->CaptureSprite();
        // Begin sets the standard type, so the type under test has to be set after it.
        if (c.m_behaviour)
            behaviour.Begin(*sprite);
        sprite->SetType(static_cast<ovSpriteType>(c.m_type));
        // The device keeps what earlier rows drew, so each row compares the growth and not the
        // totals.
        const size_t quads = m_device.GetQuadLists().size();
        const size_t strips = m_device.GetStrips().size();
        g_hooks.clear();
        sprite->Render(c_camera);
        EXPECT_EQ(m_device.GetQuadLists().size() - quads, c.m_quads);
        EXPECT_EQ(m_device.GetStrips().size() - strips, c.m_strips);
        const std::vector<std::string> hooks = {"pre", "post"};
        // A sprite without a behaviour still draws, but no hook is called.
        EXPECT_EQ(g_hooks, c.m_behaviour ? hooks : std::vector<std::string>());
        // End does nothing in the row without a behaviour, where the release below returns the
        // sprite. Either way the next row captures the same one.
        behaviour.End();
        m_archive->ReleaseSprite(sprite);
    }
}

TEST_F(ovSpriteTest, TheMirroredQuartersAreTwoStripsWithTheCornersAtZeroAndTheCentreAtOne)
{
    RecordingBehaviour behaviour;
    ovSprite* sprite = m_archive->CaptureSprite();
    behaviour.Begin(*sprite);
    // The centre is moved along x only, so every vertex must have x 10, while y and z run from -2
    // to 2 with the radius.
    sprite->SetPosition(mlVector3D(10, 0, 0));
    sprite->SetRadius(2.0f);
    sprite->SetColor(spColor(1.0f, 0.5f, 0.0f, 0.25f));
    sprite->SetType(ovSpriteType_MirroredQuarters);
    sprite->Render(c_camera);
    ASSERT_EQ(m_device.GetStrips().size(), 2u);
    struct Corner
    {
        float y, z, u, v;
    };
    // A = 2 y, B = 2 z; the second strip is the first with B negated.
    const Corner first[6] = {{-2, -2, 0, 0}, {-2, 0, 0, 1}, {0, -2, 1, 0}, {0, 0, 1, 1}, {2, -2, 0, 0}, {2, 0, 0, 1}};
    // Each strip covers half the square as pairs of vertices going along y. A corner such as (-2,
    // -2) has texture (0, 0) and the centre (0, 0) has (1, 1). The second strip repeats the
    // texture coordinates with z mirrored.
    for (int strip = 0; strip < 2; ++strip)
    {
        const std::vector<spPrimitiveVertex>& vertices = m_device.GetStrips()[static_cast<size_t>(strip)];
        ASSERT_EQ(vertices.size(), 6u);
        for (int i = 0; i < 6; ++i)
        {
            const spPrimitiveVertex& v = vertices[static_cast<size_t>(i)];
            EXPECT_EQ(v.x, 10.0f);
            EXPECT_EQ(v.y, first[i].y);
            // Negating a z of 0 gives -0, which still compares equal to 0, so both strips meet on
            // the middle line.
            EXPECT_EQ(v.z, strip == 0 ? first[i].z : -first[i].z);
            EXPECT_EQ(v.u, first[i].u);
            EXPECT_EQ(v.v, first[i].v);
            // Alpha 63, red 255, green 127, blue 0.
            EXPECT_EQ(v.colour, 0x3FFF7F00u);
        }
    }
}

TEST_F(ovSpriteTest, EndInsideTheWalkFreesAtOnceAndACaptureAndBeginInTheSameWalkKeepTheSpriteUpdated)
{
    RecordingBehaviour ending;
    RecordingBehaviour taking;
    ovSprite* sprite = m_archive->CaptureSprite();
    ending.Begin(*sprite);
    bool freeInWalk = false;
    // The state is read inside the callback, because a look after the walk could not tell whether
    // the sprite was freed at once or only when the walk finished.
    ending.m_onUpdate = [&]
    {
        ending.End();
        freeInWalk = !m_archive->IsLent(0) && sprite->GetGroup() == nullptr && sprite->IsDisabled();
    };
    spxEffectManager::Update(1.0f / 30.0f);
    EXPECT_TRUE(freeInWalk);
    EXPECT_FALSE(spxEffectManager::IsInUpdateList(sprite));

    // Ended and taken again in one walk: the queued removal is cancelled.
    ending.Begin(*m_archive->CaptureSprite());
    // The callback is replaced before the next walk. Index 0 is the lowest free, so the capture
    // inside it returns the very sprite that was just ended.
    ending.m_onUpdate = [&]
    {
        ending.End();
        ovSprite* again = m_archive->CaptureSprite();
        // A failed assertion leaves only this lambda, not the test, so the checks after the walk
        // still run.
        ASSERT_EQ(again, sprite);
        taking.Begin(*again);
    };
    spxEffectManager::Update(1.0f / 30.0f);
    EXPECT_TRUE(spxEffectManager::IsInUpdateList(sprite));
    EXPECT_EQ(sprite->GetBehaviour(), &taking);
    spxEffectManager::Update(1.0f / 30.0f);
    // Two walks have passed but only one update is counted: the behaviour that took the sprite
    // over during the first walk is not called until the second.
    EXPECT_EQ(taking.m_updates, 1);
    // The sprite points back at this local behaviour, so the tie is cut before it goes out of
    // scope.
    taking.End();
}

TEST_F(ovSpriteTest, DestroyingTheArchiveLeavesTheBehavioursHoldingNone)
{
    RecordingBehaviour a;
    RecordingBehaviour b;
    a.Begin(*m_archive->CaptureSprite());
    b.Begin(*m_archive->CaptureSprite());
    // Both sprites are still held here. Destroying the archive has to clear the behaviours'
    // pointers, or they would refer to deleted sprites.
    m_archive.reset();
    EXPECT_EQ(ovSpriteArchive::GetInstance(), nullptr);
    EXPECT_EQ(a.GetSprite(), nullptr);
    EXPECT_EQ(b.GetSprite(), nullptr);
    EXPECT_EQ(m_group->GetEffectCount(), 0);
    // A walk after the destruction shows that no deleted sprite is still in the update list;
    // neither pointer nor count may change the behaviours any more.
    spxEffectManager::Update(1.0f / 30.0f);
    EXPECT_EQ(a.m_updates, 0);
}
