/*
 * Keeps markers between frames and redraws them all on every Render: the add calls only store a
 * marker in its ring, and nothing reaches the device until Render walks both rings. World markers
 * pass through DrawMarker and become triangles, while screen markers become four immediate-mode
 * lines each. Startup has to run before a marker can be stored; until then, and again after
 * Shutdown, the add calls drop theirs and the counts read 0.
 */
#include "game/particles/OV_Immediate.h"

#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_RegulatedRenderState.h"

#include "render/device/SP_ColorPacked.h"
#include "render/device/SP_Immediate.h"
#include "render/device/SP_Material.h"
#include "render/device/SP_RenderDevice.h"
#include "render/extras/fonts/SP_FontManager.h"
#include "render/extras/fonts/SP_Text2D.h"

// Doubles as the started flag: Startup and Shutdown test this pointer alone, so the other four
// have to be made and released along with it.
ovImmediate::Ring* ovImmediate::s_permanentMarkers = nullptr;
ovImmediate::Ring* ovImmediate::s_permanentScreenSpaceMarkers = nullptr;
spxFont* ovImmediate::s_font = nullptr;
spxText2D* ovImmediate::s_text = nullptr;
spxText2DStyle* ovImmediate::s_textStyle = nullptr;

namespace
{

// On a display 720 high, a marker at y = 100 with size 10 gets top = 720 - 90 = 630 and bottom =
// 720 - 110 = 610, a square 20 pixels a side.
void DrawScreenMarker(const ovImmediateMarker& marker, float displayHeight)
{
    spImmediate::SetLineColor(spColorFromPacked(marker.m_colour));
    const float x = marker.m_position.x;
    const float y = marker.m_position.y;
    const float s = marker.m_size;
    // Immediate-mode y grows upward; the marker's grows downward.
    const float top = displayHeight - (y - s);
    const float bottom = displayHeight - (y + s);
    // The outline goes once round the square, each line starting at the corner where the previous
    // one ended.
    spImmediate::RenderLine(x - s, top, x + s, top);
    spImmediate::RenderLine(x + s, top, x + s, bottom);
    spImmediate::RenderLine(x + s, bottom, x - s, bottom);
    spImmediate::RenderLine(x - s, bottom, x - s, top);
}

} // namespace

void ovImmediate::Startup()
{
    if (s_permanentMarkers != nullptr)
        return;
    s_permanentMarkers = new Ring(c_ringCapacity);
    s_permanentScreenSpaceMarkers = new Ring(c_ringCapacity);
    s_font = spxFontManager::LoadFont(c_fontName);
    // The text is built on the font, so the font has to be loaded first.
    s_text = new spxText2D(s_font);
    s_textStyle = new spxText2DStyle;
    s_text->SetStyle(*s_textStyle);
}

void ovImmediate::Shutdown()
{
    if (s_permanentMarkers == nullptr)
        return;
    // The text goes before the font and the style it was given, so it cannot outlive either of
    // them.
    delete s_text;
    s_text = nullptr;
    if (s_font != nullptr)
    {
        // A font manager shut down first has already let go of it.
        for (const auto& entry : spxFontManager::GetRegistry())
            if (entry.second == s_font)
            {
                // UnloadFont may take the entry out of the registry being walked, so the loop ends
                // here without stepping on.
                spxFontManager::UnloadFont(c_fontName);
                break;
            }
        s_font = nullptr;
    }
    delete s_textStyle;
    s_textStyle = nullptr;
    delete s_permanentMarkers;
    delete s_permanentScreenSpaceMarkers;
    // Null pointers let a later Startup build everything afresh.
    s_permanentMarkers = nullptr;
    s_permanentScreenSpaceMarkers = nullptr;
}

void ovImmediate::Render()
{
    if (s_permanentMarkers != nullptr)
        for (int32_t i = 0; i < s_permanentMarkers->GetCount(); ++i)
        {
            const ovImmediateMarker& marker = (*s_permanentMarkers)[i];
            DrawMarker(marker.m_position, marker.m_size, marker.m_colour);
        }
    // The emptiness test comes before the device is asked for its display mode, so a frame without
    // screen markers costs no query.
    if (s_permanentScreenSpaceMarkers == nullptr || s_permanentScreenSpaceMarkers->GetCount() == 0)
        return;
    spRenderDeviceBase* device = spGetRenderDevice();
    if (device == nullptr)
        return;
    // Read again at each Render, and one value serves every screen marker of the pass.
    const float height = static_cast<float>(device->GetDisplayModeInfo(-1).m_height);
    for (int32_t i = 0; i < s_permanentScreenSpaceMarkers->GetCount(); ++i)
        DrawScreenMarker((*s_permanentScreenSpaceMarkers)[i], height);
}

void ovImmediate::DrawMarker(const mlVector3D& position, float size, uint32_t colour)
{
    spRenderDeviceBase* device = spGetRenderDevice();
    if (device == nullptr)
        return;
    // Sets the state the pyramid needs whatever was drawn before. Nothing is put back afterwards,
    // so code drawing next cannot count on its earlier material, texture or blend mode.
    device->SetMaterial(spMaterialDefault);
    device->SetTexture(0, nullptr);
    device->SetRenderState(spRenderState_TextureStage, 0);
    device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_Opaque);
    // Without an environment the depth-write option stays as it was, and the marker is still
    // drawn.
    if (ovRegulatedRenderStateEnvironment* environment = ovRegulatedRenderStateEnvironment::GetInstance())
        environment->SetRenderOption(ovRegulatedRenderOption_DepthWrite, true);

    const float x = position.x;
    const float y = position.y;
    const float z = position.z;
    // For position (10, 0, 0) and size 2 the apex is at (12, 0, 0) and the base lies at x = 8, its
    // corners at y = ±2 and z = ±2.
    const spPrimitiveVertex apex = ovPrimitiveVertex(mlVector3D(x + size, y, z), colour);
    const float baseX = x - size;
    const spPrimitiveVertex lowLeft = ovPrimitiveVertex(mlVector3D(baseX, y - size, z - size), colour);
    const spPrimitiveVertex lowRight = ovPrimitiveVertex(mlVector3D(baseX, y + size, z - size), colour);
    const spPrimitiveVertex highRight = ovPrimitiveVertex(mlVector3D(baseX, y + size, z + size), colour);
    const spPrimitiveVertex highLeft = ovPrimitiveVertex(mlVector3D(baseX, y - size, z + size), colour);
    // Each side joins the apex to one edge of the base; three vertices make a strip of a single
    // triangle.
    const spPrimitiveVertex sides[4][3] = {{apex, lowLeft, lowRight},
                                           {apex, lowRight, highRight},
                                           {apex, highLeft, highRight},
                                           {apex, lowLeft, highLeft}};
    // As a strip the base's corners go round in Z order, so its two triangles cover the whole square.
    const spPrimitiveVertex base[4] = {lowLeft, highLeft, lowRight, highRight};

    const ovPrimitiveRenderer draw;
    for (const auto& side : sides)
        draw(spRenderPrimitive_TriangleStrip, side, 3);
    draw(spRenderPrimitive_TriangleStrip, base, 4);
}

void ovImmediate::AddMarker(const mlVector3D& position, float size, uint32_t colour)
{
    if (s_permanentMarkers == nullptr)
        return;
    // The constructor sets nothing, so all three fields have to be filled before the marker is
    // added.
    ovImmediateMarker marker;
    marker.m_position = position;
    marker.m_size = size;
    marker.m_colour = colour;
    s_permanentMarkers->Add(marker);
}

void ovImmediate::AddScreenMarker(float x, float y, float size, uint32_t colour)
{
    if (s_permanentScreenSpaceMarkers == nullptr)
        return;
    ovImmediateMarker marker;
    // The z is only a filler: DrawScreenMarker reads x and y alone.
    marker.m_position = mlVector3D(x, y, 0.0f);
    marker.m_size = size;
    marker.m_colour = colour;
    s_permanentScreenSpaceMarkers->Add(marker);
}

int32_t ovImmediate::GetMarkerCount()
{
    return s_permanentMarkers != nullptr ? s_permanentMarkers->GetCount() : 0;
}

int32_t ovImmediate::GetScreenMarkerCount()
{
    return s_permanentScreenSpaceMarkers != nullptr ? s_permanentScreenSpaceMarkers->GetCount() : 0;
}
