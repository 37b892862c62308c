/*
 * Finds how far the camera may stand from the player's eye and eases it there. A swept scene test
 * comes first, then an entity ray, and only when both find nothing are two short sideways probes
 * made. The chosen point supplies a target distance; the result lies on the line from the eye to
 * the wanted point. The smoothed distance carries over between calls, so each view needs its own.
 */
#include "game/core/OV_CameraClipping.h"

#include "game/player/OV_PlayerCreature.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneFaceData.h"
#include "shell/SH_GameConfig.h"

bool g_ovEnableClipCameraAgainstCollisionScene = true;

namespace
{

constexpr float c_eyeHeight = 1.7f;
constexpr float c_sweepRadius = 0.3f;
constexpr float c_faceThickness = 0.5f;
constexpr uint32_t c_ignoreBits = 0x20404;
constexpr int c_sceneTypes = 0x7000000;
// The same bit that the c_strIncidentalBackground row in OV_CollisionManager.cpp has as its type.
constexpr int c_entityTypes = 0x100000;
constexpr float c_transparentDistanceSquared = 1.6f;

mlVector3D EyePoint(const ovPlayerCreature& player)
{
    return player.GetPosition() + mlVector3D(0.0f, 0.0f, c_eyeHeight);
}

// Faces of these kinds (library bits cleared) never push the camera sideways.
bool ExcludedFromNudge(int surfaceType)
{
    // Compared as a whole, not bit by bit: a face left with both 0x400 and 4 (0x404) is not
    // excluded.
    const uint32_t flags =
        static_cast<uint32_t>(surfaceType) & ~static_cast<uint32_t>(plSurfaceType_LibraryBits);
    return flags == 0x400 || flags == 4 || flags == 0x20000;
}

} // namespace

bool ovCameraClippingEnabled()
{
    const bool disabled =
        shGameConfig::s_instance != nullptr && shGameConfig::s_instance->m_disableCameraClipping;
    return !disabled && g_ovEnableClipCameraAgainstCollisionScene;
}

void ClipCameraToCollisionScene(ovCameraClipDistance& smoothed, ovPlayerCreature* player,
                                const mlVector3D& wanted, mlVector3D& out)
{
    if (player == nullptr)
    {
        out = wanted;
        return;
    }
    mlVector3D eye = EyePoint(*player);
    // Both are library-wide statics, so no path may leave between here and the restore below. The
    // ignore bits are added to the mask, which keeps those already set.
    const float savedThickness = plCollisionFace::s_faceThickness;
    const uint32_t savedMask = plCollisionScene::s_geometryIgnoreMask;
    plCollisionFace::s_faceThickness = c_faceThickness;
    plCollisionScene::s_geometryIgnoreMask = savedMask | c_ignoreBits;

    plSceneIntersectionResult result;
    // Must start null: the ray branch below discards TestRay's return value and looks only at
    // whether this was filled in.
    plCollisionEntity* entity = nullptr;
    mlVector3D entityHit;
    if (plCollisionScene::GetIntersection(result, eye, wanted, c_sweepRadius, c_sceneTypes))
    {
        out = (result.m_position - eye).Magnitude() < (wanted - eye).Magnitude() ? result.m_position : wanted;
    }
    else if (plCollisionManager::TestRay(entity, entityHit, eye, wanted, c_entityTypes, nullptr),
             entity != nullptr)
    {
        out = entityHit;
    }
    else
    {
        mlVector3D dir = eye - wanted;
        dir.Normalise();
        const mlVector3D side = mlVectorCross(dir, mlVectorZ) * c_sweepRadius;
        const mlVector3D left = wanted - side;
        const mlVector3D right = wanted + side;
        out = wanted;
        if (plCollisionScene::GetIntersection(result, wanted, left, c_sceneTypes))
        {
            if (!ExcludedFromNudge(result.m_surfaceType))
                out = wanted + side * (c_sweepRadius * result.m_depth);
        }
        else if (plCollisionScene::GetIntersection(result, wanted, right, c_sceneTypes))
        {
            if (!ExcludedFromNudge(result.m_surfaceType))
                out = wanted - side * (c_sweepRadius * result.m_depth);
        }
    }
    plCollisionFace::s_faceThickness = savedThickness;
    plCollisionScene::s_geometryIgnoreMask = savedMask;

    eye = EyePoint(*player);
    const float m = (out - eye).Magnitude();
    mlVector3D back = wanted - eye;
    if (!smoothed.m_set)
    {
        smoothed.m_distance = back.Magnitude();
        smoothed.m_set = true;
    }
    float& s = smoothed.m_distance;
    // A share per call, not per second: with s 6 and m 3 the next values are 5 and 4.33, while
    // with s 3 and m 6 the first step reaches only 3.2.
    if (s > m)
        s -= (s - m) / 3.0f;
    else if (s < m)
        s -= (s - m) / 15.0f;
    else
        s = back.Magnitude();
    back.Normalise();
    out = eye + back * s;

    // Squared distances are compared, so the switch lies about 1.26 units from the eye.
    player->SetTransparency((eye - out).MagnitudeSquared() < c_transparentDistanceSquared);
}
