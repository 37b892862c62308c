/*
 * Draws the grenade in flight as a camera-facing glowing capsule, and its splash as a corona,
 * turning balls and a growing centre sprite. The static data objects own the render state blocks
 * and the hold on the ball model; the visuals only borrow them, and both Render methods draw
 * nothing without them. In flight, Render passes the two capsule ends to DrawGlowCapsule, which
 * has BuildGlowCapsule fill the strips and then draws them. The splash is drawn purely from the
 * time scalar and radius set before Render, while its waves are handed to ovGeometryCircleSparkle
 * and run on their own.
 */
#include "game/weapons/OV_QuinGrenadeVisuals.h"

#include "game/effects/OV_GeometryCircleSparkle.h"
#include "game/materials/OV_DepthWriteBehaviours.h"
#include "game/materials/OV_ModelArchive.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/materials/OV_SpriteStreamPrimitiveDevicePS2.h"

#include "files/HR_Directory.h"
#include "files/HR_Serialiser.h"
#include "render/extras/textures/SP_TextureArchive.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SurfaceProperties.h"
#include "shell/SH_Random.h"
#include "support/ML_Scalar.h"
#include "support/UT_CatmullRomSpline1D.h"
#include "support/UT_Noise.h"

#include <cmath>

namespace
{

const char* const c_grenadeBlock = "QuinGrenadeVisualBlock";
const char* const c_beamRadiusKey = "BeamRadius:";
const char* const c_glowRadiusKey = "GlowRadius:";
const char* const c_beamLengthKey = "BeamLength:";
const char* const c_insideColourKey = "InsideColor:";
const char* const c_glowColourKey = "GlowColor:";

const char* const c_ballName = "AreaEffect_Ball";
const char* const c_splashFolder = "/weapons/quinareaeffect";
constexpr int c_splashModelFlags = 16;

// The splash balls' brightness over their life: dark at once, fading in, dimming out.
constexpr float c_sphereKnots[6] = {0.0f, 0.0f, 0.1f, 0.1f, 1.0f, 1.2f};
constexpr utCatmullRomSpline1D c_sphereSpline{6, c_sphereKnots};

constexpr uint32_t c_white = 0x00FFFFFFu;

// Builds an additive block that the caller owns and must delete. A null name, or no texture
// archive, gives a block without a texture, which is how the plain blocks are made.
ovGenericInterfaceReduced_RenderStateBlock* AddedBlock(const char* texture)
{
    spTextureArchive* archive = spTextureArchive::GetInstance();
    ovRenderStateBlockBuilder builder;
    builder.QuickSetup(texture != nullptr && archive != nullptr ? archive->GetTexture(texture) : nullptr,
                       spMaterialDefault, spPixelBlendMode_AddAlpha, static_cast<spTextureFilterMode>(1),
                       static_cast<spTextureBlendMode>(2), true, false);
    return builder.Build();
}

// Called after each group of draws so that depth settings changed for them do not carry over to
// whatever is drawn next.
void ResetRenderOptions()
{
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
    {
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthTest);
    }
}

// A value checked after it was read or written.
template <typename T>
bool Entry(hrSerialiser& s, const char* key, T& value)
{
    // One path serves both reading and writing, so the order of label, tab, value and line end is
    // the file format itself. The result lets callers chain entries with && and stop at the first
    // bad one.
    s.TextLabel(key);
    s.TextFormatting("\t");
    s.Serialise(value);
    s.TextNewLine();
    return s.Good();
}

// A colour's line: red, green, blue and alpha, tab-separated. A number read takes the space after it
// with it, so the separators are written only.
bool Entry(hrSerialiser& s, const char* key, spColor& colour)
{
    const auto separate = [&s]
    {
        if (!s.Binary() && !s.Input())
            s.TextFormatting("\t");
    };
    s.TextLabel(key);
    s.TextFormatting("\t");
    s.Serialise(colour.r);
    separate();
    s.Serialise(colour.g);
    separate();
    s.Serialise(colour.b);
    separate();
    s.Serialise(colour.a);
    s.TextNewLine();
    return s.Good();
}

// Every mesh element of the tree.
template <typename F>
void ForEachElement(spSceneNode* node, F&& f)
{
    if (node == nullptr)
        return;
    // The type must match exactly, so a node of a class derived from spMeshSurface is passed over,
    // though its children are still visited. Elements without surface properties are skipped.
    if (node->GetTypeInformation() == spMeshSurface::GetStaticTypeInformation())
    {
        auto* surface = static_cast<spMeshSurface*>(node);
        for (int i = 0; i < surface->GetElementCount(); ++i)
            if (spSurfaceProperties* properties = surface->GetElement(i).GetSurfaceProperties())
                f(*properties);
    }
    // Siblings are followed only below the starting node, so the walk never leaves the tree it was
    // given.
    for (spSceneNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        ForEachElement(child, f);
}

float Noise(float x, float y, float z)
{
    return utNoise::GetNoiseInternalPS2({x, y, z, 0.0f}, utNoise::c_k2, utNoise::c_k3);
}

// Angles are in radians. Quaternion products do not commute, so changing the order of the factors
// changes the resulting turn.
mlQuaternion TurnedXYZ(float x, float y, float z)
{
    return mlQuaternion(mlVectorX, x) * mlQuaternion(mlVector3D(0.0f, 1.0f, 0.0f), y) *
           mlQuaternion(mlVectorZ, z);
}

// Replaces the top byte and keeps the colour: white with alpha 0.5 gives 127, hence 0x7FFFFFFF.
// Alpha must lie in 0 to 1, since the mask would wrap a larger value and a negative one has no
// defined conversion.
uint32_t WithAlpha(uint32_t colour, float alpha)
{
    return (colour & 0x00FFFFFFu) | ((static_cast<uint32_t>(255.0f * alpha) & 0xFFu) << 24);
}

} // namespace

// Flight visual records.

void ovQuinGrenadeVisualTraits::SetDefault()
{
    m_beamRadius = 1.0f;
    m_glowRadius = 1.0f;
    m_beamLength = 1.0f;
    m_insideColour = spColorWhite;
    m_glowColour = spColorRed;
}

bool ovQuinGrenadeVisualTraits::Serialise(hrSerialiser& s)
{
    if (!s.Good())
        return false;
    s.BeginBlock(c_grenadeBlock);
    if (!(s.Good() && Entry(s, c_beamRadiusKey, m_beamRadius) && Entry(s, c_glowRadiusKey, m_glowRadius) &&
          Entry(s, c_beamLengthKey, m_beamLength) && Entry(s, c_insideColourKey, m_insideColour) &&
          Entry(s, c_glowColourKey, m_glowColour)))
    {
        // Moves past the rest of the broken block so that reading can go on after it. Entries read
        // before the break keep their new values, and the others keep what they had.
        s.SeekBlockEnd();
        return false;
    }
    s.EndBlock(hrSerialiser::c_defaultComment);
    return s.Good();
}

ovQuinGrenadeVisualStaticData::~ovQuinGrenadeVisualStaticData()
{
    delete m_causticBlock;
    delete m_plainBlock;
}

void ovQuinGrenadeVisualStaticData::Construct()
{
    // Frees the blocks of an earlier call, so calling Construct again does not leak them; on the
    // first call deleting null does nothing.
    delete m_causticBlock;
    delete m_plainBlock;
    // The folder applies to the caustic lookup only; the pop must match the push or later lookups
    // would start from this folder.
    hrDirectory::Push("/weapons/genericgfx/");
    m_causticBlock = AddedBlock("genericcaustic");
    hrDirectory::Pop();
    m_plainBlock = AddedBlock(nullptr);
}

// Flight visual.

uint32_t ovQuinGrenadeVisual::Pack(const spColor& colour)
{
    // Packs alpha, red, green and blue from the top byte down. Each channel is cut, not rounded,
    // so 0.5 becomes 127, and the mask stops a value above 1 from spilling into the next byte: 1.5
    // gives 382, which wraps to 126.
    const auto byte = [](float value) { return static_cast<uint32_t>(255.0f * value) & 0xFFu; };
    return (byte(colour.a) << 24) | (byte(colour.r) << 16) | (byte(colour.g) << 8) | byte(colour.b);
}

void ovQuinGrenadeVisual::CalculateCollisionSphereAndOffset(mlVector3D& offset, float& radius)
{
    const auto* data = static_cast<const ovQuinGrenadeVisualStaticData*>(m_staticData);
    offset = mlVector3DZero;
    // Half the beam length reaches from the centre to either end point, so a length of 1 gives
    // 0.5. The rounded ends and the glow reach further and are not counted.
    radius = (data != nullptr ? data->m_traits.m_beamLength : 1.0f) / 2.0f;
}

void ovQuinGrenadeVisual::Render(const mlVector3D& position, const mlQuaternion& orientation) const
{
    const auto* data = static_cast<const ovQuinGrenadeVisualStaticData*>(m_staticData);
    if (data == nullptr)
        return;
    const ovQuinGrenadeVisualTraits& traits = data->m_traits;
    // The capsule lies along the grenade's own x axis, so the tumbling orientation swings both
    // ends around the position.
    const mlVector3D half = orientation.TransformVector(mlVector3D(traits.m_beamLength / 2.0f, 0.0f, 0.0f));
    // The noise depends on position alone, so the glow flickers as the grenade moves and holds
    // steady when it rests. A noise of 0.5 gives the plain glow radius, 0 gives 0.9 of it.
    const float n = Noise(std::fabs(position.x), std::fabs(position.y), std::fabs(position.z));
    DrawGlowCapsule(position - half, position + half, traits.m_beamRadius,
                    traits.m_glowRadius * (0.9f + 0.2f * std::fabs(n)), Pack(traits.m_insideColour),
                    Pack(traits.m_glowColour));
}

// Fills eight strips without drawing: 0 to 4 are the glow (body, then a disc and a ring for each
// end), 5 to 7 the inner core (body, then a disc for each end). DrawGlowCapsule picks the render
// state by this order, so a strip added or moved here must be matched by c_glowStrips and
// c_stripCount. The longest strip takes 12 vertices.
void ovQuinGrenadeVisual::BuildGlowCapsule(const mlVector3D& from, const mlVector3D& to, float beamRadius,
                                           float glowRadius, uint32_t insideColour, uint32_t glowColour,
                                           const mlVector3D& cameraPosition, const mlVector3D& cameraUp,
                                           const mlVector3D& cameraDirection, CapsuleStrips& strips)
{
    // Five angles from 0 to 180 degrees in steps of 45 make the half circle of a rounded end. The
    // table is filled once, on the first call.
    static constexpr int c_angles = 5;
    static const struct Table
    {
        float m_sin[c_angles];
        float m_cos[c_angles];
        Table()
        {
            for (int k = 0; k < c_angles; ++k)
            {
                m_sin[k] = std::sin(static_cast<float>(k) * c_mlPi / 4.0f);
                m_cos[k] = std::cos(static_cast<float>(k) * c_mlPi / 4.0f);
            }
        }
    } s_table;

    // With both ends at the same point there is no axis, so the camera's up direction stands in
    // and the capsule still has a direction.
    mlVector3D axis = to - from;
    if (!axis.NormaliseSafe())
        axis = cameraUp;
    // The side vector is at right angles to both the axis and the line of sight, which turns the
    // flat strips towards the camera.
    mlVector3D view = to - cameraPosition;
    view.NormaliseSafe();
    mlVector3D side = mlVectorCross(axis, view);
    side.NormaliseSafe();
    // Same colour with alpha 0: under additive alpha blending the outer edge adds nothing, so the
    // glow runs out softly.
    const uint32_t fade = glowColour & 0x00FFFFFFu;
    const float b = beamRadius;
    const float g = glowRadius;
    // Angle 0 lies on the plus side, 90 degrees straight out and 180 on the minus side, so the
    // half circle meets the body's edges at both ends.
    const auto rim = [&](const mlVector3D& end, const mlVector3D& out, int k, float r)
    { return end + (out * s_table.m_sin[k] + side * s_table.m_cos[k]) * r; };
    // The operands are swapped for the second end, which makes the two half circles bulge in
    // opposite directions.
    const auto outward = [&](int end)
    { return end == 0 ? mlVectorCross(side, cameraDirection) : mlVectorCross(cameraDirection, side); };

    int strip = 0;
    // Four pairs of vertices across the width make three bands: faded edge to beam edge, the
    // full-strength middle, and beam edge to faded edge.
    spPrimitiveVertex* v = strips.m_vertices[strip];
    v[0] = ovPrimitiveVertex(from - side * g, fade);
    v[1] = ovPrimitiveVertex(to - side * g, fade);
    v[2] = ovPrimitiveVertex(from - side * b, glowColour);
    v[3] = ovPrimitiveVertex(to - side * b, glowColour);
    v[4] = ovPrimitiveVertex(from + side * b, glowColour);
    v[5] = ovPrimitiveVertex(to + side * b, glowColour);
    v[6] = ovPrimitiveVertex(from + side * g, fade);
    v[7] = ovPrimitiveVertex(to + side * g, fade);
    strips.m_counts[strip++] = 8;
    for (int end = 0; end < 2; ++end)
    {
        const mlVector3D& e = end == 0 ? from : to;
        const mlVector3D out = outward(end);
        v = strips.m_vertices[strip];
        // A fan written as a strip: returning to the centre after each rim point makes every
        // second triangle empty. The first rim point repeats vertex 1, as the angle there is 0.
        // Two vertices plus five pairs give the count of 12.
        v[0] = ovPrimitiveVertex(e, glowColour);
        v[1] = ovPrimitiveVertex(e + side * b, glowColour);
        for (int k = 0; k < c_angles; ++k)
        {
            v[2 + 2 * k] = ovPrimitiveVertex(rim(e, out, k, b), glowColour);
            v[3 + 2 * k] = ovPrimitiveVertex(e, glowColour);
        }
        strips.m_counts[strip++] = 12;
        v = strips.m_vertices[strip];
        // The ring around the disc pairs a beam-radius point with a glow-radius point at each
        // angle, carrying the body's fade around the end.
        for (int k = 0; k < c_angles; ++k)
        {
            v[2 * k] = ovPrimitiveVertex(rim(e, out, k, b), glowColour);
            v[2 * k + 1] = ovPrimitiveVertex(rim(e, out, k, g), fade);
        }
        strips.m_counts[strip++] = 10;
    }
    // The core repeats the body and discs at the beam radius only, now with texture coordinates
    // for the caustic texture; it has no faded ring.
    v = strips.m_vertices[strip];
    v[0] = ovPrimitiveVertex(from - side * b, insideColour, 0.0f, 0.0f);
    v[1] = ovPrimitiveVertex(to - side * b, insideColour, 1.0f, 0.0f);
    v[2] = ovPrimitiveVertex(from + side * b, insideColour, 1.0f, 1.0f);
    v[3] = ovPrimitiveVertex(to + side * b, insideColour, 0.0f, 1.0f);
    strips.m_counts[strip++] = 4;
    for (int end = 0; end < 2; ++end)
    {
        const mlVector3D& e = end == 0 ? from : to;
        const mlVector3D out = outward(end);
        v = strips.m_vertices[strip];
        v[0] = ovPrimitiveVertex(e, insideColour, 0.5f, 0.0f);
        v[1] = ovPrimitiveVertex(e + side * b, insideColour, 0.0f, 0.0f);
        for (int k = 0; k < c_angles; ++k)
        {
            v[2 + 2 * k] =
                ovPrimitiveVertex(rim(e, out, k, b), insideColour, s_table.m_sin[k], s_table.m_cos[k]);
            v[3 + 2 * k] = ovPrimitiveVertex(e, insideColour, 0.5f, 0.0f);
        }
        strips.m_counts[strip++] = 12;
    }
}

void ovQuinGrenadeVisual::DrawGlowCapsule(const mlVector3D& from, const mlVector3D& to, float beamRadius,
                                          float glowRadius, uint32_t insideColour, uint32_t glowColour) const
{
    const ovRenderingInfo* info = ovRenderingInfo::GetInstance();
    const auto* data = static_cast<const ovQuinGrenadeVisualStaticData*>(m_staticData);
    // Built per draw on the stack: nothing is allocated while playing.
    CapsuleStrips strips;
    BuildGlowCapsule(from, to, beamRadius, glowRadius, insideColour, glowColour, info->GetCameraPosition(),
                     info->GetCameraUp(), info->GetCameraDirection(), strips);
    {
        // Each renderer lives in its own scope, so the glow's is finished before the core's
        // starts, and both are gone before the options are reset. The core comes second and adds
        // its light over the glow.
        ovPrimitiveRenderer glow(data != nullptr ? data->m_plainBlock : nullptr);
        for (int i = 0; i < CapsuleStrips::c_glowStrips; ++i)
            glow(spRenderPrimitive_TriangleStrip, strips.m_vertices[i], strips.m_counts[i]);
    }
    {
        ovPrimitiveRenderer core(data != nullptr ? data->m_causticBlock : nullptr);
        for (int i = CapsuleStrips::c_glowStrips; i < CapsuleStrips::c_stripCount; ++i)
            core(spRenderPrimitive_TriangleStrip, strips.m_vertices[i], strips.m_counts[i]);
    }
    ResetRenderOptions();
}

// Splash records.

ovQuinGrenadeAreaEffectVisualStaticData::ovQuinGrenadeAreaEffectVisualStaticData()
{
    if (ovModelArchive* archive = ovModelArchive::GetInstance())
        m_model = archive->Load(
            ovModelDescription(c_ballName, c_splashFolder, c_splashModelFlags, ovManagedNodeType_None));
    // Stays null when the archive, the model or the named node is absent; the splash then goes
    // without balls but keeps its sprites.
    m_ballNode = m_model != nullptr ? m_model->FindNode(c_ballName) : nullptr;
    if (m_ballNode != nullptr)
    {
        ovDepthWriteClearBehaviour::ApplyToSceneTree(*m_ballNode);
        // Done once at load, so every later draw of the balls is additive without setting the
        // blend again.
        ForEachElement(m_ballNode,
                       [](spSurfaceProperties& properties)
                       {
                           spRenderStatePackedGroup& group = properties.GetRenderStateGroup();
                           group.SetPixelBlend(spPixelBlendMode_AddAlpha);
                           group.SetTextureBlend(0);
                           group.SetTextureFilter(1);
                       });
    }
    m_centreBlock = AddedBlock("area_eff_cntre");
    m_coronaBlock = AddedBlock("AreaEffect_Corona");
    m_plainBlock = AddedBlock(nullptr);
}

ovQuinGrenadeAreaEffectVisualStaticData::~ovQuinGrenadeAreaEffectVisualStaticData()
{
    ovModelArchive* archive = ovModelArchive::GetInstance();
    // The model belongs to the archive and is handed back, not deleted; if the archive is already
    // gone there is nobody to return it to. The blocks are owned here and deleted.
    if (m_model != nullptr && archive != nullptr)
        archive->ReleaseModel(*m_model);
    delete m_coronaBlock;
    delete m_centreBlock;
    delete m_plainBlock;
}

// Splash visual.

float ovQuinGrenadeAreaEffectVisual::SphereCurve(float u)
{
    // The result is subtracted from 1 in Render, so a curve value of 0.1 means a brightness of
    // 0.9.
    return c_sphereSpline(u);
}

void ovQuinGrenadeAreaEffectVisual::Render(const mlVector3D& position, const mlQuaternion&) const
{
    const auto* data = static_cast<const ovQuinGrenadeAreaEffectVisualStaticData*>(m_staticData);
    if (data == nullptr)
        return;
    const float t = m_timeScalar;
    const float r = m_radius;
    if (t < c_coronaTime)
    {
        // Falls from 1 to 0 over the corona's time and drives both size and alpha. Halfway
        // through, f is 0.5, so the size passed is r and the alpha 127.
        const float f = (c_coronaTime - t) / c_coronaTime;
        {
            ovPrimitiveDevice_OrientedSpriteStreamLocalEqualsWorld corona(data->m_coronaBlock, 1.0f, 0.0f);
            corona.AddRotated(position, 2.0f * f * r, 0.0f, WithAlpha(c_white, f));
        }
        ResetRenderOptions();
    }
    // A model without its ball draws no balls.
    if (data->m_ballNode != nullptr)
    {
        for (int32_t k = 0; k < c_ballCount; ++k)
        {
            const float d = BallStartTime(k);
            // Skipping balls that have not started also protects the division below: t is at most
            // 1, so a ball that gets past here started before 1.
            if (t <= d)
                continue;
            // The ball's own life from 0 to 1, whatever its start: one starting at 0.2 is at 0.5
            // when t is 0.6. All balls therefore end together at t = 1.
            const float u = (t - d) / (1.0f - d);
            const float brightness = 1.0f - SphereCurve(u);
            // All balls share one node, so its brightness must be written again before each draw;
            // otherwise a ball would take that of the one before.
            ForEachElement(data->m_ballNode,
                           [brightness](spSurfaceProperties& properties)
                           {
                               spColor& diffuse = properties.GetMaterial().m_diffuse;
                               diffuse.r = brightness;
                               diffuse.g = brightness;
                               diffuse.b = brightness;
                           });
            // Gives each ball its own slice of the noise, so balls at the same place and time turn
            // differently.
            const float layer = std::fabs(static_cast<float>(k) * r);
            const mlVector3D& p = position;
            const float nx = Noise(std::fabs(p.x * t), std::fabs(p.y * t), layer);
            const float ny = Noise(std::fabs(p.y * t), std::fabs(p.x * t), layer);
            const float nz = Noise(std::fabs(p.z * t), std::fabs(p.z * t), layer);
            // A noise of 0 gives half a turn and the range -1 to 1 covers a full one. Time scales
            // the position in the noise input, so the balls turn as the splash ages; at the world
            // origin that input stays constant and they hold still.
            const mlQuaternion turn =
                TurnedXYZ(c_mlPi * (1.0f + nx), c_mlPi * (1.0f + ny), c_mlPi * (1.0f + nz));
            // Grows from 0.7 of the radius to the whole of it: with a radius of 0.025, from 0.0175
            // through 0.02125 at half life to 0.025.
            const float scale = 0.7f * r + u * (r - 0.7f * r);
            ovWeaponVisualUtility::RenderSceneNodeAtPosition(data->m_ballNode, position, turn, scale);
        }
    }
    {
        ovPrimitiveDevice_OrientedSpriteStreamLocalEqualsWorld centre(data->m_centreBlock, 1.0f, 0.0f);
        // Opposite to the corona: the size grows from 0 to r while the alpha falls to 0, so the
        // sprite has faded out when the splash ends. A t above 1 would make the alpha negative.
        centre.AddRotated(position, t * r, 0.0f, WithAlpha(c_white, 1.0f - t));
    }
    ResetRenderOptions();
}

void ovQuinGrenadeAreaEffectVisual::TriggerImpactWave(const mlVector3D& position)
{
    // A small, short wave for each contact: scale 1 to 2 in 0.2 s. The scales are fixed and do not
    // follow the splash radius.
    TriggerWave(position, 1.0f, 2.0f, 0.2f, c_impactInnerColour, c_impactOuterColour);
}

void ovQuinGrenadeAreaEffectVisual::TriggerBlastWave(const mlVector3D& position)
{
    // Three times the impact wave's scales and two and a half times its duration.
    TriggerWave(position, 3.0f, 6.0f, 0.5f, c_blastInnerColour, c_blastOuterColour);
}

void ovQuinGrenadeAreaEffectVisual::TriggerWave(const mlVector3D& position, float firstScale,
                                                float secondScale, float duration, uint32_t innerColour,
                                                uint32_t outerColour)
{
    // Random whole degrees about each axis keep waves from all lying in one plane. Without a
    // random source the angles stay 0 and the wave is unturned.
    float degrees[3] = {0.0f, 0.0f, 0.0f};
    if (shRandom* random = shRandom::GetInstance())
        for (float& d : degrees)
            d = static_cast<float>(random->GetIntegerBelow(359));
    const mlQuaternion orientation =
        TurnedXYZ(degrees[0] * c_mlDegreesToRadians, degrees[1] * c_mlDegreesToRadians,
                  degrees[2] * c_mlDegreesToRadians);
    const auto* data = static_cast<const ovQuinGrenadeAreaEffectVisualStaticData*>(m_staticData);
    // The plain block is borrowed from the static data; without that data the sparkle is started
    // with a null block.
    ovGeometryCircleSparkle::Occur(position, orientation, data != nullptr ? data->m_plainBlock : nullptr,
                                   nullptr, firstScale, secondScale, 0.0f, 0.0f, duration, innerColour,
                                   outerColour, 30, c_catmullRomLinear, 0.0f, 0);
}
