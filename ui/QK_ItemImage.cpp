/*
 * Draws a texture over a rectangle and ties its loading to the item's transitions: MoveIn loads
 * and Inactive unloads, with no waiting in either moving state. Render does not rely on the
 * pointer from the load; it asks the archive again by file name, builds two corner vertices and
 * hands them to renderImage. The corners are kept without the video-mode offset, which is applied
 * only when drawing.
 */
#include "ui/QK_ItemImage.h"

#include "ui/QK_Screen.h"
#include "ui/QK_System.h"

#include "render/device/SP_Material.h"
#include "render/device/SP_RenderDevice.h"
#include "render/extras/textures/SP_TextureArchive.h"

#include "files/DK_Data.h"
#include "files/DK_Object.h"
#include "files/HR_Serialiser.h"

#include "support/KSW_Fatal.h"

#include <utility>

const kswString qkItemImage::s_type = "ItemImage";

void qkItemImage::loadImage()
{
    spTextureArchive* archive = qkScreen::GetTextureArchive();
    if (archive == nullptr)
        KSW_FATAL("qkItemImage::loadImage - Failed to GetTextureArchive '%s'\n", m_TextureFile.c_str());
    m_texture = archive->GetTexture(m_TextureFile.c_str());
}

bool qkItemImage::LoadResources()
{
    const bool first = qkItem::LoadResources();
    if (first)
        loadImage();
    return first;
}

bool qkItemImage::UnloadResources()
{
    const bool last = qkItem::UnloadResources();
    if (last)
        unloadImage();
    return last;
}

void qkItemImage::Render()
{
    spTextureArchive* archive = qkScreen::GetTextureArchive();
    // Without an archive the texture becomes null and renderImage draws nothing, whereas loadImage
    // treats the same case as fatal.
    m_texture = archive != nullptr ? archive->GetTexture(m_TextureFile.c_str()) : nullptr;
    spScreenVertex a;
    // The two vertices are opposite corners, with X1 at u 0, X2 at u 1, Y1 at v 0 and Y2 at v 1. A
    // rectangle 0, 0, 100, 50 gives a = (0, 50) and b = (100, 0).
    a.x = m_X1;
    a.y = m_Y2;
    a.colour = 0xFFFFFFFFu;
    a.u = 0.0f;
    a.v = 1.0f;
    spScreenVertex b;
    b.x = m_X2;
    b.y = m_Y1;
    b.colour = 0xFFFFFFFFu;
    b.u = 1.0f;
    b.v = 0.0f;
    renderImage(m_texture, a, b, m_RenderDepth);
}

void qkItemImage::renderImage(spTexture* texture, const spScreenVertex& a, const spScreenVertex& b, float)
{
    if (texture == nullptr)
        return;
    qkScreen* screen = GetParentScreen();
    mlVector2D offset(0.0f, 0.0f);
    if (screen != nullptr && screen->GetParentSystem() != nullptr)
        screen->GetParentSystem()->GetVideoModeOffset(offset);
    spRenderDeviceBase* device = screen != nullptr ? screen->GetDevice() : nullptr;
    if (device == nullptr)
        device = spRenderDeviceBase::GetInstance();
    if (device == nullptr)
        return;
    spScreenVertex first = a;
    spScreenVertex second = b;
    // The shift is made on copies, so the stored corners do not drift from frame to frame: with an
    // x offset of 20, 100 is drawn at 80.
    first.x -= offset.x;
    first.y -= offset.y;
    second.x -= offset.x;
    second.y -= offset.y;
    device->SetTexture(0, texture);
    device->SetMaterial(spMaterialDefault);
    device->RenderRect(first, second);
}

void qkItemImage::ExecTransition_MoveIn()
{
    LoadResources();
    SetTransition(qkTransition_Active);
}

void qkItemImage::ExecTransition_MoveOut()
{
    SetTransition(qkTransition_Inactive);
}

void qkItemImage::ExecTransition_Inactive()
{
    // Gives back the load taken on MoveIn. If the screen's LoadResources took one too, the count
    // only falls from 2 to 1 and unloadImage is not called.
    UnloadResources();
}

void qkItemImage::MarrowToQuokka()
{
    qkItem::MarrowToQuokka();
    dkObject* object = GetDkObject();
    if (object == nullptr)
        return;
    // A field the object lacks leaves its member as it was.
    for (auto [label, value] : {std::pair<const char*, float*>{"m_X1", &m_X1},
                                {"m_Y1", &m_Y1},
                                {"m_X2", &m_X2},
                                {"m_Y2", &m_Y2},
                                {"m_RenderDepth", &m_RenderDepth}})
        if (dkData* data = object->GetData(label))
            *value = data->GetDataFloat();
    if (dkData* data = object->GetData("m_TextureFile"))
        m_TextureFile = data->GetDataString();
}

hrSerialiser& qkItemImage::serialiseData(hrSerialiser& ser)
{
    // Reading and writing share this one sequence, so reordering it or adding a field changes the
    // stored layout.
    qkItem::serialiseData(ser);
    ser.Serialise(m_X1);
    TextGap(ser).Serialise(m_Y1);
    TextGap(ser).Serialise(m_X2);
    TextGap(ser).Serialise(m_Y2);
    TextGap(ser).StringData(m_TextureFile);
    TextGap(ser).Serialise(m_RenderDepth);
    if (!ser.Input())
        ser.TextNewLine();
    return ser;
}
