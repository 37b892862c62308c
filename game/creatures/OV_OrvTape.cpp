/*
 * Draws a barrier tape between two points, either as a band of overlaid scrolling quads or as a
 * pair of end units from a model. ovOrvTapeVisual::Begin chooses which and fills the component
 * list that Cull then walks; for the band it must first run Calibrate, which lays out the
 * vertices. The band's Cull puts it on a display list, and its Render scrolls and draws the quads.
 * All bands share one set of render state blocks, counted by reference.
 */
#include "game/creatures/OV_OrvTape.h"

#include "game/core/OV_Game.h"
#include "game/incidentals/OV_PickupManager.h"
#include "game/materials/OV_DepthWriteBehaviours.h"
#include "game/materials/OV_ModelArchive.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/particles/OV_SceneNodeUtil.h"

#include "render/device/SP_Material.h"
#include "render/extras/textures/SP_TextureArchive.h"
#include "render/scene/SP_DisplayList.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneTraversal.h"
#include "render/scene/SP_SurfaceProperties.h"
#include "shell/UT_ExecutionProfiler.h"
#include "support/ML_Scalar.h"
#include "support/UT_Noise.h"

#include <cmath>

// Shared by all bands: the first constructor fills the blocks and the last destructor frees them.
ovGenericInterfaceReduced_RenderStateBlock* ovOrvTape::s_stateBlock[c_quadCount] = {};
int ovOrvTape::s_referenceCount = 0;

namespace
{

const kswString c_tapeUnitModel("OrvTapeUnit");
const kswString c_tapeModelDirectory("/fxmdl");
constexpr int c_tapeModelFlags = 144;
const char* const c_tapeBeamNode = "Beam";
const char* const c_tapeBaseNode = "Base";
constexpr int c_tapeBlend = 10;
// Turns per unit of step time: the drift direction of the field quads comes full circle after 40.
constexpr float c_tapeScrollRate = 0.025f;
// At speed 1 the text moves by one texture width in 20 units of step time.
constexpr float c_tapeCoordinateRate = 0.05f;
constexpr float c_tapeFlickerRate = 60.0f;
constexpr float c_tapeFlickerWrap = 100.0f;
constexpr float c_tapeLayerShift = 0.15f;
constexpr float c_tapeTextBottom = 0.07421875f;
constexpr float c_tapeTextTop = 0.015625f;

// The caller owns the returned block. Without a texture archive the block is still built, with a
// null texture.
ovGenericInterfaceReduced_RenderStateBlock* TapeBlock(const char* texture)
{
    spTexture* found = nullptr;
    if (spTextureArchive* archive = spTextureArchive::GetInstance())
        found = archive->GetTexture(texture);
    ovRenderStateBlockBuilder builder;
    builder.QuickSetup(found, spMaterialDefault, static_cast<spPixelBlendMode>(c_tapeBlend), spTextureFilterMode_Bilinear,
                       spTextureBlendMode_Modulate, true, false);
    return builder.Build();
}

float Fraction(float x)
{
    // Rounds down, so the result is never negative: 1.25 gives 0.25 and -0.25 gives 0.75.
    return x - std::floor(x);
}

// Sine and cosine of a turn fraction, through the pick-up manager's table when there is one.
void TapeSinCos(float fraction, float& s, float& c)
{
    const float angle = 2.0f * c_mlPi * fraction;
    if (const ovSinLookupTable* table = ovPickupManager::GetLookupTable())
    {
        s = table->Sin(angle);
        c = table->Cos(angle);
        return;
    }
    s = std::sin(angle);
    c = std::cos(angle);
}

// Adds to one coordinate of the quad's vertices and brings the first back below 1.
void ShiftCoordinate(spPrimitiveVertex* quad, float spPrimitiveVertex::* coordinate, float by)
{
    for (int i = 0; i < 4; ++i)
        quad[i].*coordinate += by;
    // All four vertices drop by the same 1, which keeps the quad's texture span: 1.02 and 3.52
    // become 0.02 and 2.52. Only the first vertex is tested, and values below 0 are left alone.
    if (quad[0].*coordinate > 1.0f)
        for (int i = 0; i < 4; ++i)
            quad[i].*coordinate -= 1.0f;
}

} // namespace

// The band.

ovOrvTape::ovOrvTape()
{
    if (s_referenceCount++ == 0)
    {
        // The three field quads use one block between them; only the text has its own.
        s_stateBlock[0] = TapeBlock("tapeunitfield3");
        s_stateBlock[1] = s_stateBlock[0];
        s_stateBlock[2] = s_stateBlock[0];
        s_stateBlock[3] = TapeBlock("tapeunittext");
    }
}

ovOrvTape::~ovOrvTape()
{
    if (--s_referenceCount > 0)
        return;
    // Entries 1 and 2 are the same pointer as entry 0, so deleting them as well would free it
    // twice.
    delete s_stateBlock[0];
    delete s_stateBlock[3];
    // Leaves no stale pointers behind; the next band to be made starts the count from 0 and builds
    // the blocks again.
    for (ovGenericInterfaceReduced_RenderStateBlock*& block : s_stateBlock)
        block = nullptr;
}

void ovOrvTape::Calibrate(const mlVector3D& p1, const mlVector3D& p2, bool mirrored, float halfHeight)
{
    const float length = (p2 - p1).Magnitude();
    // The band's height in texture units, at the same scale as uEnd, so the field pattern is not
    // stretched.
    const float layer = 2.0f * halfHeight / c_fieldRepeat;
    m_speed = 1.0f;
    for (int q = 0; q < c_quadCount; ++q)
    {
        const bool text = q == c_quadCount - 1;
        const float uEnd = length / (text ? c_textRepeat : c_fieldRepeat);
        // Each field quad starts a little further down the texture, quad 2 at 0.3 of a layer, so
        // that the overlaid patterns do not coincide. The text instead uses a fixed strip of its
        // texture.
        const float vTop = text ? c_tapeTextTop : c_tapeLayerShift * static_cast<float>(q) * layer;
        const float vBottom = text ? c_tapeTextBottom : vTop + layer;
        // White with the layer's alpha in the top byte: an alpha of 0.5 is cut to 127 and gives
        // 0x7FFFFFFF.
        const uint32_t colour = static_cast<uint32_t>(static_cast<int32_t>(255.0f * c_layerAlpha[q])) << 24 | 0xFFFFFFu;
        // Bottom-left, bottom-right, top-left, top-right; mirrored, bottom and top swap heights.
        const float down = mirrored ? halfHeight : -halfHeight;
        const mlVector3D corners[4] = {p1 + mlVector3D(0.0f, 0.0f, down), p2 + mlVector3D(0.0f, 0.0f, down),
                                       p1 - mlVector3D(0.0f, 0.0f, down), p2 - mlVector3D(0.0f, 0.0f, down)};
        const float us[4] = {0.0f, uEnd, 0.0f, uEnd};
        const float vs[4] = {vBottom, vBottom, vTop, vTop};
        for (int k = 0; k < 4; ++k)
            m_quads[q][k] = ovPrimitiveVertex(corners[k], colour, us[k], vs[k]);
    }
}

void ovOrvTape::Update() {}

void ovOrvTape::Cull()
{
    spSceneTraversalInfo* info = spSceneTraversalInfo::GetTraversalInfo();
    // With an empty stack there is no current matrix, and the [-1] below would read before its
    // start.
    if (info == nullptr || info->m_matrixStackTop == info->m_matrixStack)
        return;
    spDisplayList* list = info->GetDisplayList(GetDisplayListIndex());
    if (list == nullptr)
        return;
    mlMatrix3x4 matrix = info->m_matrixStackTop[-1];
    if (const mlTransform* own = GetLocalToParentTransform())
    {
        // The transform's matrix can be out of date until this call, so it has to come before the
        // multiplication.
        own->UpdateMatrixIfNecessary();
        mlMatrixMultiply(matrix, info->m_matrixStackTop[-1], own->m_matrix);
    }
    list->Add(this, matrix, 63);
}

void ovOrvTape::Scroll()
{
    const float step = ovGame::GetStepTime();
    // The time is advanced once, then each field quad takes its direction from it at its own
    // offset (0, 0.17 and 0.36 of a turn) and with its own signs, so the three layers drift apart
    // while the direction of each slowly circles.
    m_scrollTime += c_tapeScrollRate * step;
    const float s = c_tapeCoordinateRate * m_speed * step;
    float sine = 0.0f;
    float cosine = 0.0f;
    // The text moves along u only, since a change in v would leave its strip of the texture.
    ShiftCoordinate(m_quads[3], &spPrimitiveVertex::u, s);
    TapeSinCos(Fraction(m_scrollTime), sine, cosine);
    ShiftCoordinate(m_quads[0], &spPrimitiveVertex::u, s * sine);
    ShiftCoordinate(m_quads[0], &spPrimitiveVertex::v, s * cosine);
    TapeSinCos(Fraction(m_scrollTime + 0.17f), sine, cosine);
    ShiftCoordinate(m_quads[1], &spPrimitiveVertex::u, -s * sine);
    ShiftCoordinate(m_quads[1], &spPrimitiveVertex::v, -s * cosine);
    TapeSinCos(Fraction(m_scrollTime + 0.36f), sine, cosine);
    ShiftCoordinate(m_quads[2], &spPrimitiveVertex::u, s * cosine);
    ShiftCoordinate(m_quads[2], &spPrimitiveVertex::v, -s * sine);
}

void ovOrvTape::Render()
{
    utRunTimed(utExecution_OrvTapeRender, [this] {
        // Scrolling is tied to drawing: a band that is not rendered stands still, as does one in a
        // paused game.
        if (!ovGame::IsPaused())
            Scroll();
        // Drawn in index order, so the text comes last, over the field layers.
        for (int q = 0; q < c_quadCount; ++q)
        {
            const ovPrimitiveRenderer draw(s_stateBlock[q]);
            draw(spRenderPrimitive_TriangleStrip, m_quads[q], 4);
        }
    });
}

// The visual.

ovOrvTapeVisual::ovOrvTapeVisual() : m_band(new ovOrvTape)
{
    if (ovModelArchive* archive = ovModelArchive::GetInstance())
        m_model = archive->Load(
            ovModelDescription(c_tapeUnitModel, c_tapeModelDirectory, c_tapeModelFlags, ovManagedNodeType_None));
    // Model and beam are both optional; the later code checks m_model and m_beam before using
    // them.
    if (m_model != nullptr)
        if (spSceneNode* beam = m_model->FindNode(c_tapeBeamNode))
            m_beam = ovSceneNodeUtil::CastToMeshSurface(*beam);
    if (m_beam != nullptr)
    {
        ovPreciseColorBlendAndDepthWriteClearBehaviour::ApplyToSceneTree(*m_beam);
        ovSceneNodeUtil::SetPixelBlendTree(*m_beam, c_tapeBlend);
    }
    SetAttribute(spSceneNodeAttribute_Visible | 0x2u, true);
}

ovOrvTapeVisual::~ovOrvTapeVisual()
{
    // The components point at the band and at a node of the model, so they go before either is
    // freed.
    m_components.clear();
    delete m_band;
    if (m_model == nullptr)
        return;
    // A model from the archive goes back to it; it is deleted directly only when the archive no
    // longer exists.
    if (ovModelArchive* archive = ovModelArchive::GetInstance())
        archive->ReleaseModel(*m_model);
    else
        delete m_model;
}

void ovOrvTapeVisual::Begin(const mlVector3D& a, const mlVector3D& b, float height, bool units, bool mirrored)
{
    // Mirrored, both ends drop by twice the height: a height of 1.5 lowers them by 3 along z.
    const mlVector3D lower(0.0f, 0.0f, mirrored ? 2.0f * height : 0.0f);
    const mlVector3D from = a - lower;
    const mlVector3D to = b - lower;
    mlVector3D d = to - from;
    d.NormaliseSafe();
    // Begin can be called again; the parts of the earlier call are replaced.
    m_components.clear();
    if (units)
    {
        // Both ends show the same "Base" node, each with its own transform, the second facing back
        // along the line.
        spSceneNode* base = m_model != nullptr ? m_model->FindNode(c_tapeBaseNode) : nullptr;
        m_components.emplace_back(base, ovBarrierPartTransform(from, d, mirrored), false, true);
        m_components.emplace_back(base, ovBarrierPartTransform(to, d * -1.0f, mirrored), false, true);
    }
    else
    {
        // The band is shortened by the inset at both ends. Its vertices already hold the final end
        // points, which is why its component gets a default transform.
        m_band->Calibrate(from + d * c_bandInset, to - d * c_bandInset, mirrored, c_bandHalfHeight);
        m_components.emplace_back(m_band, mlTransform(), false, true);
    }
}

void ovOrvTapeVisual::Update()
{
    m_flickerTime += ovGame::GetStepTime();
    // Keeps the time small so that the noise coordinate stays within about 6000.
    if (m_flickerTime > c_tapeFlickerWrap)
        m_flickerTime -= c_tapeFlickerWrap;
    const float sample = utNoise::GetNoiseInternalPS2({std::fabs(c_tapeFlickerRate * m_flickerTime), 0.0f, 0.0f, 0.0f},
                                                      utNoise::c_k2, utNoise::c_k3);
    // A flicker of 1 means the beam is hidden: a positive sample gives opacity 0, any other gives
    // c_beamOpacity.
    m_flicker = sample > 0.0f ? 1 : 0;
    if (m_beam == nullptr)
        return;
    const float opacity = m_flicker != 0 ? 0.0f : c_beamOpacity;
    for (int e = 0; e < m_beam->GetElementCount(); ++e)
        if (spSurfaceProperties* properties = m_beam->GetElement(e).GetSurfaceProperties())
            properties->SetOpacity(opacity);
}

void ovOrvTapeVisual::Cull()
{
    for (ovBarrierVisualComponent& component : m_components)
        component.Cull(m_active != 0, false);
}

// Nothing to draw here: the parts are submitted one by one in Cull.
void ovOrvTapeVisual::Render() {}
