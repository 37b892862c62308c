/*
 * Holds what effects have in common: their basic fields, the stored form of those fields, their
 * volume and the camera's motion, plus the list of factories that makes an effect from its stored
 * type name. Reading and writing run through the same functions, so the order of the calls is the
 * stored layout. Transforms and converted camera deltas are returned by reference to variables
 * shared by all effects, so a caller copies a result it wants to keep past another call.
 */
#include "render/extras/effects/SP_EffectBase.h"

#include "render/extras/effects/SP_EffectGroup.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/extras/textures/SP_Texture.h"
#include "render/extras/textures/SP_TextureArchive.h"

#include "render/device/SP_ColorPacked.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneSerialise.h"
#include "render/scene/SP_SceneUtil.h"

#include "files/HR_Serialiser.h"

#include <cstring>

float spxEffectBase::s_timeStep = 1.0f / 30.0f;
bool spxEffectBase::s_isRootLevel = false;

namespace
{

// The shared results of GetLocalToWorld and the camera deltas.
mlTransform g_localToWorld;
mlVector3D g_linearDelta(0.0f, 0.0f, 0.0f);
mlVector3D g_angularDelta(0.0f, 0.0f, 0.0f);
const mlVector3D c_zero(0.0f, 0.0f, 0.0f);

} // namespace

spxEffectBase::spxEffectBase() : m_position(0.0f, 0.0f, 0.0f), m_colour(spColorWhite) {}

spxEffectBase::~spxEffectBase()
{
    // A group that deletes its effects also comes through here, so its list and count shrink while
    // its own destructor runs.
    if (m_group != nullptr)
        m_group->RemoveEffect(this);
    spxEffectManager::ForgetEffect(this);
}

void spxEffectBase::TransformCoordinates(const mlTransform& transform)
{
    m_position = transform.TransformPoint(m_position);
    m_radius *= transform.GetScale();
}

void spxEffectBase::CloneData(spxEffectBase& target) const
{
    target.m_position = m_position;
    target.m_radius = m_radius;
    target.m_colour = m_colour;
    target.m_texture = m_texture;
    target.m_pixelBlend = m_pixelBlend;
    target.m_disabled = m_disabled;
}

void spxEffectBase::SerialiseData(hrSerialiser& s)
{
    SerialiseEffectData(s);
}

// Text layout (binary: the values alone, the name as a counted string):
//   Version\t<int>
//   Position: (<x> <y> <z>)
//   Radius: <float>
//   Color: (<red> <green> <blue> <alpha>)
//   PixelBlend      <int>          (label padded to the label width)
//   Texture\t"<name>"              (empty: no texture)
bool spxEffectBase::SerialiseEffectData(hrSerialiser& s)
{
    // On a mismatch the fields keep the values they had, so a newly made effect stays at its
    // constructor's defaults.
    if (!SerialiseVersion(s, GetCodeVersion()))
        return false;

    // The locals for position and colour carry the current values out when writing and take the
    // stored ones when reading; the members change only at the end, once the stream has proved
    // good.
    float position[3] = {m_position.x, m_position.y, m_position.z};
    SerialiseFloats(s, "Position: (", position, 3);
    s.TextFormatting("Radius: ");
    s.Serialise(m_radius);
    s.TextNewLine();
    float colour[4] = {m_colour.r, m_colour.g, m_colour.b, m_colour.a};
    SerialiseFloats(s, "Color: (", colour, 4);
    spSerialise(s, m_pixelBlend, "PixelBlend");

    kswString name;
    if (!s.Input() && m_texture != nullptr)
        name = m_texture->GetName();
    s.TextFormatting("Texture\t");
    s.StringData(name);
    s.TextNewLine();

    if (s.Input() && s.Good())
    {
        m_position.Set(position[0], position[1], position[2]);
        m_colour = spColor(colour[0], colour[1], colour[2], colour[3]);
        spTextureArchive* archive = spTextureArchive::GetInstance();
        m_texture = name.empty() || archive == nullptr ? nullptr : archive->GetTexture(name.c_str());
    }
    return s.Good();
}

bool spxEffectBase::SerialiseVersion(hrSerialiser& s, int codeVersion)
{
    // Starting from the code's version lets one call serve both directions: writing stores it,
    // reading replaces it.
    int version = codeVersion;
    s.TextFormatting("Version\t");
    s.Serialise(version);
    s.TextNewLine();
    if (s.Input() && (!s.Good() || version != codeVersion))
    {
        if (s.Good())
            s.SeekBlockEnd();
        return false;
    }
    return s.Good();
}

void spxEffectBase::SerialiseFloats(hrSerialiser& s, const char* label, float* values, int count)
{
    s.TextFormatting(label);
    for (int i = 0; i < count; ++i)
        s.Serialise(values[i]);
    s.TextFormatting(")");
    s.TextNewLine();
}

void spxEffectBase::SerialiseVector(hrSerialiser& s, const char* label, mlVector3D& v)
{
    float values[3] = {v.x, v.y, v.z};
    SerialiseFloats(s, label, values, 3);
    if (s.Input() && s.Good())
        v.Set(values[0], values[1], values[2]);
}

spBoundingVolume spxEffectBase::GetBoundingVolume() const
{
    return spBoundingVolume(m_position, 2.0f * m_radius);
}

const mlTransform& spxEffectBase::GetLocalToWorld() const
{
    if (m_group == nullptr || m_group->GetScene() == nullptr)
        return mlTransformIdentity;
    // Built anew on each call, so a group that has moved since the last call is seen at its new
    // place.
    spSceneUtil::BuildLocalToWorldTransform(g_localToWorld, m_group);
    return g_localToWorld;
}

const mlVector3D& spxEffectBase::GetCameraDeltaLinear() const
{
    return CameraDelta(false);
}

const mlVector3D& spxEffectBase::GetCameraDeltaAngular() const
{
    return CameraDelta(true);
}

const mlVector3D& spxEffectBase::CameraDelta(bool angular) const
{
    const spSceneDisplay* display = spGetSceneDisplay();
    if (display == nullptr)
        return c_zero;
    const spxEffectManager::DisplayInstance& record = spxEffectManager::GetCurrentDisplayInstance(display);
    const mlVector3D& delta = angular ? record.m_angularDelta : record.m_linearDelta;
    // World-space effects get the manager's own record. Others get a converted copy, with one
    // variable for each kind so that a linear and an angular result can be held together.
    if (RenderInWorldSpace())
        return delta;
    mlVector3D& result = angular ? g_angularDelta : g_linearDelta;
    // Inside a scene this also overwrites the transform an earlier GetLocalToWorld call returned
    // by reference.
    result = GetLocalToWorld().TransformVector(delta);
    return result;
}

uint32_t spxEffectBase::GetPackedColor() const
{
    return spColorToPacked(m_colour);
}

// spxEffectFactory

spxEffectFactory* spxEffectFactory::s_firstFactory = nullptr;

// New factories go to the front: constructing A, then B gives the list B, A. The head is null
// before any constructor runs, so the order in which files build their static factories does not
// matter.
spxEffectFactory::spxEffectFactory() : m_next(s_firstFactory)
{
    s_firstFactory = this;
}

spxEffectFactory::~spxEffectFactory()
{
    // Walking by the address of each link lets the first factory be unlinked like a later one.
    for (spxEffectFactory** link = &s_firstFactory; *link != nullptr; link = &(*link)->m_next)
        if (*link == this)
        {
            *link = m_next;
            break;
        }
}

const spxEffectFactory* spxEffectFactory::Find(const char* name)
{
    // Of two factories with the same name the one constructed last is found, as it is nearer the
    // head.
    for (const spxEffectFactory* factory = s_firstFactory; factory != nullptr; factory = factory->m_next)
        if (std::strcmp(factory->GetEffectName(), name) == 0)
            return factory;
    return nullptr;
}

spxEffectBase* spxEffectFactory::Create(const char* name)
{
    const spxEffectFactory* factory = Find(name);
    return factory != nullptr ? factory->CreateInstance() : nullptr;
}
