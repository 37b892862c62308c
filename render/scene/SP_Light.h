#pragma once
// Light nodes carry light sources through scene files (class names "Light" and "LightSoftImage").
// The library stores, copies, transforms and serialises them and lights nothing with them: the
// scene's lighting is its environment's directional light. The game reads soft-image lights to
// light particles.

#include "render/scene/SP_SceneNode.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class spLight : public spSceneNode
{
    SP_DECLARE_TYPE(spLight)

public:
    // Intensity 1, white.
    spLight();
    ~spLight() override;

    // "intensity", "color", then the node's record.
    void SerialiseData(hrSerialiser& s) override;
    // The node's data, then the light record.
    void CloneData(spSceneNode* destination) const override;

    spColor GetColor() const { return m_light->m_colour; }

protected:
    struct LightRecord
    {
        float m_intensity = 1.0f;
        spColor m_colour = spColorWhite;
    };

    LightRecord* m_light;
};

// A light with the parameters of the Softimage modelling package.
class spLightSoftImage : public spLight
{
    SP_DECLARE_TYPE(spLightSoftImage)

public:
    // Type 0, active, interest position at the origin, cone, spread and falloffs 0.
    spLightSoftImage();
    ~spLightSoftImage() override;

    // Maps the interest position as a point, then the node's data; angles and distances stay.
    void TransformCoordinates(const mlTransform& transform) override;
    // Version 1, the soft-image fields, "intensity", "color", then the node's record. Data of any
    // other version is skipped to the end of the node's block, and the node keeps its values.
    void SerialiseData(hrSerialiser& s) override;
    // The light's data, then the soft-image record.
    void CloneData(spSceneNode* destination) const override;

    int GetSoftImageType() const { return m_softImage->m_type; }
    float GetStartFalloff() const { return m_softImage->m_startFalloff; }
    float GetEndFalloff() const { return m_softImage->m_endFalloff; }

private:
    struct SoftImageRecord
    {
        int32_t m_type = 0;
        bool m_active = true;
        mlVector3D m_interestPosition = mlVector3D(0.0f, 0.0f, 0.0f);
        float m_cone = 0.0f;
        float m_spread = 0.0f;
        float m_startFalloff = 0.0f;
        float m_endFalloff = 0.0f;
    };

    SoftImageRecord* m_softImage;
};
