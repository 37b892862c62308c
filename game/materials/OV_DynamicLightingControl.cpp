/*
 * Keeps a table of lights, ambience, databases and shader environments for each lighting domain,
 * and sends one domain's lighting to the render device and shaders just before a scene tree draws.
 * Callers choose modes and attach objects with a bit mask of domains; Update then refreshes the
 * attached objects and derives the shader layers and base quadrics that ApplyDomainState later
 * sends out. The switcher behaviour applies its domain before its tree and, through the control's
 * stack, brings the enclosing domain back afterwards. Modes and counts must be set before
 * RegisterGeometry, which picks a tree's materials from them. One object may serve several
 * domains, so the table helpers take care to update and delete it once.
 */
#include "game/materials/OV_DynamicLightingControl.h"

#include "game/materials/OV_IlluminationGeometry.h"
#include "game/materials/OV_IrradianceDatabase.h"
#include "game/materials/OV_PointLightSourceMaterial.h"
#include "game/materials/OV_QuadricLightingMaterial.h"
#include "game/materials/OV_ShaderSwitcherMaterialParameters.h"
#include "game/materials/OV_ShaderUtil.h"
#include "game/materials/OV_StationaryPointLightSource.h"
#include "game/materials/OV_TextureSource.h"
#include "game/particles/OV_PrototypeSet.h"

#include "render/device/SP_RenderDevice.h"
#include "render/device/SP_RenderStateManager.h"
#include "render/extras/textures/SP_Texture.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneUtil.h"
#include "render/scene/SP_SurfaceProperties.h"

#include "shell/UT_ExecutionProfiler.h"
#include "support/KSW_Fatal.h"
#include "support/ML_Transform.h"

#include <cmath>
#include <type_traits>

ovDynamicLightingControl* ovDynamicLightingControl::s_instance = nullptr;
ovDynamicLightingDomainSample ovDynamicLightingDomainSwitcher::s_defaultSample = {mlVector3DZero, 0};

namespace
{

// Indexed by bit position, not by flag value, so the order must follow the domain flags: flag 1 is
// "Null", flag 4 (bit 2) is "Creatures".
constexpr const char* c_domainNames[c_ovDynamicLightingDomainCount] = {"Null",
                                                                       "PlayerCharacter",
                                                                       "Creatures",
                                                                       "QueenBoss",
                                                                       "Background",
                                                                       "QueenBossBackground",
                                                                       "MutantBossBackground",
                                                                       "Other",
                                                                       "FullAmbientDomain"};

// Upper bound for the colour channels of a point light layer, and also the value that override
// codes 2 and 4 write in ApplyDomainState.
constexpr float c_colourLimit = 1.9921875f;
constexpr int c_domains = c_ovDynamicLightingDomainCount;
constexpr int c_slots = ovDynamicLightingControl::c_slotCount;

// The index of a flag, -1 for any other value (the getters' test).
int FlagIndex(int domain)
{
    // Just a single set bit matches: 4 gives 2, while 0 and the combined mask 6 give -1. Masks of
    // several domains belong to the setters, which test bits with InMask instead.
    for (int i = 0; i < c_domains; ++i)
        if (domain == (1 << i))
            return i;
    return -1;
}

// The table's entry of the domain; the fallback when the value is no flag.
template <typename T>
T DomainEntry(const T (&table)[c_domains], int domain, std::type_identity_t<T> fallback)
{
    // The fallback's type is kept out of template deduction, so T comes from the table alone and
    // callers can pass a plain nullptr for a table of pointers.
    const int d = FlagIndex(domain);
    return d < 0 ? fallback : table[d];
}

bool InMask(int mask, int index)
{
    // Takes a bit index where the getters take a flag: mask 6 selects indices 1 and 2.
    return (mask & (1 << index)) != 0;
}

template <typename T>
T Clamp(T v, T lo, T hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

spColor Scaled(const spColor& c, float k)
{
    return spColor(c.r * k, c.g * k, c.b * k, c.a * k);
}

// A channel times 255 cut to 8 bits, as the ambient-light word holds it.
uint32_t Channel(float v)
{
    // Values above one wrap instead of saturating: 1.0 gives 255, but 1.5 gives 382, of which the
    // low 8 bits are 126. The range test comes first because converting a float that does not fit
    // the integer type is undefined; written as a negated condition, it also turns NaN into 0.
    const float scaled = v * 255.0f;
    if (!(scaled > -2147483520.0f && scaled < 2147483520.0f))
        return 0;
    return static_cast<uint32_t>(static_cast<int32_t>(scaled)) & 0xFFu;
}

// Each object updated once, at its last occurrence in the table.
template <typename T>
void UpdateTable(T* (&table)[c_domains][c_slots])
{
    for (int d = 0; d < c_domains; ++d)
        for (int s = 0; s < c_slots; ++s)
        {
            T* object = table[d][s];
            if (object == nullptr)
                continue;
            bool later = false;
            // The search starts at the next domain, so it relies on an object holding at most one
            // slot within a domain. AttachToSlots fills one slot per domain on each call, so
            // attaching the same object twice to one domain would break this and update it twice.
            for (int e = d + 1; e < c_domains && !later; ++e)
                for (int t = 0; t < c_slots && !later; ++t)
                    later = table[e][t] == object;
            if (!later)
                object->Update();
        }
}

template <typename T>
void UpdateTable(T* (&table)[c_domains])
{
    for (int d = 0; d < c_domains; ++d)
    {
        T* object = table[d];
        if (object == nullptr)
            continue;
        bool later = false;
        for (int e = d + 1; e < c_domains && !later; ++e)
            later = table[e] == object;
        if (!later)
            object->Update();
    }
}

// Each object deleted once, at its first occurrence; every occurrence cleared.
template <typename T>
void DeleteTable(T* (&table)[c_domains][c_slots])
{
    for (int d = 0; d < c_domains; ++d)
        for (int s = 0; s < c_slots; ++s)
        {
            T* object = table[d][s];
            if (object == nullptr)
                continue;
            // Every copy of the pointer is cleared before the delete, so the outer loops cannot
            // meet the object again and delete it a second time. This covers one table only: an
            // object must not sit in two different tables, since the destructor runs this on each
            // of them.
            for (int e = 0; e < c_domains; ++e)
                for (int t = 0; t < c_slots; ++t)
                    if (table[e][t] == object)
                        table[e][t] = nullptr;
            delete object;
        }
}

template <typename T>
void DeleteTable(T* (&table)[c_domains])
{
    for (int d = 0; d < c_domains; ++d)
    {
        T* object = table[d];
        if (object == nullptr)
            continue;
        for (int e = 0; e < c_domains; ++e)
            if (table[e] == object)
                table[e] = nullptr;
        delete object;
    }
}

// Makes the object the value of every domain of the mask; a replaced object that no domain holds any
// more is deleted, and so is an object nothing took.
template <typename T>
void SetOwned(T* (&table)[c_domains], int mask, T* object)
{
    // Ownership passes to the table, or ends here if the mask selects no domain, so the caller
    // must not use the object after an empty mask. A null object is allowed and empties the
    // selected domains.
    bool taken = false;
    for (int d = 0; d < c_domains; ++d)
    {
        if (!InMask(mask, d))
            continue;
        T* old = table[d];
        table[d] = object;
        taken = true;
        if (old == nullptr || old == object)
            continue;
        // The old object is looked for again after each replacement. If domains 1 and 2 share it
        // and the mask is 6, it survives the step for domain 1 because domain 2 still holds it,
        // and is deleted at domain 2.
        bool held = false;
        for (int e = 0; e < c_domains && !held; ++e)
            held = table[e] == old;
        if (!held)
            delete old;
    }
    if (!taken)
        delete object;
}

// Into the first empty of the first count slots of every domain of the mask; deleted when none took it.
template <typename T>
void AttachToSlots(T* (&table)[c_domains][c_slots], const int32_t* counts, int mask, T* object)
{
    bool taken = false;
    for (int d = 0; d < c_domains; ++d)
    {
        if (!InMask(mask, d))
            continue;
        // A null counts array opens all slots; otherwise a domain takes objects only below its own
        // count. A domain with no room is passed over silently, and the object lives on as long as
        // another domain took it.
        const int count = counts != nullptr ? counts[d] : c_slots;
        for (int s = 0; s < count; ++s)
            if (table[d][s] == nullptr)
            {
                table[d][s] = object;
                taken = true;
                break;
            }
    }
    if (!taken)
        delete object;
}

// The shaders must not keep an environment that is about to be deleted.
void ForgetIfCurrent(const ovPointLightSourceEnvironment* environment)
{
    auto& source = ovShaderEnvironmentContextSource<ovPointLightSourceEnvironment>::s_instance;
    if (environment != nullptr && source.GetValue() == environment)
        ovSetCurrentShaderEnvironment<ovPointLightSourceEnvironment>(nullptr);
}

} // namespace

const char* ovDynamicLightingDomainToString(int domain)
{
    // A combined mask or zero yields "Unknown" here, whereas ovDynamicLightingDomainIndex turns
    // the same values into index 0.
    const int index = FlagIndex(domain);
    return index < 0 ? "Unknown" : c_domainNames[index];
}

int ovDynamicLightingDomainIndex(int domain)
{
    // Values that are no single flag fall back to index 0, which is a valid table index but one
    // that ApplyDomainState ignores, so an unknown domain leaves the current lighting as it is.
    const int index = FlagIndex(domain);
    return index < 0 ? 0 : index;
}

bool ovMeshElementSelection_ElementsWithPixelBlendModesThatAre::operator()(const spMeshElement& element,
                                                                           int) const
{
    // An element without surface properties counts as blend mode 0 and is selected only when mode
    // 0 was asked for.
    const spSurfaceProperties* properties = element.GetSurfaceProperties();
    const int mode = properties != nullptr ? properties->GetRenderStateGroup().GetPixelBlend() : 0;
    return mode == m_mode;
}

// Control.

ovDynamicLightingControl::ovDynamicLightingControl()
{
    for (int d = 0; d < c_domains; ++d)
    {
        m_pointLightCount[d] = c_slotCount;
        m_directionalLightSourceMode[d] = DirectionalLightSourceMode_Device;
        m_baseResponse[d] = ovLightingResponseQuadric_Nothing();
    }
    for (int i = 0; i < c_stackCapacity; ++i)
    {
        m_stackIndices[i] = -1;
        m_stackSamples[i] = {mlVector3DZero, 0};
    }
    // The most recently constructed control becomes the one the switchers use.
    s_instance = this;
}

ovDynamicLightingControl::~ovDynamicLightingControl()
{
    DeleteTable(m_directionalLights);
    DeleteTable(m_ambience);
    DeleteTable(m_illuminationGeometryBehaviour);
    DeleteTable(m_illuminationGeometryControl);
    DeleteTable(m_pointLights);
    // Must come before the environments are deleted: the shaders' current environment may be one
    // of these, and the pointer would be left dangling.
    for (const ovPointLightSourceEnvironment* environment : m_pointLightEnvironment)
        ForgetIfCurrent(environment);
    DeleteTable(m_pointLightEnvironment);
    DeleteTable(m_spotLights);
    DeleteTable(m_irradianceDatabase);
    DeleteTable(m_stationarySet);
    // Cleared only if it still points here, so destroying an older control does not take away a
    // newer one.
    if (s_instance == this)
        s_instance = nullptr;
}

// The order matters: the behaviours are updated first, because the illumination colour, the shader
// layers and the base quadrics below are all computed from their new state. Contributions that
// depend on a sample position are left out here and added in ApplyDomainState.
void ovDynamicLightingControl::Update()
{
    UpdateTable(m_directionalLights);
    UpdateTable(m_ambience);
    UpdateTable(m_illuminationGeometryBehaviour);
    UpdateTable(m_pointLights);
    UpdateTable(m_spotLights);
    UpdateTable(m_stationarySet);

    for (int d = 0; d < c_domains; ++d)
    {
        if (m_illuminationGeometryBehaviour[d] != nullptr && m_illuminationGeometryControl[d] != nullptr)
            m_illuminationGeometryControl[d]->SetIllumination(0,
                                                              m_illuminationGeometryBehaviour[d]->GetColor());
        FillPointLightLayers(d);
        if (m_directionalLightSourceMode[d] == DirectionalLightSourceMode_Quadric)
            BuildBaseResponse(d);
    }
}

void ovDynamicLightingControl::FillPointLightLayers(int d)
{
    const int mode = m_pointLightSourceMode[d];
    ovPointLightSourceEnvironment* environment = m_pointLightEnvironment[d];
    // Only the modes from Material to AttenuationSinglePass read their lights from a shader
    // environment; in the other modes there is nothing to fill.
    if (mode < PointLightSourceMode_Material || mode > PointLightSourceMode_AttenuationSinglePass ||
        environment == nullptr)
        return;
    const int layers = environment->GetLayerCount();
    // The environment's layer count is fixed when it is built, while the domain's light count can
    // be changed later, so the smaller of the two limits the slots read.
    const int n = layers < m_pointLightCount[d] ? layers : m_pointLightCount[d];
    int next = 0;
    for (int s = 0; s < n; ++s)
    {
        const ovDynamicPointLightBehaviour* light = m_pointLights[d][s];
        // Lights are packed to the front: an empty slot or a radius that is not positive uses up
        // no layer. With slots {A, none, B} and three layers, A goes to layer 0, B to layer 1, and
        // layer 2 is reset below.
        if (light == nullptr || !(light->GetRadius() > 0.0f))
            continue;
        ovPointLightSourceEnvironment::Layer& layer = environment->GetLayer(next++);
        layer.m_worldPosition = light->GetPosition();
        layer.m_radius = light->GetRadius();
        layer.m_colour = light->GetColor();
        layer.m_enabled = true;
        // The two attenuation modes replace the light's own alpha with a fixed value; in Material
        // mode the light's alpha is kept and merely clamped.
        if (mode == PointLightSourceMode_AttenuationTwoPass)
            layer.m_colour.a = 1.0f;
        else if (mode == PointLightSourceMode_AttenuationSinglePass)
            layer.m_colour.a = c_colourLimit;
        layer.m_colour.r = Clamp(layer.m_colour.r, 0.0f, c_colourLimit);
        layer.m_colour.g = Clamp(layer.m_colour.g, 0.0f, c_colourLimit);
        layer.m_colour.b = Clamp(layer.m_colour.b, 0.0f, c_colourLimit);
        layer.m_colour.a = Clamp(layer.m_colour.a, 0.0f, c_colourLimit);
    }
    // Layers left over are overwritten each time, otherwise a light that was removed or shrunk to
    // nothing would go on shining from its old layer.
    for (; next < layers; ++next)
        environment->GetLayer(next) = ovPointLightSourceEnvironment_UnusedLayer();
    environment->Update();
}

void ovDynamicLightingControl::BuildBaseResponse(int d)
{
    spLightingResponseQuadric& base = m_baseResponse[d];
    // Rebuilt from nothing on each Update, so lights that were switched off or moved leave no
    // trace in the sum.
    base = ovLightingResponseQuadric_Nothing();
    for (int s = 0; s < c_slotCount; ++s)
    {
        const ovDynamicLightBehaviour* light = m_directionalLights[d][s];
        if (light == nullptr || !light->Enabled())
            continue;
        const spDeviceLight state = light->GetState();
        base += ovLightingResponseQuadric_HardDirectionalLight(
            mlVector3D(state.m_direction.x, state.m_direction.y, state.m_direction.z), state.m_colour);
        // Alpha is cleared after each directional light and before the ambience is added, so the
        // ambience alone supplies the alpha of the base.
        ovLightingResponseQuadric_ClearAlpha(base);
    }
    if (m_ambience[d] != nullptr)
        base += ovLightingResponseQuadric_Ambient(m_ambience[d]->GetColor());
}

// Adds the domain's point lights as seen from one position. Each is weighted by f = 1 - (distance
// / radius)^2, which falls to zero at the radius; lights at or beyond their radius are skipped.
void ovDynamicLightingControl::AddPointLightsToQuadric(int d, const mlVector3D& position,
                                                       spLightingResponseQuadric& q) const
{
    for (int s = 0; s < m_pointLightCount[d]; ++s)
    {
        const ovDynamicPointLightBehaviour* light = m_pointLights[d][s];
        if (light == nullptr)
            continue;
        const float radius = light->GetRadius();
        if (!(radius > 0.0f))
            continue;
        const mlVector3D v = position - light->GetPosition();
        const float m = std::sqrt(v * v);
        const float t = m / radius;
        if (!(t < 1.0f))
            continue;
        const float f = 1.0f - t * t;
        float a = 0.0f;
        // For lights with a radius above 8, the light turns from directional to ambient close to
        // the source, so its direction does not flip abruptly as the sample passes by. With radius
        // 10 and distance 2, f is 0.96 and a is 0.05 / 0.08 = 0.625; the directional part then
        // gets 0.375 * 0.96 = 0.36 of the colour and the ambient part 0.25 * 0.625 * 0.96 = 0.15.
        if (radius > 8.0f)
            a = Clamp((f - 0.91f) / (0.99f - 0.91f), 0.0f, 1.0f);
        const float directional = 1.0f - a;
        const spColor& colour = light->GetColor();
        // At the light itself there is no direction: only the ambient part lights.
        if (directional > 0.0f && m > 0.0f)
            q += ovLightingResponseQuadric_HardDirectionalLight(v * (1.0f / m),
                                                                Scaled(colour, directional * f));
        if (a > 0.0f)
            q += ovLightingResponseQuadric_Ambient(Scaled(colour, 0.25f * a * f));
    }
}

// Sends one domain's lighting out for the draws that follow. It takes a table index, not a flag.
// Index 0 and indices out of range change nothing, so whatever was applied before stays in force.
// Device state is written only in Device mode and a shader quadric only in Quadric mode, while the
// point light environment is set in either case.
void ovDynamicLightingControl::ApplyDomainState(int d, const ovDynamicLightingDomainSample& sample)
{
    if (d <= 0 || d >= c_domains)
        return;
    utExecutionProfiler* profiler = utExecutionProfiler::GetInstance();
    utExecutionProfiler::LogKey key = 0;
    if (profiler != nullptr)
    {
        key = profiler->BeginExecution(utExecution_DynamicLightingApply);
        // The off key skips the whole application and not just the timing, so the previous
        // lighting stays in force. There is no execution to end in that case.
        if (key == utExecutionProfiler::c_logKeyOff)
            return;
    }
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();

    if (device != nullptr)
        device->SetRenderValue(spRenderValue_LightingScale, 0.5f);
    const int directionalMode = m_directionalLightSourceMode[d];
    if (directionalMode == DirectionalLightSourceMode_Device && device != nullptr)
    {
        for (int s = 0; s < c_slotCount; ++s)
        {
            // The first enabled light is always sent to device light 0, whatever slot it came
            // from, and the loop stops there. If slot 0 is disabled and slot 1 enabled, device
            // light 0 is first switched off and then set from slot 1. If no slot is enabled, all
            // the device lights covered by the loop end up off.
            const ovDynamicLightBehaviour* light = m_directionalLights[d][s];
            if (light == nullptr || !light->Enabled())
            {
                device->SetLightEnabled(s, false);
                continue;
            }
            device->SetLight(0, light->GetState());
            device->SetLightEnabled(0, true);
            break;
        }
        if (const ovDynamicLightAmbienceBehaviour* ambience = m_ambience[d]; ambience != nullptr)
        {
            const spColor& c = ambience->GetColor();
            // Packed with alpha in the top byte, then red, green and blue: full red with full
            // alpha gives 0xFFFF0000.
            const uint32_t word =
                (Channel(c.a) << 24) | (Channel(c.r) << 16) | (Channel(c.g) << 8) | Channel(c.b);
            device->SetRenderState(spRenderState_AmbientLight, static_cast<int>(word));
            device->SetRenderValue(spRenderValue_LightingBias, ambience->GetFactor());
        }
    }
    else if (directionalMode == DirectionalLightSourceMode_Quadric)
    {
        // Works on a copy, because the base from Update is shared by all samples of this domain
        // until the next Update, while the terms added below hold for this position only.
        spLightingResponseQuadric q = m_baseResponse[d];
        if (m_pointLightSourceMode[d] == PointLightSourceMode_Quadric)
            AddPointLightsToQuadric(d, sample.m_position, q);
        if (m_irradianceDatabase[d] != nullptr)
            q += m_irradianceDatabase[d]->CalculateValueAt(sample.m_position);
        if (m_stationarySet[d] != nullptr)
            q += m_stationarySet[d]->CalculateIncomingLight(sample.m_position);
        float constant = 0.0f;
        // The override code replaces a single channel after all light has been summed: codes 1 to
        // 3 fix alpha at 1.0, c_colourLimit or 0.4, and code 4 fixes red at c_colourLimit. Any
        // other code leaves the sum as it is.
        switch (sample.m_overrideCode)
        {
        case 1:
            constant = 1.0f;
            break;
        case 2:
            constant = c_colourLimit;
            break;
        case 3:
            constant = 0.4f;
            break;
        default:
            break;
        }
        if (constant > 0.0f)
        {
            // Writing coefficient 0 and zeroing the others removes everything the lights added to
            // this channel; setting coefficient 0 alone would leave their remaining terms in it.
            q.m_c[0].a = constant;
            for (int i = 1; i < spLightingResponseQuadric::c_coefficients; ++i)
                q.m_c[i].a = 0.0f;
        }
        else if (sample.m_overrideCode == 4)
        {
            q.m_c[0].r = c_colourLimit;
            for (int i = 1; i < spLightingResponseQuadric::c_coefficients; ++i)
                q.m_c[i].r = 0.0f;
        }
        spShader_LightQuadric::SetResponse(q);
    }
    // A domain without an environment leaves the current one in place.
    if (m_pointLightEnvironment[d] != nullptr)
        ovSetCurrentShaderEnvironment(m_pointLightEnvironment[d]);
    if (profiler != nullptr)
        profiler->EndExecution(key);
}

void ovDynamicLightingControl::SetDirectionalLightSourceMode(DirectionalLightSourceMode mode, int domainMask)
{
    for (int d = 0; d < c_domains; ++d)
        if (InMask(domainMask, d))
            m_directionalLightSourceMode[d] = mode;
}

void ovDynamicLightingControl::SetPointLightSourceMode(PointLightSourceMode mode, int domainMask, int count)
{
    for (int d = 0; d < c_domains; ++d)
    {
        if (!InMask(domainMask, d))
            continue;
        // An environment is built only when the mode really changes. Calling again with the same
        // mode and a larger count raises the light count but keeps the old number of layers, which
        // then caps what FillPointLightLayers uses.
        if (m_pointLightSourceMode[d] != mode)
        {
            m_pointLightSourceMode[d] = mode;
            if (mode >= PointLightSourceMode_Material && mode <= PointLightSourceMode_AttenuationSinglePass)
            {
                // The old environment is deleted by SetOwned two lines down, so the shaders have
                // to let go of it first.
                ForgetIfCurrent(m_pointLightEnvironment[d]);
                ovPointLightSourceEnvironment* environment = new ovPointLightSourceEnvironment(count);
                SetOwned(m_pointLightEnvironment, 1 << d, environment);
            }
        }
        // Limits the count to 0 through c_slotCount, and does so even if the mode stays the same.
        // Lights already attached in slots at or above a lowered count stay owned, but they no
        // longer light anything.
        m_pointLightCount[d] = count < c_slotCount ? (count > 0 ? count : 0) : c_slotCount;
    }
}

// Describes the passes that draw a surface with attenuation maps, without touching any scene node;
// RegisterGeometry applies the result to its trees. Any other mode returns false and leaves the
// parameters unchanged. The count is cut to the limit of the chosen mode.
bool ovDynamicLightingControl::BuildAttenuationPasses(int mode, int count, spTexture* first, spTexture* second,
                                                      ovShaderSwitcherMaterialParameters& parameters)
{
    using Pass = ovSimpleShaderMaterialParameters::PassParameters;
    // A bit apart from the layer bits 0 to 2; no query is registered for it here. It enables the
    // pass that draws the surface with its own material.
    constexpr uint32_t c_baseOnly = 0x80000000u;
    constexpr int c_keepBlend = ovSimpleShaderMaterialParameters::c_keepPixelBlend;
    constexpr int c_keepClamp = ovSimpleShaderMaterialParameters::c_keepClamp;
    constexpr int c_clampUV = 3;
    if (mode != PointLightSourceMode_AttenuationTwoPass && mode != PointLightSourceMode_AttenuationSinglePass)
        return false;
    const int n = Clamp(count, 0,
                        mode == PointLightSourceMode_AttenuationTwoPass ? c_maxAttenuationLayersTwoPass
                                                                         : c_maxAttenuationLayersSinglePass);
    // A layer's passes draw only while its light can reach the surface.
    const ovShaderSwitcherMaterialParameters::Query queries[] = {
        &ovPointLightSourceEnvironment::QueryEffectedByLayerZero, &ovPointLightSourceEnvironment::QueryEffectedByLayerOne,
        &ovPointLightSourceEnvironment::QueryEffectedByLayerTwo};
    for (int k = 0; k < n && k < 3; ++k)
        parameters.SetQuery(k, queries[k]);

    if (mode == PointLightSourceMode_AttenuationTwoPass)
    {
        // Each layer takes two passes, a first-map pass and a subtracting second-map pass,
        // followed by two passes for the surface itself. With two layers, passes 0 to 3 belong to
        // the layers, pass 4 adds the surface on top of them, pass 5 draws it alone, and the pass
        // count is 6.
        uint32_t layerMask = 0;
        for (int k = 0; k < n; ++k)
        {
            const uint32_t bit = 1u << k;
            layerMask |= bit;
            parameters.SetPassParameters(2 * k, Pass(ovAttenuationMapPassOne::ShaderName(k), first,
                                                     k == 0 ? spPixelBlendMode_Opaque : spPixelBlendMode_AddAlpha,
                                                     c_clampUV, ovColorSource_Diffuse, spColorWhite));
            parameters.SetEnablingQueries(2 * k, bit);
            parameters.SetPassParameters(2 * k + 1, Pass(ovAttenuationMapPassTwo::ShaderName(k), second,
                                                         spPixelBlendMode_Subtract, c_clampUV, ovColorSource_Diffuse,
                                                         spColorWhite));
            parameters.SetEnablingQueries(2 * k + 1, bit);
        }
        parameters.SetPassParameters(
            2 * n, Pass("", nullptr, spPixelBlendMode_AddAlpha, c_keepClamp, ovColorSource_Diffuse, spColorWhite));
        parameters.SetPassParameters(2 * n + 1,
                                     Pass("", nullptr, c_keepBlend, c_keepClamp, ovColorSource_Diffuse, spColorWhite));
        // Replaces the single bit given to pass 0 in the loop. That pass is the opaque one the
        // later passes blend onto, so it is tied to every layer and not just to layer 0.
        parameters.SetEnablingQueries(0, layerMask);
        parameters.SetEnablingQueries(2 * n, layerMask);
        parameters.SetEnablingQueries(2 * n + 1, c_baseOnly);
        // Pass 2n+1 is the plain draw of the surface; the layer bits disable it, so that it does
        // not cover the result of the lit passes.
        parameters.SetDisablingQueries(2 * n + 1, layerMask);
        parameters.SetPassCount(2 * n + 2);
        return true;
    }
    // Here the surface is drawn first with its own blend mode, and each layer then adds one pass
    // on top, so n layers make n + 1 passes.
    parameters.SetPassParameters(0, Pass("", nullptr, c_keepBlend, c_keepClamp, ovColorSource_Diffuse, spColorWhite));
    parameters.SetEnablingQueries(0, c_baseOnly);
    for (int k = 0; k < n; ++k)
    {
        parameters.SetPassParameters(k + 1, Pass(ovAttenuationMapSinglePass::ShaderName(k), first, spPixelBlendMode_Add,
                                                 c_clampUV, ovColorSource_Diffuse, spColorWhite));
        parameters.SetEnablingQueries(k + 1, 1u << k);
    }
    parameters.SetPassCount(n + 1);
    return true;
}

// Prepares a tree for the domain's current modes. The modes, the light count and the illumination
// geometry flag are read now, so changing them later does not alter the materials of trees already
// registered.
void ovDynamicLightingControl::RegisterGeometry(spSceneNode& tree, ovDynamicLightingDomain domain)
{
    const int d = ovDynamicLightingDomainIndex(domain);
    if (m_illuminationGeometryFlag[d] == 1)
    {
        ovIlluminationGeometryControl* control = new ovIlluminationGeometryControl(tree);
        // One control is held per domain, so registering another tree for the same domain deletes
        // the control of the earlier one.
        SetOwned(m_illuminationGeometryControl, 1 << d, control);
    }
    // Each material change below is made twice, once on the tree and once on the prototypes
    // gathered from it, so that both draw with the same shaders.
    ovPrototypeSet prototypes;
    prototypes.Gather(tree);

    const int mode = m_pointLightSourceMode[d];
    if (mode == PointLightSourceMode_Material)
    {
        ovShaderUtil::ApplyToTree(tree, ovPointLightSourceMaterial::ShaderName(), false, 0xFFFFFFFFu);
        ovShaderUtil::ApplyToTree(prototypes, ovPointLightSourceMaterial::ShaderName(), false, 0xFFFFFFFFu);
    }
    else if (mode == PointLightSourceMode_AttenuationTwoPass)
    {
        ovTextureSource* source = ovTextureSource::GetInstance();
        spTexture* one = source != nullptr ? source->GetTexture("AttenuationMapPassOne") : nullptr;
        spTexture* two = source != nullptr ? source->GetTexture("AttenuationMapPassTwo") : nullptr;
        if (one == nullptr || two == nullptr || !one->IsLoaded() || !two->IsLoaded())
            KSW_FATAL("Could not load attenuation map textures");
        ovShaderSwitcherMaterialParameters parameters;
        BuildAttenuationPasses(mode, m_pointLightCount[d], one, two, parameters);
        ovSimpleShaderMaterialParameters::ApplyToTree(tree, parameters, nullptr);
        ovSimpleShaderMaterialParameters::ApplyToTree(prototypes, parameters, nullptr);
    }
    else if (mode == PointLightSourceMode_AttenuationSinglePass)
    {
        ovTextureSource* source = ovTextureSource::GetInstance();
        spTexture* map = source != nullptr ? source->GetTexture("MultiplicativeAttenuationMapPassTwo") : nullptr;
        ovShaderSwitcherMaterialParameters parameters;
        BuildAttenuationPasses(mode, m_pointLightCount[d], map, nullptr, parameters);
        // The single-pass setup is limited to elements whose own blend mode is opaque; the
        // two-pass setup above goes to the trees without a selection.
        const ovMeshElementSelection_ElementsWithPixelBlendModesThatAre opaque(spPixelBlendMode_Opaque);
        ovSimpleShaderMaterialParameters::ApplyToTree(tree, parameters, &opaque);
        ovSimpleShaderMaterialParameters::ApplyToTree(prototypes, parameters, &opaque);
    }
    // Independent of the point light mode and applied after it, so one tree can receive both.
    if (m_directionalLightSourceMode[d] == DirectionalLightSourceMode_Quadric)
    {
        ovShaderUtil::ApplyToTree(tree, "DiffuseLightingQuadric", true, 0x45u);
        ovShaderUtil::ApplyToTree(prototypes, "DiffuseLightingQuadric", true, 0x45u);
    }
}

void ovDynamicLightingControl::AttachBehaviour(int domainMask, ovDynamicLightBehaviour& behaviour)
{
    // All slots are open to directional lights, as no counts are passed. The control takes
    // ownership, and a light that finds no free slot in any selected domain is deleted at once, so
    // the caller's reference is then no longer valid.
    AttachToSlots(m_directionalLights, nullptr, domainMask, &behaviour);
}

void ovDynamicLightingControl::AttachBehaviour(int domainMask, ovDynamicPointLightBehaviour& behaviour)
{
    // Only slots below the domain's light count are open, so the count must be set before lights
    // are attached. With a count of 2, a third light for that domain alone is deleted at once.
    AttachToSlots(m_pointLights, m_pointLightCount, domainMask, &behaviour);
}

void ovDynamicLightingControl::AttachBehaviour(int domainMask, ovDynamicLightAmbienceBehaviour& behaviour)
{
    // A domain holds one ambience: a new one replaces the old, which is deleted as soon as no
    // domain uses it.
    SetOwned(m_ambience, domainMask, &behaviour);
}

void ovDynamicLightingControl::AttachIlluminationGeometryBehaviour(int domainMask,
                                                                   ovDynamicLightAmbienceBehaviour& behaviour)
{
    bool taken = false;
    for (int d = 0; d < c_domains; ++d)
        if (InMask(domainMask, d))
        {
            m_illuminationGeometryBehaviour[d] = &behaviour;
            taken = true;
        }
    if (!taken)
        delete &behaviour;
}

void ovDynamicLightingControl::SetIrradianceDatabase(int domainMask, ovIrradianceDatabase* database)
{
    // Ownership passes to the control. A null database clears the selected domains and frees what
    // no other domain still holds.
    SetOwned(m_irradianceDatabase, domainMask, database);
}

void ovDynamicLightingControl::SetStaticPointLightSourceSet(int domainMask,
                                                            ovStationaryPointLightSourceSet* set)
{
    SetOwned(m_stationarySet, domainMask, set);
}

void ovDynamicLightingControl::SetIlluminationGeometryFlag(int domainMask, bool on)
{
    // Only stored here; RegisterGeometry reads it, so it must be set before the tree is
    // registered.
    for (int d = 0; d < c_domains; ++d)
        if (InMask(domainMask, d))
            m_illuminationGeometryFlag[d] = on ? 1 : 0;
}

ovDynamicLightAmbienceBehaviour* ovDynamicLightingControl::GetAmbienceBehaviour(int domain) const
{
    // This getter and those below expect a single domain flag. A combined mask gives the fallback,
    // null or 0, even if its domains share one object. The control keeps ownership of what is
    // returned.
    return DomainEntry(m_ambience, domain, nullptr);
}

ovDynamicLightAmbienceBehaviour* ovDynamicLightingControl::GetIlluminationGeometryBehaviour(int domain) const
{
    return DomainEntry(m_illuminationGeometryBehaviour, domain, nullptr);
}

ovStationaryPointLightSourceSet* ovDynamicLightingControl::GetStaticPointLightSourceSet(int domain) const
{
    return DomainEntry(m_stationarySet, domain, nullptr);
}

ovIrradianceDatabase* ovDynamicLightingControl::GetIrradianceDatabase(int domain) const
{
    return DomainEntry(m_irradianceDatabase, domain, nullptr);
}

ovDynamicPointLightBehaviour* ovDynamicLightingControl::GetPointLightBehaviour(int domain, int slot) const
{
    const int d = FlagIndex(domain);
    // The slot is tested against the table size and not against the domain's light count, so
    // lights above a lowered count can still be read.
    return d < 0 || slot < 0 || slot >= c_slotCount ? nullptr : m_pointLights[d][slot];
}

ovDynamicLightBehaviour* ovDynamicLightingControl::GetDirectionalBehaviour(int domain, int slot) const
{
    const int d = FlagIndex(domain);
    return d < 0 || slot < 0 || slot >= c_slotCount ? nullptr : m_directionalLights[d][slot];
}

ovPointLightSourceEnvironment* ovDynamicLightingControl::GetPointLightSourceEnvironment(int domain) const
{
    return DomainEntry(m_pointLightEnvironment, domain, nullptr);
}

ovIlluminationGeometryControl* ovDynamicLightingControl::GetIlluminationGeometryControl(int domain) const
{
    return DomainEntry(m_illuminationGeometryControl, domain, nullptr);
}

int ovDynamicLightingControl::GetPointLightCount(int domain) const
{
    return DomainEntry(m_pointLightCount, domain, 0);
}

int ovDynamicLightingControl::GetPointLightSourceMode(int domain) const
{
    return DomainEntry(m_pointLightSourceMode, domain, 0);
}

int ovDynamicLightingControl::GetDirectionalLightSourceMode(int domain) const
{
    return DomainEntry(m_directionalLightSourceMode, domain, 0);
}

bool ovDynamicLightingControl::Push(int domainIndex, const ovDynamicLightingDomainSample& sample)
{
    // Refuses once the depth has reached c_stackCapacity. The caller has to remember the result,
    // because a refused push must not be matched by a Pop.
    if (m_stackDepth + 1 >= c_stackCapacity + 1)
        return false;
    m_stackIndices[m_stackDepth] = domainIndex;
    m_stackSamples[m_stackDepth] = sample;
    ++m_stackDepth;
    return true;
}

void ovDynamicLightingControl::ApplyTop()
{
    // Applies the stored sample again, so the enclosing domain comes back with the position and
    // override code it was pushed with.
    if (m_stackDepth > 0)
        ApplyDomainState(m_stackIndices[m_stackDepth - 1], m_stackSamples[m_stackDepth - 1]);
}

void ovDynamicLightingControl::Pop()
{
    if (m_stackDepth <= 0)
        return;
    // Once the last entry is gone there is nothing to restore, and the device keeps the state of
    // the domain just left.
    --m_stackDepth;
    ApplyTop();
}

// Switcher.

ovDynamicLightingDomainSwitcher::ovDynamicLightingDomainSwitcher(ovDynamicLightingDomain domain,
                                                                 const ovDynamicLightingDomainSample& sample,
                                                                 SamplePointMode mode)
    : m_domain(domain), m_sample(sample), m_samplePointMode(mode), m_savedOverrideCode(sample.m_overrideCode)
{
}

void ovDynamicLightingDomainSwitcher::Setup(ovDynamicLightingDomain domain,
                                            const ovDynamicLightingDomainSample& sample, SamplePointMode mode)
{
    m_domain = domain;
    m_sample = sample;
    m_samplePointMode = mode;
    // Remembers the override code to return to after a temporary one; PostRenderTree puts it back
    // when the hold count has run out.
    m_savedOverrideCode = sample.m_overrideCode;
    m_holdCount = 0;
}

void ovDynamicLightingDomainSwitcher::PreRenderTree()
{
    ovDynamicLightingControl* control = ovDynamicLightingControl::s_instance;
    if (!m_enabled || control == nullptr)
        return;
    // The position is transformed in a copy, so m_sample keeps its local coordinates and the node
    // can move between renders.
    ovDynamicLightingDomainSample sample = m_sample;
    if (m_samplePointMode != SamplePointMode_World)
    {
        mlTransform localToWorld;
        spSceneUtil::BuildLocalToWorldTransform(localToWorld, this);
        sample.m_position = localToWorld.TransformPoint(sample.m_position);
    }
    const int index = ovDynamicLightingDomainIndex(m_domain);
    // The world-space sample is pushed, so restoring it later needs no transform. The domain is
    // applied even if the stack is full; only the entry is missing then, which m_pushed records
    // for PostRenderTree.
    m_pushed = control->Push(index, sample);
    control->ApplyDomainState(index, sample);
}

void ovDynamicLightingDomainSwitcher::PostRenderTree()
{
    ovDynamicLightingControl* control = ovDynamicLightingControl::s_instance;
    // Tests the same conditions as PreRenderTree. The enabled state must not change between the
    // two calls, or an entry would stay on the stack.
    if (!m_enabled || control == nullptr)
        return;
    // A switcher the full stack refused owns no entry: it only restores the one on top.
    if (m_pushed)
        control->Pop();
    else
        control->ApplyTop();
    m_pushed = false;
    // The count is tested before it is lowered, so a changed override code lasts one render longer
    // than the count: with a hold count of 2 it is used for three renders and reset after the
    // third.
    if (m_holdCount > 0)
        --m_holdCount;
    else
        m_sample.m_overrideCode = m_savedOverrideCode;
}
