#pragma once
// Lighting of characters, creatures, bosses and some scenery by lighting domain. Each of nine domains
// owns up to ten directional lights, an ambience, up to ten point lights, an irradiance database, a
// stationary point-light set, a point-light environment and an illumination-geometry behaviour. The
// control updates them once a step and precomputes what it can; a domain switcher above a model's
// subtree loads its domain's lighting at a sample point before the subtree draws and restores the
// enclosing domain's after it.

#include "render/device/SP_DeviceLight.h"
#include "render/device/SP_RenderDevice.h"
#include "render/device/ps2/SP_Shader_Lighting.h"
#include "render/scene/SP_ScenePartition.h"

#include "game/materials/OV_MaterialParameters.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class ovIlluminationGeometryControl;
class ovMultiPointLightSourceBehaviour;
class ovIrradianceDatabase;
class ovPointLightSourceEnvironment;
class ovShaderSwitcherMaterialParameters;
class ovStationaryPointLightSourceSet;
class spSceneNode;
class spTexture;

// One bit flag per domain; the index is the bit position.
enum ovDynamicLightingDomain : int32_t
{
    ovDynamicLightingDomain_Null = 1,
    ovDynamicLightingDomain_PlayerCharacter = 2,
    ovDynamicLightingDomain_Creatures = 4,
    ovDynamicLightingDomain_QueenBoss = 8,
    ovDynamicLightingDomain_Background = 16,
    ovDynamicLightingDomain_QueenBossBackground = 32,
    ovDynamicLightingDomain_MutantBossBackground = 64,
    ovDynamicLightingDomain_Other = 128,
    ovDynamicLightingDomain_FullAmbientDomain = 256,
};

constexpr int c_ovDynamicLightingDomainCount = 9;

// The flag's name; "Unknown" for any other value.
const char* ovDynamicLightingDomainToString(int domain);
// The index of the flag; a value that is no flag acts as the "Null" domain (index 0).
int ovDynamicLightingDomainIndex(int domain);

struct ovDynamicLightingDomainSample
{
    mlVector3D m_position;
    // 0 none; 1, 2, 3: alpha response constant 1.0, 1.9921875, 0.4; 4: red response constant 1.9921875.
    int32_t m_overrideCode;
};

// Light behaviours: the control owns every one attached to it.
class ovDynamicLightBehaviour
{
public:
    virtual ~ovDynamicLightBehaviour() = default;
    virtual void Update() {}
    virtual spDeviceLight GetState() const = 0;
    virtual bool Enabled() const { return true; }
};

class ovDynamicLightAmbienceBehaviour
{
public:
    virtual ~ovDynamicLightAmbienceBehaviour() = default;
    virtual void Update() {}
    virtual const spColor& GetColor() const = 0;
    virtual float GetFactor() const = 0;
    // The behaviour as a pooled point light, null for every other kind (no type information at run time).
    virtual ovMultiPointLightSourceBehaviour* AsMultiPointLightSource() { return nullptr; }
};

class ovDynamicPointLightBehaviour : public ovDynamicLightAmbienceBehaviour
{
public:
    float GetFactor() const override { return 1.0f; }
    virtual const mlVector3D& GetPosition() const = 0;
    virtual float GetRadius() const = 0;
    virtual float GetIntensity() const = 0;
};

class ovDynamicSpotLightBehaviour
{
public:
    virtual ~ovDynamicSpotLightBehaviour() = default;
    virtual void Update() {}
};

class ovConstantAmbient : public ovDynamicLightAmbienceBehaviour
{
public:
    ovConstantAmbient(const spColor& colour, float factor, const char* name)
        : m_colour(colour), m_factor(factor), m_name(name)
    {
    }
    const spColor& GetColor() const override { return m_colour; }
    float GetFactor() const override { return m_factor; }
    const char* GetName() const { return m_name; }

private:
    spColor m_colour;
    float m_factor;
    const char* m_name;
};

class ovConstantLight : public ovDynamicLightBehaviour
{
public:
    ovConstantLight(const spDeviceLight& state, const char* name) : m_state(state), m_name(name) {}
    spDeviceLight GetState() const override { return m_state; }
    const char* GetName() const { return m_name; }

private:
    spDeviceLight m_state;
    const char* m_name;
};

// Picks the mesh elements of one pixel blend mode.
class ovMeshElementSelection_ElementsWithPixelBlendModesThatAre : public ovMeshElementSelection
{
public:
    explicit ovMeshElementSelection_ElementsWithPixelBlendModesThatAre(spPixelBlendMode mode) : m_mode(mode)
    {
    }
    bool operator()(const spMeshElement& element, int index) const override;

private:
    spPixelBlendMode m_mode;
};

class ovDynamicLightingControl
{
public:
    static constexpr int c_slotCount = 10;
    static constexpr int c_stackCapacity = 8;
    // Ten passes: mode 3 draws two per layer and two closing ones, mode 4 one base pass and one per layer.
    static constexpr int c_maxAttenuationLayersTwoPass = 4;
    static constexpr int c_maxAttenuationLayersSinglePass = 9;

    // 1: device lights; 2: one quadric response; other values apply neither.
    enum DirectionalLightSourceMode : int32_t
    {
        DirectionalLightSourceMode_Device = 1,
        DirectionalLightSourceMode_Quadric = 2,
    };
    // 0 not drawn; 1 folded into the quadric; 2 point-light material; 3 two attenuation passes per
    // layer; 4 one multiplicative attenuation pass per layer.
    enum PointLightSourceMode : int32_t
    {
        PointLightSourceMode_None = 0,
        PointLightSourceMode_Quadric = 1,
        PointLightSourceMode_Material = 2,
        PointLightSourceMode_AttenuationTwoPass = 3,
        PointLightSourceMode_AttenuationSinglePass = 4,
    };

    // Empty tables, counts 10, point modes 0, directional modes 1; becomes the instance.
    ovDynamicLightingControl();
    // Deletes every distinct object once; clears the instance.
    ~ovDynamicLightingControl();
    ovDynamicLightingControl(const ovDynamicLightingControl&) = delete;
    ovDynamicLightingControl& operator=(const ovDynamicLightingControl&) = delete;

    static ovDynamicLightingControl* s_instance;

    // Once per simulation step.
    void Update();
    // Loads a domain's lighting for one sample (the switchers' call).
    void ApplyDomainState(int domainIndex, const ovDynamicLightingDomainSample& sample);

    void SetDirectionalLightSourceMode(DirectionalLightSourceMode mode, int domainMask);
    // Modes 2 to 4 get a new environment of count layers when the mode changes; the count kept is at most 10.
    void SetPointLightSourceMode(PointLightSourceMode mode, int domainMask, int count);
    // Prepares a loaded model for its domain's lighting.
    void RegisterGeometry(spSceneNode& tree, ovDynamicLightingDomain domain);
    // The passes and layer queries of point-light mode 3 (textures of pass one and two) or 4 (the
    // multiplicative map first) for count layers (at most 4 and 9); false for other modes.
    static bool BuildAttenuationPasses(int mode, int count, spTexture* first, spTexture* second,
                                       ovShaderSwitcherMaterialParameters& parameters);

    // The attach and set operations take ownership: an object nothing takes is deleted at once, and
    // one replaced and held by no domain any more is deleted.
    void AttachBehaviour(int domainMask, ovDynamicLightBehaviour& behaviour);
    void AttachBehaviour(int domainMask, ovDynamicPointLightBehaviour& behaviour);
    void AttachBehaviour(int domainMask, ovDynamicLightAmbienceBehaviour& behaviour);
    // The behaviour replaced is not deleted.
    void AttachIlluminationGeometryBehaviour(int domainMask, ovDynamicLightAmbienceBehaviour& behaviour);
    void SetIrradianceDatabase(int domainMask, ovIrradianceDatabase* database);
    void SetStaticPointLightSourceSet(int domainMask, ovStationaryPointLightSourceSet* set);
    // Makes the next RegisterGeometry of the domains give them an illumination-geometry control.
    void SetIlluminationGeometryFlag(int domainMask, bool on);

    // Null for a value that is no flag, and for a slot outside 0 to 9.
    ovDynamicLightAmbienceBehaviour* GetAmbienceBehaviour(int domain) const;
    ovDynamicLightAmbienceBehaviour* GetIlluminationGeometryBehaviour(int domain) const;
    ovStationaryPointLightSourceSet* GetStaticPointLightSourceSet(int domain) const;
    ovIrradianceDatabase* GetIrradianceDatabase(int domain) const;
    ovDynamicPointLightBehaviour* GetPointLightBehaviour(int domain, int slot) const;
    ovDynamicLightBehaviour* GetDirectionalBehaviour(int domain, int slot) const;
    ovPointLightSourceEnvironment* GetPointLightSourceEnvironment(int domain) const;
    ovIlluminationGeometryControl* GetIlluminationGeometryControl(int domain) const;
    int GetPointLightCount(int domain) const;
    int GetPointLightSourceMode(int domain) const;
    int GetDirectionalLightSourceMode(int domain) const;
    const spLightingResponseQuadric& GetBaseResponse(int domainIndex) const
    {
        return m_baseResponse[domainIndex];
    }
    int GetStackDepth() const { return m_stackDepth; }

private:
    friend class ovDynamicLightingDomainSwitcher;

    // Pushes unless the stack is full; whether it did.
    bool Push(int domainIndex, const ovDynamicLightingDomainSample& sample);
    // Pops and re-applies the entry then on top (none at depth 0).
    void Pop();
    // Re-applies the entry on top without popping.
    void ApplyTop();
    void FillPointLightLayers(int domainIndex);
    void BuildBaseResponse(int domainIndex);
    void AddPointLightsToQuadric(int domainIndex, const mlVector3D& position,
                                 spLightingResponseQuadric& q) const;

    static constexpr int c_domains = c_ovDynamicLightingDomainCount;

    ovDynamicLightBehaviour* m_directionalLights[c_domains][c_slotCount] = {};
    ovDynamicLightAmbienceBehaviour* m_ambience[c_domains] = {};
    int32_t m_stackIndices[c_stackCapacity];
    ovDynamicLightingDomainSample m_stackSamples[c_stackCapacity];
    int32_t m_stackDepth = 0;
    ovIlluminationGeometryControl* m_illuminationGeometryControl[c_domains] = {};
    ovDynamicLightAmbienceBehaviour* m_illuminationGeometryBehaviour[c_domains] = {};
    int32_t m_illuminationGeometryFlag[c_domains] = {};
    ovPointLightSourceEnvironment* m_pointLightEnvironment[c_domains] = {};
    ovDynamicPointLightBehaviour* m_pointLights[c_domains][c_slotCount] = {};
    int32_t m_pointLightCount[c_domains];
    int32_t m_pointLightSourceMode[c_domains] = {};
    ovDynamicSpotLightBehaviour* m_spotLights[c_domains][c_slotCount] = {};
    int32_t m_directionalLightSourceMode[c_domains];
    spLightingResponseQuadric m_baseResponse[c_domains];
    ovIrradianceDatabase* m_irradianceDatabase[c_domains] = {};
    ovStationaryPointLightSourceSet* m_stationarySet[c_domains] = {};
};

// The scene node above a model's subtree that names its lighting domain and sample point.
class ovDynamicLightingDomainSwitcher : public spSceneStateSwitcher
{
    SP_DECLARE_TYPE(ovDynamicLightingDomainSwitcher)

public:
    // 0: the sample position is in the switcher's local space; 1: used unchanged.
    enum SamplePointMode : int32_t
    {
        SamplePointMode_Local = 0,
        SamplePointMode_World = 1,
    };

    static ovDynamicLightingDomainSample s_defaultSample;

    ovDynamicLightingDomainSwitcher(ovDynamicLightingDomain domain,
                                    const ovDynamicLightingDomainSample& sample, SamplePointMode mode);
    ~ovDynamicLightingDomainSwitcher() override = default;

    // As the constructor, the enabled flag kept.
    void Setup(ovDynamicLightingDomain domain, const ovDynamicLightingDomainSample& sample,
               SamplePointMode mode);
    // A disabled switcher does nothing around its subtree.
    void SetEnable(bool enabled) { m_enabled = enabled; }
    // The sample, whose override code lasts for the hold count's renders before the saved one returns.
    ovDynamicLightingDomainSample& GetSample() { return m_sample; }
    void SetHoldCount(int count) { m_holdCount = count; }

    void PreRenderTree() override;
    void PostRenderTree() override;

private:
    ovDynamicLightingDomain m_domain;
    ovDynamicLightingDomainSample m_sample;
    SamplePointMode m_samplePointMode;
    int32_t m_savedOverrideCode;
    int32_t m_holdCount = 0;
    bool m_enabled = true;
    bool m_pushed = false; // whether the last PreRenderTree found room on the stack
};

// The main-behaviour number that names a domain's ambience (3, or 7 on sub-level 27).
extern int32_t ovMainPointLightSourceBehaviour_Ambient;

// Modes and behaviours of each domain; runs right after the control is made.
void ovInitialiseDynamicLighting_PhaseOne();
// The sub-level's baked lighting ("IrradianceDatabase" scene file in its directory) or defaults.
void ovInitialiseDynamicLighting_PhaseTwo();
// The default response: a bluish-white light along (0, 0.5, -1) and a grey ambient of 0.175.
spLightingResponseQuadric ovDefaultLightingResponse();
