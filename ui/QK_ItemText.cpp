/*
 * Shows a line of text through a renderer the item owns and a font it borrows from the font
 * manager. MoveIn loads the font, goes on to Active and then runs Render_Setup, which measures the
 * text and works out the render position that Render and the two prefixes use. On the way out the
 * item stays in MoveOut until its screen has finished. In memory y counts upwards from the bottom
 * of the display, while the data count it downwards, so reading and writing turn it over.
 */
#include "ui/QK_ItemText.h"

#include "ui/QK_Screen.h"

#include "render/device/SP_ColorPacked.h"
#include "render/device/SP_RenderDevice.h"
#include "render/extras/fonts/SP_Font.h"
#include "render/extras/fonts/SP_FontManager.h"

#include "files/DK_Data.h"
#include "files/DK_Object.h"
#include "files/HR_Serialiser.h"

#include "support/KSW_Fatal.h"
#include "support/TS_StringTable.h"

#include <cstdint>

const kswString qkItemText::s_type = "ItemText";

qkItemText::qkItemText() : m_renderer(new spxText2D(nullptr)) {}

qkItemText::~qkItemText()
{
    delete m_renderer;
    if (m_font != nullptr)
        unloadFont();
}

void qkItemText::SetText(const char* text)
{
    m_text = text != nullptr ? text : "";
}

void qkItemText::SetText(const kswString& text)
{
    // Only the string changes. The render position still fits the old text, so middle and bottom
    // alignment need another Render_Setup if the text's height differs.
    m_text = text;
}

void qkItemText::SetTextLabel(const kswString& label)
{
    m_textLabel = label;
    SetText(tessel::stringtable::StringTable_String(label, tessel::stringtable::GetDefaultStringTable()));
}

void qkItemText::loadFont()
{
    m_font = spxFontManager::LoadFont(m_fontFile);
    if (m_font == nullptr && kswDamageIsFatal())
        KSW_FATAL("qkItemText::loadFont - Failed to LoadFont '%s'\n", m_fontFile.c_str());
}

void qkItemText::unloadFont()
{
    // The font is released by name, so m_fontFile must not change between loadFont and here. The
    // null test and the reset keep one load from being released twice.
    if (m_font != nullptr)
        spxFontManager::UnloadFont(m_fontFile);
    m_font = nullptr;
}

bool qkItemText::LoadResources()
{
    const bool first = qkItem::LoadResources();
    if (first)
        loadFont();
    return first;
}

bool qkItemText::UnloadResources()
{
    const bool last = qkItem::UnloadResources();
    if (last)
        unloadFont();
    return last;
}

void qkItemText::Update(float)
{
    // The exact comparison works because the screen clamps its fraction. At speed 2 and a dt of
    // 0.25 the fraction runs 1, 0.5, 0, and the text goes Inactive at that 0.
    const qkScreen* screen = GetParentScreen();
    if (GetTransition() == qkTransition_MoveOut && screen != nullptr &&
        screen->GetTransitionFraction() == 0.0f)
        SetTransition(qkTransition_Inactive);
}

void qkItemText::Render_Setup()
{
    m_style.SetColor(m_colour);
    m_style.SetSizeScale(m_size);
    m_renderer->SetStyle(m_style);
    m_renderer->SetFont(m_font);
    if (m_font != nullptr)
    {
        // Measuring records the font's texture size, which the conversion to pixels reads.
        m_renderer->GetLength(m_text.c_str());
        mlVector2D pixels(0.0f, 0.0f);
        m_renderer->UnitToPixel(pixels, mlVector2D(0.0f, m_font->GetMaxHeight()));
        // The height is passed on by the SetStyle that ends Render_SetupAlignment, so that call
        // has to come after this line.
        m_style.SetHeight(pixels.y);
    }
    Render_SetupAlignment();
}

void qkItemText::Render_SetupAlignment()
{
    spxText2DContext context;
    context.Init(m_x, m_y, m_width, m_height);
    m_renderer->SetContext(context);
    mlVector2D size(0.0f, 0.0f);
    m_renderer->GetLength(m_text.c_str(), &size);
    if (m_align.horizontal == qkTextAlign::Horizontal_Right)
        m_style.SetAlignment(spxText2DStyle::TextStyleAlign_Right);
    else if (m_align.horizontal == qkTextAlign::Horizontal_Centre)
        m_style.SetAlignment(spxText2DStyle::TextStyleAlign_Centre);
    // The offset moves the text down from m_y. With a box height of 40, text 10 high and m_y 100,
    // bottom gives offset 30 and y 70, middle gives 15 and 85. Text taller than the box gives a
    // negative offset and moves up instead.
    float offset = 0.0f;
    if (m_align.vertical == qkTextAlign::Vertical_Bottom)
        offset = m_height - size.y;
    else if (m_align.vertical == qkTextAlign::Vertical_Middle)
        offset = (m_height - size.y) / 2.0f;
    m_renderPosition = mlVector2D(m_x, m_y - offset);
    context.Init(m_renderPosition.x, m_renderPosition.y, m_width, m_height - offset);
    m_renderer->SetContext(context);
    m_renderer->SetStyle(m_style);
}

void qkItemText::Render()
{
    // Both prefixes start from the same place, but SetFlags and SetFocused do not let an item be
    // focused and disabled at once.
    if (IsFocused())
        Render_AsFocused();
    if (IsFlags_Disabled())
        Render_AsDisabled();
    m_renderer->RenderImmediate(m_text.c_str(), m_renderPosition, 0.0f);
}

void qkItemText::Render_AsFocused()
{
    const float width = m_renderer->GetLength("+ ");
    m_renderer->RenderImmediate("+ ", mlVector2D(m_renderPosition.x - width, m_renderPosition.y), 0.0f);
}

void qkItemText::Render_AsDisabled()
{
    const float width = m_renderer->GetLength("- ");
    m_renderer->RenderImmediate("- ", mlVector2D(m_renderPosition.x - width, m_renderPosition.y), 0.0f);
}

void qkItemText::ExecTransition_MoveIn()
{
    LoadResources();
    SetTransition(qkTransition_Active);
    // Has to follow LoadResources: with m_font still null the style height would not be set.
    Render_Setup();
}

void qkItemText::ExecTransition_Inactive()
{
    UnloadResources();
}

bool qkItemText::DisplayHeight(float& height)
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    height = device != nullptr ? static_cast<float>(device->GetDisplayModeInfo(-1).m_height) : 0.0f;
    return device != nullptr;
}

void qkItemText::MarrowToQuokka()
{
    qkItem::MarrowToQuokka();
    dkObject* object = GetDkObject();
    if (object == nullptr)
        return;
    auto number = [object](const char* label, float& value)
    {
        if (dkData* data = object->GetData(label))
            value = data->GetDataFloat();
    };
    number("m_X", m_x);
    number("m_Y", m_y);
    number("m_Width", m_width);
    number("m_Height", m_height);
    // With a display height of 720, a y of 100 in the data becomes 620.
    if (float height = 0.0f; DisplayHeight(height))
        m_y = height - m_y;
    if (dkData* data = object->GetData("m_TextAlign.horizontal"))
    {
        // The data number the alignments differently from qkTextAlign, where left is 0 and centre
        // is 1, so the value cannot simply be cast.
        const int value = data->GetDataEnum();
        m_align.horizontal = value == 0   ? qkTextAlign::Horizontal_Centre
                             : value == 1 ? qkTextAlign::Horizontal_Left
                                          : qkTextAlign::Horizontal_Right;
    }
    number("m_Size", m_size);
    // Flipping the top bit maps the signed range onto the unsigned one in order: -2147483648 gives
    // 0 and 2147483647 gives 0xFFFFFFFF.
    if (dkData* data = object->GetData("m_Color"))
        m_colour = spConvertPackedToColor(static_cast<uint32_t>(data->GetDataLong()) ^ 0x80000000u);
    if (dkData* data = object->GetData("m_TextLabel"))
        SetTextLabel(data->GetDataString());
    if (dkData* data = object->GetData("m_FontFile"))
        m_fontFile = data->GetDataString();
}

hrSerialiser& qkItemText::serialiseData(hrSerialiser& ser)
{
    qkItem::serialiseData(ser);
    float height = 0.0f;
    const bool turn = DisplayHeight(height);
    // Leaving the video-mode offset aside, at a height of 720 a y of 620 is written as 100 and the
    // second turn brings back 620. On reading, the first turn's result is overwritten and the
    // second makes 620 of the stored 100.
    if (turn)
        m_y = height - m_y;
    serialisePoint(ser, m_x, m_y);
    TextGap(ser).Serialise(m_width);
    TextGap(ser).Serialise(m_height);
    if (turn)
        m_y = height - m_y;
    kswString align;
    if (ser.Input())
    {
        ser.StringData(align);
        m_align.horizontal = align.find("cent") != kswString::npos    ? qkTextAlign::Horizontal_Centre
                             : align.find("right") != kswString::npos ? qkTextAlign::Horizontal_Right
                                                                      : qkTextAlign::Horizontal_Left;
    }
    else
    {
        align = m_align.horizontal == qkTextAlign::Horizontal_Centre  ? "centre"
                : m_align.horizontal == qkTextAlign::Horizontal_Right ? "right"
                                                                      : "left";
        TextGap(ser).StringData(align);
    }
    TextGap(ser).Serialise(m_size);
    uint32_t packed = spConvertColorToPacked(m_colour);
    TextGap(ser).Serialise(packed);
    // Converted back on reading only, so that writing does not cut m_colour down to what the
    // packed form can hold.
    if (ser.Input())
        m_colour = spConvertPackedToColor(packed);
    // Goes through a copy because a label that was read must pass through SetTextLabel, which also
    // looks up the text.
    kswString label = m_textLabel;
    TextGap(ser).StringData(label);
    TextGap(ser).StringData(m_fontFile);
    if (ser.Input())
        SetTextLabel(label);
    else
        ser.TextNewLine();
    return ser;
}
