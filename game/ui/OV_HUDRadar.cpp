// The radar of the 2D HUD: its frame, a blip for every nearby creature, one of eight direction
// indicators for those further away, blinking newcomers, and the threat counts for the music.
#include "game/ui/OV_HUDElements2D.h"

#include "game/actors/OV_ActorBase.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_View.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/creatures/OV_ScriptRoutines.h"
#include "game/player/OV_PlayerCreature.h"
#include "game/sound/OV_MusicManager.h"

#include "render/device/SP_ColorPacked.h"
#include "render/device/SP_Immediate.h"
#include "support/ML_Scalar.h"
#include "support/ML_Transform.h"

#include <cmath>

namespace
{

// Shared by every HUD object. It drives the blink of both the blips and the direction indicators.
float s_radarBleepTime = 0.0f;

constexpr uint32_t c_frameColour = 0xFF0F9BFFu;
// Creatures closer than this get a blip at their own place; from this distance on they only light
// a direction indicator.
constexpr float c_near = 25.0f;

// The values index c_indicators and indicatorShown, so the order here must match the rows of the
// table.
enum Direction : int
{
    Direction_N = 0,
    Direction_NE,
    Direction_E,
    Direction_SE,
    Direction_S,
    Direction_SW,
    Direction_W,
    Direction_NW,
    Direction_Count,
};

// Corners and texture coordinates of each indicator, for the radar centre (85, 70).
struct Indicator
{
    float x0, y0, s0, t0, x1, y1, s1, t1;
};
// Opposite directions share one image with its texture coordinates reversed, such as N and S in t.
// The corners are absolute screen positions: moving c_radarCentre moves the frame and blips but
// not these.
constexpr Indicator c_indicators[Direction_Count] = {
    {71.693f, 101.048f, 0.009f, 0.075f, 97.907f, 108.6f, 0.265f, 0.016f},
    {98.3f, 90.5f, 0.009f, 0.225f, 122.978f, 106.884f, 0.25f, 0.097f},
    {121.319f, 50.596f, 0.325f, 0.311f, 133.3f, 90.404f, 0.442f, 0.0f},
    {98.3f, 34.0f, 0.009f, 0.097f, 122.978f, 50.384f, 0.25f, 0.225f},
    {71.593f, 32.64f, 0.009f, 0.016f, 97.807f, 40.192f, 0.265f, 0.075f},
    {47.7f, 34.1f, 0.25f, 0.097f, 72.378f, 50.484f, 0.009f, 0.225f},
    {36.97f, 50.496f, 0.442f, 0.311f, 48.951f, 90.304f, 0.325f, 0.0f},
    {46.8f, 90.2f, 0.25f, 0.225f, 71.478f, 106.584f, 0.009f, 0.097f},
};

// The reference frame: the view of the player's index when the game has it, else view 0.
const mlTransform& ReferenceTransform(const ovPlayerCreature& player)
{
    const ovGame* game = ovGame::s_instance;
    if (game == nullptr || game->GetViewCount() < 1)
        return mlTransformIdentity;
    const int32_t index = player.GetRegistration().m_playerIndex;
    // An index other than 0 or 1, one beyond the view count, or an empty view all fall back to
    // view 0. Should that view or its camera be missing too, the identity makes the radar follow
    // the world axes.
    const ovView* view = (index == 0 || index == 1) && index < game->GetViewCount() && game->GetView(index) != nullptr
                             ? game->GetView(index)
                             : game->GetView(0);
    if (view == nullptr || view->GetCamera() == nullptr)
        return mlTransformIdentity;
    return view->GetCamera()->GetLocalToParentTransformOrIdentity();
}

// A teleporting actor passes before the radar, health and target tests are made, so those cannot
// hide it. A null player is allowed: the last comparison is then true for every creature.
bool Selected(const ovCreatureBase& creature, const ovCreatureBase* player)
{
    const ovActorBase* actor = creature.GetActor();
    if (actor != nullptr && actor->IsTeleporting())
        return true;
    return creature.AppearsOnRadar() && creature.IsAlive() && creature.GetCurrentHealth() > 0.0f &&
           creature.ValidTarget() && &creature != player;
}

} // namespace

float ovHUDElements2D::GetRadarBleepTime()
{
    return s_radarBleepTime;
}

void ovHUDElements2D::SetRadarBleepTime(float value)
{
    s_radarBleepTime = value;
}

// Draws the frame, drops stale records, then walks the active creatures once to match each with
// its record, draw it and count it. The records only remember how long a creature has been on the
// radar; a creature without one is still drawn.
void ovHUDElements2D::RenderRadar()
{
    const mlTransform& reference = ReferenceTransform(*m_player);
    const float cx = c_radarCentre.x;
    const float cy = c_radarCentre.y;

    spImmediate::SetTexture(m_texHud);
    spImmediate::SetBlendMode(spImmediate::BlendMode_Two);
    const uint32_t frame = c_frameColour;
    // The texture holds one quarter of the outer ring, and these four rectangles mirror it around
    // the centre. The last two do the same with one half of the inner piece, which lies only on
    // the upper side.
    RenderImageWithColor(cx, cy, cx + 51.2f, cy + 47.36f, frame, 0.5f, 0.36f, 1.0f, 0.0f);
    RenderImageWithColor(cx, cy - 47.36f, cx + 51.2f, cy, frame, 0.5f, 0.0f, 1.0f, 0.36f);
    RenderImageWithColor(cx - 51.2f, cy - 47.36f, cx, cy, frame, 1.0f, 0.0f, 0.5f, 0.36f);
    RenderImageWithColor(cx - 51.2f, cy, cx, cy + 47.36f, frame, 1.0f, 0.36f, 0.5f, 0.0f);
    RenderImageWithColor(cx, cy, cx + 27.136f, cy + 25.728f, frame, 0.0f, 0.505f, 0.265f, 0.304f);
    RenderImageWithColor(cx - 27.136f, cy, cx, cy + 25.728f, frame, 0.265f, 0.505f, 0.0f, 0.304f);

    const bool paused = ovGame::IsPaused();
    if (!paused)
    {
        // Wraps like the level pips' blink so that it never stops changing.
        s_radarBleepTime += 0.5f;
        if (s_radarBleepTime > 1e8f)
            s_radarBleepTime = 0.0f;
    }
    ovMusicManager* music = ovMusicManager::Instance();
    ovCreatureBase* creature = ovCreatureSystem::GetFirstActiveCreature();
    // With no active creature the music is told so explicitly, otherwise it would keep the last
    // counts. The records stay untouched until a frame that has creatures.
    if (creature == nullptr)
    {
        if (music != nullptr)
            music->SetCreatureThreat(0, 0);
        return;
    }

    // A record whose creature is not in this frame's active list may point at a freed creature: it is
    // cleared before anything is asked of it.
    for (int i = 0; i < c_radarRecordCount; ++i)
    {
        RadarInfo& record = m_radarBlips[i];
        if (record.m_creature == nullptr)
            continue;
        bool active = false;
        // Only the pointers are compared; the recorded creature itself is not read.
        for (const ovCreatureBase* c = creature; c != nullptr && !active; c = c->GetNextActive())
            active = c == record.m_creature;
        if (!active)
            record.Clear();
    }

    const ovCreatureBase* player = ovScriptRoutines::GetPlayer();
    // Reset on each call, so a direction is drawn at most once per frame however many creatures
    // lie in it.
    bool indicatorShown[Direction_Count] = {};
    int32_t closeCount = 0;
    int32_t mediumCount = 0;
    const spColor white = spColorWhite;
    for (; creature != nullptr; creature = creature->GetNextActive())
    {
        if (!Selected(*creature, player))
            continue;
        // Brings the creature into the view's own axes, where x points up on the radar and y to
        // the left. Height is ignored from here on.
        const mlVector3D local = reference.TransformPointInverse(creature->GetPosition());
        const mlVector2D plane(local.y, -local.x);

        int found = -1;
        int freeIndex = -1;
        for (int i = 0; i < c_radarRecordCount; ++i)
        {
            RadarInfo& record = m_radarBlips[i];
            if (record.m_creature != nullptr && !record.m_creature->IsAlive())
                record.Clear();
            // Keeps the last free record seen. If the creature has no record, this ends up as the
            // free one with the highest index.
            if (!record.m_used)
                freeIndex = i;
            if (record.m_creature == creature)
            {
                record.m_position = plane;
                // A fixed step per unpaused call. Starting from 0, the limit of 2.0 below is
                // passed after about 60 calls and the limit of 1.0 after about 30.
                if (!paused)
                    record.m_time += 0.03333f;
                found = i;
                break;
            }
        }
        // When all records are taken the creature gets none and is drawn without blinking.
        if (found < 0 && freeIndex >= 0)
        {
            RadarInfo& record = m_radarBlips[freeIndex];
            record.m_position = plane;
            record.m_creature = creature;
            record.m_used = true;
            // It blinks from the next frame on.
        }
        const float recordTime = found >= 0 ? m_radarBlips[found].m_time : 0.0f;

        const mlVector2D v(-local.y, local.x);
        const float d = std::sqrt(local.x * local.x + local.y * local.y);
        // One world unit is 1.1 screen units. With the centre at (85, 70), a creature at local
        // (10, 0) is drawn at (85, 81).
        const mlVector2D p(1.1f * v.x + cx, 1.1f * v.y + cy);
        if (d < c_near)
        {
            float s = 4.0f;
            uint32_t colour = spColorToPacked(white);
            // A newcomer is drawn at twice the size and blinks. The test on found keeps a creature
            // without a record steady, although its recordTime reads 0.
            if (found >= 0 && recordTime <= 2.0f)
            {
                s = 8.0f;
                colour = spColorToPacked(white + s_radarBleepTime * (spColorRed - white));
            }
            const float dx = p.x - cx;
            const float dy = p.y - cy;
            const float length = std::sqrt(dx * dx + dy * dy);
            // A blip on the centre has no direction and no skew.
            const float alpha = length > 0.0f ? mlArcSinFast(dx / length) : 0.0f;
            // Skews the blip sideways by its direction, up to about 0.199 to the left and 0.089 to
            // the right. The factor applies to the whole screen x, not to the distance from the
            // centre: 20 units straight to the right, x = 107 becomes about 116.5, and the same
            // distance to the left, 63 becomes about 50.5. The result therefore depends on where
            // the radar stands.
            const float k = alpha <= 0.0f ? 0.19896103f * alpha / 1.5707964f : 0.08896104f * alpha / 1.5707964f;
            spImmediate::SetTexture(m_texHud);
            spImmediate::SetBlendMode(spImmediate::BlendMode_Two);
            RenderImageWithColor((p.x - s) * (1.0f + k), p.y - s, (p.x + s) * (1.0f + k), p.y + s, colour, 0.296f,
                                 0.406f, 0.338f, 0.453f);
        }
        else
        {
            const mlVector2D u(p.x - cx, p.y - cy);
            spColor colour = spColorRed;
            if (found >= 0 && recordTime <= 1.0f)
                colour = spColor(1.0f, 1.0f - s_radarBleepTime, 0.0f, 1.0f);
            const float length = std::sqrt(u.x * u.x + u.y * u.y);
            // The angle away from the vertical axis plus 0.2, in radians. At (20, 20) it is 0.785
            // + 0.2 = 0.985, which falls in the diagonal range up to 1.19. The length is at least
            // 1.1 x 25 = 27.5 here, so the division cannot meet zero.
            const float a = 0.2f + std::fabs(mlArcSinFast(u.x / length));
            int quadrant; // 0 NE, 1 NW, 2 SW, 3 SE
            if (u.x > 0.0f && u.y > 0.0f)
                quadrant = 0;
            else if (u.x < 0.0f && u.y > 0.0f)
                quadrant = 1;
            else if (u.x < 0.0f && u.y < 0.0f)
                quadrant = 2;
            else
                quadrant = 3;
            static const Direction c_diagonal[4] = {Direction_NE, Direction_NW, Direction_SW, Direction_SE};
            Direction direction;
            if (a <= 0.47f)
                direction = quadrant <= 1 ? Direction_N : Direction_S;
            else if (a <= 1.19f)
                direction = c_diagonal[quadrant];
            else
                direction = quadrant == 0 || quadrant == 3 ? Direction_E : Direction_W;
            // The first creature of the active list in a direction sets the indicator's colour;
            // later ones there are not drawn but still counted.
            if (!indicatorShown[direction])
            {
                indicatorShown[direction] = true;
                const Indicator& i = c_indicators[direction];
                const uint32_t packed = spColorToPacked(colour);
                spImmediate::SetTexture(m_texHud);
                spImmediate::SetBlendMode(spImmediate::BlendMode_Two);
                RenderImageWithColor(i.x0, i.y0, i.x1, i.y1, packed, i.s0, i.t0, i.s1, i.t1);
            }
        }
        // The medium count includes the close one: distances of 10, 20 and 40 give 1 close and 2
        // medium. These limits are independent of c_near.
        closeCount += d <= 15.0f ? 1 : 0;
        mediumCount += d <= 30.0f ? 1 : 0;
    }
    if (music != nullptr)
        music->SetCreatureThreat(closeCount, mediumCount);
}
