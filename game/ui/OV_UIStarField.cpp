/*
 * Builds and animates a star background: nested spheres of randomly placed triangles turning about
 * the z axis, and one comet that crosses them on request. Startup creates the single instance, and
 * everything hangs under one root node that stays hidden until Visible(true). Update then runs
 * once per frame, turning the spheres and moving the comet, whose disabled flag doubles as its
 * finished state. DisplayComet picks a new path and clears that flag; Update sets it again once
 * the comet has gone far enough. Shutdown takes the comet apart before the root is deleted.
 */
#include "game/ui/OV_UIStarField.h"

#include "render/device/SP_RenderDevice.h"
#include "render/extras/effects/SP_EffectGroup.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/extras/effects/SP_Sprite.h"
#include "render/extras/textures/SP_TextureArchive.h"
#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneOptimiser.h"
#include "render/scene/SP_SurfaceProperties.h"
#include "render/scene/SP_VertexSet.h"

#include "shell/SH_Random.h"
#include "support/KSW_Fatal.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Scalar.h"

#include <cmath>

const char* const c_ovUIStarField_CometTextureName = "/userinterface/globedata/comet";

// Entry i colours sphere i, so the sphere count must not exceed 8. The first sphere is both the
// brightest and the fastest to turn.
const spColor c_ovUIStarField_StarColour[8] = {
    spColor(0.4f, 0.4f, 0.4f, 1.0f),   spColor(0.22f, 0.22f, 0.22f, 1.0f), spColor(0.2f, 0.2f, 0.2f, 1.0f),
    spColor(0.2f, 0.2f, 0.2f, 1.0f),   spColor(0.2f, 0.2f, 0.2f, 1.0f),    spColor(0.2f, 0.2f, 0.2f, 1.0f),
    spColor(0.18f, 0.18f, 0.18f, 1.0f), spColor(0.18f, 0.18f, 0.18f, 1.0f),
};

ovUIStarField* ovUIStarField::s_instance = nullptr;

namespace
{

constexpr uint32_t c_vertexFormat = spVertexSet::Position | spVertexSet::Color;
constexpr uint32_t c_optimiseFlags = 0x138A;
constexpr int c_additive = 4;
constexpr int c_alphaBlend = 2;
// The attribute the scene display draws a subtree by.
constexpr uint32_t c_shown = 0x2;

shRandom& Random()
{
    shRandom* random = shRandom::GetInstance();
    if (random == nullptr)
        KSW_FATAL("ovUIStarField -- shRandom not instantiated!\n");
    return *random;
}

// The next 16-bit draw mapped to [-1, 1].
float Signed(shRandom& random)
{
    // A draw of 0 gives -1 and the largest draw gives 1.
    return -1.0f + 2.0f * static_cast<float>(random.GetIntegerBelow(shRandom::s_maxPlusOne)) * shRandom::s_reciprocalMax;
}

// Three draws as z, y and x of a vector.
mlVector3D RandomVector(shRandom& random)
{
    // Separate statements fix the order of the draws; as constructor arguments they could be
    // evaluated in any order, and the same random sequence would give other stars.
    const float z = Signed(random);
    const float y = Signed(random);
    const float x = Signed(random);
    return mlVector3D(x, y, z);
}

} // namespace

ovUIStarField::ovUIStarField(spSceneNode* parent) : m_parent(parent) {}

ovUIStarField::~ovUIStarField() = default;

void ovUIStarField::Startup(spSceneNode* parent)
{
    if (s_instance != nullptr)
        KSW_FATAL("ovUIStarField::Startup() -- Already started\n");
    s_instance = new ovUIStarField(parent);
    ovUIStarField& field = *s_instance;
    // Comes before any effect or effect group is made; Shutdown stops the manager only after both
    // are deleted.
    spxEffectManager::Startup();
    // Creates m_fieldRoot, which the comet group is attached to at the end.
    field.CreateStars();
    spTextureArchive* archive = spTextureArchive::GetInstance();
    field.m_cometTexture = archive != nullptr ? archive->GetTexture(c_ovUIStarField_CometTextureName) : nullptr;
    field.m_comet = new spxSpriteCylinder;
    field.m_comet->SetTexture(field.m_cometTexture);
    field.m_comet->SetPixelBlend(c_alphaBlend);
    // Disabled means no comet is in flight, so Update leaves it alone until DisplayComet is
    // called.
    field.m_comet->SetDisabled(true);
    field.m_cometGroup = new spxEffectGroup;
    field.m_cometGroup->AddEffect(field.m_comet);
    field.m_cometGroup->SetParent(field.m_fieldRoot);
}

void ovUIStarField::Shutdown()
{
    if (s_instance == nullptr)
        KSW_FATAL("ovUIStarField::Shutdown() -- Not started\n");
    ovUIStarField& field = *s_instance;
    // Detached first, because deleting the root in DestroyStars also deletes what still hangs
    // under it, and the group is deleted here by hand.
    field.m_cometGroup->SetParent(nullptr);
    field.m_cometGroup->RemoveEffect(field.m_comet);
    delete field.m_comet;
    delete field.m_cometGroup;
    field.m_comet = nullptr;
    field.m_cometGroup = nullptr;
    field.m_cometTexture = nullptr;
    field.DestroyStars();
    spxEffectManager::Shutdown();
    delete s_instance;
    s_instance = nullptr;
}

ovUIStarField* ovUIStarField::GetInstance()
{
    if (s_instance == nullptr)
        KSW_FATAL("ovUIStarField::GetInstance() -- No instance exists");
    return s_instance;
}

void ovUIStarField::CreateStars()
{
    m_fieldRoot = new spSceneNode;
    for (uint32_t i = 0; i < m_sphereCount; ++i)
    {
        m_angles[i] = 0.0f;
        m_spheres[i] = CreateStarSphere(m_starsPerSphere, m_radius, c_starSize, c_ovUIStarField_StarColour[i]);
        m_spheres[i]->SetParent(m_fieldRoot);
    }
    // Hides the spheres and the comet together, as both are below this root.
    m_fieldRoot->SetAttribute(c_shown, false);
    m_fieldRoot->SetParent(m_parent, spSceneNode::c_last);
}

void ovUIStarField::DestroyStars()
{
    // The spheres and whatever else hangs under the root go with it.
    delete m_fieldRoot;
    m_fieldRoot = nullptr;
    // Only cleared: the spheres were deleted with the root, and deleting them again would free
    // them twice.
    for (spSceneNode*& sphere : m_spheres)
        sphere = nullptr;
}

spSceneNode* ovUIStarField::CreateStarSphere(uint32_t count, float radius, float size, const spColor& colour)
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device == nullptr)
        KSW_FATAL("ovUIStarField::CreateStarSphere() -- No render device\n");
    const int vertexCount = static_cast<int>(count * 3);
    spVertexSet* set = device->CreateVertexSet(vertexCount, c_vertexFormat);
    if (set == nullptr)
        KSW_FATAL("ovUIStarField::CreateStarSphere() -- No vertex set of %d vertices\n", vertexCount);
    set->InitialiseDefaultAttributes();
    shRandom& random = Random();
    const float h = size / 2.0f;
    {
        // The inner block ends the iterator group's life before the set is unlocked.
        spVertexIteratorGroup group(*set, spVertexSet::Write);
        for (uint32_t star = 0; star < count; ++star)
        {
            mlVector3D axis = RandomVector(random);
            axis.Normalise();
            const float angle = 2.0f * c_mlPi * static_cast<float>(random.GetIntegerBelow(shRandom::s_maxPlusOne)) *
                                shRandom::s_reciprocalMax;
            const mlQuaternion turn(axis, angle);
            // A right-angled triangle in the x = 0 plane with two sides of length size, turned at
            // random about the origin.
            mlVector3D a = turn.TransformVector(mlVector3D(0.0f, -h, -h));
            mlVector3D b = turn.TransformVector(mlVector3D(0.0f, h, -h));
            mlVector3D c = turn.TransformVector(mlVector3D(0.0f, -h, h));
            // The cross product is the triangle's normal, so each star is pushed out along its own
            // facing direction and lies flat against the sphere. Unturned with size 2, a = (0, -1,
            // -1) and b = (0, 1, -1) give (2, 0, 0), which becomes (radius, 0, 0). It must be
            // taken before the offset is added to the corners, and size must not be 0.
            mlVector3D offset = mlVectorCross(a, b);
            offset.Normalise();
            offset *= radius;
            const int first = static_cast<int>(star * 3);
            group.m_position[first] = a + offset;
            group.m_position[first + 1] = b + offset;
            group.m_position[first + 2] = c + offset;
            for (int k = 0; k < 3; ++k)
                group.m_color[first + k] = colour;
        }
    }
    set->Unlock();

    // Counted polygons: the vertex count 3, then the star's three vertices.
    auto* indices = new uint16_t[count * 4];
    // Star 2 fills entries 8 to 11 with 3, 6, 7, 8. Indices are 16 bits wide, so count can be at
    // most 21845 before the vertex numbers wrap.
    for (uint32_t star = 0; star < count; ++star)
    {
        indices[star * 4] = 3;
        for (uint32_t k = 0; k < 3; ++k)
            indices[star * 4 + 1 + k] = static_cast<uint16_t>(star * 3 + k);
    }
    auto* faces = new spFaceSet(spFaceSet::TriangleStrip, indices, static_cast<int>(count * 4));
    auto* surface = new spMeshSurface(set, faces);
    for (int i = 0; i < surface->GetElementCount(); ++i)
        if (spSurfaceProperties* properties = surface->GetElement(i).GetSurfaceProperties())
            properties->GetRenderStateGroup().SetPixelBlend(c_additive);
    surface->UpdateBoundingVolume();
    spSceneOptimiser::Optimise(surface, c_optimiseFlags, nullptr);
    delete[] indices;
    return surface;
}

void ovUIStarField::Visible(bool visible)
{
    m_fieldRoot->SetAttribute(c_shown, visible);
}

bool ovUIStarField::CometFinished() const
{
    return m_comet->IsDisabled();
}

void ovUIStarField::Update(float)
{
    for (uint32_t i = 0; i < m_sphereCount; ++i)
    {
        // Sphere 0 turns by the full step, sphere 1 by half and sphere 7 by an eighth, which makes
        // the layers drift apart. The step is per call, not per second, as the time argument is
        // unused. Normalising keeps the angle from growing until float precision suffers.
        m_angles[i] = mlAngleNormalise(m_angles[i] + c_turnPerFrame / static_cast<float>(i + 1));
        m_spheres[i]->SetOrientation(mlQuaternion(mlAxis_Z, m_angles[i]));
    }
    if (CometFinished())
        return;
    m_cometGroup->SetPosition(m_cometGroup->GetPosition() + m_cometVelocity);
    m_cometTravel += m_cometVelocity;
    // Travel is the displacement from the start point, so the test does not depend on where the
    // comet began.
    if (m_cometTravel.Magnitude() > c_cometRange)
        m_comet->SetDisabled(true);
}

void ovUIStarField::DisplayComet()
{
    shRandom& random = Random();
    // The smallest angle allowed between the comet's path and the line to the field's centre. With
    // a radius of 1000 it is about 0.01 radians, which keeps the path roughly 10 units away from
    // the centre.
    const float limit = std::fabs(mlArcTan2Fast(10.0f, m_radius));

    // The start has y and z at or above 0 and each end has them at or below 0, so the comet
    // crosses from one side of the sphere to the other.
    mlVector3D start = RandomVector(random);
    start.y = std::fabs(start.y);
    start.z = std::fabs(start.z);
    start.Normalise();
    start *= m_radius;
    const mlVector3D towards = -start;

    mlVector3D path;
    // Draws end points until the path clears the centre. After c_maxCometDraws tries the last path
    // is used even if it passes too near.
    for (int draw = 0; draw < c_maxCometDraws; ++draw)
    {
        mlVector3D end = RandomVector(random);
        end.y = -std::fabs(end.y);
        end.z = -std::fabs(end.z);
        end.Normalise();
        end *= m_radius;
        path = end - start;
        const float lengths = path.Magnitude() * towards.Magnitude();
        // Clamping keeps rounding from pushing the cosine outside the arc cosine's domain. A zero
        // length counts as cosine 1, an angle of 0, and so is rejected.
        const float cosine = lengths > 0.0f ? mlClamp((path * towards) / lengths, -1.0f, 1.0f) : 1.0f;
        if (std::fabs(mlArcCosFast(cosine)) >= limit)
            break;
    }

    m_cometGroup->SetPosition(start);
    // Made unit length here because it serves both as the sprite's axis and, times the speed, as
    // the velocity.
    path.Normalise();
    m_comet->SetAxis(path);
    m_cometTravel = mlVector3D(0.0f, 0.0f, 0.0f);
    m_comet->SetDisabled(false);
    // Between 5 and 10 units per Update call; a middle draw gives about 7.5.
    const float speed =
        5.0f + 5.0f * static_cast<float>(random.GetIntegerBelow(shRandom::s_maxPlusOne)) * shRandom::s_reciprocalMax;
    m_cometVelocity = path * speed;
}
