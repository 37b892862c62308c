/*
 * Builds the camera's pose by running a list of scripts, each of which adds an offset to what the
 * earlier ones produced. UpdateScripts passes the running pose to each script's Update, then
 * blends in the resulting position and orientation by the script's weight, which Tween fades over
 * time. The fixed camera script turns a set pose into such an offset, and the shake script adds
 * decaying swings. Two helpers at the end build an upright orientation and level a transform.
 */
#include "game/core/OV_Camera.h"

#include "support/ML_Scalar.h"

#include <cmath>

namespace
{


} // namespace

// Rotation scale 0 makes this shake move the position only. The two below mainly turn the view: an
// offset of 1 across a reference of 75 is about 0.76 degrees.
const ovCameraShakeParameters
    ovCameraShakeParameters_HighFrequencyPositionShake(mlVector3D(0.16f, 0.17f, 0.1f), 0.93f, 1.0f, 0.0f,
                                                       0.0f, 0.1f);
const ovCameraShakeParameters ovCameraShakeParameters_HighFrequencyShake(mlVector3D(0.16f, 0.17f, 0.1f),
                                                                         0.93f, -0.05f, 1.0f, 75.0f, 1.0f);
const ovCameraShakeParameters ovCameraShakeParameters_LowFrequencyShake(mlVector3D(0.4f, 0.42f, 0.51f), 0.95f,
                                                                        -0.05f, 1.0f, 75.0f, 10.0f);

// ---- ovCameraScript ----

void ovCameraScript::Update(float dt, const mlVector3D&, const mlQuaternion&, float)
{
    if (!m_tweening)
        return;
    m_tweenElapsed += dt;
    if (m_tweenElapsed < m_tweenDuration)
    {
        const float t = m_tweenElapsed / m_tweenDuration;
        // Eases in and out: a quarter of the way through a fade from 0 to 1 the weight is 0.156,
        // not 0.25.
        m_weight = m_tweenStart + (3.0f * t * t - 2.0f * t * t * t) * (m_tweenTarget - m_tweenStart);
        return;
    }
    m_tweening = false;
    m_tweenElapsed = 0.0f;
    m_tweenDuration = 0.0f;
    // Set to the exact target, so a fade to 1 meets the w == 1.0f test in UpdateScripts. A
    // duration of 0 comes straight here and never divides by it.
    m_weight = m_tweenTarget;
}

// Starts from the current weight, so a new fade can interrupt a running one without a jump.
void ovCameraScript::Tween(float targetWeight, float duration)
{
    m_tweenDuration = duration;
    m_tweenElapsed = 0.0f;
    m_tweenStart = m_weight;
    m_tweenTarget = targetWeight;
    m_tweening = true;
}

// ---- ovFixedCameraScript ----

void ovFixedCameraScript::Update(float dt, const mlVector3D& position, const mlQuaternion& orientation,
                                 float fov)
{
    ovCameraScript::Update(dt, position, orientation, fov);
    // Stored as the difference from the pose so far, so that adding it at full weight lands
    // exactly on the fixed position.
    m_position = m_fixedPosition - position;
    // The conjugate with all signs flipped, which for a unit quaternion is the same rotation as
    // the inverse.
    const mlQuaternion inverse(-orientation.w, orientation.x, orientation.y, orientation.z);
    m_orientation = inverse * m_fixedOrientation;
    m_fieldOfView = m_fixedFieldOfView - fov;
}

void ovFixedCameraScript::SetFixedCamera(const mlVector3D& position, const mlQuaternion& orientation,
                                         float fov)
{
    m_fixedPosition = position;
    m_fixedOrientation = orientation;
    m_fixedFieldOfView = fov;
}

// ---- Shakes ----

ovCameraShakeParameters::ovCameraShakeParameters(const mlVector3D& period, float decay, float positionScale,
                                                 float rotationScale, float rotationReference,
                                                 float amplitudeLimit)
    : m_period(period), m_decay(decay), m_positionScale(positionScale), m_rotationScale(rotationScale),
      m_rotationReference(rotationReference), m_amplitudeLimit(amplitudeLimit)
{
}

// The amplitude limit is left out, so a shake differing only in its limit joins the existing entry
// and is held to that entry's limit.
bool ovCameraShakeParameters::SameKind(const ovCameraShakeParameters& other) const
{
    return m_period.x == other.m_period.x && m_period.y == other.m_period.y &&
           m_period.z == other.m_period.z && m_decay == other.m_decay &&
           m_positionScale == other.m_positionScale && m_rotationScale == other.m_rotationScale &&
           m_rotationReference == other.m_rotationReference;
}

ovShakeScript::ovShakeScript()
{
    m_fieldOfView = 0.0f;
}

void ovShakeScript::Update(float dt, const mlVector3D&, const mlQuaternion&, float)
{
    // Rebuilt from nothing on each update, because the loop below accumulates over all shakes.
    m_position = mlVector3DZero;
    m_orientation = mlQuaternionIdentity;
    for (int i = 0; i < m_shakeCount; ++i)
    {
        Shake& shake = m_shakes[i];
        const ovCameraShakeParameters& p = shake.m_parameters;
        float* timers[3] = {&shake.m_timer.x, &shake.m_timer.y, &shake.m_timer.z};
        const float periods[3] = {p.m_period.x, p.m_period.y, p.m_period.z};
        float c[3];
        for (int k = 0; k < 3; ++k)
        {
            *timers[k] += dt;
            // The period is above 0 (AddShake refuses others); fmod keeps a huge step bounded.
            if (*timers[k] > periods[k])
            {
                *timers[k] = std::fmod(*timers[k], periods[k]);
                if (*timers[k] == 0.0f)
                    *timers[k] = periods[k];
            }
            // A new timer starts near the cosine's peak, so a shake hits at nearly full strength
            // at once. Half a period later, 0.08 of 0.16, it has swung fully to the other side.
            c[k] = mlCosFast(mlAngleNormalise(c_mlTwoPi * *timers[k] / periods[k]));
        }
        // Applied once per update whatever dt is: a decay of 0.93 leaves about 48 percent after
        // ten updates.
        shake.m_amplitude *= p.m_decay;
        const mlVector3D offset(shake.m_amplitude.x * c[0], shake.m_amplitude.y * c[1],
                                shake.m_amplitude.z * c[2]);
        // Also keeps out a reference of 0 with no rotation, where the vector to normalise would be
        // zero.
        if (p.m_rotationScale > 0.0f)
        {
            mlVector3D d = mlVectorX * p.m_rotationReference + offset * p.m_rotationScale;
            d.Normalise();
            m_orientation = m_orientation * mlQuaternionFromVectorRotation(mlVectorX, d);
        }
        m_position += offset * p.m_positionScale;
    }
}

void ovShakeScript::AddShake(const mlVector3D& amplitude, const ovCameraShakeParameters& parameters)
{
    // Written as a negated test so that a period that is not a number is refused along with zero
    // and negative ones.
    if (!(parameters.m_period.x > 0.0f && parameters.m_period.y > 0.0f && parameters.m_period.z > 0.0f))
        return;
    Shake* entry = nullptr;
    for (int i = 0; i < m_shakeCount && entry == nullptr; ++i)
    {
        if (m_shakes[i].m_parameters.SameKind(parameters))
            entry = &m_shakes[i];
    }
    if (entry == nullptr)
    {
        // A new kind is dropped when the table is full, while kinds already in it can still be
        // strengthened.
        if (m_shakeCount == c_maxShakes)
            return;
        entry = &m_shakes[m_shakeCount++];
        entry->m_parameters = parameters;
        entry->m_timer = mlVector3DZero;
        entry->m_amplitude = mlVector3DZero;
    }
    const float limit = entry->m_parameters.m_amplitudeLimit;
    // Adds to what is left of the old swing and keeps its timer, so the phase runs on. With a
    // limit of 0.1, a remaining 0.06 plus 0.08 is cut to 0.1.
    entry->m_amplitude += amplitude;
    entry->m_amplitude.x = mlClamp(entry->m_amplitude.x, -limit, limit);
    entry->m_amplitude.y = mlClamp(entry->m_amplitude.y, -limit, limit);
    entry->m_amplitude.z = mlClamp(entry->m_amplitude.z, -limit, limit);
}

// ---- ovCamera ----

ovCamera::ovCamera()
{
    SetFieldOfView(90.0f);
    SetClipRange(0.2f, 20000.0f);
}

ovCamera::~ovCamera()
{
    for (int i = 0; i < m_scriptCount; ++i)
        delete m_scripts[i];
}

// The camera deletes its registered scripts, so each must come from new and be registered once.
// The order of registration is the order in which they build on each other.
void ovCamera::RegisterScript(ovCameraScript* script)
{
    if (m_scriptCount < c_maxScripts)
        m_scripts[m_scriptCount++] = script;
}

void ovCamera::UpdateScripts(float dt)
{
    mlVector3D position = mlVector3DZero;
    mlQuaternion orientation = mlQuaternionIdentity;
    float fov = 0.0f;
    for (int i = 0; i < m_scriptCount; ++i)
    {
        ovCameraScript& script = *m_scripts[i];
        // An inactive script is not updated either, so its fade stands still until it is active
        // again.
        if (!script.m_active)
            continue;
        script.Update(dt, position, orientation, fov);
        const float w = script.GetWeight();
        if (w == 1.0f)
        {
            position += script.GetPosition();
            orientation = orientation * script.GetOrientation();
        }
        else
        {
            position += script.GetPosition() * w;
            orientation = orientation * mlQuaternionInterpolateFromIdentity(w, script.GetOrientation());
        }
        fov += script.GetFieldOfView();
    }
    // Comes before the results are stored, since it takes position and orientation by reference
    // and a change there has to reach both the composed copies and the camera.
    ManageImageQuality(position, orientation, fov);
    m_composedPosition = position;
    m_composedOrientation = orientation;
    m_composedFieldOfView = fov;
    SetPosition(position);
    SetOrientation(orientation);
    SetFieldOfView(fov);
}

int ovCamera::Effect(int)
{
    return 0;
}

void ovCamera::ManageImageQuality(mlVector3D&, mlQuaternion&, float) {}

// ---- Orientation helpers ----

mlQuaternion CalcCameraOrientation(const mlVector3D& direction, const mlVector3D& up,
                                   const mlQuaternion& previous)
{
    mlVector3D f = direction;
    if (f.MagnitudeSquared() == 0.0f)
        return previous;
    f.Normalise();
    mlVector3D r = mlVectorCross(up, f);
    // A direction parallel to up leaves no sideways axis, so the previous orientation is kept, as
    // for a zero direction.
    if (r.MagnitudeSquared() < 1e-12f)
        return previous;
    r.Normalise();
    // Recomputed so that the three axes stay square when up is tilted. Forward X with up Z gives Y
    // and Z, the identity.
    mlVector3D u = mlVectorCross(f, r);
    u.Normalise();
    return mlQuaternionFromRotationMatrix(mlMatrix3x3(f, r, u));
}

// Keeps only the heading: a forward of (0.6, 0, 0.8) becomes (1, 0, 0). A vertical forward has no
// heading, so the input is passed through unlevelled.
void GetTransformAlignZAxis(mlMatrix3x4& out, const mlMatrix3x4& in)
{
    mlVector3D forward(in[0].x, in[0].y, 0.0f);
    if (forward.MagnitudeSquared() == 0.0f)
    {
        out = in;
        return;
    }
    forward.Normalise();
    const mlVector3D up = mlVectorZ;
    const mlVector3D left = mlVectorCross(up, forward);
    out[0] = mlVectorCross(left, up);
    out[1] = left;
    out[2] = up;
    out[3] = in[3];
}
