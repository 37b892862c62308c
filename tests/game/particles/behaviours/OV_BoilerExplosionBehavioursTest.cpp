// The boiler explosion's steam, smoke arms and rubble arms: their settings, the release velocity an
// arm takes from its body's flight, the pieces of the rubble model handed to the stem, the tunnel's
// movement and the greys of the smoke; the rubble model loaded through the model archive.

#include "game/particles/behaviours/OV_BoilerExplosionBehaviours.h"

#include "tests/files/HR_TestFolder.h"
#include "tests/game/materials/OV_EdgeMeshes.h"
#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"
#include "tests/render/scene/SP_MeshTestFixture.h"

#include "game/materials/OV_ModelArchive.h"
#include "game/particles/OV_EmitterTranslation.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneUtil.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Drives the boiler explosion's behaviours straight on locally built stems: Begin puts the
// settings on a stem, then stem updates, the behaviour's own Update, Release or PreRender run and
// their results are read back. Random results are predicted from a copy of the generator taken
// just before the draw, so the copy must come after Begin and before Release. The tunnel
// translation is a global shared by the behaviours, so it has to be zero again when a test ends.
// The colour tests rely on PreRender having set the shared colour parameters before the colour
// function reads them.
class ovBoilerExplosionBehavioursTest : public ovTest::BehaviourFixture
{
protected:
    void TearDown() override
    {
        // Cleared here as well as in the test that sets it, since a global offset left behind
        // would shift the emitters of whichever test runs next.
        g_ovMutantBossTunnelTranslation = mlVector3D(0.0f, 0.0f, 0.0f);
        BehaviourFixture::TearDown();
    }

    // Copies the positions over the whole enabled range, dead particles included, so that index i
    // here still matches index i of the particle array after an update.
    static std::vector<mlVector3D> Positions(const ovParticleEmitterStem& stem)
    {
        std::vector<mlVector3D> positions;
        for (int i = 0; i < stem.GetEnabledParticleCount(); ++i)
            positions.emplace_back(stem.GetParticleArray()[i].m_position);
        return positions;
    }
};

// A model root holding count mesh surfaces, one of them under a plain child node.
spSceneNode* RubbleModel(int count)
{
    // The caller owns the returned root. RubbleModel(3) gives one mesh below the group and two
    // directly below the root, so a search of direct children alone would find two of the three.
    // RubbleModel(0) still has the group, a tree without meshes.
    auto* root = new spSceneNode;
    auto* group = new spSceneNode;
    group->SetParent(root);
    for (int i = 0; i < count; ++i)
        (new spMeshSurface)->SetParent(i == 0 ? group : root);
    return root;
}

// The mesh surfaces below the root, in pre-order.
std::vector<spMeshSurface*> RubbleMeshes(spSceneNode* root)
{
    // The order matters, because the test expects the pieces in the stem's slots in this same
    // order. The walk starts after the root, and a null root gives an empty list.
    std::vector<spMeshSurface*> meshes;
    for (spSceneNode* node = root != nullptr ? spSceneUtil::GetNextInTreeTraversal(root, root) : nullptr;
         node != nullptr; node = spSceneUtil::GetNextInTreeTraversal(root, node))
        if (spMeshSurface* mesh = spMeshSurfaceUtil::DynamicCastToMeshSurface(node))
            meshes.push_back(mesh);
    return meshes;
}

} // namespace

TEST_F(ovBoilerExplosionBehavioursTest, TheFamilysSettings)
{
    ovParticleEmitterBehaviour_BoilerSteamExplosion steam;
    ovParticleEmitterBehaviour_BoilerExplosionArm arm;
    ovParticleEmitterBehaviour_BoilerExplosionRubbleArm rubble;
    // The stem sizes equal the counts the behaviours request, and the types match too, because the
    // rows below compare each request with its stem.
    ovParticleEmitterStem steamStem(250, ovParticleEmitterType_Gemini);
    ovParticleEmitterStem armStem(250, ovParticleEmitterType_Gemini);
    ovParticleEmitterStem rubbleStem(25, ovParticleEmitterType_MultipleGeometry);
    steam.Begin(steamStem, mlVector3D(1.0f, 2.0f, 3.0f));
    arm.Begin(armStem, mlVector3D(1.0f, 2.0f, 3.0f), mlVector3D(0.0f, 4.0f, 0.0f));
    rubble.Begin(rubbleStem, mlVector3D(1.0f, 2.0f, 3.0f), mlVector3D(0.0f, 4.0f, 0.0f));
    EXPECT_EQ(steam.m_duration, 0.25f);
    EXPECT_EQ(steam.m_speedMin, 2.0f);
    EXPECT_EQ(steam.m_speedMax, 5.0f);
    EXPECT_EQ(steam.m_boxMax.z, 0.2f);
    EXPECT_TRUE(steam.m_sphericalSpread);
    EXPECT_EQ(steam.m_airResistance, 0.05f);
    const struct
    {
        const char* name;
        ovParticleEmitterRequest request;
        const ovParticleEmitterStem& stem;
        // The rates fit the particle counts: steam at 1000 a second for its 0.25 s comes to 250,
        // the arm at 250 a second with a life of 1 s keeps 250 alive, and rubble at 7.5 a second
        // for 3 s keeps about 22 of its 25.
        float rate, life, radius, delta;
    } rows[] = {
        {"steam", steam.Request(), steamStem, 1000.0f, 1.0f, 0.3f, 0.2f},
        {"arm", arm.Request(), armStem, 250.0f, 1.0f, 0.1f, 0.2f},
        {"rubble", rubble.Request(), rubbleStem, 7.5f, 3.0f, 2.5f, 0.0f},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.request.m_wantedCount, row.request.m_minimumCount);
        EXPECT_EQ(row.request.m_type, row.stem.GetType());
        // The stem stores reciprocals, so both values are inverted: 7.5 releases a second are an
        // interval of about 0.133 s, and a life of 3 s is an age rate of a third. The comparison
        // allows for the rounding of the two divisions.
        EXPECT_FLOAT_EQ(1.0f / row.stem.GetReleaseInterval(), row.rate);
        EXPECT_FLOAT_EQ(1.0f / row.stem.GetAgeRate(), row.life);
        EXPECT_EQ(row.stem.GetRadius(), row.radius);
        EXPECT_EQ(row.stem.GetRadiusDelta(), row.delta);
        EXPECT_EQ(row.stem.GetColor().a, 1.0f);
        EXPECT_EQ(row.stem.GetColor().g, 1.0f);
        EXPECT_EQ(row.stem.GetPixelBlend(), 2);
        EXPECT_EQ(row.stem.GetColorFunction(), ovParticleColorFunction_TriColorClampScale);
        // Zero for the arms too, although they were launched with y = 4: the launch velocity goes
        // to the body, and the stem takes its share in later updates.
        EXPECT_EQ(row.stem.GetReleaseVelocity().y, 0.0f);
        EXPECT_EQ(row.stem.GetPosition().z, 3.0f);
        EXPECT_TRUE(row.stem.IsReleaseEnabled());
        EXPECT_FALSE(row.stem.IsDisabled());
        EXPECT_EQ(TextureName(row.stem.GetTexture()), "smoothsmoke");
    }
    EXPECT_EQ(steam.Request().m_wantedCount, 250);
    EXPECT_EQ(rubble.Request().m_wantedCount, 25);
    // The second copies of the type-7 stems: full size, blend 2, grey, a little below.
    for (const ovParticleEmitterStem* stem : {&steamStem, &armStem})
    {
        EXPECT_EQ(stem->Parameter(0).x, 1.0f);
        EXPECT_EQ(stem->Parameter(1).x, ovParameterBits(2));
        EXPECT_EQ(stem->Parameter(2).x, 0.4f);
        EXPECT_EQ(stem->Parameter(2).w, 1.0f);
        EXPECT_EQ(stem->Parameter(3).z, -0.15f);
    }
    // The rubble arm is read through the smoke arm's type, as it derives from it and sets other
    // values in the same fields.
    const struct
    {
        const char* name;
        const ovParticleEmitterBehaviour_BoilerExplosionArm& arm;
        float factor, positionJitter, velocityJitter, resistance, duration;
    } arms[] = {{"arm", arm, 0.2f, 0.0f, 1.0f, 0.05f, 1.0f}, {"rubble", rubble, 4.0f, 0.0f, 5.0f, 0.0f, 0.5f}};
    for (const auto& row : arms)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.arm.m_velocityFactor, row.factor);
        EXPECT_EQ(row.arm.m_positionJitter, row.positionJitter);
        EXPECT_EQ(row.arm.m_velocityJitter, row.velocityJitter);
        EXPECT_EQ(row.arm.m_airResistance, row.resistance);
        EXPECT_EQ(row.arm.m_armDuration, row.duration);
        // The elapsed time starts at zero in Begin; it decides both when the release stops and how
        // far the smoke has thinned.
        EXPECT_EQ(row.arm.m_armElapsed, 0.0f);
        // Launched: the body at the position with the launch velocity.
        EXPECT_EQ(row.arm.m_body.GetPosition().x, 1.0f);
        EXPECT_EQ(row.arm.m_body.GetVelocity().y, 4.0f);
        EXPECT_EQ(row.arm.m_objectPosition.y, 2.0f);
    }
}

TEST_F(ovBoilerExplosionBehavioursTest, AnArmTakesItsReleaseVelocityFromTheFlightAfterItsFirstUpdate)
{
    // The start lies away from the world's origin on purpose, since an arm at the origin takes no
    // velocity from its move, as the second half of the test shows.
    ovParticleEmitterStem stem(250, ovParticleEmitterType_Gemini);
    ovParticleEmitterBehaviour_BoilerExplosionArm arm;
    arm.Begin(stem, mlVector3D(1.0f, 0.0f, 5.0f), mlVector3D(3.0f, 0.0f, 6.0f));
    // The first update: no trail time has passed yet.
    stem.Update();
    EXPECT_EQ(stem.GetReleaseVelocity().x, 0.0f);
    EXPECT_EQ(stem.GetReleaseVelocity().z, 0.0f);
    // Copied by value, because the next update moves the body on and the difference of the two
    // positions is what gets measured.
    const mlVector3D first = arm.m_body.GetPosition();
    EXPECT_EQ(stem.GetPosition().x, first.x);
    stem.Update();
    // Then a fifth of the body's step velocity.
    const mlVector3D second = arm.m_body.GetPosition();
    // Displacement over the step time gives the body's speed, and the arm's velocity factor of 0.2
    // scales it. The z value changes with gravity, so it is compared with the measured move and
    // not with a constant.
    EXPECT_NEAR(stem.GetReleaseVelocity().x, (second.x - first.x) / c_step * 0.2f, 1e-4f);
    EXPECT_NEAR(stem.GetReleaseVelocity().z, (second.z - first.z) / c_step * 0.2f, 1e-4f);
    // Gravity leaves x alone, so the launch speed of 3 gives 3 * 0.2 = 0.6.
    EXPECT_NEAR(stem.GetReleaseVelocity().x, 0.6f, 1e-3f);

    // An arm whose attached position is the world's origin takes none from the move starting there.
    for (const mlVector3D& start : {mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.5f, 0.0f, 0.0f)})
    {
        ovParticleEmitterStem other(250, ovParticleEmitterType_Gemini);
        ovParticleEmitterBehaviour_BoilerExplosionArm origin;
        origin.Begin(other, start, mlVector3D(3.0f, 0.0f, 0.0f));
        // A time above zero stands for trail time already passed, so that a single direct Update
        // gets beyond the first-update case and the start position alone decides the result.
        origin.m_time = 0.1f;
        origin.Update();
        // One check serves both starts: x = 0 must leave the release velocity at zero, and x = 0.5
        // must give one.
        EXPECT_EQ(other.GetReleaseVelocity().x != 0.0f, start.x != 0.0f) << start.x;
    }
}

TEST_F(ovBoilerExplosionBehavioursTest, ArmsReleaseWhileTheyFlyThenLetTheirParticlesDie)
{
    for (const bool rubbleArm : {false, true})
    {
        SCOPED_TRACE(rubbleArm);
        ovParticleEmitterBehaviour_BoilerExplosionArm arm;
        ovParticleEmitterBehaviour_BoilerExplosionRubbleArm rubble;
        // The loop below handles both kinds through the base type, while Begin is called on the
        // concrete object so that the rubble arm's own settings are applied.
        ovParticleEmitterBehaviour_BoilerExplosionArm& flying =
            rubbleArm ? static_cast<ovParticleEmitterBehaviour_BoilerExplosionArm&>(rubble) : arm;
        ovParticleEmitterStem stem(250, ovParticleEmitterType_Gemini);
        if (rubbleArm)
            rubble.Begin(stem, mlVector3D(0.0f, 0.0f, 10.0f), mlVector3D(2.0f, 0.0f, 0.0f));
        else
            arm.Begin(stem, mlVector3D(0.0f, 0.0f, 10.0f), mlVector3D(2.0f, 0.0f, 0.0f));
        // The step whose summed time passes the duration (1.0 s, rubble 0.5 s) stops the release.
        int expected = 0;
        for (float t = c_step; !(t > flying.m_armDuration); t += c_step)
            ++expected;
        // Guards the computed count itself. At 1/30 s a step the nominal counts are 30 and 15, and
        // float rounding of the sum may lose the last step, hence 29 and 14.
        EXPECT_GE(expected, rubbleArm ? 14 : 29);
        int releasing = 0;
        // The limit of 60 steps, or 2 s, ends the loop if the release never stops, and the count
        // below then fails.
        for (int step = 0; step < 60 && stem.IsReleaseEnabled(); ++step)
        {
            stem.Update();
            // Read after the update, so the step that stops the release is not counted, just as
            // the expected count leaves it out.
            releasing += stem.IsReleaseEnabled() ? 1 : 0;
        }
        EXPECT_EQ(releasing, expected);
        // Stopping the release must not clear the stem: the youngest particles still have most of
        // their life ahead.
        EXPECT_GT(Alive(stem), 0);
        // The body falls under gravity all the while.
        EXPECT_LT(flying.m_body.GetVelocity().z, -4.0f);
        flying.End();
    }
}

TEST_F(ovBoilerExplosionBehavioursTest, TheRubbleArmHandsTheStemAtMostThirtyTwoPieces)
{
    // A mesh count of -1 means no model at all, 0 a model without meshes, and 40 goes past the
    // limit of 32.
    const struct
    {
        int meshes;
        int32_t pieces;
    } rows[] = {{-1, 0}, {0, 0}, {3, 3}, {40, 32}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.meshes);
        std::unique_ptr<spSceneNode> model(row.meshes >= 0 ? RubbleModel(row.meshes) : nullptr);
        ovParticleEmitterBehaviour_BoilerExplosionRubbleArm rubble;
        // The arm merely borrows this model; the unique_ptr above keeps the ownership.
        rubble.m_rubbleModel = model.get();
        ovParticleEmitterStem stem(25, ovParticleEmitterType_MultipleGeometry);
        // Whatever an earlier effect left in the slots goes.
        for (int slot = 0; slot < ovParticleEmitterStem::c_parameterCount; ++slot)
            stem.SetParameter(slot, mlVector4D(1.0f, 1.0f, 1.0f, 1.0f));
        rubble.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(1.0f, 0.0f, 0.0f));
        EXPECT_EQ(rubble.m_rubblePieceCount, row.pieces);
        const std::vector<spMeshSurface*> meshes = RubbleMeshes(model.get());
        for (int slot = 0; slot < ovParticleEmitterStem::c_parameterCount; ++slot)
        {
            // Pieces fill the slots from 0 in pre-order, and the slots after them must be null,
            // which also proves that the ones written before Begin are gone.
            const void* expected = slot < row.pieces ? meshes[static_cast<size_t>(slot)] : nullptr;
            EXPECT_EQ(stem.ParameterPointer(slot), expected) << slot;
            EXPECT_EQ(stem.Parameter(slot).z, 0.0f) << slot;
        }
        // Each particle shows a piece drawn among those handed over; none without pieces.
        for (int i = 0; i < 40; ++i)
        {
            // Copied anew for each particle, because every Release moves the real sequence on.
            shRandomGenerator g = Copy();
            // Release makes six draws before the one that picks the piece, so these are skipped. A
            // change in the number or order of its draws breaks this prediction.
            for (int draw = 0; draw < 6; ++draw)
                g.Get();
            // Scales a draw to the range 0 to pieces - 1 by integer division: with 3 pieces, a
            // draw at half the range gives 1.5, cut to 1. Without pieces the result is 0.
            const uint32_t piece = (g.Get() * static_cast<uint32_t>(row.pieces)) / shRandom::s_maxPlusOne;
            ovParticleEmitterBehaviour::ParticleBase p = {};
            rubble.Release(p, nullptr, 0);
            EXPECT_EQ(p.m_user, piece);
            // The bound of at least 1 makes the rows without pieces demand index 0.
            EXPECT_LT(p.m_user, static_cast<uint32_t>(std::max(row.pieces, 1)));
        }
        // Taken back before the arm's destructor runs, since an arm gives its model back to the
        // archive and this one never came from there.
        rubble.m_rubbleModel = nullptr;
    }
}

TEST_F(ovBoilerExplosionBehavioursTest, RubbleJitterIsDrawnXYZWithinFive)
{
    ovParticleEmitterStem stem(25, ovParticleEmitterType_MultipleGeometry);
    ovParticleEmitterBehaviour_BoilerExplosionRubbleArm rubble;
    rubble.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(1.0f, 0.0f, 0.0f));
    // Taken after Begin, so that any draws made there do not count.
    shRandomGenerator g = Copy();
    // Each draw has its own statement to fix the order x, y, z; C++ does not set the order within
    // one argument list. A draw of 0.25 gives -5 + 2.5 = -2.5.
    const float x = -5.0f + 10.0f * R(g);
    const float y = -5.0f + 10.0f * R(g);
    const float z = -5.0f + 10.0f * R(g);
    ovParticleEmitterBehaviour::ParticleBase p = {};
    rubble.Release(p, nullptr, 0);
    // The velocity is the jitter alone, because no update has run since Begin and the stem's
    // release velocity is still zero.
    EXPECT_NEAR(p.m_velocity.x, x, 1e-4f);
    EXPECT_NEAR(p.m_velocity.y, y, 1e-4f);
    EXPECT_NEAR(p.m_velocity.z, z, 1e-4f);
    // The smoke arm's jitter: z first.
    ovParticleEmitterStem armStem(250, ovParticleEmitterType_Gemini);
    ovParticleEmitterBehaviour_BoilerExplosionArm arm;
    arm.Begin(armStem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(1.0f, 0.0f, 0.0f));
    g = Copy();
    const float vz = -1.0f + 2.0f * R(g);
    // The particle still holds the rubble's velocity, so the match also shows that Release
    // overwrites the old value and does not add to it.
    arm.Release(p, nullptr, 0);
    EXPECT_NEAR(p.m_velocity.z, vz, 1e-5f);
}

TEST_F(ovBoilerExplosionBehavioursTest, SteamSmokeAndRubbleTravelWithTheTunnel)
{
    // The zero offset is the control: the same checks must hold when the tunnel stands still.
    for (const mlVector3D& offset : {mlVector3D(0.5f, -1.0f, 0.25f), mlVector3D(0.0f, 0.0f, 0.0f)})
    {
        SCOPED_TRACE(offset.x);
        ovParticleEmitterStem steamStem(250, ovParticleEmitterType_Gemini);
        ovParticleEmitterStem armStem(250, ovParticleEmitterType_Gemini);
        ovParticleEmitterStem rubbleStem(25, ovParticleEmitterType_MultipleGeometry);
        ovParticleEmitterBehaviour_BoilerSteamExplosion steam;
        ovParticleEmitterBehaviour_BoilerExplosionArm arm;
        ovParticleEmitterBehaviour_BoilerExplosionRubbleArm rubble;
        steam.Begin(steamStem, mlVector3D(1.0f, 1.0f, 1.0f));
        arm.Begin(armStem, mlVector3D(1.0f, 1.0f, 1.0f), mlVector3D(1.0f, 2.0f, 3.0f));
        rubble.Begin(rubbleStem, mlVector3D(1.0f, 1.0f, 1.0f), mlVector3D(1.0f, 2.0f, 3.0f));
        // Four steps give the stems particles to carry and take the arms past their first update,
        // with the translation still zero.
        for (int step = 0; step < 4; ++step)
        {
            steamStem.Update();
            armStem.Update();
            rubbleStem.Update();
        }
        g_ovMutantBossTunnelTranslation = offset;
        // The steam: only the translation moves its emitter and particles.
        const mlVector3D steamAt = steamStem.GetPosition();
        const std::vector<mlVector3D> steamBefore = Positions(steamStem);
        // The behaviour is updated directly. A stem update would also move, age and release
        // particles, and the translation could no longer be told apart.
        steam.Update();
        EXPECT_EQ(steamStem.GetPosition().y, steamAt.y + offset.y);
        // Exact equality holds because a particle moves by a single float addition, the same one
        // made here.
        for (size_t i = 0; i < steamBefore.size(); ++i)
            EXPECT_EQ(steamStem.GetParticleArray()[i].m_position.z, steamBefore[i].z + offset.z) << i;
        // The arms: the emitter follows the body's step, then everything, the body too, moves on.
        for (ovParticleEmitterBehaviour_BoilerExplosionArm* flying :
             {&arm, static_cast<ovParticleEmitterBehaviour_BoilerExplosionArm*>(&rubble)})
        {
            ovParticleEmitterStem& stem = *flying->GetStem();
            const std::vector<mlVector3D> before = Positions(stem);
            // A copy of the body is stepped by hand with the same gravity and step time, which
            // gives the position before the translation is added.
            plPhysicsKinematicParticle body = flying->m_body;
            body.ApplyForce(mlVector3D(0.0f, 0.0f, -9.8f));
            body.Tick(c_step);
            flying->Update();
            // The real body must end at the hand-stepped position plus the offset. If the
            // translation moved the emitter alone, the next step would pull it back to the old
            // path.
            EXPECT_FLOAT_EQ(flying->m_body.GetPosition().x, body.GetPosition().x + offset.x);
            EXPECT_FLOAT_EQ(flying->m_body.GetPosition().z, body.GetPosition().z + offset.z);
            EXPECT_FLOAT_EQ(stem.GetPosition().y, body.GetPosition().y + offset.y);
            for (size_t i = 0; i < before.size(); ++i)
                EXPECT_EQ(stem.GetParticleArray()[i].m_position.x, before[i].x + offset.x) << i;
        }
        // Reset so that the next pass begins its effects and takes its first steps without an
        // offset.
        g_ovMutantBossTunnelTranslation = mlVector3D(0.0f, 0.0f, 0.0f);
    }
}

TEST_F(ovBoilerExplosionBehavioursTest, TheSmokeThinsAsTheArmAges)
{
    ovParticleEmitterStem stem(250, ovParticleEmitterType_Gemini);
    ovParticleEmitterBehaviour_BoilerExplosionArm arm;
    arm.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(1.0f, 0.0f, 0.0f));
    ovParticleEmitterBehaviour::ParticleBase young = {};
    ovParticleEmitterBehaviour::ParticleBase middle = {};
    middle.m_age = 0.5f;
    // The alpha falls in line with the elapsed share of the 1 s duration: at 0.5 s a new particle
    // goes from 255 to 127, and one at half its life, at 0.7 of full alpha, from 178 to 89. At 1 s
    // both are gone.
    const struct
    {
        float elapsed;
        uint32_t youngAlpha, middleAlpha;
    } rows[] = {{0.0f, 255u, 178u}, {0.5f, 127u, 89u}, {1.0f, 0u, 0u}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.elapsed);
        arm.m_armElapsed = row.elapsed;
        // Must follow the change of the elapsed time: it turns that time into the shared colour
        // parameters that the colour function reads next.
        arm.PreRender();
        const uint32_t first = ovParticleColorFunction_TriColorClampScale(stem, young);
        // The top byte of the packed colour is the alpha; the tolerance of 1 covers rounding to
        // whole steps.
        EXPECT_NEAR(static_cast<int>(first >> 24), static_cast<int>(row.youngAlpha), 1);
        EXPECT_NEAR(static_cast<int>(ovParticleColorFunction_TriColorClampScale(stem, middle) >> 24),
                    static_cast<int>(row.middleAlpha), 1);
        // Mid grey at the start of a particle's life.
        EXPECT_NEAR(static_cast<int>(first & 0xFFu), 127, 1);
    }
    // The steam's greys: opaque mid grey to transparent white.
    ovParticleEmitterBehaviour_BoilerSteamExplosion steam;
    // Replaces the parameters left by the last row, where the arm had faded out entirely. The
    // steam needs no Begin for this, and the arm's stem serves for the colour function.
    steam.PreRender();
    young.m_age = 1.0f;
    const uint32_t last = ovParticleColorFunction_TriColorClampScale(stem, young);
    EXPECT_EQ(last >> 24, 0u);
    EXPECT_EQ(last & 0xFFu, 255u);
}

namespace
{

// The rubble model in the weapon's folder on the host, loaded through the model archive.
class ovBoilerRubbleModelTest : public spTest::MeshFixture
{
protected:
    void SetUp() override
    {
        spTest::MeshFixture::SetUp();
        // This fixture does not build on the behaviour ground, so it sets the step time and seeds
        // the random sequence itself.
        ovGame::SetStepTime(1.0f / 30.0f);
        m_random.Seed(5);
    }
    void TearDown() override
    {
        // The archive goes first, while the ground its models were loaded on is still up.
        m_models.reset();
        spTest::MeshFixture::TearDown();
    }

    shRandom m_random;
    std::unique_ptr<ovModelArchive> m_models;
};

} // namespace

TEST_F(ovBoilerRubbleModelTest, EachArmLoadsTheRubbleModelAndGivesItBack)
{
    spSceneNode root;
    root.SetName("rubble");
    for (int i = 0; i < 3; ++i)
    {
        spMeshSurface* piece = ovTest::EdgeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {ovTest::List({0, 1, 2})});
        piece->SetName(("piece" + std::to_string(i)).c_str());
        piece->SetParent(&root);
    }
    // The tree is written at the path where the arm looks for its model, as an archive with a
    // single entry.
    Write("host/weapons/mechsupercannon/rubble.zip", hrTest::MakeZip({{"rubble.sbin", WriteTree(root)}}));
    // Has to exist before the arms are made, because their constructors load the model.
    m_models = std::make_unique<ovModelArchive>();
    {
        // The inner block makes both arms release their models before the source count is checked.
        ovParticleEmitterBehaviour_BoilerExplosionRubbleArm first;
        ovParticleEmitterBehaviour_BoilerExplosionRubbleArm second;
        // These stop the test on failure, since the model is dereferenced further down.
        ASSERT_NE(first.m_rubbleModel, nullptr);
        ASSERT_NE(second.m_rubbleModel, nullptr);
        // Two arms alive at once must not share one scene tree, so the second gets its own copy.
        EXPECT_NE(first.m_rubbleModel, second.m_rubbleModel);
        ovParticleEmitterStem stem(25, ovParticleEmitterType_MultipleGeometry);
        second.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 1.0f));
        EXPECT_EQ(second.m_rubblePieceCount, 3);
        EXPECT_NE(stem.ParameterPointer(2), nullptr);
        // Three pieces fill slots 0 to 2, so slot 3 is the first empty one.
        EXPECT_EQ(stem.ParameterPointer(3), nullptr);
        // Two models are in use but only one is a clone; the other is the source itself.
        EXPECT_EQ(m_models->GetCloneCount(*first.m_rubbleModel), 1);
    }
    // Both given back: the clone deleted, the source cached.
    EXPECT_EQ(m_models->GetSourceCount(), 1);
    // Without the model on the host the arms have none and draw nothing.
    m_models = std::make_unique<ovModelArchive>();
    // Removing the file is not enough by itself: the earlier archive had the source cached, so a
    // fresh one is needed for the load to reach the host and fail.
    hrTest::fs::remove(m_top / "host" / "weapons" / "mechsupercannon" / "rubble.zip");
    ovParticleEmitterBehaviour_BoilerExplosionRubbleArm none;
    EXPECT_EQ(none.m_rubbleModel, nullptr);
}
