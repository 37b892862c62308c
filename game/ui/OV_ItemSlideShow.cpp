/*
 * Runs a show of slides, each holding one picture or a row or column of them. The data fills the
 * slide list, the first load flattens the slides' pictures into one texture array, and each slide
 * finds its own by the index of its first picture. Transitions and input set the kind of move,
 * Update advances the position, and Render draws from both. The position counts display widths,
 * positive to the right. The current index keeps naming the old slide until a change has run its
 * course.
 */
#include "game/ui/OV_ItemSlideShow.h"

#include "game/ui/OV_UIItemSupport.h"

#include "ui/QK_Screen.h"

#include "render/device/SP_Immediate.h"
#include "render/device/SP_RenderDevice.h"

#include "files/HR_Serialiser.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"
#include "support/TS_StringTable.h"

const kswString ovItemSlideShow::s_type = "OVItemSlideShow";
const kswString c_ovItemSlideShow_CombinationString[3] = {"Single", "Horizontal", "Vertical"};

ovItemSlideShow::~ovItemSlideShow()
{
    // The array belongs to the show, but the textures it points to are not deleted with it.
    delete[] m_textures;
}

hrSerialiser& ovItemSlideShow::serialiseData(hrSerialiser& ser)
{
    qkItem::serialiseData(ser);
    if (!ser.Input())
        ser.TextNewLine();
    ser.BeginBlock("Pictures");
    if (ser.Input())
    {
        m_slides.clear();
        // Counts the pictures of the slides read so far, which gives each slide its place in the
        // flat texture array: slides of 1, 3 and 2 pictures start at 0, 1 and 4.
        int running = 0;
        while (ser.Good() && !ser.BlockEnded())
        {
            kswString type;
            kswString name;
            // Peeking leaves the block unopened, so its type can be checked before BeginBlock
            // enters it.
            ser.PeekBlockInfo(type, name);
            if (!ser.Good())
                break;
            Slide slide;
            bool known = false;
            // The index of the matching name becomes the enum value, so the name table must stay
            // in the order of Combination.
            for (int kind = 0; kind < 3; ++kind)
                if (type == c_ovItemSlideShow_CombinationString[kind])
                {
                    slide.combination = static_cast<Combination>(kind);
                    known = true;
                }
            if (!known)
            {
                if (kswDamageIsFatal())
                    KSW_FATAL("ovItemSlideShow::serialiseData() -- Unknown combination '%s'\n", type.c_str());
                ser.SetGood(false);
                return ser;
            }
            slide.firstPicture = running;
            ser.BeginBlock(type.c_str());
            while (ser.Good() && !ser.BlockEnded())
            {
                kswString picture;
                ser.StringData(picture).TextNewLine();
                // A string whose read failed is not kept as a picture.
                if (ser.Good())
                    slide.pictures.push_back(picture);
            }
            ser.EndBlock(hrSerialiser::c_defaultComment);
            running += static_cast<int>(slide.pictures.size());
            // A block without pictures still counts as a slide; it can be paged to, and
            // RenderPicture draws nothing for it.
            m_slides.push_back(slide);
        }
    }
    else
        for (Slide& slide : m_slides)
        {
            ser.BeginBlock(c_ovItemSlideShow_CombinationString[slide.combination]);
            for (kswString& picture : slide.pictures)
                ser.StringData(picture).TextNewLine();
            ser.EndBlock(hrSerialiser::c_defaultComment);
        }
    ser.EndBlock(hrSerialiser::c_defaultComment);
    // The show draws its first slide from the move-in on.
    if (ser.Input() && ser.Good() && m_slides.empty())
    {
        if (kswDamageIsFatal())
            KSW_FATAL("%s \"%s\": no slide in ~Pictures\n", GetType().c_str(), GetName().c_str());
        ser.SetGood(false);
    }
    return ser;
}

int ovItemSlideShow::PictureCount() const
{
    int count = 0;
    for (const Slide& slide : m_slides)
        count += static_cast<int>(slide.pictures.size());
    return count;
}

bool ovItemSlideShow::LoadResources()
{
    const bool first = qkItem::LoadResources();
    if (first)
    {
        delete[] m_textures;
        // The extra element is never filled; valid picture indices end at PictureCount() - 1.
        m_textures = new spTexture*[static_cast<size_t>(PictureCount()) + 1];
        int at = 0;
        // This must walk slides and pictures in the order serialiseData counted them, or
        // firstPicture would point at another slide's textures.
        for (const Slide& slide : m_slides)
            for (const kswString& picture : slide.pictures)
                m_textures[at++] = ovUIItem::Texture(*this, picture.c_str(), true);
    }
    return first;
}

bool ovItemSlideShow::UnloadResources()
{
    const bool last = qkItem::UnloadResources();
    if (last)
    {
        delete[] m_textures;
        // Null tells RenderPicture and GetTexture that nothing is loaded.
        m_textures = nullptr;
    }
    return last;
}

void ovItemSlideShow::ExecTransition_MoveIn()
{
    LoadResources();
    m_current = 0;
    // The first slide starts one full display width to the right, and Update brings it down
    // towards 0.
    m_position = 1.0f;
    m_move = Move_In;
}

void ovItemSlideShow::ExecTransition_Active()
{
    if (qkScreen* screen = GetParentScreen())
        if (qkItem* bar = screen->GetItem("StatusBar"))
            bar->SetText(tessel::stringtable::StringTable_String(
                "STR_MakingOfOrV2", tessel::stringtable::GetDefaultStringTable()));
    m_move = Move_Still;
    // Update does not clamp the move-in, so its last step may fall short of 0 or pass it; setting
    // 0 here centres the slide exactly.
    m_position = 0.0f;
}

void ovItemSlideShow::ForceCurrentSlideFinish()
{
    // A change alters m_current only at its end, so cutting one short has to apply the pending
    // step here, or the show would fall back to the old slide.
    switch (m_move)
    {
    case Move_Still:
        break;
    case Move_Previous:
        --m_current;
        break;
    case Move_Next:
        ++m_current;
        break;
    case Move_In:
    case Move_Out:
        KSW_FATAL("ovItemSlideShow::ForceCurrentSlideFinish() -- Transitioning\n");
    default:
        KSW_FATAL("ovItemSlideShow::ForceCurrentSlideFinish() -- Invalid move direction\n");
    }
    m_position = 0.0f;
    m_move = Move_Still;
}

void ovItemSlideShow::ExecTransition_MoveOut()
{
    // This has to run before the move becomes Move_Out, which it treats as fatal; it also puts the
    // position at 0, where the move-out starts.
    ForceCurrentSlideFinish();
    m_move = Move_Out;
}

void ovItemSlideShow::ExecTransition_Inactive()
{
    UnloadResources();
}

const char* ovItemSlideShow::ProcessInput(qkInput input, qkPlayer)
{
    // Ignoring input during a change keeps the bounds tests below valid until Update steps
    // m_current.
    if (m_move != Move_Still)
        return nullptr;
    if (input == qkInput_Left)
    {
        if (m_current > 0)
        {
            ovUIItem::PlaySound(ovSoundList::UI_Navigate);
            m_move = Move_Previous;
        }
        else
            ovUIItem::PlaySound(ovSoundList::UI_Invalid);
    }
    else if (input == qkInput_Right)
    {
        if (m_current < GetSlideCount() - 1)
        {
            ovUIItem::PlaySound(ovSoundList::UI_Navigate);
            m_move = Move_Next;
        }
        else
            ovUIItem::PlaySound(ovSoundList::UI_Invalid);
    }
    return nullptr;
}

void ovItemSlideShow::Update(float dt)
{
    qkScreen* screen = GetParentScreen();
    switch (m_move)
    {
    case Move_Still:
        break;
    case Move_Previous:
        // A rising position pushes the old slide out to the right. With dt 0.125 each update adds
        // 0.25, so the change ends on the fourth.
        m_position += dt / c_changeSeconds;
        if (m_position >= 1.0f)
        {
            --m_current;
            m_position = 0.0f;
            m_move = Move_Still;
            TraceSlide();
        }
        break;
    case Move_Next:
        // The mirror of the previous case: the position falls to -1 and the old slide leaves to
        // the left.
        m_position -= dt / c_changeSeconds;
        if (m_position <= -1.0f)
        {
            ++m_current;
            m_position = 0.0f;
            m_move = Move_Still;
            TraceSlide();
        }
        break;
    case Move_In:
        // A length of zero would divide by zero; the slide then waits at its start until
        // ExecTransition_Active centres it.
        if (screen != nullptr && screen->GetMoveInLength() > 0.0f)
            m_position -= dt / screen->GetMoveInLength();
        break;
    case Move_Out:
        if (screen != nullptr && screen->GetMoveOutLength() > 0.0f)
            m_position += dt / screen->GetMoveOutLength();
        break;
    default:
        KSW_FATAL("ovItemSlideShow::Update() -- Invalid move direction\n");
    }
}

void ovItemSlideShow::TraceSlide() const
{
    kswTraceOutput(
        "ovItemSlideShow -- \"%s\" shows slide %d of %d (%s)\n", GetName().c_str(), m_current + 1,
        GetSlideCount(),
        c_ovItemSlideShow_CombinationString[m_slides[static_cast<size_t>(m_current)].combination].c_str());
}

void ovItemSlideShow::Render()
{
    // The index is -1 until the first move-in.
    if (m_current < 0)
        return;
    RenderPicture(m_current, m_position);
    if (m_move != Move_Previous && m_move != Move_Next)
        return;
    const int neighbour = m_move == Move_Previous ? m_current - 1 : m_current + 1;
    if (neighbour < 0 || neighbour >= GetSlideCount())
        return;
    // The neighbour trails the current slide by one display width. At -0.25 on the way to the next
    // slide, the old one is drawn at -0.25 and the new one at 0.75. At exactly 0 the neighbour
    // would lie wholly off the display and is not drawn.
    if (m_position < 0.0f)
        RenderPicture(neighbour, m_position + 1.0f);
    else if (m_position > 0.0f)
        RenderPicture(neighbour, m_position - 1.0f);
}

void ovItemSlideShow::RenderPicture(int slide, float offset)
{
    spRenderDeviceBase* device = ovUIItem::Device(*this);
    if (device == nullptr || m_textures == nullptr || slide < 0 || slide >= GetSlideCount())
        return;
    const Slide& shown = m_slides[static_cast<size_t>(slide)];
    if (shown.pictures.empty())
        return;
    const spDisplayModeInfo mode = device->GetDisplayModeInfo(-1);
    const float width = static_cast<float>(mode.m_width);
    const float centreX = 0.5f * width;
    const float centreY = 0.5f * static_cast<float>(mode.m_height);
    const float count = static_cast<float>(shown.pictures.size());
    // The first picture's size sets the spacing of the whole row or column, so pictures of other
    // sizes would overlap or leave gaps.
    const float firstWidth = ovUIItem::Width(m_textures[shown.firstPicture]);
    const float firstHeight = ovUIItem::Height(m_textures[shown.firstPicture]);
    float x = centreX;
    float y = centreY;
    // On a display 1280 wide, three pictures of width 200 start at 640 - 300 = 340 and stand at
    // 340, 540 and 740.
    if (shown.combination == Combination_Horizontal)
        x = centreX - 0.5f * count * firstWidth;
    else if (shown.combination == Combination_Vertical)
        y = centreY - 0.5f * count * firstHeight;
    for (size_t i = 0; i < shown.pictures.size(); ++i)
    {
        spTexture* texture = m_textures[static_cast<size_t>(shown.firstPicture) + i];
        const float w = ovUIItem::Width(texture);
        const float h = ovUIItem::Height(texture);
        float left = x;
        float top = y;
        if (shown.combination == Combination_Single)
        {
            left = centreX - 0.5f * w;
            top = centreY - 0.5f * h;
        }
        else if (shown.combination == Combination_Horizontal)
        {
            left = x + static_cast<float>(i) * firstWidth;
            top = centreY - 0.5f * h;
        }
        else
        {
            left = centreX - 0.5f * w;
            top = y + static_cast<float>(i) * firstHeight;
        }
        // Slides move sideways whatever their combination; an offset of 0.25 on a 1280 display is
        // 320 pixels.
        left += offset * width;
        device->SetTexture(0, texture);
        device->SetRenderState(spRenderState_PixelBlendMode, 2);
        device->SetRenderState(spRenderState_TextureFilterMode, 1);
        spScreenVertex a;
        a.x = left;
        a.y = top;
        a.colour = 0xFFFFFFFFu;
        spScreenVertex b;
        b.x = left + w;
        b.y = top + h;
        b.colour = 0xFFFFFFFFu;
        b.u = 1.0f;
        b.v = 1.0f;
        device->RenderRect(a, b);
    }
}
