/*
 * Draws coloured bands along the outline edges of a mesh surface, one four-vertex strip per edge,
 * built in the model's own space. Both effects bring the camera into that space and apply the same
 * outline test there. For the glow, a data record fills a parameter set, the set is copied into
 * the node with a state block and texture coordinates, Update moves the flicker and scroll on, and
 * Render turns them into colours and offsets. The smear has no parameters or Update of its own:
 * each Render compares the present view with stored ones and then stores the present view.
 * Registered makers supply empty nodes, which CloneData fills.
 */
#include "game/materials/OV_GenericEdgeGlowMaterial.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_DeferredRenderControl.h"
#include "game/materials/OV_EdgeGlow.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_RenderStateUtil.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/materials/UT_EnumFromString.h"
#include "game/particles/OV_SceneNodeUtil.h"

#include "files/UT_DataAccess.h"
#include "render/device/SP_Material.h"
#include "render/extras/textures/SP_TextureArchive.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/UT_ExecutionProfiler.h"
#include "support/UT_Noise.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float c_flickerPeriod = 64.0f;
// A whole number, so taking it off shifts a repeating texture by complete wraps and the jump does
// not show.
constexpr float c_scrollRange = 8.0f;
constexpr float c_flatEdgeTolerance = 0.01f;

// Alpha goes into the top byte, then red, green and blue. The smear's fade relies on the same
// layout when it takes alpha from bits 24 to 31.
uint32_t Pack(const spColor& c)
{
    return ovEdgeGlow::Byte(c.a) << 24 | ovEdgeGlow::Byte(c.r) << 16 | ovEdgeGlow::Byte(c.g) << 8 |
           ovEdgeGlow::Byte(c.b);
}

// Linear in all four channels and not clamped: k = 0 gives the first colour, k = 1 the second, and
// 0.2 to 0.6 at k = 0.5 gives 0.4.
spColor Blend(const spColor& from, const spColor& to, float k)
{
    return spColor(from.r + k * (to.r - from.r), from.g + k * (to.g - from.g), from.b + k * (to.b - from.b),
                   from.a + k * (to.a - from.a));
}

// Each node owns its block through a unique_ptr, so a clone needs a block of its own. A node
// straight from the factory has none, and null stays null.
std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock>
CloneBlock(const std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock>& block)
{
    return std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock>(block != nullptr ? block->Clone()
                                                                                        : nullptr);
}

// The camera's position (and view direction) in the space of the model being drawn.
mlVector3D CameraInModel(mlVector3D* direction = nullptr)
{
    ovRenderingInfo* info = ovRenderingInfo::GetInstance();
    const mlMatrix4x4 worldToModel = ovRenderingInfo::CalculateCurrentWorldToModel();
    const mlVector3D world = info->GetCameraPosition();
    // w = 1 makes the translation count, since this is a point.
    const mlVector4D eye = worldToModel.TransformVector(mlVector4D(world.x, world.y, world.z, 1.0f));
    if (direction != nullptr)
    {
        const mlVector3D d = info->GetCameraDirection();
        // w = 0 leaves the translation out, since a direction has no place.
        const mlVector4D local = worldToModel.TransformVector(mlVector4D(d.x, d.y, d.z, 0.0f));
        *direction = mlVector3D(local.x, local.y, local.z);
        // Scale in the model's matrix can change the length, and the glow's projection across the
        // view needs a unit vector.
        direction->NormaliseSafe();
    }
    return mlVector3D(eye.x, eye.y, eye.z);
}

// Outline edges: skipped only when both faces point the same way as seen from the camera.
bool IsOutline(const ovGeometryEdge& edge, const mlVector3D& camera)
{
    // One end of the edge is enough: the edge lies in the planes of both faces, so each dot
    // product is the same from either end.
    const mlVector3D v = edge.m_vertex0 - camera;
    // The signs tell which side of each face the camera is on. Dots of 2 and -3 multiply to -6, a
    // silhouette edge, which is kept; 2 and 3 give 6 and the edge is skipped. A product of zero,
    // as from a face seen exactly edge-on or a zero normal, also counts as outline.
    return !((v * edge.m_faceNormal0) * (v * edge.m_faceNormal1) > 0.0f);
}

// Keeps an offset within [-8, 8].
float Wrap(float value)
{
    // One correction per call: 8.5 becomes 0.5 and -8.25 becomes -0.25. That keeps the range as
    // long as a single step scrolls by no more than 8.
    if (value > c_scrollRange)
        value -= c_scrollRange;
    if (value < -c_scrollRange)
        value += c_scrollRange;
    return value;
}

// Drops the fourth component of each row, so the matrix must be affine. Row 3 is the translation,
// which the smear reads as the distance moved.
mlMatrix3x4 Reduce(const mlMatrix4x4& m)
{
    return mlMatrix3x4({m[0].x, m[0].y, m[0].z}, {m[1].x, m[1].y, m[1].z}, {m[2].x, m[2].y, m[2].z},
                       {m[3].x, m[3].y, m[3].z});
}

} // namespace

// ovEdgeGlowMaterialParameters

ovEdgeGlowMaterialParameters::ovEdgeGlowMaterialParameters(const ovMaterialRegisteredType* type)
    : ovMaterialParameters(type)
{
}

void ovEdgeGlowMaterialParameters::Gather(const dkObject& record)
{
    ovMaterialParameters::Gather(record);
    m_interiorColor[0] = utGather(record, "InteriorColor[0]", spColorWhite);
    m_exteriorColor[0] = utGather(record, "ExteriorColor[0]", spColorWhite);
    m_interiorColor[1] = utGather(record, "InteriorColor[1]", spColorWhite);
    m_exteriorColor[1] = utGather(record, "ExteriorColor[1]", spColorWhite);
    m_interiorRadius = utGather(record, "InteriorRadius", 0.0f);
    m_exteriorRadius = utGather(record, "ExteriorRadius", 1.0f);
    // The fallback differs from the field's initial 0: a record that leaves the speed out
    // flickers, while a glow made without parameters holds its first colours.
    m_colorFlickerSpeed = utGather(record, "ColorFlickerSpeed", 1.0f);
    m_textureName = utGather(record, "Texture", kswEmptyString);
    m_pixelBlendMode = utEnumFromString(utGather(record, "PixelBlend", kswEmptyString),
                                        ovPixelBlendModeToString, spPixelBlendMode_Opaque);
    m_wrapsPerMetreU = utGather(record, "WrapsPerMetreU", 1.0f);
    m_wrapsPerMetreV = utGather(record, "WrapsPerMetreV", 1.0f);
    m_textureScrollU = utGather(record, "TextureScrollU", 0.0f);
    m_textureScrollV = utGather(record, "TextureScrollV", 0.0f);
}

ovMaterialParameters* ovEdgeGlowMaterialParameters::CreationMethod(const ovMaterialRegisteredType& type)
{
    return new ovEdgeGlowMaterialParameters(&type);
}

// ovGenericEdgeGlow

ovGenericEdgeGlow::ovGenericEdgeGlow() = default;

// Order matters: the base builds the edge set before ApplyParameters writes texture coordinates
// into it, and ApplyParameters sets the radii that the bounding sphere needs at the end.
ovGenericEdgeGlow::ovGenericEdgeGlow(const spMeshSurface& surface,
                                     const ovEdgeGlowMaterialParameters& parameters,
                                     const ovMeshElementSelection* selection)
    : ovEdgeEffect<ovGeometryEdgeWithTextureCoords>(surface, true, selection)
{
    FixBadFaceNormals();
    RemoveFlatEdges(c_flatEdgeTolerance);
    SmoothVertexNormals();
    ApplyParameters(parameters);
    SetCullBehaviour(new ovDeferredRenderBehaviour, spSceneNodeBehaviourUsage_Owned);
    const spBoundingVolume& volume = surface.GetBoundingVolume();
    // The bands reach beyond the mesh by up to the larger radius, so with the surface's own sphere
    // they could be culled while still in view. A sphere of radius 2 with radii 0 and 1 grows to
    // 3.
    SetBoundingVolume(spBoundingVolume(
        volume.GetSphereCentre(), volume.GetSphereRadius() + std::max(m_interiorRadius, m_exteriorRadius)));
}

ovGenericEdgeGlow::~ovGenericEdgeGlow() = default;

// Can be called again on a live node: every setting is overwritten and the former state block is
// freed when the new one takes its place. The flicker time and the scroll offset run on.
void ovGenericEdgeGlow::ApplyParameters(const ovEdgeGlowMaterialParameters& parameters)
{
    m_materialIdentifier = parameters.MaterialIdentifier();
    m_interiorRadius = parameters.m_interiorRadius;
    m_exteriorRadius = parameters.m_exteriorRadius;
    for (int i = 0; i < 2; ++i)
    {
        m_interiorColor[i] = parameters.m_interiorColor[i];
        m_exteriorColor[i] = parameters.m_exteriorColor[i];
    }
    m_colorFlickerSpeed = parameters.m_colorFlickerSpeed;
    m_textureScrollSpeed = mlVector2D(parameters.m_textureScrollU, parameters.m_textureScrollV);

    spTextureArchive* archive = spTextureArchive::GetInstance();
    ovRenderStateBlockBuilder builder;
    // Without a texture archive the block gets a null texture. The last two arguments turn depth
    // test on and depth write off.
    builder.QuickSetup(archive != nullptr ? archive->GetTexture(parameters.m_textureName.c_str()) : nullptr,
                       spMaterialDefault, parameters.m_pixelBlendMode, spTextureFilterMode_Bilinear,
                       spTextureBlendMode_Modulate, true, false);
    m_stateBlock.reset(builder.Build());

    // A node from the factory has no edges yet; its colours, radii and block are set all the same.
    if (m_edgeSet == nullptr)
        return;
    for (ovGeometryEdgeWithTextureCoords& edge : *m_edgeSet)
    {
        const mlVector3D& a = edge.m_vertex0;
        const mlVector3D& b = edge.m_vertex1;
        // U depends only on the vertex position, so edges meeting at a vertex agree there and the
        // texture runs on from one to the next. With 2 wraps per metre the vertex (1, 0.5, 0) gets
        // U = 3.
        edge.m_textureCoords0 = mlVector2D(parameters.m_wrapsPerMetreU * (a.x + a.y + a.z), 0.0f);
        // V does not belong to this end of the edge: Render takes the first V, 0, for the inner
        // side of the band and this one for the outer side, at both ends.
        edge.m_textureCoords1 =
            mlVector2D(parameters.m_wrapsPerMetreU * (b.x + b.y + b.z), parameters.m_wrapsPerMetreV);
    }
}

void ovGenericEdgeGlow::Update()
{
    const float dt = ovGame::GetStepTime();
    m_flickerTime += dt;
    // Subtracting the period rather than setting zero keeps the overshoot: 64.02 goes on from
    // 0.02.
    if (m_flickerTime > c_flickerPeriod)
        m_flickerTime -= c_flickerPeriod;
    m_textureScroll.x = Wrap(m_textureScroll.x + m_textureScrollSpeed.x * dt);
    m_textureScroll.y = Wrap(m_textureScroll.y + m_textureScrollSpeed.y * dt);
}

float ovGenericEdgeGlow::FlickerFactor() const
{
    // Exactly 0 selects the first colour of each pair, unblended.
    if (m_colorFlickerSpeed == 0.0f)
        return 0.0f;
    // The absolute value lets a negative speed flicker just as a positive one does.
    const mlVector4D position(std::fabs(m_flickerTime * m_colorFlickerSpeed), 0.0f, 0.0f, 0.0f);
    // Moves the noise up and halves it for use as a blend factor: -1 gives 0, 0 gives 0.5 and 1
    // gives 1.
    return 0.5f + 0.5f * utNoise::GetNoiseInternalPS2(position, utNoise::c_k2, utNoise::c_k3);
}

uint32_t ovGenericEdgeGlow::InteriorColor(float k) const
{
    return Pack(Blend(m_interiorColor[0], m_interiorColor[1], k));
}

uint32_t ovGenericEdgeGlow::ExteriorColor(float k) const
{
    return Pack(Blend(m_exteriorColor[0], m_exteriorColor[1], k));
}

// Works in model space throughout. The flicker factor, both colours and the scroll are read once,
// so all bands of a frame match.
void ovGenericEdgeGlow::Render()
{
    utExecutionProfiler* profiler = utExecutionProfiler::GetInstance();
    utExecutionProfiler::LogKey logKey = utExecutionProfiler::c_logKeyOff;
    if (profiler != nullptr)
    {
        logKey = profiler->BeginExecution(utExecution_EdgeGlowRender);
        // With the key off nothing is drawn, and no section is left for EndExecution to close.
        // Without a profiler the glow is drawn unmeasured.
        if (logKey == utExecutionProfiler::c_logKeyOff)
            return;
    }
    mlVector3D forward;
    const mlVector3D camera = CameraInModel(&forward);
    {
        // The inner scope ends the renderer before the profiler section is closed, so its
        // destruction is measured too.
        ovPrimitiveRenderer renderer(m_stateBlock.get());
        const float k = FlickerFactor();
        const uint32_t interior = InteriorColor(k);
        const uint32_t exterior = ExteriorColor(k);
        const float su = m_textureScroll.x;
        const float sv = m_textureScroll.y;
        if (m_edgeSet != nullptr)
            for (const ovGeometryEdgeWithTextureCoords& edge : *m_edgeSet)
            {
                if (!IsOutline(edge, camera))
                    continue;
                // The offsets lie across the view direction, so the band faces the camera.
                mlVector3D d0 = edge.m_vertexNormal0 - forward * (edge.m_vertexNormal0 * forward);
                mlVector3D d1 = edge.m_vertexNormal1 - forward * (edge.m_vertexNormal1 * forward);
                // Taking out the part along the view shortens the normal; restoring unit length
                // keeps the band's width equal to the radii. With forward (0, 0, 1) the normal (0,
                // 0.6, 0.8) becomes (0, 0.6, 0) and then (0, 1, 0).
                d0.Normalise();
                d1.Normalise();
                const mlVector2D& t0 = edge.m_textureCoords0;
                const mlVector2D& t1 = edge.m_textureCoords1;
                // Strip order is inner and outer at the first vertex, then inner and outer at the
                // second, giving two triangles that share the diagonal. The scroll is added here,
                // so the stored coordinates stay unchanged.
                const spPrimitiveVertex band[4] = {
                    ovPrimitiveVertex(edge.m_vertex0 + d0 * m_interiorRadius, interior, t0.x + su, t0.y + sv),
                    ovPrimitiveVertex(edge.m_vertex0 + d0 * m_exteriorRadius, exterior, t0.x + su, t1.y + sv),
                    ovPrimitiveVertex(edge.m_vertex1 + d1 * m_interiorRadius, interior, t1.x + su, t0.y + sv),
                    ovPrimitiveVertex(edge.m_vertex1 + d1 * m_exteriorRadius, exterior, t1.x + su, t1.y + sv),
                };
                renderer(spRenderPrimitive_TriangleStrip, band, 4);
            }
        ovResetDepthWrite();
    }
    if (profiler != nullptr)
        profiler->EndExecution(logKey);
}

// The destination must already be an ovGenericEdgeGlow, as the registered maker creates it,
// because the cast is unchecked. Flicker time and scroll are copied too, so the clone starts in
// step with its source.
void ovGenericEdgeGlow::CloneData(spSceneNode* destination) const
{
    ovEdgeEffect<ovGeometryEdgeWithTextureCoords>::CloneData(destination);
    auto* target = static_cast<ovGenericEdgeGlow*>(destination);
    target->m_interiorRadius = m_interiorRadius;
    target->m_exteriorRadius = m_exteriorRadius;
    for (int i = 0; i < 2; ++i)
    {
        target->m_interiorColor[i] = m_interiorColor[i];
        target->m_exteriorColor[i] = m_exteriorColor[i];
    }
    target->m_colorFlickerSpeed = m_colorFlickerSpeed;
    target->m_textureScrollSpeed = m_textureScrollSpeed;
    target->m_textureScroll = m_textureScroll;
    target->m_flickerTime = m_flickerTime;
    target->m_materialIdentifier = m_materialIdentifier;
    target->m_stateBlock = CloneBlock(m_stateBlock);
}

void ovGenericEdgeGlow::ApplyToNode(spSceneNode& node, const ovMaterialParameters* parameters,
                                    const ovMeshElementSelection* selection)
{
    // Null for a node that is not a mesh surface, which is then left as it was.
    spMeshSurface* surface = ovSceneNodeUtil::CastToMeshSurface(node);
    if (surface == nullptr)
        return;
    const ovEdgeGlowMaterialParameters defaults(nullptr);
    // The cast is unchecked: parameters passed here must be of the glow's own kind. The stack
    // defaults suffice because the constructor copies what it needs.
    const ovEdgeGlowMaterialParameters& used =
        parameters != nullptr ? static_cast<const ovEdgeGlowMaterialParameters&>(*parameters) : defaults;
    auto* glow = new ovGenericEdgeGlow(*surface, used, selection);
    glow->SetParent(surface, spSceneNode::c_first);
}

// ovGenericEdgeSmear

ovGenericEdgeSmear::ovGenericEdgeSmear() = default;

// Unlike the glow, it leaves the normals unsmoothed, as its bands run between vertex positions and
// not along vertex normals.
ovGenericEdgeSmear::ovGenericEdgeSmear(const spMeshSurface& surface, const ovMeshElementSelection* selection)
    : ovEdgeEffect<ovGeometryEdgeWithTextureCoords>(surface, true, selection)
{
    ovRenderStateBlockBuilder builder;
    builder.QuickSetup(nullptr, spMaterialDefault, spPixelBlendMode_AddAlpha, spTextureFilterMode_Bilinear,
                       spTextureBlendMode_Modulate, true, false);
    m_stateBlock.reset(builder.Build());
    // Render looks for exactly this behaviour to learn whether the node was on screen last frame.
    // Without it the history is cleared at every call and no band is ever drawn.
    SetCullBehaviour(new ovDeferredRenderBehaviour, spSceneNodeBehaviourUsage_Owned);
}

ovGenericEdgeSmear::~ovGenericEdgeSmear() = default;

// Up to 25 units the trail keeps its full alpha; at 50 it has half and at 100 a quarter. Distance
// 0 takes the second branch, so there is no division by zero.
float ovGenericEdgeSmear::Fade(float distance)
{
    // Without movement there is nothing to fade.
    return distance > c_fadeDistance ? c_fadeDistance / distance : 1.0f;
}

void ovGenericEdgeSmear::Render()
{
    spRenderDeviceBase* device = spGetRenderDevice();
    mlMatrix4x4 current = mlMatrix4x4Identity;
    device->GetTransform(spRenderTransform_ModelToCamera, &current);
    // The history holds model-to-camera matrices, so movement of the camera leaves a trail just as
    // movement of the model does.
    const mlMatrix3x4 modelToCamera = Reduce(current);

    const spSceneNodeCullBehaviour* cull = GetCullBehaviour();
    const bool deferred = cull != nullptr &&
                          cull->GetTypeInformation() == ovDeferredRenderBehaviour::GetStaticTypeInformation();
    // After a gap the stored views are out of date, and a band drawn from them would stretch
    // across the whole jump.
    if (!deferred || !static_cast<const ovDeferredRenderBehaviour*>(cull)->OnScreenLastFrame())
        m_history.Clear();
    if (m_history.GetCount() == 0)
    {
        // With no earlier view there is nothing to draw back to, so this frame only becomes the
        // first entry.
        m_history.Add(modelToCamera);
        return;
    }

    mlMatrix3x4 cameraToModel;
    mlMatrixInvert(cameraToModel, modelToCamera);
    mlMatrix3x4 trail;
    // A vertex goes into the oldest camera space and from there through the inverse of the present
    // view, which gives the model-space point that now appears where the vertex was seen then.
    mlMatrixMultiply(trail, cameraToModel, m_history[0]); // the oldest view, then back into the model
    // Row 3 is how far the model's origin moved between the two views. Turning about that origin
    // alone gives 0 and so no fade.
    const float fade = Fade(trail[3].Magnitude());
    auto faded = [fade](uint32_t colour)
    {
        // The fade is at most 1, so the result fits its byte; the fraction is cut off. Alpha 255
        // at a fade of 0.5 gives 127, and the colour bits stay as they are.
        const uint32_t alpha = static_cast<uint32_t>(static_cast<float>(colour >> 24) * fade);
        return (alpha & 0xFFu) << 24 | (colour & 0x00FFFFFFu);
    };
    const uint32_t leading = faded(m_leadingColor);
    const uint32_t trailing = faded(m_trailingColor);

    const mlVector3D camera = CameraInModel();
    device->SetTexture(0, nullptr);
    {
        ovPrimitiveRenderer renderer(m_stateBlock.get());
        if (m_edgeSet != nullptr)
            for (const ovGeometryEdgeWithTextureCoords& edge : *m_edgeSet)
            {
                if (!IsOutline(edge, camera))
                    continue;
                const mlVector2D& t0 = edge.m_textureCoords0;
                const mlVector2D& t1 = edge.m_textureCoords1;
                // The leading side lies on the edge itself, the trailing side on the edge as seen
                // in the oldest view. Without relative movement the two coincide and the band has
                // no area.
                const spPrimitiveVertex band[4] = {
                    ovPrimitiveVertex(edge.m_vertex0, leading, t0.x, t0.y),
                    ovPrimitiveVertex(trail.TransformPoint(edge.m_vertex0), trailing, t0.x, t0.y),
                    ovPrimitiveVertex(edge.m_vertex1, leading, t1.x, t1.y),
                    ovPrimitiveVertex(trail.TransformPoint(edge.m_vertex1), trailing, t1.x, t1.y),
                };
                renderer(spRenderPrimitive_TriangleStrip, band, 4);
            }
        ovResetDepthWrite();
    }
    // Stored only after drawing. Adding it earlier would push the oldest view out of a full
    // history before use and shorten the trail by a frame.
    m_history.Add(modelToCamera);
}

// The destination must already be an ovGenericEdgeSmear. Its own history stays empty, so its first
// Render only records a view.
void ovGenericEdgeSmear::CloneData(spSceneNode* destination) const
{
    ovEdgeEffect<ovGeometryEdgeWithTextureCoords>::CloneData(destination);
    auto* target = static_cast<ovGenericEdgeSmear*>(destination);
    target->m_materialIdentifier = m_materialIdentifier;
    target->m_leadingColor = m_leadingColor;
    target->m_trailingColor = m_trailingColor;
    target->m_stateBlock = CloneBlock(m_stateBlock);
}

namespace
{

// An empty node without edges or state block, to be filled by CloneData.
spSceneNode* MakeGenericEdgeGlow()
{
    return new ovGenericEdgeGlow;
}

spSceneNode* MakeGenericEdgeSmear()
{
    return new ovGenericEdgeSmear;
}

// Cloning finds a node's class by name.
const spSceneNodeClassRegistration s_glowRegistration("\"GenericEdgeGlow\"",
                                                      ovGenericEdgeGlow::GetStaticTypeInformation(),
                                                      &MakeGenericEdgeGlow);
// The quotation marks are part of the registered name. Being a namespace-scope object, it
// registers during static initialisation without a call from elsewhere.
const spSceneNodeClassRegistration s_smearRegistration("\"GenericEdgeSmear\"",
                                                       ovGenericEdgeSmear::GetStaticTypeInformation(),
                                                       &MakeGenericEdgeSmear);

} // namespace
