// The immediate path of a mesh surface: the processor lights and expands the vertices itself, so
// meshes whose vertices change every frame draw without compiled geometry sets.

#include "render/scene/SP_MeshSurface.h"

#include "render/device/SP_ColorPacked.h"
#include "render/device/SP_RenderDevice.h"
#include "render/device/SP_RenderStateManager.h"
#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneTraversal.h"
#include "render/scene/SP_SceneUtil.h"
#include "render/scene/SP_SurfaceProperties.h"
#include "render/scene/SP_VertexSet.h"

#include "support/KSW_Fatal.h"
#include "support/ML_Transform.h"

#include <algorithm>

// Lights and expands a surface's vertices on the processor and hands them to the device in
// batches. RenderImmediateSlow loads one Filler with the locked vertex data and the light in the
// surface's own space, then adds each element's colours before drawing it. For every index
// Filler::Fill writes a finished vertex into a single static batch buffer. The vertex set stays
// locked from before the first element until after the last, because Fill reads through the lock's
// iterators. The batch buffer and the colour counter are shared by all calls, so two calls must
// not run at once.
bool g_disableEvilStrobingHack = false;

namespace
{

// A multiple of 3, so a batch of list triangles never splits a triangle.
constexpr int c_batchVertices = 1998;

// The buffer is refilled from its start once a batch has been handed over, so nothing may keep a
// pointer into it across batches.
spPrimitiveVertex* GetBatch()
{
    static spPrimitiveVertex s_batch[c_batchVertices];
    return s_batch;
}

uint32_t s_strobeCounter = 0;

float Clamp01(float value)
{
    return value < 0.0f ? 0.0f : value > 1.0f ? 1.0f : value;
}

// Truncates rather than rounds: 0.5 gives 127 and 1.0 gives 255. The mask keeps an oversized value
// out of the neighbouring channels but wraps it (1.1 becomes 280, then 24), so Fill clamps first.
uint32_t ToByte(float value)
{
    return static_cast<uint32_t>(static_cast<int>(value * 255.0f)) & 0xFFu;
}

// What one call needs to fill a vertex.
struct Filler
{
    spVertexIterator<mlVector3D> positions;
    spVertexIterator<mlVector3D> normals;
    spVertexIterator<spColor> colours;
    spVertexIterator<mlVector2D> coords;
    // Unit vector towards the light in the surface's local space, so its product with a normal is
    // positive on the lit side.
    mlVector3D light;
    float ambientFactor;
    float secondParameter;
    spColor lit;
    spColor base;
    uint32_t constant;

    // Colour sources in order of preference: the vertex's stored colour, lighting from its normal,
    // then the element's constant colour.
    void Fill(spPrimitiveVertex& out, int v) const
    {
        const mlVector3D& p = positions[v];
        out.x = p.x;
        out.y = p.y;
        out.z = p.z;
        if (coords.IsValid())
        {
            out.u = coords[v].x;
            out.v = coords[v].y;
        }
        if (colours.IsValid())
            out.colour = spColorToPacked(colours[v]);
        else if (normals.IsValid())
        {
            // With secondParameter 0.5 and a product of 0.6, d is 0.6; a normal turned away gives
            // 0, which leaves only the ambient share. Alpha comes from lit.a and is not scaled by
            // d.
            float d = std::clamp(2.0f * secondParameter * (light * normals[v]), 0.0f, 2.0f);
            out.colour = ToByte(Clamp01(lit.a)) << 24 |
                         ToByte(Clamp01(lit.r * d + base.r * ambientFactor)) << 16 |
                         ToByte(Clamp01(lit.g * d + base.g * ambientFactor)) << 8 |
                         ToByte(Clamp01(lit.b * d + base.b * ambientFactor));
        }
        else
            out.colour = constant;
    }
};

} // namespace

void spMeshSurface::RenderImmediateSlow()
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device == nullptr || m_vertexSet == nullptr)
        return;
    // Fill writes packed 32-bit colours, so the option is forced on here and the caller's value
    // put back at the end. Both early exits lie above this line and need no restoring.
    bool savedColourOption = device->GetRenderOption(spRenderOption_VertexColor32);
    device->SetRenderOption(spRenderOption_VertexColor32, true);

    // Outside any scene the default lighting stands in for the scene's.
    spSceneLighting defaultLighting;
    const spSceneLighting* lighting = &defaultLighting;
    if (spScene* scene = spGetScene(); scene != nullptr && scene->GetEnvironment() != nullptr)
        lighting = scene->GetEnvironment()->GetLighting();
    mlVector3D direction;
    spColor lightColour;
    Filler filler;
    lighting->GetLightState(direction, lightColour, filler.ambientFactor, filler.secondParameter);
    mlTransform localToWorld;
    if (GetScene() != nullptr)
        spSceneUtil::BuildLocalToWorldTransform(localToWorld, this);
    // Taking the light into local space once saves transforming every normal. Normalising
    // afterwards removes any scale the transform brought in.
    filler.light = localToWorld.TransformVectorInverse(direction);
    filler.light.Normalise();
    filler.light = -filler.light;

    int last = m_vertexSet->GetVertexCount() - 1;
    m_vertexSet->LockPosition(spVertexSet::Write, 0, last, filler.positions);
    m_vertexSet->LockTextureCoords(spVertexSet::Write, 0, last, filler.coords);
    m_vertexSet->LockColor(spVertexSet::Write, 0, last, filler.colours);
    // Fill ignores normals when stored colours exist, so they are locked only without them.
    if (!filler.colours.IsValid())
        m_vertexSet->LockNormal(spVertexSet::Write, 0, last, filler.normals);

    spPrimitiveVertex* batch = GetBatch();
    spMeshElementBehaviour* behaviour =
        m_elementBehaviour != nullptr ? m_elementBehaviour : spMeshElementBehaviour::s_defaultBehaviour;
    for (int i = 0; i < m_elementCount; ++i)
    {
        spMeshElement& element = m_elements[static_cast<size_t>(i)];
        // The hook is asked before any other check, so it also sees elements that turn out to have
        // nothing to draw.
        if (behaviour != nullptr && !behaviour->Render(this, &element, i))
            continue;
        // The colours come from the surface properties: an element without them has none to draw.
        const spSurfaceProperties* properties = element.GetSurfaceProperties();
        if (properties == nullptr)
            continue;
        if (element.GetStateBlock() != nullptr)
            device->SetStateBlock(element.GetStateBlock());
        else
        {
            spRenderStateManager::ApplyStateGroup(properties->GetRenderStateGroup());
            device->SetMaterial(properties->GetMaterial());
        }
        device->SetTexture(0, properties->GetTexture(0));

        const spColor& diffuse = properties->GetMaterial().m_diffuse;
        filler.lit = spColor(diffuse.r * lightColour.r, diffuse.g * lightColour.g, diffuse.b * lightColour.b,
                             diffuse.a);
        spColorClampToValidRange(filler.lit);
        // Not multiplied by the light colour, since it carries the ambient share; its alpha is
        // unused because Fill takes alpha from lit.
        filler.base = spColor(diffuse.r, diffuse.g, diffuse.b, 0.0f);
        filler.constant = spColorToPacked(filler.lit);

        const spFaceSet* faces = element.GetFaceSet();
        if (faces == nullptr)
            continue;
        const uint16_t* indices = faces->GetIndexArray();
        int count = faces->GetIndexCount();
        switch (faces->GetPrimitiveType())
        {
        case spFaceSet::TriangleStrip:
            for (int at = 0; at < count;)
            {
                // Each strip is stored as its length followed by that many indices: 4, 0, 1, 2, 3,
                // 3, 4, 5, 6 holds strips of four and three vertices.
                int length = indices[at];
                // Longer strips are cut at one batch; a strip running past the array is cut at its end.
                int m = std::min({length, c_batchVertices, count - at - 1});
                for (int k = 0; k < m; ++k)
                    filler.Fill(batch[k], indices[at + 1 + k]);
                device->RenderPrimitive(spRenderPrimitive_TriangleStrip, batch, m);
                // Steps by the stored length, not by m, so the next strip's length entry is found
                // even after a cut.
                at += length + 1;
            }
            break;
        case spFaceSet::TriangleList:
        {
            int waiting = 0;
            for (int k = 0; k < count; ++k)
            {
                // Flushes only when another vertex is coming, so 3996 indices draw one full batch
                // here and the second after the loop.
                if (waiting == c_batchVertices)
                {
                    device->RenderPrimitive(spRenderPrimitive_TriangleList, batch, waiting);
                    waiting = 0;
                }
                spPrimitiveVertex& vertex = batch[waiting++];
                filler.Fill(vertex, indices[k]);
                // The counter carries on between calls, so a vertex changes colour from draw to
                // draw; strips keep the colours Fill gave them.
                if (!g_disableEvilStrobingHack)
                    vertex.colour = ++s_strobeCounter;
            }
            if (waiting > 0)
                device->RenderPrimitive(spRenderPrimitive_TriangleList, batch, waiting);
            break;
        }
        default:
            KSW_FATAL("spMeshSurface::RenderImmediateSlow() -- unsupported primitive type");
            break;
        }
    }

    m_vertexSet->Unlock();
    device->SetRenderOption(spRenderOption_VertexColor32, savedColourOption);
}
