/*
 * Plays a scripted explosion by rescaling and recolouring the named parts of a small model. The
 * first instance reads the master model from disk and draws it, and later ones draw clones. Occur
 * leaves its flags in a static, SetActive(true) reads them to choose the parts and the shake, and
 * UpdateSparkle turns the clock into a frame that Animate applies. A part that the model lacks
 * stays a null pointer, which the helpers here accept.
 */
#include "game/effects/OV_BallExplosionSparkle.h"

#include "game/core/OV_Camera.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_View.h"
#include "game/effects/OV_SparkleManager.h"
#include "game/materials/OV_RegulatedRenderState.h"

#include "files/HR_Directory.h"
#include "files/HR_FileStream.h"
#include "files/HR_Serialiser.h"
#include "files/HR_ZipArchive.h"
#include "render/extras/effects/SP_EffectBase.h"
#include "render/extras/effects/SP_EffectGroup.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneOptimiser.h"
#include "render/scene/SP_SurfaceProperties.h"
#include "support/ML_Transform.h"

// Points at the model that hangs under the first instance, not at a separate copy. It must be
// cleared when that instance goes, or the next constructor would clone a dead tree.
spSceneNode* ovBallExplosionSparkle::s_origModel = nullptr;
int32_t ovBallExplosionSparkle::s_flags = 0;

namespace
{

constexpr uint32_t c_optimiseOptions = 387;

const spColor c_white(1.0f, 1.0f, 1.0f, 1.0f);
const spColor c_yellow(1.0f, 1.0f, 0.0f, 1.0f);
const spColor ovColorOrange(1.0f, 0.5f, 0.0f, 1.0f);
const spColor c_red(1.0f, 0.0f, 0.0f, 1.0f);
const spColor c_black(0.0f, 0.0f, 0.0f, 1.0f);

// One point of a piecewise linear curve. KeyValue needs the frames of a table in ascending order;
// the tables start at frame 1 because GetFrame gives 1 at time 0.
struct Key
{
    float m_frame;
    float m_value;
};

// At frame 2, halfway between the first two keys, the beams have scale 1 + 0.5 * 99 = 50.5. They
// overshoot to 100 at frame 3 and then shrink.
constexpr Key c_lightBeamScales[] = {{1, 1}, {3, 100}, {10, 80}, {20, 50}};
constexpr Key c_sparks1Scales[] = {{1, 1}, {5, 33}, {10, 56}, {15, 70}, {20, 80}, {25, 88}, {30, 93}};
constexpr Key c_sparks2Scales[] = {{1, 1}, {5, 1}, {15, 75}, {20, 95}, {30, 105}};
// Two equal keys hold a value: the blast wave stays at scale 1 up to frame 8 and only then
// spreads.
constexpr Key c_blastWaveScales[] = {{1, 1}, {8, 1}, {15, 40}, {21, 65}, {28, 76}, {35, 82}};
constexpr Key c_sphereScales[] = {{1, 1}, {2, 6}, {4, 11}, {10, 16}, {25, 19}};
constexpr Key c_flareRadii[] = {{1, 1}, {4, 14}, {9, 11.5f}, {25, 1.5f}};

// The value between the keys at the frame; false from the last key on (the value is held).
template <size_t N>
bool KeyValue(const Key (&keys)[N], float frame, float& value)
{
    // From the last key on, the output is left untouched, so the part keeps the scale of the last
    // update before that key. The negated test also turns away a frame that is not a number.
    if (!(frame < keys[N - 1].m_frame))
        return false;
    for (size_t i = 1; i < N; ++i)
    {
        if (frame < keys[i].m_frame)
        {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            // The pair found is the first whose end lies after the frame, so t runs from 0 up to,
            // but not including, 1. The ascending order also keeps the divisor above zero.
            const float t = (frame - a.m_frame) / (b.m_frame - a.m_frame);
            value = a.m_value + t * (b.m_value - a.m_value);
            return true;
        }
    }
    return false;
}

template <size_t N>
void ScalePart(spSceneNode* part, const Key (&keys)[N], float frame)
{
    float scale = 0.0f;
    if (part != nullptr && KeyValue(keys, frame, scale))
        part->SetScale(scale);
}

spColor Blend(const spColor& a, const spColor& b, float t)
{
    return spColor(a.r + t * (b.r - a.r), a.g + t * (b.g - a.g), a.b + t * (b.b - a.b), 1.0f);
}

// Dimming the colour is how the parts fade. They are drawn additively, so a black part adds
// nothing to the picture, and the alpha can stay at 1.
spColor Times(const spColor& colour, float factor)
{
    return spColor(colour.r * factor, colour.g * factor, colour.b * factor, 1.0f);
}

// The red, green and blue of every element's material; the opacity stays.
void ColourPart(spMeshSurface* part, const spColor& colour)
{
    if (part == nullptr)
        return;
    for (int i = 0; i < part->GetElementCount(); ++i)
        if (spSurfaceProperties* properties = part->GetElement(i).GetSurfaceProperties())
        {
            spColor& diffuse = properties->GetMaterial().m_diffuse;
            diffuse.r = colour.r;
            diffuse.g = colour.g;
            diffuse.b = colour.b;
        }
}

// Additive blending, texture blend 0 and filter 1 on every element.
void MakeAdditive(spMeshSurface* part)
{
    // Run on the master's meshes only, before any clone is taken. The flare is not a mesh surface
    // and gets its additive blend in Animate instead.
    if (part == nullptr)
        return;
    for (int i = 0; i < part->GetElementCount(); ++i)
        if (spSurfaceProperties* properties = part->GetElement(i).GetSurfaceProperties())
        {
            spRenderStatePackedGroup& group = properties->GetRenderStateGroup();
            group.Set(spRenderStatePackedGroup::Field_PixelBlend, spPixelBlendMode_Add);
            group.Set(spRenderStatePackedGroup::Field_TextureBlend, 0);
            group.Set(spRenderStatePackedGroup::Field_TextureFilter, 1);
        }
}

spMeshSurface* FindMesh(spSceneNode& model, const char* name)
{
    spSceneNode* node = model.FindNode(name);
    // The type must match exactly: a node of a derived class is refused as well. This check is
    // what makes the static cast below valid.
    if (node == nullptr || !(node->GetTypeInformation() == spMeshSurface::GetStaticTypeInformation()))
        return nullptr;
    return static_cast<spMeshSurface*>(node);
}

void ShowPart(spSceneNode* part, bool on)
{
    if (part != nullptr)
        part->SetAttribute(ovSparkleBase::c_drawsItself, on);
}

} // namespace

void ovAdditiveStateSwitcher::PreRenderTree()
{
    // Additive parts overlap one another. If they wrote depth, whichever was drawn first would
    // hide the glow behind it, so writing is off until PostRenderTree resets the option.
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
        environment->SetRenderOption(ovRegulatedRenderOption_DepthWrite, false);
}

void ovAdditiveStateSwitcher::PostRenderTree()
{
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
        environment->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
}

ovBallExplosionSparkle::ovBallExplosionSparkle(ovSparkleManager* manager) : ovSparkleBase(manager)
{
    if (s_origModel == nullptr)
    {
        // If the stream cannot be opened, the empty node stays as the master. No parts are found,
        // later instances clone the empty node, and the file is not tried again until the instance
        // holding the master is destroyed.
        s_origModel = new spSceneNode;
        hrDirectory::Push("/sparkle/");
        {
            // The inner block ends the stream and the archive while the pushed directory is still
            // current. Push and Pop must stay paired on every path.
            const hrZipArchive archive("ballexpl.zip", "");
            hrBinaryFileInputStream stream(kswString("ballexp.sbin"));
            if (stream.Good())
            {
                hrSerialiser serialiser(&stream);
                s_origModel->Serialise(serialiser);
                stream.Close();
            }
        }
        hrDirectory::Pop();
        m_model = s_origModel;
        // The parts are looked up before the optimiser runs and not again afterwards, so the
        // options passed to it must leave these nodes alive and in place.
        FindParts();
        for (spMeshSurface* part : {m_sphere, m_sparks2, m_sparks1, m_blastWave, m_lightBeams})
            MakeAdditive(part);
        spSceneOptimiser::Optimise(s_origModel, c_optimiseOptions, nullptr);
    }
    else
    {
        m_model = s_origModel->CloneTree();
        FindParts();
    }
    // Each part gets its transform now (the script's first key is scale 1, which needs none), so
    // that playing allocates nothing.
    for (spSceneNode* part : {static_cast<spSceneNode*>(m_sphere), static_cast<spSceneNode*>(m_blastWave),
                              static_cast<spSceneNode*>(m_sparks1), static_cast<spSceneNode*>(m_sparks2),
                              static_cast<spSceneNode*>(m_lightBeams)})
        if (part != nullptr)
        {
            // Scaling by 2 makes the node need a real transform; the scale it had is then put
            // back.
            const float scale = part->GetScale();
            part->Scale(2.0f);
            part->SetScale(scale);
        }
    if (m_model != nullptr)
    {
        // The chain is sparkle, switcher, model, so the switcher's two calls bracket the drawing
        // of the whole model.
        auto* switcher = new ovAdditiveStateSwitcher;
        switcher->SetParent(this, 0);
        m_model->SetParent(switcher, 0);
    }
}

ovBallExplosionSparkle::~ovBallExplosionSparkle()
{
    // Only the instance that drew the master resets the pointer. Clones have trees of their own
    // and play on, while the next instance built reads the file afresh.
    if (m_model == s_origModel)
        s_origModel = nullptr;
}

void ovBallExplosionSparkle::FindParts()
{
    if (m_model == nullptr)
        return;
    m_sphere = FindMesh(*m_model, "exp_sphere");
    m_blastWave = FindMesh(*m_model, "exp_blastwave");
    m_sparks1 = FindMesh(*m_model, "exp_sparks1");
    m_sparks2 = FindMesh(*m_model, "exp_sparks2");
    m_lightBeams = FindMesh(*m_model, "lightbeams");
    spSceneNode* group = m_model->FindNode("EffectGroup_Flare");
    if (group != nullptr && group->GetTypeInformation() == spxEffectGroup::GetStaticTypeInformation())
    {
        m_flareGroup = static_cast<spxEffectGroup*>(group);
        // Only the first effect of the group is animated, while showing and hiding goes through
        // the group.
        m_flare = m_flareGroup->GetEffect(0);
    }
}

int ovBallExplosionSparkle::GetPartCount() const
{
    int count = m_flare != nullptr ? 1 : 0;
    for (const spMeshSurface* part : {m_sphere, m_blastWave, m_sparks1, m_sparks2, m_lightBeams})
        count += part != nullptr ? 1 : 0;
    return count;
}

ovBallExplosionSparkle* ovBallExplosionSparkle::Occur(const mlVector3D& position, const mlQuaternion& orientation,
                                                      float scale, int32_t flags, spSceneNode* parent)
{
    // Stored before the request, because SetActive reads the static and not a member. A later
    // Occur overwrites it, so it holds good only for the activation that follows. Flags of 33, for
    // example, show the sparks and the sphere.
    s_flags = flags;
    ovSparkleManager* manager = ovSparkleManager::GetInstance();
    if (manager == nullptr)
        return nullptr;
    return static_cast<ovBallExplosionSparkle*>(
        manager->RequestSparkle(SparkleType_BallExplosionSparkle, position, orientation, scale, parent));
}

void ovBallExplosionSparkle::SetActive(bool on)
{
    if (on)
    {
        ShowPart(m_sparks1, (s_flags & Flag_Sparks) != 0);
        ShowPart(m_sparks2, (s_flags & Flag_Sparks) != 0);
        ShowPart(m_blastWave, (s_flags & Flag_BlastWave) != 0);
        ShowPart(m_flareGroup, (s_flags & Flag_Flare) != 0);
        ShowPart(m_lightBeams, (s_flags & Flag_LightBeams) != 0);
        ShowPart(m_sphere, (s_flags & Flag_Sphere) != 0);
        ovView* view = ovGame::s_instance != nullptr && ovGame::s_instance->GetViewCount() > 0
                           ? ovGame::s_instance->GetView(0)
                           : nullptr;
        ovCamera* camera = view != nullptr ? view->GetCamera() : nullptr;
        ovShakeScript* shake = view != nullptr ? view->GetShakeScript() : nullptr;
        if ((s_flags & Flag_Shake) != 0 && camera != nullptr && shake != nullptr)
        {
            // The sparkle must already be in its place when it is switched on, since the shake is
            // worked out once, here. A missing transform counts as the origin.
            const mlTransform* own = GetLocalToParentTransform();
            const mlTransform* theirs = camera->GetLocalToParentTransform();
            mlVector3D d = (theirs != nullptr ? theirs->GetTranslation() : mlVector3DZero) -
                           (own != nullptr ? own->GetTranslation() : mlVector3DZero);
            // Taken before d is normalised, as the strength below needs the distance and the
            // direction needs a unit vector.
            const float q = d.MagnitudeSquared();
            const float range = c_shakeRange * c_shakeRange;
            if (q < range)
            {
                d.NormaliseSafe();
                // The push points from the explosion to the camera and weakens with the squared
                // distance: 1.5 at the centre, 1.5 * (900 - 225) / 900 = 1.125 at distance 15, and
                // nothing at 30.
                shake->AddShake(d * (1.5f * (range - q) / range), ovCameraShakeParameters_HighFrequencyPositionShake);
            }
        }
    }
    ovSparkleBase::SetActive(on);
}

void ovBallExplosionSparkle::Animate(float f)
{
    ScalePart(m_lightBeams, c_lightBeamScales, f);
    ScalePart(m_sparks1, c_sparks1Scales, f);
    ScalePart(m_sparks2, c_sparks2Scales, f);
    ScalePart(m_blastWave, c_blastWaveScales, f);
    ScalePart(m_sphere, c_sphereScales, f);
    float radius = 0.0f;
    if (m_flare != nullptr && KeyValue(c_flareRadii, f, radius))
        m_flare->SetRadius(radius);

    // The factor is 1 at frame 1 and 0 at frame 12. The black branch keeps it from going negative
    // while the beams are still being scaled.
    ColourPart(m_lightBeams, f < 12.0f ? Times(c_white, (12.0f - f) / 11.0f) : c_black);
    ColourPart(m_sparks1, f < 15.0f ? c_white : f < 25.0f ? Times(c_white, 1.0f - (f - 15.0f) / 10.0f) : c_black);
    ColourPart(m_sparks2, f < 15.0f ? c_white : f < 30.0f ? Times(c_white, 1.0f - (f - 15.0f) / 15.0f) : c_black);
    // No black branch is needed: the factor reaches 0 at frame 35, and UpdateSparkle does not call
    // this from that frame on.
    ColourPart(m_blastWave, f < 25.0f ? c_white : Times(c_white, 1.0f - (f - 25.0f) / 10.0f));
    spColor sphere = c_black;
    if (f < 6.0f)
        sphere = Blend(c_white, c_yellow, (f - 1.0f) / 5.0f);
    else if (f < 20.0f)
        sphere = Times(Blend(c_yellow, ovColorOrange, (f - 6.0f) / 14.0f), 1.0f - (f - 6.0f) / 19.0f);
    else if (f < 25.0f)
        sphere = Times(Blend(ovColorOrange, c_red, (f - 20.0f) / 5.0f), 1.0f - (f - 6.0f) / 19.0f);
    ColourPart(m_sphere, sphere);

    if (m_flare != nullptr)
    {
        m_flare->SetPixelBlend(spPixelBlendMode_Add);
        if (f < 4.0f)
            m_flare->SetColor(c_white);
        else if (f < 25.0f)
            m_flare->SetColor(Blend(c_white, c_black, (f - 4.0f) / 21.0f));
    }
}

void ovBallExplosionSparkle::UpdateSparkle(float dt)
{
    // The frame is taken before the clock moves, so a fresh explosion shows frame 1 first. With
    // steps of 0.05 s it then shows frames 3, 5 and so on, and the end at 35 falls at 0.85 s.
    const float frame = GetFrame();
    if (!(frame < c_lastFrame))
    {
        SetActive(false);
        return;
    }
    Animate(frame);
    m_updated = 1;
    m_time += dt;
}
