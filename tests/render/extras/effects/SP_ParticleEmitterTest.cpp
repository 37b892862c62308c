#include "tests/render/extras/effects/SP_EffectTestFixture.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace
{

using Emitter = spxParticleEmitterBase;

class spxParticleEmitterBaseTest : public spTest::EffectFixture
{
};

// Counts its releases.
class CountingEmitter : public spxParticleEmitterBase
{
public:
    using spxParticleEmitterBase::spxParticleEmitterBase;
    void Release(int index) override
    {
        ++m_released;
        spxParticleEmitterBase::Release(index);
    }
    int m_released = 0;
};

uint32_t GameColour(const Emitter&, const Emitter::ParticleBase&)
{
    return 0x12345678u;
}

TEST_F(spxParticleEmitterBaseTest, ANewEmitterHasDeadParticlesAndTheDefaultSettings)
{
    Emitter emitter(8, true);
    EXPECT_TRUE(spxEffectManager::IsInUpdateList(&emitter));
    EXPECT_EQ(emitter.GetEnabledParticleCount(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(emitter.GetParticleArray()[i].m_age, 2.0f);
    EXPECT_TRUE(emitter.IsFinished());
    EXPECT_TRUE(emitter.RenderInWorldSpace());
    EXPECT_EQ(emitter.GetRenderStyle(), Emitter::RenderStyle_Balls);
    EXPECT_STREQ(emitter.GetEffectType(), "Emitter");
    EXPECT_EQ(emitter.GetCodeVersion(), 2);
    Emitter quiet(4, false);
    EXPECT_FALSE(spxEffectManager::IsInUpdateList(&quiet));
    // The factory's emitter has no records and is on the update set.
    std::unique_ptr<spxEffectBase> made(spxEffectFactory::Create("Emitter"));
    ASSERT_NE(made, nullptr);
    auto* empty = static_cast<Emitter*>(made.get());
    EXPECT_EQ(empty->GetTotalParticleCount(), 0);
    EXPECT_TRUE(spxEffectManager::IsInUpdateList(empty));
    // Updating it releases and ticks nothing; it is finished.
    empty->Update();
    EXPECT_TRUE(empty->IsFinished());
    EXPECT_EQ(empty->GetReleaseCountExpectedNextUpdate(), 0);
}

TEST_F(spxParticleEmitterBaseTest, ARateOfTenAtAThirtiethReleasesAsPredicted)
{
    CountingEmitter emitter(20, false);
    emitter.SetReleaseRate(10.0f);
    std::vector<int> counts;
    for (int step = 0; step < 30; ++step)
    {
        const int expected = emitter.GetReleaseCountExpectedNextUpdate();
        const int before = emitter.m_released;
        emitter.Update();
        EXPECT_EQ(emitter.m_released - before, expected) << step;
        counts.push_back(emitter.m_released - before);
    }
    // One at once (the timer starts at 0), then one about every third update.
    EXPECT_EQ(counts[0], 1);
    EXPECT_EQ(counts[1], 0);
    for (int count : counts)
        EXPECT_LE(count, 1);
    EXPECT_GE(emitter.m_released, 10);
    EXPECT_LE(emitter.m_released, 11);
}

TEST_F(spxParticleEmitterBaseTest, BackdatingReleasesThePastSpanAtOnceAlongTheirPaths)
{
    for (bool releaseOn : {true, false})
    {
        CountingEmitter emitter(32, false);
        emitter.SetReleaseRate(10.0f);
        emitter.SetParticleLife(5.0f);
        emitter.SetReleaseVelocity(mlVector3D(1, 0, 0));
        emitter.EnableRelease(releaseOn);
        emitter.Backdate(1.0f);
        const int expected = emitter.GetReleaseCountExpectedNextUpdate();
        emitter.Update();
        EXPECT_EQ(emitter.m_released, expected);
        EXPECT_GE(emitter.m_released, 10) << releaseOn;
        EXPECT_LE(emitter.m_released, 11) << releaseOn;
        // The first is the oldest: it has travelled the whole span (with this step's count-down when
        // release runs), then the step.
        const float span = releaseOn ? 1.0f + 1.0f / 30.0f : 1.0f;
        EXPECT_NEAR(emitter.GetParticleArray()[0].m_position.x, span + 1.0f / 30.0f, 1e-4f);
        EXPECT_NEAR(emitter.GetParticleArray()[1].m_position.x, span - 0.1f + 1.0f / 30.0f, 1e-4f);
        const int released = emitter.m_released;
        for (int i = 0; i < 4; ++i)
            emitter.Update();
        EXPECT_EQ(emitter.m_released > released, releaseOn);
    }
}

TEST_F(spxParticleEmitterBaseTest, ReleasesReuseTheEnabledSlotsInRingOrder)
{
    CountingEmitter emitter(6, false);
    emitter.SetReleaseRate(30.0f);
    emitter.SetEnabledParticleCount(3);
    for (int i = 0; i < 4; ++i)
        emitter.Update();
    EXPECT_EQ(emitter.m_released, 4);
    EXPECT_EQ(emitter.GetReleaseIndex(), 1);
    // Slot 0 was released again on the fourth update (its part-step and the step); slots 3 to 5 were
    // never used.
    EXPECT_NEAR(emitter.GetParticleArray()[0].m_age, 2.0f / 30.0f, 1e-6f);
    EXPECT_EQ(emitter.GetParticleArray()[3].m_age, 2.0f);
    emitter.Reset();
    EXPECT_TRUE(emitter.IsFinished());
    EXPECT_EQ(emitter.GetReleaseIndex(), 0);
    EXPECT_EQ(emitter.GetReleaseCountExpectedNextUpdate(), 1);
}

TEST_F(spxParticleEmitterBaseTest, TheEnabledCountIsClampedAndZeroOrLessMeansAll)
{
    struct Case
    {
        int asked;
        int enabled;
    };
    for (const Case& c : {Case{0, 10}, Case{-4, 10}, Case{25, 10}, Case{3, 3}, Case{10, 10}})
    {
        Emitter emitter(10, false);
        emitter.SetEnabledParticleCount(5);
        emitter.SetEnabledParticleCount(c.asked);
        EXPECT_EQ(emitter.GetEnabledParticleCount(), c.enabled) << c.asked;
    }
}

TEST_F(spxParticleEmitterBaseTest, SettersKeepTheCodesOfTheLastLibraryFunctions)
{
    Emitter emitter(1, false);
    emitter.SetRadiusFunction(Emitter::RadiusFunction_Default);
    emitter.SetRadiusDelta(3.0f);
    EXPECT_EQ(emitter.GetRadiusFunction(), Emitter::RadiusFunction_LinearGrowth);
    EXPECT_EQ(emitter.GetRadiusFunctionCode(), 0);
    emitter.SetColorFunction(Emitter::ColorFunction_BlackBody);
    emitter.SetColorFunction(GameColour);
    EXPECT_EQ(emitter.GetColorFunction(), GameColour);
    EXPECT_EQ(emitter.GetColorFunctionCode(), 3);
    emitter.SetVertexFunction(Emitter::VertexFunction_8FramesInU);
    EXPECT_EQ(emitter.GetVertexFunctionCode(), 2);
    emitter.SetRadiusFunction(Emitter::RadiusFunction_LinearGrowth);
    EXPECT_EQ(emitter.GetRadiusFunctionCode(), 1);
    // Initialise returns everything to the defaults.
    emitter.Initialise(false);
    EXPECT_EQ(emitter.GetColorFunction(), Emitter::ColorFunction_Default);
    EXPECT_EQ(emitter.GetColorFunctionCode(), 0);
}

TEST_F(spxParticleEmitterBaseTest, ReleasesBelowTheRootStartInWorldSpace)
{
    spScene scene;
    spSceneNode* holder = new spSceneNode;
    holder->SetParent(&scene);
    holder->SetPosition(mlVector3D(10, 0, 0));
    // Turned a quarter about z: the emitter's +x is the world's +y.
    holder->SetOrientation(mlQuaternion(std::cos(0.7853982f), 0, 0, std::sin(0.7853982f)));
    auto* group = new spxEffectGroup;
    group->SetParent(holder);
    auto* emitter = new Emitter(2, false);
    emitter->SetPosition(mlVector3D(1, 0, 0));
    emitter->SetReleaseVelocity(mlVector3D(2, 0, 0));
    group->AddEffect(emitter);
    spxEffectBase::s_isRootLevel = false;
    emitter->Release(0);
    const Emitter::ParticleBase& p = emitter->GetParticleArray()[0];
    EXPECT_EQ(p.m_age, 0.0f);
    EXPECT_NEAR(p.m_position.x, 10.0f, 1e-5f);
    EXPECT_NEAR(p.m_position.y, 1.0f, 1e-5f);
    EXPECT_NEAR(p.m_velocity.y, 2.0f, 1e-5f);
    // At root level the emitter's own coordinates are used as they are.
    spxEffectBase::s_isRootLevel = true;
    emitter->Release(0);
    EXPECT_EQ(p.m_position.x, 1.0f);
    EXPECT_EQ(p.m_velocity.x, 2.0f);
    // The bounding sphere covers one life's travel.
    emitter->SetParticleLife(2.0f);
    emitter->SetRadiusDelta(0.5f);
    const spBoundingVolume volume = emitter->GetBoundingVolume();
    EXPECT_FLOAT_EQ(volume.GetSphereCentre().x, 3.0f);
    EXPECT_FLOAT_EQ(volume.GetSphereRadius(), 2.5f);
}

std::string WriteEmitter(Emitter& emitter)
{
    return hrTest::WriteBinaryBytes(
        [&](hrSerialiser& s)
        {
            s.BeginBlock("Emitter");
            emitter.SerialiseData(s);
            s.EndBlock();
        });
}

bool ReadEmitter(const std::string& bytes, Emitter& emitter)
{
    return hrTest::ReadBinaryBytes(bytes,
                                   [&](hrSerialiser& s)
                                   {
                                       s.BeginBlock("Emitter");
                                       emitter.SerialiseData(s);
                                       s.EndBlock();
                                   });
}

// An emitter of 5 particles at 20 per second, each living 0.5 s, drawn as streaks.
std::unique_ptr<Emitter> StoredEmitter()
{
    auto emitter = std::make_unique<Emitter>(5, false);
    emitter->SetReleaseRate(20.0f);
    emitter->SetParticleLife(0.5f);
    emitter->SetRenderStyle(Emitter::RenderStyle_Streaks);
    emitter->SetColorFunction(Emitter::ColorFunction_FadeToBlack);
    return emitter;
}

// Where the emitter's own fields start in its binary record: after the effect's (no texture name).
constexpr size_t c_emitterPart = 4 + 12 + 4 + 16 + 4 + 4;

TEST_F(spxParticleEmitterBaseTest, StoredSettingsThatWouldBreakUpdatesFailTheLoad)
{
    const std::string good = WriteEmitter(*StoredEmitter());
    // Offsets in the emitter's part: version 0, count 4, rate 8, life 12, then the codes at 37 to 49.
    const size_t body = good.find(hrTest::Int32(2), c_emitterPart + 6);
    ASSERT_NE(body, std::string::npos);
    auto with = [&](size_t offset, const std::string& value)
    {
        std::string bytes = good;
        bytes.replace(body + offset, value.size(), value);
        return bytes;
    };
    auto real = [](float v)
    {
        std::string out(4, '\0');
        std::memcpy(out.data(), &v, 4);
        return out;
    };
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"negative count", with(4, hrTest::Int32(-1))},
        {"huge count", with(4, hrTest::Int32(0x40000000))},
        {"zero rate", with(8, real(0.0f))},
        {"negative rate", with(8, real(-5.0f))},
        {"endless rate", with(8, real(INFINITY))},
        {"no rate", with(8, real(NAN))},
        {"zero life", with(12, real(0.0f))},
        {"tiny life", with(12, real(1e-39f))},
        {"radius code", with(38, hrTest::Int32(2))},
        {"colour code", with(42, hrTest::Int32(5))},
        {"vertex code", with(46, hrTest::Int32(-1))},
    };
    for (const Case& c : cases)
    {
        Emitter emitter(3, false);
        emitter.SetReleaseRate(7.0f);
        EXPECT_FALSE(ReadEmitter(c.bytes, emitter)) << c.what;
        EXPECT_EQ(emitter.GetTotalParticleCount(), 3) << c.what;
        EXPECT_FLOAT_EQ(emitter.GetReleaseInterval(), 1.0f / 7.0f) << c.what;
        EXPECT_EQ(emitter.GetColorFunction(), Emitter::ColorFunction_Default) << c.what;
    }
    Emitter emitter(3, false);
    ASSERT_TRUE(ReadEmitter(good, emitter));
    EXPECT_EQ(emitter.GetTotalParticleCount(), 5);
    EXPECT_EQ(emitter.GetColorFunction(), Emitter::ColorFunction_FadeToBlack);
    EXPECT_EQ(WriteEmitter(emitter), good);
}

TEST_F(spxParticleEmitterBaseTest, AnOlderVersionSkipsTheSettingsOfItsPart)
{
    const std::string good = WriteEmitter(*StoredEmitter());
    const size_t block = good.find(hrTest::Int32(2));
    ASSERT_NE(block, std::string::npos);
    // The effect's version: nothing is read.
    std::string bytes = good;
    bytes.replace(block, 4, hrTest::Int32(1));
    Emitter emitter(3, false);
    emitter.SetRadius(9.0f);
    EXPECT_TRUE(ReadEmitter(bytes, emitter));
    EXPECT_EQ(emitter.GetRadius(), 9.0f);
    EXPECT_EQ(emitter.GetTotalParticleCount(), 3);
    // The emitter's version: the effect's settings are read, the emitter's skipped.
    bytes = good;
    const size_t second = good.find(hrTest::Int32(2), c_emitterPart + 2);
    ASSERT_NE(second, std::string::npos);
    bytes.replace(second, 4, hrTest::Int32(1));
    EXPECT_TRUE(ReadEmitter(bytes, emitter));
    EXPECT_EQ(emitter.GetRadius(), 1.0f);
    EXPECT_EQ(emitter.GetTotalParticleCount(), 3);
    EXPECT_EQ(emitter.GetRenderStyle(), Emitter::RenderStyle_Balls);
}

TEST_F(spxParticleEmitterBaseTest, TransformsMoveTheEmitterAndTurnItsReleaseVelocity)
{
    Emitter emitter(2, false);
    emitter.SetPosition(mlVector3D(1, 0, 0));
    emitter.SetRadius(2.0f);
    emitter.SetReleaseVelocity(mlVector3D(0, 1, 0));
    const mlTransform t(mlQuaternion(std::cos(0.7853982f), 0, 0, std::sin(0.7853982f)), mlVector3D(0, 0, 5),
                        3.0f);
    emitter.TransformCoordinates(t);
    EXPECT_NEAR(emitter.GetPosition().y, 3.0f, 1e-5f);
    EXPECT_NEAR(emitter.GetPosition().z, 5.0f, 1e-5f);
    EXPECT_FLOAT_EQ(emitter.GetRadius(), 6.0f);
    EXPECT_NEAR(emitter.GetReleaseVelocity().x, -3.0f, 1e-5f);
}

} // namespace
