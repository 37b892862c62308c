// The recipes of the death explosions: what each type starts at its Begin and what it does in each
// step. Every effect is taken from its pool; one that is not free (or whose class has no pool) is
// skipped and the rest of the recipe runs. Random draws come from the game's sequence in the order
// the recipes read them.

#include "game/effects/OV_AlienExplosionSequence.h"

#include "game/core/OV_Camera.h"
#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_LevelModel.h"
#include "game/core/OV_View.h"
#include "game/effects/OV_AccurateRubble.h"
#include "game/effects/OV_CameraShakeControl.h"
#include "game/effects/OV_CharacterSurfacePropertiesAnimation.h"
#include "game/effects/OV_ConcentratedPlasmaExplosion.h"
#include "game/effects/OV_GenericExplosionSparkle.h"
#include "game/effects/OV_GenericStreakyGlow.h"
#include "game/effects/OV_GlowingSphere.h"
#include "game/effects/OV_MechBossBeginExplodeShockwave.h"
#include "game/effects/OV_MechBossCylinderGlow.h"
#include "game/effects/OV_MechBossRisingCylinder.h"
#include "game/effects/OV_MechBossStreakyGlow.h"
#include "game/effects/OV_OrientedDecalSet.h"
#include "game/effects/OV_ShockwaveRing.h"
#include "game/effects/OV_SlimeCurveSimulation.h"
#include "game/effects/OV_SmallPlasmaExplosionStreakyGlow.h"
#include "game/effects/OV_Sprite.h"
#include "game/effects/OV_VolumetricSphereGlow2.h"
#include "game/effects/OV_ZuvizInRuinedMesh.h"
#include "game/enemyweapons/dezev/OV_DezevFireyProjectileVisuals.h"
#include "game/materials/OV_MaterialAttachmentArchive.h"
#include "game/particles/OV_GenericBehaviours.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleEmitterStem.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_ElectricalDestructionBehaviours.h"
#include "game/particles/behaviours/OV_FlameBaseBehaviours.h"
#include "game/particles/behaviours/OV_GloopArmBehaviours.h"
#include "game/particles/behaviours/OV_GloopSurfaceExplosionBehaviours.h"
#include "game/particles/behaviours/OV_ImpactSparkBehaviours.h"
#include "game/particles/behaviours/OV_RocketExplosionBehaviours.h"
#include "game/particles/behaviours/OV_SmokeTrailBehaviours.h"
#include "game/particles/behaviours/OV_SparkySprayBehaviours.h"
#include "game/particles/behaviours/OV_SurfaceBurstBehaviours.h"
#include "game/particles/behaviours/OV_SurfaceFlickerBehaviours.h"
#include "game/particles/behaviours/OV_WateryGloopExplosionBehaviours.h"

#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneUtil.h"

#include "shell/SH_Random.h"

#include "support/ML_Matrix.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Scalar.h"
#include "support/UT_Geometry.h"
#include "support/UT_HermiteSegment.h"

#include <cmath>
#include <iterator>
#include <utility>

namespace
{

using Events = ovGraphicsEventsManager;

// The scene-node flag bit the cull traversal requires.
constexpr uint32_t c_recipeCullFlag = 0x2u;
const mlVector3D c_recipeXAxis(1.0f, 0.0f, 0.0f);
const mlVector3D c_recipeYAxis(0.0f, 1.0f, 0.0f);
const mlVector3D c_recipeZAxis(0.0f, 0.0f, 1.0f);
// The Mech's final shake over 9 s.
const float c_recipeShake[] = {0.0f, 0.0f, 0.125f, 0.35f, 0.35f, 0.75f, 0.9f, 1.0f,
                               1.0f, 1.0f, 1.0f,   1.0f,  0.3f,  0.0f,  0.0f};

// A draw in [0, 1]; 0 without the game's sequence.
float U()
{
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? random->GetFloat(0.0f, 1.0f) : 0.0f;
}

// 0, 1 or 2: three times the next state over 65536; 0 without the game's sequence.
int32_t DrawBelowThree()
{
    shRandom* random = shRandom::GetInstance();
    return random != nullptr ? static_cast<int32_t>(random->GetIntegerBelow(3)) : 0;
}

// A draw of the behaviour's class for the id with a stem for its request, begun with the arguments;
// null (nothing started) when either is missing.
template <typename T, typename... Args>
T* StartBehaviour(Events::EventType id, Args&&... args)
{
    return ovStartBehaviour<T>(id, std::forward<Args>(args)...);
}

// A free object of the class begun with the arguments; null when none is free.
template <typename T, typename... Args>
T* StartPooled(const Args&... args)
{
    // The object has already begun when it is returned, so a caller can only adjust it afterwards,
    // as case 7 does with the age of its shockwave.
    T* object = ovScheduledObjectArchive_FindFreeObject<T>();
    if (object != nullptr)
        object->Begin(args...);
    return object;
}

// Null without a game or without views; the count is tested first because view 0 need not exist.
ovView* FirstView()
{
    ovGame* game = ovGame::s_instance;
    return game != nullptr && game->GetViewCount() > 0 ? game->GetView(0) : nullptr;
}

spSceneNode* CameraNode()
{
    ovView* view = FirstView();
    return view != nullptr ? view->GetCamera() : nullptr;
}

// Without a camera the position falls back to the origin and the orientation to the identity, so
// the recipes still run, with directions measured from the origin and the view along +x.
mlVector3D CameraPosition()
{
    spSceneNode* camera = CameraNode();
    return camera != nullptr ? spSceneUtil::GetWorldSpacePosition(camera) : mlVector3DZero;
}

mlQuaternion CameraOrientation()
{
    spSceneNode* camera = CameraNode();
    return camera != nullptr ? spSceneUtil::GetWorldSpaceOrientation(camera) : mlQuaternionIdentity;
}

// Cameras look along their x axis.
mlVector3D ViewDirection()
{
    return CameraOrientation().TransformVector(c_recipeXAxis);
}

// k times the unit vector from the camera to the point, flattened (not normalised again).
mlVector3D AwayFromCamera(const mlVector3D& point, float k)
{
    // Flattening after the scaling makes a steep view push less: with k = 6, a point 3 ahead of
    // the camera and 4 below it gives (0.6, 0, −0.8), then (3.6, 0, 0). A point straight below
    // gives no push at all.
    mlVector3D d = point - CameraPosition();
    d.NormaliseSafe();
    d = d * k;
    d.z = 0.0f;
    return d;
}

// The colour is a copy, so the caller's base colour keeps its own alpha for the next layer.
spColor RecipeAlpha(spColor colour, float alpha)
{
    colour.a = alpha;
    return colour;
}

mlVector3D Normalised(mlVector3D v)
{
    v.NormaliseSafe();
    return v;
}

void Hide(spSceneNode* node)
{
    // The node only loses its cull flag; it stays in the scene, and later steps can still search
    // it and read its transform.
    if (node != nullptr)
        node->SetAttribute(c_recipeCullFlag, false);
}

// Both values stand for an object without surface particles. Callers test the node as well before
// they dereference it.
bool NamesSet(ovSurfaceParticleTestManager::SurfaceParticleObject object)
{
    return object != ovSurfaceParticleTestManager::SurfaceParticleObject_Default &&
           object != ovSurfaceParticleTestManager::SurfaceParticleObject_None;
}

// The level's laser-burn set at the ground below the point when test(ground point) holds.
template <typename Test>
void BurnBelow(const mlVector3D& point, float size, Test test)
{
    auto* burns = ovMaterialAttachmentArchive_FindSet<ovParticleEmitterBehaviour_LaserBurnSet>();
    if (burns == nullptr)
        return;
    mlVector3D ground;
    mlVector4D plane;
    // The mark goes on the plane under the point, not at the point itself, and 0.01 along the
    // normal so that it does not share the ground's depth. The test sees the ground point before
    // anything is burnt, which lets a caller refuse a blast too high up.
    ovCollisionManager::CalculateGroundPlaneAndPosition(point, ground, plane);
    const mlVector3D normal(plane.x, plane.y, plane.z);
    if (test(ground))
        burns->Burn(ground + normal * 0.01f, normal, size);
}

void BurnMark(const mlVector3D& point, float size)
{
    BurnBelow(point, size, [](const mlVector3D&) { return true; });
}

// Starts from the defaults, sets what all strands share, then what differs by type. The gloop
// colour goes in before the switch because type 0 then overrides its alpha with 1; the other types
// keep the alpha they were given. Type 3 has equal lifetime limits, so its strands all get 2. Only
// type 0 limits the generations; the others keep the default.
ovSlimeCurveSimulationTraits StrandTraits(int32_t type, const spColor& gloop)
{
    ovSlimeCurveSimulationTraits traits = ovSlimeCurveSimulationTraits_Default();
    traits.m_timeScale = 1.3f;
    traits.m_launchTime = 0.45f;
    traits.m_colour = gloop;
    switch (type)
    {
    case 0:
        traits.m_gravityScale = 1.4f;
        traits.m_drag = -1.0f;
        traits.m_breakingLength = 2.75f;
        traits.m_lifetimeMinimum = 1.25f;
        traits.m_lifetimeMaximum = 5.0f;
        traits.m_colour.a = 1.0f;
        traits.m_spriteCountScale = 1.5f;
        traits.m_fadeOut = false;
        traits.m_maximumGeneration = 3;
        break;
    case 6:
        traits.m_gravityScale = 1.4f;
        traits.m_drag = -2.5f;
        traits.m_breakingLength = 2.75f;
        traits.m_lifetimeMinimum = 0.8f;
        traits.m_lifetimeMaximum = 1.1f;
        traits.m_spriteCountScale = 1.0f;
        traits.m_fadeOut = true;
        break;
    default: // 3
        traits.m_gravityScale = 1.0f;
        traits.m_drag = -1.5f;
        traits.m_breakingLength = 4.5f;
        traits.m_lifetimeMinimum = 2.0f;
        traits.m_lifetimeMaximum = 2.0f;
        traits.m_spriteCountScale = 4.0f;
        traits.m_fadeOut = true;
        break;
    }
    return traits;
}

// One strand whose two ends start at the point, the start moving along the tangent and the end
// along a tenth of it.
void Strand(const mlVector3D& point, const mlVector3D& tangent, const mlVector3D& tangentA,
            const mlVector3D& tangentB, bool flag, float radiusScale, const ovSlimeCurveSimulationTraits& traits)
{
    // Both ends share one point, so the strand starts with no length and is drawn out by the
    // difference in speed: a tangent of 15 leaves the trailing end 1.5.
    const utHermiteCurveSegment segment({point, tangent}, {point, tangent * 0.1f});
    ovSlimeCurveSimulation::Occur(segment, flag, 0, radiusScale, &tangentA, &tangentB, 0.0f, 0.0f, traits);
}

} // namespace

// One point in each quadrant around the world's origin, all at height 3, so some point faces the
// blast from roughly the side the player is already looking from.
const mlVector3D ovAlienExplosionSequence::c_cameraCutPoints[4] = {
    {13.5f, -23.0f, 3.0f}, {-15.8f, -19.4f, 3.0f}, {-10.6f, 22.6f, 3.0f}, {14.6f, 20.8f, 3.0f}};

// Compares, for each cut point, the direction from it to the centre with the present view
// direction and takes the largest dot product, so the cut turns the view as little as possible.
// Dots of 0.2, 0.9, −0.5 and 0.1 give 1. A point must beat all the others outright; the loop
// starts at 1 because 0 is the answer when none does, a tie for the top included.
int32_t ovAlienExplosionSequence::ChooseCameraCutPoint(const mlVector3D& centre, const mlVector3D& viewDirection)
{
    float dots[4];
    for (int i = 0; i < 4; ++i)
        dots[i] = Normalised(centre - c_cameraCutPoints[i]) * viewDirection;
    for (int i = 1; i < 4; ++i)
    {
        bool best = true;
        for (int j = 0; j < 4; ++j)
            if (j != i && !(dots[i] > dots[j]))
                best = false;
        if (best)
            return i;
    }
    return 0;
}

// The flash object belongs to the sequence, but its sprite is captured from the shared archive.
// With no archive or no free sprite the flash is simply not begun. Each call captures another
// sprite, so a caller in a step must guard against repeating it.
void ovAlienExplosionSequence::StartFlash(ovSpriteBehaviour_GenericFlash& flash, const mlVector3D& point)
{
    ovSpriteArchive* sprites = ovSpriteArchive::GetInstance();
    ovSprite* sprite = sprites != nullptr ? sprites->CaptureSprite() : nullptr;
    if (sprite != nullptr)
        flash.Begin(*sprite, point, 1.0f);
}

// Starts what the type needs at once; UpdateRecipe runs the timed part of the same type later. P
// is a copy taken before the switch, so it keeps the old value in the cases that overwrite
// m_position with the transform's translation, while the later steps see the new one. The fade
// helper does nothing without a surface animation.
void ovAlienExplosionSequence::BeginRecipe()
{
    const mlVector3D P = m_position;
    const auto gibs = [this](ovCharacterGibOccurance occurrence, const mlVector3D& point, float force,
                             const mlVector3D& velocity, const mlVector3D& second) {
        ovCharacterGibSet::Occur(m_gibSetType, occurrence, m_node, point, force, velocity, second);
    };
    const auto fade = [this](float duration) {
        if (m_surfaceAnimation != nullptr)
            m_surfaceAnimation->StartFade(duration, 0);
    };

    // Some behaviours take the node by reference, so they start only when this holds. The cases
    // that pass the node as a pointer do not ask for it.
    const bool onSet = NamesSet(m_surfaceObject) && m_node != nullptr;
    switch (static_cast<int32_t>(m_type))
    {
    case 0:
    case 6:
        if (onSet)
        {
            const mlVector3D view = ViewDirection();
            StartBehaviour<ovParticleEmitterBehaviour_GeyserGloopExplosionPhaseOne>(
                Events::EventType_GeyserGloopExplosionPhaseOne, m_surfaceObject, *m_node,
                RecipeAlpha(m_baseColor, 0.6f), view, ovCharacterGibSetType_Default);
            // A second, fainter layer of the same class under its own event id. Its life and
            // radius are set after the start, so that they replace whatever the Begin gave the
            // stem.
            if (auto* second = StartBehaviour<ovParticleEmitterBehaviour_GeyserGloopExplosionPhaseOne>(
                    Events::EventType_GeyserGloopExplosionPhaseOne2, m_surfaceObject, *m_node,
                    RecipeAlpha(m_baseColor, 0.275f), view, ovCharacterGibSetType_Default))
            {
                ovParticleEmitterStem* stem = second->GetStem();
                stem->SetParticleLife(1.7f);
                stem->SetRadius(0.5f);
                stem->SetRadiusDelta(0.25f);
            }
        }
        gibs(ovCharacterGibOccurance_Burst, P, 300.0f, AwayFromCamera(P, 6.0f), mlVector3DZero);
        if (m_surfaceAnimation != nullptr)
            Hide(m_surfaceAnimation);
        break;
    case 3:
        // Nothing starts here, but SprayStrands launches from m_position on every later step, so
        // it must hold the transform's place by then.
        m_position = m_transform.GetTranslation();
        break;
    case 5:
        if (onSet)
        {
            StartBehaviour<ovParticleEmitterBehaviour_GeyserGloopExplosionPhaseOne>(
                Events::EventType_GeyserGloopExplosionPhaseOne, m_surfaceObject, *m_node,
                RecipeAlpha(m_baseColor, 0.125f), mlVector3DZero, ovCharacterGibSetType_Default);
            StartBehaviour<ovParticleEmitterBehaviour_TurnToGloopPhaseTwo>(
                Events::EventType_TurnToGloopPhaseTwo, m_surfaceObject, *m_node,
                RecipeAlpha(m_baseColor, 0.5f));
        }
        gibs(ovCharacterGibOccurance_Burst, P, 300.0f, AwayFromCamera(P, 6.0f), mlVector3DZero);
        // The 1.8 matches the time in UpdateRecipe after which the opacity is set to 0 and the
        // dust starts; change the two together.
        if (m_surfaceAnimation != nullptr)
            m_surfaceAnimation->StartFade(1.0f, 0.1f, 1.8f, ovCharacterSurfacePropertiesAnimation::FadeTo_StraightAlpha,
                                          0);
        break;
    case 4:
    {
        m_position = m_transform.GetTranslation();
        struct Bone
        {
            const char* name;
            float burnTime;
        };
        // The legs burn out one after another, and the body's fade of 3.5 is as long as the last
        // fire. A bone the node lacks is passed over, so a body with two legs burns on those two.
        static const Bone c_bones[] = {{"LThigh", 2.5f}, {"RThigh", 3.0f}, {"HindThigh", 3.5f}};
        for (const Bone& bone : c_bones)
        {
            spSceneNode* node = m_node != nullptr ? m_node->FindNode(bone.name) : nullptr;
            if (node != nullptr)
                StartBehaviour<ovParticleEmitterBehaviour_AttachedFire>(Events::EventType_AttachedFire, node,
                                                                        bone.burnTime);
        }
        fade(3.5f);
        break;
    }
    case 10:
    {
        const mlVector3D Q = P + mlVector3D(0.0f, 0.0f, 1.0f);
        StartBehaviour<ovParticleEmitterBehaviour_MediumGloopSurfaceExplosion>(
            Events::EventType_MediumGloopSurfaceExplosion, m_surfaceObject, m_node, nullptr, m_baseColor);
        // Eight arms of gloop, flattened towards the ground plane.
        for (int arm = 0; arm < 8; ++arm)
        {
            // The direction can point anywhere on the sphere, then loses most of its height and is
            // made a unit vector again: (0.6, 0, 0.8) becomes (0.6, 0, 0.28), then about (0.91, 0,
            // 0.42). Normalising last keeps the speed between 15 and 25 whatever the flattening
            // took away. The three draws sit in separate statements to keep their order.
            const float azimuth = c_mlTwoPi * U();
            const float polar = -0.5f * c_mlPi + c_mlPi * U();
            mlVector3D D = utSphericalCoordinatesToCartesian(azimuth, polar, mlVector3DZero, 1.0f);
            D.z *= 0.35f;
            D.NormaliseSafe();
            const float v = 15.0f + 10.0f * U();
            StartBehaviour<ovParticleEmitterBehaviour_MediumGloopExplosionArm>(
                Events::EventType_MediumGloopExplosionArm, Q + D * 0.125f, D * v, m_baseColor);
        }
        StartBehaviour<ovParticleEmitterBehaviour_MediumGloopSurfaceExplosion2>(
            Events::EventType_MediumGloopSurfaceExplosion2, Q, m_baseColor);
        StartBehaviour<ovParticleEmitterBehaviour_MediumGloopSurfaceExplosion3>(
            Events::EventType_MediumGloopSurfaceExplosion3, Q);
        StartBehaviour<ovParticleEmitterBehaviour_MediumGloopSurfaceExplosion4>(
            Events::EventType_MediumGloopSurfaceExplosion4, Q, m_baseColor);
        StartPooled<ovGenericStreakyGlow>(Q, spColor(1.0f, 1.0f, 1.0f, 0.35f), spColor(1.0f, 1.0f, 1.0f, 0.0f), 0.5f,
                                          2.6f, 1.0f, 0.04f, 0.01f);
        StartFlash(m_flash3, Q);
        gibs(ovCharacterGibOccurance_Burst, P, 300.0f, AwayFromCamera(P, 6.0f), mlVector3DZero);
        // Hidden at once instead of faded: the gloop and the gibs take the body's place from this
        // step on.
        Hide(m_node);
        break;
    }
    case 11:
    {
        const mlQuaternion camera = CameraOrientation();
        // One draw gives the size of the angle, 20 to 50 degrees, and a second its side, so the
        // gloop sprays away from the viewer but never straight along the view. Draws of 0.5 and
        // 0.3 give −35 degrees. The result is flattened, then normalised, to a horizontal unit
        // vector.
        float a = (20.0f + 30.0f * U()) * c_mlDegreesToRadians;
        if (U() < 0.5f)
            a = -a;
        mlVector3D W = utRotatedVectorOnBasisAxes(a, camera.TransformVector(c_recipeXAxis),
                                                  camera.TransformVector(c_recipeYAxis));
        W.z = 0.0f;
        W.NormaliseSafe();
        StartBehaviour<ovParticleEmitterBehaviour_WateryMediumGloopSurfaceExplosion>(
            Events::EventType_WateryMediumGloopSurfaceExplosion, m_surfaceObject, m_node, nullptr,
            m_baseColor, W);
        // The same class under a second event id, with the same direction. The stem is reshaped
        // only once the behaviour has started, and a null result leaves the first layer to work
        // alone.
        if (auto* second = StartBehaviour<ovParticleEmitterBehaviour_WateryMediumGloopSurfaceExplosion>(
                Events::EventType_WateryMediumGloopSurfaceExplosion2, m_surfaceObject, m_node, nullptr,
                m_baseColor, W))
        {
            ovParticleEmitterStem* stem = second->GetStem();
            stem->SetRadius(0.2f);
            stem->SetRadiusDelta(0.1f);
            stem->SetParameter(0, mlVector4D(4.141593f, 0.0f, 0.0f, 0.0f));
            stem->SetColorFunction(ovParticleColorFunction_UsePadFadeAlpha2);
        }
        StartBehaviour<ovParticleEmitterBehaviour_WateryMediumGloopSurfaceExplosion3>(
            Events::EventType_WateryMediumGloopSurfaceExplosion3, P + mlVector3D(0.0f, 0.0f, 1.25f),
            m_baseColor, W);
        gibs(ovCharacterGibOccurance_Burst, P, 300.0f, AwayFromCamera(P, 6.0f), mlVector3DZero);
        Hide(m_node);
        break;
    }
    case 1:
    {
        const mlVector3D Q = m_transform.TransformPoint(P);
        StartBehaviour<ovParticleEmitterBehaviour_InitialSparkySpray>(Events::EventType_InitialSparkySpray, Q,
                                                                      spColor(0.7f, 0.85f, 1.0f, 0.3f));
        StartBehaviour<ovParticleEmitterBehaviour_BigSparkySpray>(Events::EventType_BigSparkySpray, Q,
                                                                  spColor(1.0f, 1.0f, 1.0f, 1.0f));
        StartBehaviour<ovParticleEmitterBehaviour_CircleSmoke>(Events::EventType_CircleSmoke, Q, c_recipeZAxis);
        gibs(ovCharacterGibOccurance_Burst, P, 100.0f, AwayFromCamera(P, 4.0f), mlVector3DZero);
        // The body fades over a quarter of a second here, whereas case 9, with similar sparks,
        // hides it at once.
        fade(0.25f);
        BurnMark(P, 1.0f);
        break;
    }
    case 9:
        StartBehaviour<ovParticleEmitterBehaviour_InitialSparkySpray>(Events::EventType_InitialSparkySpray, P,
                                                                      spColor(0.0f, 1.0f, 0.0f, 0.3f));
        StartBehaviour<ovParticleEmitterBehaviour_BigSparkySpray>(Events::EventType_BigSparkySpray, P,
                                                                  spColor(0.0f, 1.0f, 0.0f, 1.0f));
        StartBehaviour<ovParticleEmitterBehaviour_VivizoreRocketExplosion>(Events::EventType_VivizoreRocketExplosion,
                                                                           P);
        gibs(ovCharacterGibOccurance_Burst, P, 125.0f, AwayFromCamera(P, 1.0f), mlVector3DZero);
        Hide(m_node);
        BurnMark(P, 1.0f);
        break;
    case 2:
    {
        const mlVector3D Q = P + mlVector3D(0.0f, 0.0f, 1.85f);
        StartBehaviour<ovParticleEmitterBehaviour_ElectricalDestructionSparks>(
            Events::EventType_ElectricalDestructionSparks, Q);
        StartPooled<ovGenericStreakyCarona>(Q, spColor(1.0f, 0.57f, 0.4f, 0.25f),
                                            spColor(1.0f, 0.57f, 0.4f, 0.0f), 0.2f, 3.5f, 2.0f, 0.0f, 0.0f,
                                            mlVector3DZero, 1.0f);
        // Three arms, each with up to two shorter ones launched a little apart.
        for (int arm = 0; arm < 3; ++arm)
        {
            // E is built without Q, so it is an offset or a velocity and not a point in the world.
            // Its random part is 2 to 3.5 long in any direction, and the added 0.75 tilts the arms
            // upwards on the whole.
            const float radius = 2.0f + 1.5f * U();
            const float polar = -0.5f * c_mlPi + c_mlPi * U();
            const float azimuth = c_mlTwoPi * U();
            const mlVector3D E = mlVector3D(0.0f, 0.0f, 0.75f) +
                                 utSphericalCoordinatesToCartesian(azimuth, polar, mlVector3DZero, radius);
            const int32_t shorter = DrawBelowThree();
            for (int32_t k = 0; k < shorter; ++k)
            {
                // Each shorter arm strays from the main one by up to 0.5 on each axis. They draw
                // before the main arm starts, and their number is random too, so the later arms'
                // draws depend on it. In all, three to nine arms are asked for.
                const float jx = -0.5f + U();
                const float jy = -0.5f + U();
                const float jz = -0.5f + U();
                if (auto* spark = StartBehaviour<ovParticleEmitterBehaviour_ElectricalDestructionSparksArm>(
                        Events::EventType_ElectricalDestructionSparksArm2, Q, E + mlVector3D(jx, jy, jz)))
                    spark->GetStem()->SetReleaseRate(100.0f);
            }
            StartBehaviour<ovParticleEmitterBehaviour_ElectricalDestructionSparksArm>(
                Events::EventType_ElectricalDestructionSparksArm, Q, E);
        }
        gibs(ovCharacterGibOccurance_Burst, Q, 50.0f, AwayFromCamera(P, 10.0f), mlVector3DZero);
        Hide(m_node);
        break;
    }
    case 13:
    {
        const mlVector3D Q = m_transform.TransformPoint(P);
        ovGenericExplosionSparkle::Occur(14, Q, mlQuaternionIdentity, 0.5f, 10);
        fade(0.25f);
        // Burns only when the blast is less than 1.5 above the ground: at height 3 over ground at
        // 2 it marks, over ground at 1 it does not. The lambda may hold Q by reference because
        // BurnBelow calls it before returning.
        BurnBelow(P, 1.5f, [&Q](const mlVector3D& ground) { return Q.z - ground.z < 1.5f; });
        break;
    }
    case 8:
    {
        const mlVector3D X = m_transform.TransformVector(c_recipeXAxis);
        const mlVector3D Q = m_transform.GetTranslation();
        StartPooled<ovSmallPlasmaExplosionStreakyGlow>(Q, 0.8f, 10.0f);
        StartPooled<ovGlowingSphereFlash>(Q, 2.0f, 0.4f);
        for (int i = 0; i < 2; ++i)
        {
            shRandom* random = shRandom::GetInstance();
            mlVector3D j = mlVector3DZero;
            if (random != nullptr)
            {
                j.x = random->GetFloat(-0.5f, 0.5f);
                j.y = random->GetFloat(-0.5f, 0.5f);
                j.z = random->GetFloat(-0.5f, 0.5f);
            }
            // The jitter is at most 0.87 long, shorter than a unit X, so the sparks keep leaning
            // the way the weapon points, with a slight lift.
            const mlVector3D D = Normalised(j + c_recipeZAxis * 0.1f + X);
            StartBehaviour<ovParticleEmitterBehaviour_SmallPlasmaExplosionSparks>(
                Events::EventType_SmallPlasmaExplosionSparks, Q, D);
        }
        StartBehaviour<ovParticleEmitterBehaviour_SmallPlasmaExplosionRings>(
            Events::EventType_SmallPlasmaExplosionRings, Q);
        // The three rings differ only in duration, so they start together and then drift apart.
        for (float duration : {0.5f, 0.8f, 0.9f})
            StartPooled<ovShockwaveRing>(Q, 1.0f, 15.0f, duration);
        fade(0.5f);
        break;
    }
    case 7:
    {
        if (auto* rings = StartPooled<ovMechBossBeginExplodeShockwave>(P, c_recipeZAxis))
            rings->SetAge(0.0f);
        StartPooled<ovVolumetricSphereGlowExplosion>(P + mlVector3D(0.0f, 0.0f, 2.0f), 1.0f);
        for (int i = 0; i < 2; ++i)
            StartBehaviour<ovParticleEmitterBehaviour_TornadoSwirl>(Events::EventType_TornadoSwirl, P, 7.5f);
        // The count comes from the table itself, so keys can be added without touching this call.
        StartPooled<ovCameraShakeControl>(9.0f, c_recipeShake, static_cast<int32_t>(std::size(c_recipeShake)),
                                          g_ovCameraShakeControlTraits_Default);

        const mlVector3D& point = c_cameraCutPoints[ChooseCameraCutPoint(P, ViewDirection())];
        // Builds the camera's axes from the line of sight, which comes first because cameras look
        // along x. For d = (1, 0, 0), r is (0, 1, 0) and u is (0, 0, 1), an upright view. Each is
        // normalised on its own since r and u grow with the length of d. A blast straight above or
        // below the point would leave r with no length.
        const mlVector3D d = P - point;
        const mlVector3D r = mlVectorCross(c_recipeZAxis, d);
        const mlVector3D u = mlVectorCross(d, r);
        const mlQuaternion orientation =
            mlQuaternionFromRotationMatrix(mlMatrix3x3(Normalised(d), Normalised(r), Normalised(u)));
        // The view stays on this camera, and the level stays at 0.25, until
        // UpdateMechBossExplosion releases the one and restores the other after 8.3 s.
        if (ovView* view = FirstView())
            view->HeadToFixedCamera(point, orientation, 70.0f, 10.0f);
        if (ovLevelModel* level = ovLevelModel::GetInstance())
            level->FadeTo(0.25f, 1.0f);
        break;
    }
    default:
        // 12 starts its fade later; 14 and up start nothing.
        break;
    }
}

// Launches one step's worth of strands: seven for type 3, two for type 0 and four for type 6. It
// keeps no count or timer of its own, so UpdateRecipe decides for how many steps it runs. Type 3
// rises from the ground around m_position and ignores the camera; the other two burst from the
// body and are aimed relative to the viewer.
void ovAlienExplosionSequence::SprayStrands()
{
    const int32_t type = static_cast<int32_t>(m_type);
    const ovSlimeCurveSimulationTraits traits = StrandTraits(type, m_baseColor);
    if (type == 3)
    {
        for (int i = 0; i < 7; ++i)
        {
            // The fifth power crowds the strands towards the middle: a draw of 0.5 gives w = 0.03
            // and a start 0.125 out, a draw of 0.9 gives 0.59 and 2.4 out. The same w makes the
            // outer strands thinner and faster sideways.
            const float w = std::pow(U(), 5.0f);
            const float hx = -1.0f + 2.0f * U();
            const float hy = -1.0f + 2.0f * U();
            const mlVector3D h = Normalised(mlVector3D(hx, hy, 0.0f));
            const mlVector3D base = m_position + h * (4.0f * w);
            const float lift = U();
            // Cubing the draw keeps most strands near the least upward speed of 15, with a few
            // tall ones: near the middle a draw of 0.5 gives about 17.5, and only a draw close to
            // 1 nears 35.
            const mlVector3D V(0.0f, 0.0f, 15.0f + 20.0f * (1.0f - w) * lift * lift * lift);
            const float s = 15.0f + 5.0f * w;
            const mlVector3D start = base + h * 0.125f;
            const utHermiteCurveSegment segment({start, V + h * s}, {start, V * 0.1f + h * (0.1f * s)});
            const mlVector3D tangentA = h * 0.375f;
            const mlVector3D tangentB = h * -0.375f;
            ovSlimeCurveSimulation::Occur(segment, false, 0, 0.35f - 0.2f * w, &tangentA, &tangentB, 0.0f, 0.0f,
                                          traits);
        }
        return;
    }

    // The strands leave from the body's own bone when it has one. Otherwise type 0 starts a little
    // above the position and type 6 right at it.
    spSceneNode* fulcrum = m_node != nullptr ? m_node->FindNode("Fulcrum") : nullptr;
    const mlVector3D S = fulcrum != nullptr ? spSceneUtil::GetWorldSpacePosition(fulcrum)
                         : type == 0        ? m_position + mlVector3D(0.0f, 0.0f, 0.25f)
                                            : m_position;
    // Flattened before normalising, unlike in AwayFromCamera, so d is a full unit along the ground
    // however steep the view. Together with side it spans the horizontal plane in which the
    // strands are turned.
    mlVector3D d = S - CameraPosition();
    d.z = 0.0f;
    d.NormaliseSafe();
    const mlVector3D side = Normalised(mlVectorCross(d, c_recipeZAxis));

    const int count = type == 0 ? 2 : 4;
    for (int i = 0; i < count; ++i)
    {
        const mlVector3D start = S + mlVector3D(0.0f, 0.0f, -0.4f + 0.8f * U());
        if (type == 0)
        {
            // Between 18 and 54 degrees to either side of the line away from the camera, so no
            // strand flies straight off behind the body. The 1.3 upwards against a horizontal unit
            // makes each one climb at about 52 degrees.
            float a = 0.1f * c_mlPi + 0.2f * c_mlPi * U();
            if (U() < 0.5f)
                a = -a;
            const mlVector3D D =
                Normalised(mlVector3D(0.0f, 0.0f, 1.3f) + utRotatedVectorOnBasisAxes(a, d, side));
            const float s = 15.0f + 5.0f * U();
            Strand(start + D * 0.075f, D * s, D * 0.225f, D * -0.225f, true, 0.5f, traits);
        }
        else
        {
            // Type 6 sprays all the way round and more steeply: 2.3 to 3 upwards against a
            // horizontal unit is a climb of about 67 to 72 degrees. Squaring the draw favours the
            // lower end.
            const float a = -c_mlPi + c_mlTwoPi * U();
            const float rise = U();
            const mlVector3D D = Normalised(mlVector3D(0.0f, 0.0f, 2.3f + 0.7f * rise * rise) +
                                            utRotatedVectorOnBasisAxes(a, d, side));
            const float s = 20.0f + 5.0f * U();
            Strand(start + D * 0.125f, D * s, D * 0.375f, D * -0.375f, true, 0.35f, traits);
        }
    }
}

// Runs the timed part of the recipe from m_elapsedTime, which it reads but does not advance.
// Things due once compare the time with a threshold and then set a flag, so a step of any length
// that crosses the threshold starts them exactly once. A flag is set even if the pool had nothing
// to give, so there is no second try.
void ovAlienExplosionSequence::UpdateRecipe()
{
    const float t = m_elapsedTime;
    switch (static_cast<int32_t>(m_type))
    {
    case 0:
    case 6:
        // The strands depend on the number of steps in this window: at 60 steps a second the six
        // steps from 1/60 to 6/60 s fall inside, giving 12 strands for type 0 and 24 for type 6.
        // The extra 0.001 lets a step at 0.1 count despite rounding.
        if (t > 0.0f && t < 0.101f)
            SprayStrands();
        break;
    case 3:
        // No time window: this type sprays on every step for as long as the sequence is updated.
        SprayStrands();
        break;
    case 5:
        if (t > 1.8f && !m_opacitySet)
        {
            // The gloop gives way to dust and the body vanishes in the same step, so neither is
            // seen without the other. Type 4 uses this flag too, which is no clash as a sequence
            // runs one type.
            m_opacitySet = true;
            if (NamesSet(m_surfaceObject) && m_node != nullptr)
                StartBehaviour<ovParticleEmitterBehaviour_TurnToDustPhaseThree>(
                    Events::EventType_TurnToDustPhaseThree, m_surfaceObject, *m_node, m_gibSetType, 1);
            if (m_surfaceAnimation != nullptr)
                m_surfaceAnimation->SetFixedOpacity(0.0f, ovCharacterSurfacePropertiesAnimation::FadeTo_StraightAlpha,
                                                    0);
        }
        break;
    case 4:
        // Well after the fade of 3.5 begun in BeginRecipe, so this only makes sure that nothing of
        // the body is left.
        if (t > 5.0f && !m_opacitySet)
        {
            m_opacitySet = true;
            if (m_surfaceAnimation != nullptr)
                m_surfaceAnimation->SetFixedOpacity(0.0f, ovCharacterSurfacePropertiesAnimation::FadeTo_StraightAlpha,
                                                    0);
        }
        break;
    case 12:
        if (t > 0.7f && !m_fadeStarted)
        {
            m_fadeStarted = true;
            if (m_surfaceAnimation != nullptr)
                m_surfaceAnimation->StartFade(0.5f, 0);
        }
        break;
    case 13:
        // The smoke starts half a unit below the blast point. There is no flag, so each step past
        // 0.6 s asks for another, and a pool with none free starts nothing.
        if (t > 0.6f)
            StartBehaviour<ovParticleEmitterBehaviour_CircleSmoke>(
                Events::EventType_CircleSmoke, m_transform.TransformPoint(m_position) - mlVector3D(0.0f, 0.0f, 0.5f),
                c_recipeZAxis);
        break;
    case 8:
        UpdateWeaponSmoke();
        break;
    case 7:
        UpdateMechBossExplosion();
        break;
    default:
        break;
    }
}

// Keeps one smoke trail on the weapon. The node's transform is read afresh on each step because
// the wreck may still be moving, and a node outside a scene has no place to smoke from, so the
// method leaves early.
void ovAlienExplosionSequence::UpdateWeaponSmoke()
{
    if (m_node == nullptr || m_node->GetScene() == nullptr)
        return;
    mlTransform toScene;
    spSceneUtil::BuildLocalToWorldTransform(toScene, m_node);
    const mlVector3D p = toScene.GetTranslation();
    const mlVector3D x = toScene.TransformVector(c_recipeXAxis);

    // The pointer doubles as the flag: while no behaviour is free it stays null and the next step
    // asks again. The cast is unchecked, so the event id must belong to this class.
    if (m_elapsedTime > 0.5f && m_smokeBehaviour == nullptr)
    {
        auto* smoke = static_cast<ovParticleEmitterBehaviour_DamagedWeaponSmoke*>(
            Events::GetBehaviour(Events::EventType_DamagedWeaponSmoke));
        if (smoke != nullptr)
        {
            ovParticleEmitterStem* stem =
                ovParticleGroupArchive::s_instance != nullptr
                    ? ovParticleGroupArchive::s_instance->FindStem(smoke->Request())
                    : nullptr;
            if (stem != nullptr)
                smoke->Begin(*stem, p, x);
            m_smokeBehaviour = smoke;
        }
    }
    if (m_smokeBehaviour != nullptr)
    {
        auto* smoke = static_cast<ovParticleEmitterBehaviour_DamagedWeaponSmoke*>(m_smokeBehaviour);
        // Done on the step that starts the smoke as well as on later ones. The drift is renewed
        // too, so the smoke keeps leaving along the weapon's x axis at 2 when the weapon turns.
        smoke->SetAttachedObjectPosition(p);
        smoke->m_drift = Normalised(x) * 2.0f;
    }
}

// Plays the boss's death as a timetable: rising cylinders from 0.4 to 5.25 s, flashes at 2.65,
// glows, rubble and suck-in at 2.8, plasma at 5.3, the ruined mesh at 6 and the camera's release
// at 8.3. The tests are separate, so one long step that passes several times starts everything
// due, in the order written.
void ovAlienExplosionSequence::UpdateMechBossExplosion()
{
    const float t = m_elapsedTime;
    const mlVector3D P = m_position;
    if (t > 2.65f && !m_flashesStarted)
    {
        m_flashesStarted = true;
        StartFlash(m_flash1, P + mlVector3D(0.0f, 0.0f, 1.0f));
        StartFlash(m_flash2, P + mlVector3D(0.0f, 0.0f, 1.0f));
    }
    if (t > 2.8f && !m_glowsStarted)
    {
        m_glowsStarted = true;
        StartPooled<ovMechBossCylinderGlow>(P);
        StartPooled<ovMechBossStreakyGlow>(P);
        ovStartRubbleLift(P);
        // The suck-in is a tornado swirl of its own pool.
        if (auto* suckIn = StartBehaviour<ovParticleEmitterBehaviour_TornadoSwirl>(
                Events::EventType_MechBossExplosionSuckIn, P, 10.0f))
        {
            // Turns the ordinary swirl into a suck-in after its start: the radius and its delta
            // cancel out, 0.4 and −0.4, so the particles shrink, and the column ends 15 above the
            // blast.
            ovParticleEmitterStem* stem = suckIn->GetStem();
            stem->SetColor(spColor(0.5f, 1.0f, 0.5f, 0.15f));
            stem->SetParticleLife(1.0f);
            stem->SetReleaseRate(500.0f);
            stem->SetRadius(0.4f);
            stem->SetRadiusDelta(-0.4f);
            suckIn->m_duration = 4.0f;
            suckIn->m_columnEnd = P + mlVector3D(0.0f, 0.0f, 15.0f);
            suckIn->m_regroupAfter = 40;
        }
        // The boss's gibs wait for this moment instead of bursting at the start. They get no force
        // and no velocity, only the blast point as their second point.
        ovCharacterGibSet::Occur(m_gibSetType, ovCharacterGibOccurance_FloatAway, m_node, P, 0.0f, mlVector3DZero, P);
    }
    if (t > 5.3f && !m_plasmaStarted)
    {
        m_plasmaStarted = true;
        StartPooled<ovConcentratedPlasmaExplosion>(P + mlVector3D(0.0f, 0.0f, 7.0f), 1.0f);
    }
    if (t > 0.4f && t < 5.25f)
    {
        // The timer only runs inside the window and restarts from 0, dropping any excess: steps of
        // 0.1 s give a cylinder every 0.2 s, not every 0.15. The second argument grows with time,
        // from 0.5 at 0.4 s through 1.5 at 3.75 s to about 1.95 at the end.
        m_cylinderTimer += ovGame::GetStepTime();
        if (m_cylinderTimer > 0.15f)
        {
            StartPooled<ovMechBossRisingCylinder>(P, 0.5f + (t - 0.4f) / 3.35f);
            m_cylinderTimer = 0.0f;
        }
    }
    if (t > 6.0f && !m_ruinedMeshStarted)
    {
        m_ruinedMeshStarted = true;
        // Placed 30 above the blast and turned like the boss was, so the wreck keeps the body's
        // heading.
        StartPooled<ovZuvizInRuinedMesh>(P + mlVector3D(0.0f, 0.0f, 30.0f), m_transform.GetRotation());
    }
    // Undoes the two lasting changes of BeginRecipe, the camera cut and the darkened level, each
    // over 3. No other step of the recipe does so, which means the sequence has to live past 8.3 s
    // for the player to get the view back.
    if (t > 8.3f)
    {
        if (ovView* view = FirstView())
            view->ReleaseFixedCamera(3.0f);
        if (ovLevelModel* level = ovLevelModel::GetInstance())
            level->FadeTo(1.0f, 3.0f);
    }
}
