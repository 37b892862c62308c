// The weapon carousel of the 2D HUD: the current weapon large with its glow at the front, the other
// held weapons small in a column above it; a change of weapon rotates the column in 0.35 s, a pick-up
// pulses for 0.8 s with two sparkles.
#include "game/ui/OV_HUDElements2D.h"

#include "support/ML_Scalar.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/player/OV_PlayerCreature.h"

#include "render/device/SP_ColorPacked.h"
#include "render/device/SP_Immediate.h"
#include "shell/SH_Random.h"

#include <cmath>

namespace
{

// Shared by all weapons and switched on each unpaused draw of a pulsing weapon, so the glow
// alternates between its two pulse colours.
bool s_flipPowerupColours = false;


// Guards every use of an inventory or pick-up value as an index into m_weaponSlots.
bool IsPlayerWeapon(int32_t weapon)
{
    return weapon >= 0 && weapon < ovHUDElements2D::c_playerWeaponCount;
}

// Replaces the top byte and keeps the colour: 0xFF0F99FF with alpha 102 becomes 0x660F99FF.
uint32_t WithAlpha(uint32_t packed, uint32_t alpha)
{
    return (packed & 0x00FFFFFFu) | (alpha & 0xFFu) << 24;
}

float RandomUnit()
{
    shRandom* random = shRandom::GetInstance();
    // Without a generator the result is 0, which leaves the glow's jitter at one constant value.
    return random != nullptr ? random->GetFloat(0.0f, 1.0f) : 0.0f;
}

void Rect(float x0, float y0, float x1, float y1, uint32_t colour, const float* st)
{
    spScreenVertex a;
    a.x = x0;
    a.y = y0;
    a.colour = colour;
    a.u = st[0];
    a.v = st[1];
    spScreenVertex b;
    b.x = x1;
    b.y = y1;
    b.colour = colour;
    b.u = st[2];
    b.v = st[3];
    spImmediate::RenderRect(a, b);
}

// The beam weapon's shape: the rectangle turned into a polygon with its texture turned a quarter.
void QuarterTurned(float x0, float y0, float x1, float y1, uint32_t colour, const float* st)
{
    spScreenVertex v[4];
    const float xs[4] = {x0, x0, x1, x1};
    const float ys[4] = {y0, y1, y1, y0};
    // Along y the s coordinate changes and along x the t coordinate, which is the quarter turn.
    // Swapping the order of these entries would shear or mirror the icon.
    const float us[4] = {st[0], st[2], st[2], st[0]};
    const float vs[4] = {st[1], st[1], st[3], st[3]};
    for (int i = 0; i < 4; ++i)
    {
        v[i].x = xs[i];
        v[i].y = ys[i];
        v[i].colour = colour;
        v[i].u = us[i];
        v[i].v = vs[i];
    }
    spImmediate::RenderPolygon(v, 4);
}

} // namespace

// Moves each slotted weapon one place towards slot 5 and sends the front one to the far end. With
// three weapons in slots 5, 4 and 3, m_freeSlot is 3, and they become 3, 5 and 4. Needs an
// m_freeSlot that matches the slots in use; weapons at -1 stay out.
void ovHUDElements2D::StepRing()
{
    for (ovHUDWeaponSlot& record : m_weaponSlots)
    {
        if (record.m_slot == 5)
            record.m_slot = m_freeSlot;
        else if (record.m_slot != -1)
            ++record.m_slot;
    }
}

// Deals slots from 5 downwards, starting at the front weapon and going round in weapon order, to
// those already slotted plus the new one. With weapon 2 in front, 4 behind it and 3 new, the
// result is 2 in slot 5, 3 in slot 4 and 4 in slot 3. The used slots are thus contiguous again.
void ovHUDElements2D::Renumber(int32_t unslotted, int32_t front, int32_t used)
{
    const int32_t start = front >= 0 ? front : 0;
    int32_t next = 5;
    int32_t numbered = 0;
    for (int32_t i = 0; i < c_playerWeaponCount && numbered < used + 1; ++i)
    {
        ovHUDWeaponSlot& record = m_weaponSlots[(start + i) % c_playerWeaponCount];
        if (record.m_slot != -1 || (start + i) % c_playerWeaponCount == unslotted)
        {
            record.m_slot = next--;
            ++numbered;
        }
    }
}

// Brings the slots in line with the inventory, then starts or ends a rotation, and draws last. The
// order matters: a new weapon must have its slot before m_freeSlot is counted, and StepRing relies
// on that count. The rotation and pulse times are reset and limited here but not advanced.
void ovHUDElements2D::RenderWeaponType()
{
    spImmediate::SetTexture(m_texWeapons);
    spImmediate::SetBlendMode(spImmediate::BlendMode_Alpha);
    const ovPlayerInventory& inventory = m_player->GetInventory();
    bool any = false;
    for (int32_t w = 0; w < c_playerWeaponCount; ++w)
        any = any || inventory.HasWeapon(w);
    // Leaves before any state changes, so a pending pick-up and the last known weapon type are
    // kept.
    if (!any)
        return;

    int32_t unslotted = -1;
    int32_t used = 0;
    int32_t front = -1;
    for (int32_t w = 0; w < c_playerWeaponCount; ++w)
    {
        const ovHUDWeaponSlot& record = m_weaponSlots[w];
        // Ends with the highest-numbered held weapon that has no slot. Several new weapons are
        // therefore taken in one per call.
        if (inventory.HasWeapon(w) && record.m_slot == -1)
            unslotted = w;
        used += record.m_slot != -1 ? 1 : 0;
        if (record.m_slot == 5)
            front = w;
    }

    // A current weapon outside the player weapons counts as none.
    int32_t current = inventory.GetWeaponTraits().m_type;
    if (!IsPlayerWeapon(current))
        current = -1;
    if (current != m_currentWeaponType)
    {
        m_currentWeaponType = current;
        m_rotateTime = 0.0f;
        if (m_rotating)
        {
            // A change during a rotation completes the running step at once, and the rotation
            // starts anew from time 0.
            StepRing();
        }
        else if (front == -1 && unslotted != -1)
        {
            // The ring has no front weapon yet. On the first frame the current weapon takes the
            // front rather than the highest-numbered one.
            const int32_t first = m_firstFrame && current != -1 ? current : unslotted;
            ovHUDWeaponSlot& record = m_weaponSlots[first];
            if (record.m_slot == -1)
                ++used;
            record.m_slot = 5;
            record.m_flashPulse = true;
            record.m_pulseRunning = true;
            record.m_pulseTime = 0.0f;
            // The new weapon is already placed, so the numbering below must not treat it as
            // unslotted again.
            unslotted = -1;
            front = first;
        }
        else
        {
            m_rotating = true;
        }
    }

    // A rotation ends all pulses, as DrawWeapon gives each slot a scale of its own meanwhile. A
    // new weapon still gets its slot, but without a pulse.
    if (m_rotating)
    {
        for (ovHUDWeaponSlot& record : m_weaponSlots)
        {
            record.m_flashPulse = false;
            record.m_newPulse = false;
            record.m_pulseRunning = false;
            record.m_pulseTime = 0.0f;
        }
        if (unslotted != -1)
            Renumber(unslotted, front, used);
    }
    else if (unslotted != -1)
    {
        ovHUDWeaponSlot& record = m_weaponSlots[unslotted];
        record.m_newPulse = true;
        record.m_pulseRunning = true;
        record.m_pulseTime = 0.0f;
        Renumber(unslotted, front, used);
    }
    else if (IsPlayerWeapon(m_pendingPickup))
    {
        ovHUDWeaponSlot& record = m_weaponSlots[m_pendingPickup];
        record.m_flashPulse = true;
        record.m_pulseRunning = true;
        record.m_pulseTime = 0.0f;
    }
    // Dropped whichever branch ran, so a pick-up during a rotation does not pulse afterwards.
    m_pendingPickup = -1;
    int32_t slotted = 0;
    for (const ovHUDWeaponSlot& record : m_weaponSlots)
        slotted += record.m_slot != -1 ? 1 : 0;
    // The lowest slot in use, given that the slots run down from 5 without gaps: three weapons
    // give 3. Counted afresh because the numbering above may have added one.
    m_freeSlot = 6 - slotted;

    if (m_rotating && m_rotateTime >= c_rotateTime)
    {
        m_rotateTime = c_rotateTime;
        m_rotating = false;
        StepRing();
        // At most once round the ring: a current weapon without an icon never comes to the front.
        for (int i = 0; i < c_playerWeaponCount - 1; ++i)
        {
            // Only one step is animated and the rest are made at once. A current weapon in slot 3
            // moves to 4 with the first step and needs one more to reach 5.
            if (current == -1 || m_weaponSlots[current].m_slot == 5)
                break;
            StepRing();
        }
    }

    for (int32_t w = 0; w < c_playerWeaponCount; ++w)
    {
        // A slot of -1 must not reach DrawWeapon, which uses the slot as an index into
        // m_slotPositions.
        if (m_weaponSlots[w].m_slot == -1)
            continue;
        if (w == 4)
            RenderBeamWeaponInSlot(0.0f, false);
        else
            RenderWeaponInSlot(w, 0.0f, false);
    }
    if (!m_rotating)
        m_rotateTime = 0.0f;
}

// The unnamed arguments are ignored; DrawWeapon takes its timing from m_rotateTime and the
// weapon's record.
void ovHUDElements2D::RenderWeaponInSlot(int weapon, float, bool)
{
    DrawWeapon(weapon, false);
}

void ovHUDElements2D::RenderBeamWeaponInSlot(float, bool)
{
    DrawWeapon(4, true);
}

// Works out a scale from the rotation or the pulse, places the icon around its slot position, and
// draws it either faint or with a glow behind it. It also clears the pulse flags of the record
// once the pulse time is up.
void ovHUDElements2D::DrawWeapon(int weapon, bool beam)
{
    ovHUDWeaponSlot& record = m_weaponSlots[weapon];
    const float* icon = record.m_iconRect;
    const float w = beam ? 0.63f * 128.0f * std::fabs(icon[2] - icon[0]) : 0.8f * std::fabs(128.0f * (icon[2] - icon[0]));
    const float h = beam ? 0.86f * 128.0f * std::fabs(icon[3] - icon[1]) : std::fabs(128.0f * (icon[3] - icon[1]));
    const float big = beam ? 0.7f : (weapon == 0 ? 1.2f : 1.0f);
    const float small = beam ? 0.25f : 0.4f;
    const float tr = m_rotateTime;
    const int32_t slot = record.m_slot;
    // Copied before the flags can be cleared below, so the frame in which a pulse ends is still
    // drawn as a pulsing one.
    const bool pulse = record.m_flashPulse || record.m_newPulse;
    const bool flash = record.m_flashPulse;
    const bool paused = ovGame::IsPaused();

    bool sparkles = false;
    float s;
    if (m_rotating)
    {
        if (slot == 5)
        {
            s = big * (c_rotateTime - tr) / c_rotateTime;
            s = s < 0.0f ? 0.0f : s;
        }
        else if (slot == 4)
        {
            // The next weapon reaches its big scale at 5/9 of the rotation, where the sine is 1,
            // and then shrinks a little: for a normal weapon to 0.4 + 0.6 x 0.309, about 0.59, at
            // the end.
            s = small + (big - small) * std::sin(0.9f * c_mlPi * tr / c_rotateTime);
        }
        else
        {
            s = small;
        }
    }
    else if (!pulse)
    {
        s = slot == 5 ? big : small;
    }
    else
    {
        if (record.m_pulseTime >= c_pulseTime)
        {
            record.m_pulseTime = c_pulseTime;
            record.m_flashPulse = false;
            record.m_newPulse = false;
            record.m_pulseRunning = false;
        }
        // Over the 0.8 s of a pulse the argument runs from 0 to 3, so the sine rises to 1 and
        // falls back to 0.14.
        float x = std::sin(record.m_pulseTime / 0.26666668f);
        if (slot == 5)
        {
            // Above the threshold the size jumps to its peak and stays there, with sparkles, from
            // about 0.08 s to 0.76 s. A weapon of big scale 1 holds 1.3.
            if (x > 0.3f)
            {
                x = 1.0f;
                sparkles = true;
            }
            s = beam ? 0.7f + 0.2f * x : big + 0.3f * x;
        }
        else
        {
            if (x > 0.4f)
            {
                x = 1.0f;
                sparkles = true;
            }
            // A weapon in the column swells to its full front size, not beyond it.
            s = beam ? 0.25f + 0.45f * x : small + (big - small) * x;
        }
    }

    const float centreX = m_slotPositions[slot].x;
    float centreY = m_slotPositions[slot].y;
    // The icons slide towards the next slot with time: over 0.35 s that is 21 units, and 36.75 for
    // the weapon moving from slot 4 to the front.
    if (m_rotating)
        centreY -= (slot == 4 ? 105.0f : 60.0f) * tr;
    // The beam's rectangle is turned: (a + c) wide and (c - a) high.
    const float width = beam ? (w + h) * s : w * s;
    const float height = beam ? (h - w) * s : h * s;
    const float x0 = centreX - 0.5f * width;
    const float x1 = centreX + 0.5f * width;
    const float y0 = centreY - 0.5f * height;
    const float y1 = centreY + 0.5f * height;
    auto draw = [beam](float ax, float ay, float bx, float by, uint32_t colour, const float* st)
    {
        if (beam)
            QuarterTurned(ax, ay, bx, by, colour, st);
        else
            Rect(ax, ay, bx, by, colour, st);
    };

    const bool leaving = m_rotating && slot == 5;
    const bool large = slot == 5 || (m_rotating && slot == 4) || pulse;
    if (!large)
    {
        draw(x0, y0, x1, y1, WithAlpha(record.m_iconColour, 102), icon);
    }
    else
    {
        // While paused the jitter stays 0, so the glow holds still.
        float jitter = 0.0f;
        if (!paused)
        {
            const float random = RandomUnit();
            jitter = m_rotating || flash ? -0.003f + 0.006f * random : 0.003f * random;
        }
        if (leaving)
        {
            // The front weapon fades out without a glow while it shrinks; halfway through the
            // rotation its alpha is 127.
            const float fade = 1.0f - tr / c_rotateTime;
            const uint32_t alpha = static_cast<uint32_t>(static_cast<int32_t>(255.0f * (fade > 0.0f ? fade : 0.0f)));
            draw(x0, y0, x1, y1, WithAlpha(record.m_iconColour, alpha), icon);
        }
        else
        {
            uint32_t glow = record.m_glowColour;
            if (pulse && !paused)
            {
                glow = spColorToPacked(s_flipPowerupColours ? record.m_pulseColourA : record.m_pulseColourB);
                s_flipPowerupColours = !s_flipPowerupColours;
            }
            spImmediate::SetTexture(m_texWeaponsGlow);
            spImmediate::SetBlendMode(spImmediate::BlendMode_Two);
            // The factors apply to screen coordinates, not to the icon's size: y0 = 100 moves to
            // 98 and y1 = 120 to 122.4 without jitter. The margin of the glow therefore grows with
            // the distance from the screen's origin.
            draw(x0 * (0.998f - jitter), y0 * (0.98f - 1.5f * jitter), x1 * (1.002f + jitter),
                 y1 * (1.02f + 1.5f * jitter), glow, record.m_glowRect);
            // Needed for the icon over the glow and also for the weapons drawn after it, since the
            // faint path sets no texture or blend mode itself.
            spImmediate::SetTexture(m_texWeapons);
            spImmediate::SetBlendMode(spImmediate::BlendMode_Alpha);
            draw(x0, y0, x1, y1, record.m_iconColour, icon);
        }
    }

    // The leaving weapon is also drawn growing in at the far end of the column. It starts one
    // position before m_freeSlot and slides towards the slot StepRing will give it. The range test
    // keeps m_freeSlot - 1 a valid index.
    if (leaving && m_freeSlot >= 1 && m_freeSlot <= c_slotPositionCount)
    {
        const mlVector2D& ghost = m_slotPositions[m_freeSlot - 1];
        const float gw = small * w * tr / c_rotateTime;
        const float gh = small * h * tr / c_rotateTime;
        const float gy = ghost.y - 60.0f * tr;
        draw(ghost.x - 0.5f * gw, gy - 0.5f * gh, ghost.x + 0.5f * gw, gy + 0.5f * gh,
             WithAlpha(record.m_iconColour, 102), icon);
    }

    if (sparkles)
    {
        const float across = beam ? h * s : w * s;
        // For a normal weapon the travel equals the width, so a sparkle goes from edge to edge;
        // for the beam it runs 10 units further.
        RenderSparkles(record, centreX, centreY, beam ? h * s + 10.0f : w * s, 0.5f * across);
    }
}

// Draws two turning squares that cross the icon in opposite directions as the pulse runs from p =
// 0 to 1. Their radius shrinks linearly from 28.25 to 3.39 while they make two full turns.
void ovHUDElements2D::RenderSparkles(const ovHUDWeaponSlot& record, float x, float y, float travel, float halfWidth)
{
    const float p = record.m_pulseTime / c_pulseTime;
    const float radius = 11.3f * (0.3f + 2.2f * (1.0f - p));
    const float spin = 4.0f * c_mlPi * p;
    spPrimitiveVertex strip[4];
    static const float c_uv[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    {
        // The inner scope ends the renderer before the texture and blend mode are set again for
        // the next icons.
        const ovPrimitiveRenderer renderer(m_sparkleBlock);
        for (int sparkle = 0; sparkle < 2; ++sparkle)
        {
            const float cx = sparkle == 0 ? x + halfWidth - p * travel : x - halfWidth + p * travel;
            const float cy = sparkle == 0 ? y + 8.0f : y - 1.0f;
            float angle = -0.25f * c_mlPi + (sparkle == 0 ? -spin : spin);
            // These add up to 0, 90, 270 and 180 degrees, the zigzag order a strip needs to cover
            // a square; c_uv follows the same order.
            const float steps[4] = {0.0f, 0.5f * c_mlPi, c_mlPi, -0.5f * c_mlPi};
            for (int k = 0; k < 4; ++k)
            {
                angle += steps[k];
                strip[k].x = cx + radius * std::sin(angle);
                // The strip's y runs from the opposite screen edge to the rectangles' y, hence the
                // subtraction.
                strip[k].y = m_screenHeight - (cy + radius * std::cos(angle));
                strip[k].z = 0.0f;
                strip[k].colour = record.m_sparkleColour;
                strip[k].u = c_uv[k][0];
                strip[k].v = c_uv[k][1];
            }
            renderer(spRenderPrimitive_PretransformedStrip, strip, 4);
        }
    }
    spImmediate::SetTexture(m_texWeapons);
    spImmediate::SetBlendMode(spImmediate::BlendMode_Alpha);
}
