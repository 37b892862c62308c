// The stem variants drawn on the recording device: the corners, colours and order of what each sends
// (oriented squares across the velocity, squares on their path, shadows on the ground plane, the twin's
// second copies) and the display-list entries of the geometry stems.

#include "tests/game/materials/OV_PrimitiveTestFixture.h"

#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"
#include "game/particles/OV_ParticleEmitterStemVariants.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "render/device/SP_ColorPacked.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/scene/SP_DisplayList.h"
#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneTraversal.h"

#include <algorithm>
#include <memory>
#include <string>

namespace stemVariantsTest
{

using Particle = spxParticleEmitterBase::ParticleBase;

// Holds a stem and counts what the stem asks of it.
class Counting : public ovParticleEmitterBehaviour
{
public:
    explicit Counting(ovParticleEmitterType type) : m_type(type) {}
    // The second number is the wanted size and equals the capacity of 8 that Make gives its stem.
    // The first is the smallest size the owner would accept.
    ovParticleEmitterRequest Request() const override { return {1, 8, m_type}; }
    void Update() override { ++m_updates; }
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override
    {
        // The count is taken first and the call is then passed on with its arguments unchanged, so
        // counting does not replace the base class's own handling. Tick below does the same, while
        // Update counts and does nothing more.
        ++m_releases;
        ovParticleEmitterBehaviour::Release(particle, toWorld, index);
    }
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override
    {
        ++m_ticks;
        ovParticleEmitterBehaviour::Tick(dt, first, last, lifeRate, particles);
    }
    // The two hooks append a word to one string, so a single comparison with "pre post " proves
    // that both ran, once and in that order. An empty string proves that neither ran.
    void PreRender() override { m_log += "pre "; }
    void PostRender() override { m_log += "post "; }

    ovParticleEmitterType m_type;
    int m_updates = 0;
    int m_releases = 0;
    int m_ticks = 0;
    std::string m_log;
};

// The camera of the recorded drawing: at (-50, 0, 0) looking along +x, y to its left, z up.
const mlMatrix3x4 c_camera(mlVector3D(1, 0, 0), mlVector3D(0, 1, 0), mlVector3D(0, 0, 1), mlVector3D(-50, 0, 0));

// The stem and its owner are fixture members so that Make can replace both between the cases of a
// table. What the device has recorded is not replaced with them: it piles up over the Make calls,
// so a test that loops clears the lists it reads before it draws again.
class ovParticleEmitterStemVariantsTest : public ovTest::PrimitiveFixture
{
protected:
    void SetUp() override
    {
        PrimitiveFixture::SetUp();
        spxEffectManager::Startup();
        spxEffectBase::s_isRootLevel = true;
    }
    void TearDown() override
    {
        // The owner goes before the stem it was begun on, so it does not outlive what it holds.
        m_owner.reset();
        m_stem.reset();
        spxEffectManager::Startup();
        PrimitiveFixture::TearDown();
    }

    // A shown stem of the type with eight particles, held by a counting owner.
    ovParticleEmitterStem& Make(ovParticleEmitterType type)
    {
        // The old stem is destroyed here, so a reference returned by an earlier call must not be
        // used afterwards. The owner has to exist before Initialise, which takes its request, and
        // Begin then ties the two together.
        m_stem.reset(ovCreateParticleEmitterStem(type, 8));
        m_owner = std::make_unique<Counting>(type);
        m_stem->Initialise(m_owner->Request());
        m_owner->Begin(*m_stem);
        m_stem->SetDisabled(false);
        // With releasing off, the particles of a test are just those it places with
        // ReleaseParticle, and their number and ages are known exactly. Tests that want emission
        // switch it on again.
        m_stem->EnableRelease(false);
        return *m_stem;
    }
    // The quads the generic stream sent, four corners each.
    std::vector<std::vector<spPrimitiveVertex>> GenericQuads() const
    {
        std::vector<std::vector<spPrimitiveVertex>> quads;
        // Primitives of other types are skipped. The bound i + 4 <= size cuts a list into whole
        // quads: eight vertices give two, and one to three left over at the end are dropped. The
        // corners are copied, so clearing the device later does not change the result.
        for (const auto& primitive : m_device->m_primitives)
            if (primitive.type == spRenderPrimitive_QuadList)
                for (size_t i = 0; i + 4 <= primitive.vertices.size(); i += 4)
                    quads.emplace_back(primitive.vertices.begin() + static_cast<long>(i),
                                       primitive.vertices.begin() + static_cast<long>(i + 4));
        return quads;
    }
    // These two return the recorder's own lists, not copies. They show whatever has been recorded
    // by the time they are read, and clearing the recorder empties them.
    const std::vector<std::vector<ovTest::StreamVertex>>& NativeQuads() const { return m_device->m_recorder.m_strips; }
    const std::vector<ovTest::StreamVertex>& Sprites() const { return m_device->m_recorder.m_sprites; }

    std::unique_ptr<ovParticleEmitterStem> m_stem;
    std::unique_ptr<Counting> m_owner;
};

// The corners M - A - B, M + A - B, M - A + B, M + A + B of a quad.
template <typename Vertex>
void ExpectQuad(const std::vector<Vertex>& corners, const mlVector3D& m, const mlVector3D& a, const mlVector3D& b)
{
    // The corners are indexed below, so a wrong count has to stop here. ASSERT leaves this helper
    // and not the calling test, which runs on.
    ASSERT_EQ(corners.size(), 4u);
    // The order is part of the check: exchanging a and b swaps the two middle corners, and
    // negating both reverses all four. For m = (1, 2, 0), a = (1, 0, 0) and b = (0, 1, 0) the
    // corners are (0, 1, 0), (2, 1, 0), (0, 3, 0) and (2, 3, 0).
    const mlVector3D expected[4] = {m - a - b, m + a - b, m - a + b, m + a + b};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(corners[static_cast<size_t>(i)].x, expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(corners[static_cast<size_t>(i)].y, expected[i].y, 1e-4f) << i;
        EXPECT_NEAR(corners[static_cast<size_t>(i)].z, expected[i].z, 1e-4f) << i;
    }
}

void ExpectVector(const mlVector3D& actual, const mlVector3D& expected)
{
    // The tolerance is a tenth of the one for corners. A failed component does not stop the test,
    // so the remaining ones are still compared and reported.
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

} // namespace stemVariantsTest

using namespace stemVariantsTest;

TEST_F(ovParticleEmitterStemVariantsTest, TheFactoryMakesEachTypesClassAnsweringOnlyItsOwnRequests)
{
    for (int type = 0; type < c_ovParticleEmitterTypeCount; ++type)
    {
        SCOPED_TRACE(type);
        std::unique_ptr<ovParticleEmitterStem> stem(
            ovCreateParticleEmitterStem(static_cast<ovParticleEmitterType>(type), 10));
        EXPECT_EQ(stem->GetType(), type);
        // The stem holds 10. Wanting exactly 10 scores 2. Wanting 20 but accepting 5 scores 1,
        // because 10 lies between the two.
        EXPECT_EQ(stem->Matches({5, 10, static_cast<ovParticleEmitterType>(type)}), 2);
        EXPECT_EQ(stem->Matches({5, 20, static_cast<ovParticleEmitterType>(type)}), 1);
        // The sizes fit here, so the type alone brings the score to 0. The modulus wraps type 11
        // round to type 0 instead of asking for a twelfth.
        EXPECT_EQ(stem->Matches({10, 10, static_cast<ovParticleEmitterType>((type + 1) % 12)}), 0);
    }
    // The defaults the variants start with.
    std::unique_ptr<ovParticleEmitterStem> fixed(ovCreateParticleEmitterStem(ovParticleEmitterType_Fixed2, 1));
    // Parameter 0 is the reference direction of the square and parameter 1 the spin in radians per
    // second, so a fresh stem has a usable reference along x and does not turn.
    EXPECT_EQ(fixed->Parameter(0).x, 1.0f);
    EXPECT_EQ(fixed->Parameter(1).x, 0.0f);
    std::unique_ptr<ovParticleEmitterStem> shadow(ovCreateParticleEmitterStem(ovParticleEmitterType_SimpleShadow, 1));
    // A plane whose z is 0 casts no shadow, so a stem left at its defaults draws just its
    // particles. The 0.25 is the shadow's share of the stem's alpha and the 1 its size relative to
    // the particle.
    EXPECT_EQ(shadow->Parameter(0).z, 0.0f);
    EXPECT_EQ(shadow->Parameter(2).x, 0.25f);
    EXPECT_EQ(shadow->Parameter(3).x, 1.0f);
}

TEST_F(ovParticleEmitterStemVariantsTest, AnOrientedSquareLiesAcrossTheVelocityAndAParallelOneTakesThePermutedReference)
{
    // The expected w and x are unit axes, scaled by the radius in the comparison. In the drawn
    // cases x is the direction of the velocity crossed with w: +z with +x gives +y, and +x with -y
    // gives -z.
    struct Case
    {
        mlVector3D velocity, reference;
        bool drawn;
        mlVector3D w, x;
    };
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 0}, true, {1, 0, 0}, {0, 1, 0}},
        // Parallel: (P.z, P.x, P.y) = (0, 1, 0) in place of P.
        {{1, 0, 0}, {1, 0, 0}, true, {0, 1, 0}, {0, 0, 1}},
        // Opposite: (0, -3, 0) in place of P.
        {{2, 0, 0}, {-3, 0, 0}, true, {0, -1, 0}, {0, 0, -1}},
        // No velocity or no reference: no orientation.
        {{0, 0, 0}, {1, 0, 0}, false, {}, {}},
        {{0, 1, 0}, {0, 0, 0}, false, {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.velocity.x << " " << c.velocity.y << " " << c.velocity.z);
        mlVector3D w, x;
        // The radius of 0.5 sets the length of both axes, whatever the lengths of the inputs: a
        // velocity of 2 and a reference of -3 still give half-unit axes. When the call returns
        // false, w and x are not looked at.
        ASSERT_EQ(ovParticleEmitterStem_Fixed::OrientedAxes(c.velocity, c.reference, 0.5f, w, x), c.drawn);
        if (!c.drawn)
            continue;
        ExpectVector(w, c.w * 0.5f);
        ExpectVector(x, c.x * 0.5f);
    }
}

TEST_F(ovParticleEmitterStemVariantsTest, FixedStemsDrawSquaresAndFixed2SpinsThemBySecondsSinceRelease)
{
    // The vectors a and b are the half sides of the square, already scaled by the radius. A
    // quarter turn about +z takes (0.5, 0, 0) to (0, 0.5, 0) and (0, 0.5, 0) to (-0.5, 0, 0).
    struct Case
    {
        ovParticleEmitterType type;
        float spin;
        mlVector3D a, b;
    };
    // A particle moving up at (1, 2, 3), radius 0.5, half its 2 s life gone: one second old.
    const Case cases[] = {
        {ovParticleEmitterType_Fixed, 0.0f, {0.5f, 0, 0}, {0, 0.5f, 0}},
        {ovParticleEmitterType_Fixed2, 0.0f, {0.5f, 0, 0}, {0, 0.5f, 0}},
        // A quarter turn in that second.
        {ovParticleEmitterType_Fixed2, 1.5707963f, {0, 0.5f, 0}, {-0.5f, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.spin);
        m_device->m_primitives.clear();
        ovParticleEmitterStem& stem = Make(c.type);
        stem.SetParameter(1, mlVector4D(c.spin, 0, 0, 0));
        // Ages are fractions of the life, so the life is what turns them into seconds for the
        // spin: 0.5 x 2 s = 1 s, and 1 s at 1.5707963 radians per second is the quarter turn.
        stem.SetParticleLife(2.0f);
        stem.SetRadius(0.5f);
        stem.SetColor(spColor(1.0f, 0.0f, 0.0f, 1.0f));
        stem.ReleaseParticle(mlVector3D(1, 2, 3), mlVector3D(0, 0, 4), 0, 0.5f);
        stem.ReleaseParticle(mlVector3D(9, 9, 9), mlVector3D(0, 0, 4), 0, 1.5f); // dead: not drawn
        // The log is emptied after the releases, so what it holds at the end comes from Render
        // alone.
        m_owner->m_log.clear();
        stem.Render(c_camera);
        const auto quads = GenericQuads();
        ASSERT_EQ(quads.size(), 1u);
        ExpectQuad(quads[0], mlVector3D(1, 2, 3), c.a, c.b);
        // Coloured by the vertex function from the colour function.
        EXPECT_EQ(quads[0][0].colour, spColorToPacked(spColor(1.0f, 0.0f, 0.0f, 1.0f)));
        EXPECT_EQ(m_owner->m_log, "pre post ");
    }
}

TEST_F(ovParticleEmitterStemVariantsTest, AFixedStemNeverRunsItsOwnerNorGivesItselfBack)
{
    ovParticleEmitterStem& stem = Make(ovParticleEmitterType_Fixed);
    // Releasing is switched on at a high rate so that the zero counts below mean something:
    // nothing but the stem's own type keeps the owner from being called.
    stem.EnableRelease(true);
    stem.SetReleaseRate(100.0f);
    stem.ReleaseParticle(mlVector3D(1, 2, 3), mlVector3D(0, 0, 1), 7, 0.25f);
    for (int i = 0; i < 10; ++i)
        stem.Update();
    // Tick is also called directly, with a full second. Had the particle moved, its z would be 3 +
    // 1 = 4 and its age would no longer be exactly 0.25.
    stem.Tick(1.0f, 0, 7);
    EXPECT_EQ(m_owner->m_updates, 0);
    EXPECT_EQ(m_owner->m_releases, 0);
    EXPECT_EQ(m_owner->m_ticks, 0);
    EXPECT_EQ(stem.GetParticleArray()[0].m_age, 0.25f);
    EXPECT_EQ(stem.GetParticleArray()[0].m_position.z, 3.0f);
    // Every particle dead: still held.
    stem.GetParticleArray()[0].m_age = 2.0f;
    stem.Update();
    EXPECT_TRUE(stem.InUse());
    EXPECT_TRUE(m_owner->CheckActive());

    // Fixed2 is released and moved as a base stem.
    ovParticleEmitterStem& spinning = Make(ovParticleEmitterType_Fixed2);
    spinning.EnableRelease(true);
    spinning.SetReleaseRate(30.0f);
    // A rate of 30 over a step of 0.1 s amounts to about three particles, enough for one Update to
    // release some. The checks ask just for more than none.
    spxParticleEmitterBase::SetTimeStep(0.1f);
    spinning.Update();
    EXPECT_EQ(m_owner->m_updates, 1);
    EXPECT_GT(m_owner->m_releases, 0);
    EXPECT_GT(m_owner->m_ticks, 0);
    // The time step is shared by all emitters and outlives this test, so it is put back to a
    // thirtieth of a second.
    spxParticleEmitterBase::SetTimeStep(1.0f / 30.0f);
}

TEST_F(ovParticleEmitterStemVariantsTest, APathSquareIsDrawnWhereThePathPutsItAndThePositionStays)
{
    ovParticleEmitterStem& stem = Make(ovParticleEmitterType_SimplePath);
    // Parameter 0 is the starting velocity and parameter 1 the acceleration. After one second they
    // give x = 1, y = 4 / 2 = 2 and z = 2 - 2 / 2 = 1. The velocity passed to ReleaseParticle is
    // zero and plays no part.
    stem.SetParameter(0, mlVector4D(1, 0, 2, 0));
    stem.SetParameter(1, mlVector4D(0, 4, -2, 0));
    stem.SetParticleLife(2.0f);
    stem.SetRadius(0.25f);
    stem.ReleaseParticle(mlVector3D(0, 0, 0), mlVector3D(0, 0, 0), 0, 0.5f);
    stem.ReleaseParticle(mlVector3D(3, 0, 0), mlVector3D(0, 0, 0), 0, 0.0f);
    stem.Render(c_camera);
    const auto quads = GenericQuads();
    ASSERT_EQ(quads.size(), 2u);
    // t = 1 s: V0 t + A t^2 / 2; camera-facing (the camera's left and up).
    ExpectQuad(quads[0], mlVector3D(1, 2, 1), mlVector3D(0, 0.25f, 0), mlVector3D(0, 0, 0.25f));
    // At age 0 the path adds nothing, so the square sits on its own release point. Together with
    // the first quad this shows that the path is an offset from where a particle was released.
    ExpectQuad(quads[1], mlVector3D(3, 0, 0), mlVector3D(0, 0.25f, 0), mlVector3D(0, 0, 0.25f));
    // The stored position has to stay the release point. If Render wrote the path's point back,
    // the next drawing would add the path to it a second time.
    EXPECT_EQ(stem.GetParticleArray()[0].m_position.x, 0.0f);
    EXPECT_EQ(stem.GetParticleArray()[0].m_position.z, 0.0f);
}

TEST_F(ovParticleEmitterStemVariantsTest, ShadowsLieOnTheHorizontalPlaneAlongTheLightBeforeTheParticles)
{
    // The plane holds a normal in x, y, z and a distance in w: (0, 0, 1, -1) is the level z = -1.
    // The slanted light moves 1 along x for each unit down, so falling 3 from (1, 2, 3) to z = 0
    // lands on (4, 2, 0).
    struct Case
    {
        const char* name;
        mlVector4D plane;
        mlVector3D light;
        bool cast;
        mlVector3D centre; // of the shadow of the particle at (1, 2, 3)
    };
    // A tilt within 0.001 counts as horizontal and is then left out of the projection: the centre
    // is expected at z = -1, whereas solving with the 0.0005 at y = 2 would give -1.001, outside
    // the corner tolerance. A light along the plane has no point where it meets it.
    const Case cases[] = {
        {"defaults", mlVector4D(0, 0, 0, 0), mlVector3D(0, 0, 0), false, {}},
        {"straight down", mlVector4D(0, 0, 1, -1), mlVector3D(0, 0, -1), true, {1, 2, -1}},
        {"slanted", mlVector4D(0, 0, 1, 0), mlVector3D(1, 0, -1), true, {4, 2, 0}},
        {"within 0.001", mlVector4D(0, 0.0005f, 1, -1), mlVector3D(0, 0, -1), true, {1, 2, -1}},
        {"tilted", mlVector4D(0, 0.002f, 1, -1), mlVector3D(0, 0, -1), false, {}},
        {"light along the plane", mlVector4D(0, 0, 1, -1), mlVector3D(1, 0, 0), false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_device->m_recorder.m_strips.clear();
        m_device->m_recorder.m_sprites.clear();
        ovParticleEmitterStem& stem = Make(ovParticleEmitterType_SimpleShadow);
        // The "defaults" case has a zero normal and skips these calls, so it tests the values the
        // stem was created with and not zeros set by the test.
        if (c.plane.z != 0.0f)
        {
            stem.SetParameter(0, c.plane);
            stem.SetParameter(1, mlVector4D(c.light.x, c.light.y, c.light.z, 0));
            stem.SetParameter(3, mlVector4D(1.5f, 0, 0, 0));
        }
        stem.SetRadius(0.5f);
        stem.SetColor(spColor(0.2f, 0.4f, 0.6f, 0.8f));
        stem.ReleaseParticle(mlVector3D(1, 2, 3), mlVector3D(0, 0, 0), 0, 0.5f);
        // The calls logged so far are thrown away, so that the log taken after Render holds the
        // drawing alone and the order found in it is the order within one Render.
        Take();
        stem.Render(c_camera);
        const std::vector<std::string> log = Take();
        // The particle itself, always.
        ASSERT_EQ(Sprites().size(), 1u);
        EXPECT_EQ(Sprites()[0].x, 1.0f);
        ASSERT_EQ(NativeQuads().size(), c.cast ? 1u : 0u);
        // The shadow is drawn in black at a lower alpha, so the unchanged colour here shows that
        // drawing it leaves no trace in the stem.
        EXPECT_EQ(stem.GetColor().a, 0.8f);
        EXPECT_EQ(stem.GetColor().b, 0.6f);
        if (!c.cast)
            continue;
        // The size factor 1.5 from parameter 3 times the radius 0.5 makes half a side 0.75.
        const float h = 1.5f * 0.5f;
        ExpectQuad(NativeQuads()[0], c.centre, mlVector3D(h, 0, 0), mlVector3D(0, h, 0));
        // Black at a quarter of the stem's alpha, with the default texture coordinates.
        EXPECT_EQ(NativeQuads()[0][0].nativeColour, ovNativeColour(spColorToPacked(spColor(0, 0, 0, 0.2f))));
        EXPECT_EQ(NativeQuads()[0][3].u, 1.0f);
        EXPECT_EQ(NativeQuads()[0][3].v, 1.0f);
        // The shadows' strips before the particles' sprites.
        const auto strips = std::find(log.begin(), log.end(), "StartTriStripSet");
        const auto sprites = std::find(log.begin(), log.end(), "StartSpriteSet");
        // If no strip call were logged, find would return the end of the log and the comparison
        // would fail, so this also proves that the call was made.
        EXPECT_LT(strips - log.begin(), sprites - log.begin());
    }
}

TEST_F(ovParticleEmitterStemVariantsTest, ShadowsWithTheirOwnVertexFunctionGoThroughTheGenericStream)
{
    ovParticleEmitterStem& stem = Make(ovParticleEmitterType_SimpleShadow);
    // The plane is the level z = 0 and the light falls straight down, so the shadow keeps x and y
    // and lands on (1, 2, 0). Size and alpha factors stay at their defaults: half a side is 1 x 1
    // and the alpha 1 x 0.25.
    stem.SetParameter(0, mlVector4D(0, 0, 1, 0));
    stem.SetParameter(1, mlVector4D(0, 0, -1, 0));
    stem.SetVertexFunction(spxParticleEmitterBase::VertexFunction_8FramesInU);
    stem.SetColor(spColor(1, 1, 1, 1));
    stem.SetRadius(1.0f);
    stem.ReleaseParticle(mlVector3D(1, 2, 3), mlVector3D(0, 0, 0), 0, 0.5f);
    stem.Render(c_camera);
    EXPECT_TRUE(NativeQuads().empty());
    const auto quads = GenericQuads();
    ASSERT_EQ(quads.size(), 1u);
    ExpectQuad(quads[0], mlVector3D(1, 2, 0), mlVector3D(1, 0, 0), mlVector3D(0, 1, 0));
    // The vertex function's frame of age 0.5 and the shadow's colour.
    EXPECT_EQ(quads[0][0].u, 0.5f);
    EXPECT_EQ(quads[0][0].colour, spColorToPacked(spColor(0, 0, 0, 0.25f)));
}

TEST_F(ovParticleEmitterStemVariantsTest, GeometryStemsListTheirNodesTurnedOntoTheVelocityAndScaledByTheRadius)
{
    spDisplayListPerNode list(16);
    spDisplayList* lists[] = {&list};
    spSceneTraversalInfo info(lists, 1, m_viewport, 0, 0, *m_camera);
    info.PushMatrix(mlMatrix3x4Identity);
    // Cull takes no arguments and finds the list through this shared pointer. The pointer refers
    // to a local object, so it has to be cleared before the test ends.
    spSceneTraversalInfo::SetTraversalInfo(&info);
    spSceneNode first, third;

    struct Case
    {
        const char* name;
        ovParticleEmitterType type;
        bool hidden;
        bool node;
        int entries;
    };
    const Case cases[] = {
        {"geometry", ovParticleEmitterType_Geometry, false, true, 2},
        {"geometry without a node", ovParticleEmitterType_Geometry, false, false, 0},
        {"hidden geometry", ovParticleEmitterType_Geometry, true, true, 0},
        // Slots 0 and 3 hold nodes; users 0, 3, 4 (empty) and 40 (no slot).
        {"multiple", ovParticleEmitterType_MultipleGeometry, false, true, 2},
        {"hidden multiple", ovParticleEmitterType_MultipleGeometry, true, true, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        list.Clear();
        ovParticleEmitterStem& stem = Make(c.type);
        // Without these calls the slots stay empty, which is the case of a geometry stem with
        // nothing to show.
        if (c.node)
        {
            stem.SetParameterPointer(0, &first);
            stem.SetParameterPointer(3, &third);
        }
        stem.SetDisabled(c.hidden);
        stem.SetRadius(0.5f);
        stem.ReleaseParticle(mlVector3D(1, 2, 3), mlVector3D(4, 0, 0), 0, 0.5f);
        stem.ReleaseParticle(mlVector3D(5, 6, 7), mlVector3D(0, 2, 0), 3, 0.5f);
        stem.ReleaseParticle(mlVector3D(0, 0, 0), mlVector3D(0, 2, 0), 4, 0.5f);
        stem.ReleaseParticle(mlVector3D(0, 0, 0), mlVector3D(0, 2, 0), 40, 0.5f);
        stem.ReleaseParticle(mlVector3D(0, 0, 0), mlVector3D(0, 2, 0), 0, 1.5f); // dead
        // The entries are made by Cull, not by Render, so this is the call that the node count
        // depends on.
        stem.Cull();
        ASSERT_EQ(list.GetNodeCount(), c.entries);
        if (c.entries == 0)
            continue;
        // Along +X: unturned, scaled by the radius, at the particle.
        const spSceneNodeBinEntry& along = list.GetEntry(0);
        EXPECT_EQ(along.m_node, &first);
        EXPECT_EQ(along.m_clipCode, 63u);
        ExpectVector(along.m_matrix[0], mlVector3D(0.5f, 0, 0));
        ExpectVector(along.m_matrix[1], mlVector3D(0, 0.5f, 0));
        ExpectVector(along.m_matrix[2], mlVector3D(0, 0, 0.5f));
        ExpectVector(along.m_matrix[3], mlVector3D(1, 2, 3));
        // Along +Y: the node's x axis turned onto +Y; the multiple stem's particle takes slot 3.
        const spSceneNodeBinEntry& turned = list.GetEntry(1);
        EXPECT_EQ(turned.m_node, c.type == ovParticleEmitterType_Geometry ? &first : &third);
        // Just the first and last rows are compared. They fix where the x axis points and where
        // the node stands, and leave the roll about the velocity open.
        ExpectVector(turned.m_matrix[0], mlVector3D(0, 0.5f, 0));
        ExpectVector(turned.m_matrix[3], mlVector3D(5, 6, 7));
    }
    // Neither draws anything itself.
    m_stem->Render(c_camera);
    EXPECT_TRUE(m_device->m_recorder.m_sprites.empty());
    EXPECT_TRUE(m_owner->m_log.empty());
    spSceneTraversalInfo::SetTraversalInfo(nullptr);
}

TEST_F(ovParticleEmitterStemVariantsTest, TheTwinsSecondCopiesTakeItsColourOffsetSizeBlendAndTexture)
{
    struct Case
    {
        const char* name;
        spxParticleEmitterBase::ColorFunction colour;
        uint32_t expected; // packed colour of the second copy of the particle of age 0.5
    };
    const Case cases[] = {
        // One colour G for all, whatever the particles' own.
        {"default", spxParticleEmitterBase::ColorFunction_Default, 0x664C3319u},
        // Another colour function is applied with G in place of the stem's colour.
        {"fade to black", spxParticleEmitterBase::ColorFunction_FadeToBlack,
         spColorToPacked(spColor(0.15f, 0.1f, 0.05f, 0.2f))},
    };
    // This is no real texture. The test uses the pointer as an address to recognise again in
    // GetTexture, so nothing may be read through it.
    spTexture* texture = reinterpret_cast<spTexture*>(&m_device);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_device->m_recorder.m_sprites.clear();
        ovParticleEmitterStem& stem = Make(ovParticleEmitterType_Gemini);
        stem.SetColorFunction(c.colour);
        stem.SetColor(spColor(1, 1, 1, 1));
        stem.SetRadius(2.0f);
        // The second copy's size is this factor times the stem's radius, 0.5 x 2 = 1. A recorded
        // sprite carries its radius in u, hence the 2 and the 1 checked below.
        stem.SetParameter(0, mlVector4D(0.5f, 0, 0, 0));
        stem.SetParameter(1, mlVector4D(ovParameterBits(4), 0, 0, 0));
        // Packed bytes are cut, not rounded: 0.3 x 255 = 76.5 becomes 0x4C and 0.1 x 255 = 25.5
        // becomes 0x19. Fading to black at age 0.5 halves all four parts before they are packed.
        stem.SetParameter(2, mlVector4D(0.3f, 0.2f, 0.1f, 0.4f));
        stem.SetParameter(3, mlVector4D(-0.1f, 0.0f, -0.5f, 0));
        stem.SetParameterPointer(4, texture);
        stem.ReleaseParticle(mlVector3D(1, 2, 3), mlVector3D(0, 0, 0), 0, 0.5f);
        stem.ReleaseParticle(mlVector3D(4, 5, 6), mlVector3D(0, 0, 0), 0, 0.5f);
        m_owner->m_log.clear();
        stem.Render(c_camera);
        EXPECT_EQ(m_owner->m_log, "pre post ");
        // The first copies, then the second.
        ASSERT_EQ(Sprites().size(), 4u);
        EXPECT_EQ(Sprites()[0].u, 2.0f);
        for (int i = 2; i < 4; ++i)
        {
            // The offset is added to the particle's own position: 1 - 0.1 = 0.9 and 3 - 0.5 = 2.5
            // for the first, 3.9 and 5.5 for the second.
            EXPECT_NEAR(Sprites()[static_cast<size_t>(i)].x, i == 2 ? 0.9f : 3.9f, 1e-5f);
            EXPECT_NEAR(Sprites()[static_cast<size_t>(i)].z, i == 2 ? 2.5f : 5.5f, 1e-5f);
            EXPECT_EQ(Sprites()[static_cast<size_t>(i)].u, 1.0f);
            EXPECT_EQ(Sprites()[static_cast<size_t>(i)].nativeColour, ovNativeColour(c.expected));
        }
        EXPECT_EQ(m_device->GetRenderState(spRenderState_PixelBlendMode), 4);
        EXPECT_EQ(m_device->GetTexture(0), texture);
        // The stem's green is still 1 and not the 0.2 of the second copy's colour, so the colour
        // was exchanged for the drawing at most.
        EXPECT_EQ(stem.GetColor().g, 1.0f);
    }
}

TEST_F(ovParticleEmitterStemVariantsTest, TwinStreaksLieAcrossTheLineOfSightOrAlongTheCamerasLeftWhenHeadOn)
{
    struct Case
    {
        const char* name;
        mlVector3D velocity;
        mlVector3D w; // half width of the second copy of radius 0.5 x 2
    };
    const Case cases[] = {
        // Seen from (-50, 0, 0): a step along +z crosses the line of sight.
        {"across", {0, 0, 30}, {0, 0, 1}},
        // Straight at the viewer: the fallback along the matrix's second row.
        {"head on", {-30, 0, 0}, {0, 1, 0}},
    };
    // The step sets the length of a streak: a speed of 30 over a thirtieth of a second is 1 unit.
    spxParticleEmitterBase::SetTimeStep(1.0f / 30.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_device->m_recorder.m_strips.clear();
        ovParticleEmitterStem& stem = Make(ovParticleEmitterType_Gemini);
        stem.SetRenderStyle(spxParticleEmitterBase::RenderStyle_Streaks);
        stem.SetRadius(2.0f);
        stem.SetParameter(0, mlVector4D(0.5f, 0, 0, 0));
        stem.SetParameter(2, mlVector4D(1, 1, 1, 1));
        stem.SetParameter(3, mlVector4D(0, 0, 1, 0));
        stem.ReleaseParticle(mlVector3D(0, 0, 0), c.velocity, 0, 0.5f);
        stem.Render(c_camera);
        // The one strip is the second copy. The offset (0, 0, 1) in parameter 3 moves its centre
        // there.
        ASSERT_EQ(NativeQuads().size(), 1u);
        const mlVector3D step = c.velocity * (1.0f / 30.0f);
        // The half width lengthens the streak as well. Across the view the half-axis is (0, 0, 1)
        // + (0, 0, 1) = (0, 0, 2) with (0, 1, 0) beside it; head on it is (-1, 1, 0) with (0, 0,
        // -1).
        ExpectQuad(NativeQuads()[0], mlVector3D(0, 0, 1), step + c.w, mlVectorCross(c.w, mlVector3D(1, 0, 0)));
    }
}
