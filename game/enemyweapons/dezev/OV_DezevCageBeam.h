#pragma once
// The beam of a Dezev tentacle's laser, pooled in the scheduled-object archive. From Begin until killed
// it draws 14 units out of its node along the node's x axis: a fan of smoky blue light, a band of
// scrolling stars, a white core, three thin beams weaving inside the fan and a flare at the muzzle that
// blazes when the beam points at the camera. It has no collision of its own.

#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/ML_Vector.h"

#include <cstdint>
#include <memory>

class ovGenericInterfaceReduced_RenderStateBlock;
class spSceneNode;
class spTexture;

class ovDezevCageBeam : public ovScheduledObject
{
public:
    static constexpr float c_length = 14.0f;
    static constexpr float c_farSpread = 0.8f;
    static constexpr float c_nearSpread = 0.0625f;
    static constexpr float c_minorHalfWidth = 0.04f;

    // The fan, minor-beam ("jarraminorbeam") and flare ("lensflare") blocks, additive; the stars
    // texture ("jarrabeamstars").
    ovDezevCageBeam();
    ~ovDezevCageBeam() override;

    static ovScheduledObject* CreationMethod() { return new ovDezevCageBeam; }

    // Active on the node: time 0, the smoke texture looked up, both flickers 1.
    void Begin(spSceneNode* node);
    // Back to the pool at once, the node forgotten.
    void Kill();
    // The time on; the flickers drawn (three draws: A, one unused, B).
    void Update() override;
    // Nothing for a node out of a scene. Fatal without a current rendering info.
    void Render() override;

    // The j-th minor beam's offset along z at the origin and the far end (times the spread there).
    static float MinorBeamPhase(float time, int j);
    // The small flare's size for the beam direction and the direction from the camera to the origin.
    static float FlareSize(const mlVector3D& direction, const mlVector3D& fromCamera);

    spSceneNode* GetNode() const { return m_node; }
    float GetTime() const { return m_time; }
    float GetFlickerA() const { return m_flickerA; }
    float GetFlickerB() const { return m_flickerB; }
    const spTexture* GetSmokeTexture() const { return m_smokeTexture; }

private:
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_fanBlock;
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_minorBlock;
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_flareBlock;
    spSceneNode* m_node = nullptr;
    float m_time = 0.0f;
    spTexture* m_smokeTexture = nullptr;
    spTexture* m_starsTexture = nullptr;
    float m_flickerA = 1.0f;
    float m_flickerB = 1.0f;
};
