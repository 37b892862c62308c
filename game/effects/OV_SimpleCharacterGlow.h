#pragma once
// Glows over a character's body, one sprite pair per mesh surface at the centre of its bounding sphere:
// the simple glow flares and fades out in three quarters of a second; the energy-suck glow spins an
// electric sprite over every part at the intensity, size and colour its owner drives, until the owner
// ends it. Both are pooled in the scheduled-object archive.

#include "game/effects/OV_BodyPartSet.h"
#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/ML_Transform.h"
#include "support/SP_Color.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;
class spSceneNode;

class ovSimpleCharacterGlow : public ovScheduledObject
{
public:
    static constexpr float c_duration = 0.75f;

    ovSimpleCharacterGlow() = default;
    ~ovSimpleCharacterGlow() override = default;

    // The archive's block for the class: texture "smallglow", additive alpha, depth test on, depth write
    // off.
    static void InitialiseStateBlock(ovGenericInterfaceReduced_RenderStateBlock& block, int index);
    // Forgets the block.
    static void ReleaseStateBlocks();

    // Starts on the character: its body parts, the transform placing its root in the world.
    void Begin(spSceneNode& node, const mlTransform& transform);

    // Ages; over once past 0.75 s, else fading from blue-white.
    void Update() override;
    // Two sprites per part, moved a little towards the viewer; nothing before Begin.
    void Render() override;

    // The colour packed: each channel times 255 truncated to 8 bits, alpha in the top byte.
    uint32_t PackedColour() const;

    float GetAge() const { return m_age; }
    const spColor& GetColour() const { return m_colour; }
    const ovBodyPartSet& GetBodyParts() const { return m_bodyParts; }
    const mlTransform& GetGlowTransform() const { return m_glowTransform; }
    spSceneNode* GetNode() const { return m_node; }
    bool IsStarted() const { return m_started; }

    // The class block, null while no render-state block archive exists.
    static ovGenericInterfaceReduced_RenderStateBlock* s_stateBlock;

protected:
    float m_age = 0.0f;
    ovBodyPartSet m_bodyParts;
    mlTransform m_glowTransform;
    spSceneNode* m_node = nullptr;
    spColor m_colour{0.5f, 0.5f, 1.0f, 1.0f};
    bool m_started = false;
};

class ovEnergySuckCharacterGlow : public ovSimpleCharacterGlow
{
public:
    // Intensities below this draw nothing.
    static constexpr float c_minimumIntensity = 0.00390625f;

    // Builds its block: texture "ElectricitySpinner", additive alpha, depth test on, depth write off.
    ovEnergySuckCharacterGlow();
    ~ovEnergySuckCharacterGlow() override;
    ovEnergySuckCharacterGlow(const ovEnergySuckCharacterGlow&) = delete;
    ovEnergySuckCharacterGlow& operator=(const ovEnergySuckCharacterGlow&) = delete;

    static ovScheduledObject* CreationMethod();

    void SetIntensity(float intensity) { m_intensity = intensity; }
    void SetRadiusScale(float scale) { m_radiusScale = scale; }
    // Packed, alpha in the top byte; only red, green and blue are used.
    void SetColor(uint32_t colour) { m_packedColour = colour; }

    // Ages and follows the character; never ends by itself.
    void Update() override;
    // A spinning camera-facing sprite per part, the first clear, later ones more opaque.
    void Render() override;

    // The sprites' size factor now (4 + 8 × intensity); 0 below the minimum intensity.
    float SizeFactor() const;
    // Part i of n's colour: the glow's red, green and blue, alpha 255 √(i / n).
    uint32_t PartColour(int index, int count) const;
    // Part i's turn (radians) at the age.
    float PartAngle(int index) const;

    float GetIntensity() const { return m_intensity; }
    float GetRadiusScale() const { return m_radiusScale; }
    uint32_t GetPackedColour() const { return m_packedColour; }
    const ovGenericInterfaceReduced_RenderStateBlock* GetStateBlock() const { return m_block; }

private:
    ovGenericInterfaceReduced_RenderStateBlock* m_block = nullptr;
    float m_intensity = 0.0f;
    float m_radiusScale = 1.0f;
    uint32_t m_packedColour = 0xFFFFFFFFu;
};
