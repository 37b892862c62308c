// The trail stem of type 10 on the recording device, the camera at (-50, 0, 0) looking along +x (left
// +y, up +z): what it answers requests of each type and size, and the quad it draws behind a particle
// moving at the camera, across the view briefly and across the view far.

#include "game/particles/OV_ParticleEmitterStem_GeminiTrail.h"

#include "tests/game/materials/OV_PrimitiveTestFixture.h"

#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "render/extras/effects/SP_EffectManager.h"

#include <memory>

namespace geminiTrailTest
{

constexpr float c_step = 1.0f / 30.0f;

class ovParticleEmitterStem_GeminiTrailTest : public ovTest::PrimitiveFixture
{
protected:
    void SetUp() override
    {
        PrimitiveFixture::SetUp();
        spxEffectManager::Startup();
        spxParticleEmitterBase::SetTimeStep(c_step);
        spxEffectBase::s_isRootLevel = true;
        m_stem.reset(ovCreateParticleEmitterStem(ovParticleEmitterType_GeminiTrail, 4));
        m_stem->Initialise({4, 4, ovParticleEmitterType_GeminiTrail});
        m_stem->EnableRelease(false);
        // Start radius 0.5: trails shorter than 1 across the view fade.
        m_stem->SetRadius(0.5f);
        m_stem->SetColor(spColor(0.0f, 0.0f, 1.0f, 1.0f));
        m_stem->SetParameter(0, mlVector4D(1.0f, 0.0f, 0.0f, 0.0f));
        m_stem->SetParameter(1, mlVector4D(ovParameterBits(10), 0.0f, 0.0f, 0.0f));
        m_stem->SetParameter(2, mlVector4D(1.0f, 1.0f, 0.0f, 1.0f));
        m_stem->SetParameter(4, mlVector4D(1.0f, 0.0f, 0.0f, 0.0f));
    }
    void TearDown() override
    {
        m_stem.reset();
        spxEffectManager::Startup();
        PrimitiveFixture::TearDown();
    }

    std::unique_ptr<ovParticleEmitterStem> m_stem;
};

} // namespace geminiTrailTest

using namespace geminiTrailTest;

TEST_F(ovParticleEmitterStem_GeminiTrailTest, ItAnswersType10OnlyAndByItsCapacity)
{
    const ovParticleEmitterStem_GeminiTrail stem(125);
    const struct
    {
        ovParticleEmitterRequest request;
        int score;
    } cases[] = {
        {{100, 125, ovParticleEmitterType_Gemini}, 0},      {{100, 125, ovParticleEmitterType_Standard}, 0},
        {{100, 125, ovParticleEmitterType_GeminiTrail}, 2}, {{100, 200, ovParticleEmitterType_GeminiTrail}, 1},
        {{150, 200, ovParticleEmitterType_GeminiTrail}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stem.Matches(c.request), c.score) << c.request.m_type << " " << c.request.m_wantedCount;
}

TEST_F(ovParticleEmitterStem_GeminiTrailTest, EachLiveParticleTrailsBackAcrossTheViewFadingWhenShort)
{
    const struct
    {
        const char* name;
        mlVector3D velocity;
        mlVector3D along; // T after the sideways part: the quad's first half-axis
        uint32_t alpha;
    } cases[] = {
        // At the camera: no sideways trail; the streak turns to the camera's left at the width (0.5), clear.
        {"at the camera", mlVector3D(-30.0f, 0.0f, 0.0f), mlVector3D(0.5f, 0.5f, 0.0f), 0u},
        // Up at 30: back 0.5 down, half of twice the start radius: half alpha; the side part 0.5 more.
        {"short", mlVector3D(0.0f, 0.0f, 30.0f), mlVector3D(0.0f, 0.0f, -1.0f), 127u},
        {"long", mlVector3D(0.0f, 0.0f, 90.0f), mlVector3D(0.0f, 0.0f, -2.0f), 255u},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_stem->Reset();
        m_stem->ReleaseParticle(mlVector3D(0.0f, 0.0f, 0.0f), c.velocity, 0, 0.5f);
        m_device->m_recorder.m_strips.clear();
        const ovRenderingInfo& info = BeginRender();
        Take();
        // The camera node's axes: view direction, left, up, position.
        m_stem->Render(mlMatrix3x4(info.GetCameraDirection(), info.GetCameraLeft(), info.GetCameraUp(),
                                   info.GetCameraPosition()));
        EndRender();
        // The trail's blend and texture were set; the stem keeps its own colour.
        const std::vector<std::string> log = Take();
        EXPECT_NE(std::find(log.begin(), log.end(), "SetRenderState 8 10"), log.end());
        EXPECT_EQ(m_stem->GetColor().b, 1.0f);
        ASSERT_EQ(m_device->m_recorder.m_strips.size(), 1u);
        const std::vector<ovTest::StreamVertex>& quad = m_device->m_recorder.m_strips[0];
        ASSERT_EQ(quad.size(), 4u);
        // Corners centre -a -b, +a -b, -a +b, +a +b: a = the half-axis along, centre half of it back.
        const mlVector3D centre = c.along * 0.5f;
        const mlVector3D a = (mlVector3D(quad[1].x, quad[1].y, quad[1].z) - mlVector3D(quad[0].x, quad[0].y, quad[0].z)) * 0.5f;
        const mlVector3D mid = (mlVector3D(quad[0].x, quad[0].y, quad[0].z) + mlVector3D(quad[3].x, quad[3].y, quad[3].z)) * 0.5f;
        EXPECT_NEAR((a - c.along).Magnitude(), 0.0f, 1e-4f);
        EXPECT_NEAR((mid - centre).Magnitude(), 0.0f, 1e-4f);
        // Native: halved, red low: the trail's yellow, not the stem's blue.
        EXPECT_EQ(quad[0].nativeColour, (c.alpha / 2) << 24 | 0x7F7Fu);
    }
}
