/*
 * Scatters rings over the mesh nodes of a scene tree, then opens, turns and fades each one as it
 * ages. OccurOnTree finds the places and begins free rings from the pool, Begin picks a random
 * plane and size, and Update ends the ring after its lifetime. Render builds a triangle strip from
 * sine and cosine tables shared by all rings. It gives its renderer no state block, so
 * PreClassRender has to come first.
 */
#include "game/effects/OV_StupidRing.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateBlockArchive.h"

#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneNode.h"
#include "shell/SH_Random.h"
#include "support/ML_Scalar.h"
#include "support/ML_Transform.h"
#include "support/UT_Geometry.h"

#include <cmath>

OV_DEFINE_ARCHIVE_STATE_BLOCK(ovStupidRing, s_stateBlock, ovRenderStateBlockArchive::GetEffectTexture("atom"),
                              spPixelBlendMode_AddAlpha, true, false, spTextureBlendMode_Modulate)

namespace
{

constexpr float c_chance = 0.1f;
constexpr float c_innerShare = 0.6f;

float s_cosine[ovStupidRing::c_segments];
float s_sine[ovStupidRing::c_segments];
bool s_tablesFilled = false;

float Unit()
{
    return shRandom::GetInstance()->GetFloat(0.0f, 1.0f);
}

bool IsMesh(const spSceneNode& node)
{
    return node.HasAttribute(spSceneNodeAttribute_Mesh);
}

// A limit of 0 or less means no limit. Callers test it after rolling for a ring, so a node at the
// limit can still get one, but its children aren't visited.
bool AtDepthLimit(const spSceneNode& node, int depthLimit)
{
    return depthLimit > 0 && node.GetDepth() >= depthLimit;
}

// A free ring, if any, at the point, one time in ten.
void MaybeRing(const mlVector3D& position)
{
    // The roll comes before the pool search, so a random value is used up even when no ring is
    // free.
    if (Unit() >= c_chance)
        return;
    if (ovStupidRing* ring = ovScheduledObjectArchive_FindFreeObject<ovStupidRing>())
        ring->Begin(position);
}

// With scale 75 and t 0.5 this gives 56.25, truncated to 56. It needs t within 0 to 1: past that
// the product turns negative, and the mask would turn -1 into 255.
uint32_t Alpha(float scale, float t)
{
    return (static_cast<uint32_t>(static_cast<int32_t>(scale * (1.0f - t * t))) & 0xFFu) << 24;
}

} // namespace

ovStupidRing::ovStupidRing()
{
    // The first ring constructed fills the tables for all later ones.
    if (s_tablesFilled)
        return;
    for (int k = 0; k < c_segments; ++k)
    {
        const float angle = c_mlTwoPi * static_cast<float>(k) / static_cast<float>(c_segments);
        s_cosine[k] = std::cos(angle);
        s_sine[k] = std::sin(angle);
    }
    s_tablesFilled = true;
}

ovScheduledObject* ovStupidRing::CreationMethod()
{
    return new ovStupidRing;
}

void ovStupidRing::PreClassRender()
{
    if (s_stateBlock != nullptr)
        s_stateBlock->Apply();
}

void ovStupidRing::PostClassRender()
{
    ovResetDepthWrite();
}

void ovStupidRing::Begin(const mlVector3D& position)
{
    ovScheduledObject::Begin();
    m_centre = position;
    const float z = 2.0f * Unit() - 1.0f;
    const float y = 2.0f * Unit() - 1.0f;
    const float x = 2.0f * Unit() - 1.0f;
    mlVector3D axis(x, y, z);
    axis.Normalise();
    utCalculateBasisAxesOnPlane(axis, m_axisA, m_axisB);
    const float r = Unit();
    // Squaring favours small rings within the range 0.75 to 3: a draw of 0.5 gives 1.3125, not the
    // middle value 1.875.
    m_size = 0.75f + 2.25f * r * r;
    m_age = 0.0f;
}

// The world transform passed in must be the node's own, not its parent's. Children are handled in
// the loop and grandchildren by recursion, so the call depth grows by one for two tree levels and
// each visited mesh node is rolled for once.
void ovStupidRing::OccurOnTree(spSceneNode& node, const mlTransform& world, int depthLimit)
{
    if (IsMesh(node))
        MaybeRing(world.GetTranslation());
    if (AtDepthLimit(node, depthLimit))
        return;
    for (spSceneNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        mlTransform childWorld;
        mlCombineTransform(childWorld, child->GetLocalToParentTransformOrIdentity(), world);
        if (IsMesh(*child))
            MaybeRing(childWorld.GetTranslation());
        // Skips only this child's subtree; its siblings are still visited.
        if (AtDepthLimit(*child, depthLimit))
            continue;
        for (spSceneNode* grandchild = child->GetFirstChild(); grandchild != nullptr;
             grandchild = grandchild->GetNextSibling())
        {
            mlTransform grandchildWorld;
            mlCombineTransform(grandchildWorld, grandchild->GetLocalToParentTransformOrIdentity(), childWorld);
            OccurOnTree(*grandchild, grandchildWorld, depthLimit);
        }
    }
}

void ovStupidRing::Update()
{
    m_age += ovGame::GetStepTime();
    if (m_age > c_lifetime)
        End();
}

void ovStupidRing::Render()
{
    const float t = m_age;
    // The square root opens the ring fast and then slows it: size 3 gives 0.3 at age 0, 1.8 at
    // 0.25 and 3.3 at 1.
    const float outer = 0.3f + m_size * std::sqrt(t);
    const float inner = c_innerShare * outer;
    const float turn = c_mlPi * t;
    const float turnSine = std::sin(turn);
    const float turnCosine = std::cos(turn);
    const uint32_t outerColour = Alpha(75.0f, t) | 0x0000FFu;
    const uint32_t innerColour = Alpha(25.0f, t) | 0x7F7FFFu;
    spPrimitiveVertex vertices[c_vertexCount];
    for (int k = 0; k < c_segments; ++k)
    {
        // The angle-sum formulas turn the table entries, so a ring needs just one sine and one
        // cosine a frame.
        const float c = s_cosine[k] * turnCosine - s_sine[k] * turnSine;
        const float s = s_sine[k] * turnCosine + s_cosine[k] * turnSine;
        const mlVector3D rim = m_axisA * c + m_axisB * s;
        // Texture coordinates follow the turned angle, so the image stays fixed to the plane's
        // axes while the vertices move round. The inner 0.3 is c_innerShare times 0.5 and must
        // change with it, or the texture stretches between the rims.
        vertices[2 * k] = ovPrimitiveVertex(m_centre + rim * outer, outerColour, 0.5f + 0.5f * c, 0.5f + 0.5f * s);
        vertices[2 * k + 1] = ovPrimitiveVertex(m_centre + rim * inner, innerColour, 0.5f + 0.3f * c, 0.5f + 0.3f * s);
    }
    // Repeats the first pair to close the ring, which relies on c_vertexCount being two more than
    // twice c_segments.
    vertices[c_vertexCount - 2] = vertices[0];
    vertices[c_vertexCount - 1] = vertices[1];
    const ovPrimitiveRenderer draw;
    draw(spRenderPrimitive_TriangleStrip, vertices, c_vertexCount);
}
