/*
 * Starts an optimisation pass at a given root with a cleared description, decides when a node's
 * own volume needs rebuilding, and prints volumes as text.
 */
#include "render/scene/SP_SceneOptimiser.h"

#include "render/scene/SP_BoundingVolume.h"
#include "render/scene/SP_SceneNode.h"

#include <cstdio>

void spSceneOptimiser::Optimise(spSceneNode* root, uint32_t options, spGeometryDescription* description)
{
    spSceneOptimiserInfo info;
    info.m_options = options;
    spGeometryDescriptionReset(info.m_description);
    root->Optimise(info);
    if (description != nullptr)
        *description = info.m_description;
}

// With BuildMissingNodeVolume alone an existing sphere is kept; RebuildNodeVolume replaces it too.
bool spSceneOptimiserInfo::WantsNodeVolume(const spBoundingVolume& current) const
{
    // An infinite or empty volume counts as unset.
    return (m_options & RebuildNodeVolume) != 0 ||
           ((m_options & BuildMissingNodeVolume) != 0 && current.GetType() != spBoundingVolumeType_Sphere);
}

kswString GetBoundingVolumeDescription(const spBoundingVolume& volume)
{
    switch (volume.GetType())
    {
    case spBoundingVolumeType_Infinite:
        return "<infinite>";
    case spBoundingVolumeType_Zero:
        return "<zero>";
    default:
        break;
    }
    mlVector3D c = volume.GetSphereCentre();
    char text[160];
    // Very large floats can need more than the 160 characters; snprintf then cuts the text short
    // but still ends it with a null.
    std::snprintf(text, sizeof(text), "[(%f,%f,%f) r=%f]", static_cast<double>(c.x), static_cast<double>(c.y),
                  static_cast<double>(c.z), static_cast<double>(volume.GetSphereRadius()));
    return text;
}
