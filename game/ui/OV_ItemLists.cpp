/*
 * Reads, writes and shows items that hold a list read until their block ends. Strings are merely
 * kept for other code, while text blocks are owned by their list, started on move-in, drawn as a
 * column and shut down when the item goes inactive.
 */
#include "game/ui/OV_ItemLists.h"

#include "files/HR_Serialiser.h"

const kswString ovItemStringList::s_type = "OVItemStringList";
const kswString ovItemDummy::s_type = "OVItemDummy";
const kswString ovItemTextList::s_type = "OVItemTextList";

hrSerialiser& ovItemStringList::serialiseData(hrSerialiser& ser)
{
    qkItem::serialiseData(ser);
    if (!ser.Input())
    {
        ser.TextNewLine();
        for (kswString& string : m_strings)
            ser.StringData(string).TextNewLine();
        return ser;
    }
    while (ser.Good() && !ser.BlockEnded())
    {
        kswString string;
        ser.StringData(string);
        if (!ser.Good())
            break;
        m_strings.push_back(string);
    }
    return ser;
}

ovItemTextList::~ovItemTextList()
{
    for (ovUITextBlockControl* block : m_blocks)
        delete block;
    m_blocks.clear();
}

hrSerialiser& ovItemTextList::serialiseData(hrSerialiser& ser)
{
    qkItem::serialiseData(ser);
    if (!ser.Input())
    {
        ser.TextNewLine();
        for (ovUITextBlockControl* block : m_blocks)
            block->Serialise(ser);
        return ser;
    }
    // A block of another type ends the loop unread. A text block whose own read fails is still
    // added, so the destructor frees it.
    while (ser.Good() && !ser.BlockEnded() && ser.PeekBlockType() == "TextBlock")
    {
        auto* block = new ovUITextBlockControl;
        block->Serialise(ser);
        m_blocks.push_back(block);
    }
    return ser;
}

void ovItemTextList::Render()
{
    if (m_blocks.empty())
        return;
    mlVector2D topLeft;
    mlVector2D bottomRight;
    m_blocks.front()->GetBlockCoordinates(topLeft, bottomRight);
    // The first block gets its own rectangle back, so the column starts at the same corner on each
    // call. With a top of 100 and a height of 30 the second block starts at 130; the bottom right
    // corner is shared by all.
    mlVector2D corner = topLeft;
    for (ovUITextBlockControl* block : m_blocks)
    {
        block->SetBlockCoordinates(corner, bottomRight);
        block->Render();
        corner.y += block->GetHeightInPixels();
    }
}

void ovItemTextList::ExecTransition_MoveIn()
{
    LoadResources();
    for (ovUITextBlockControl* block : m_blocks)
        block->Startup();
}

void ovItemTextList::ExecTransition_Inactive()
{
    for (ovUITextBlockControl* block : m_blocks)
        block->Shutdown();
    UnloadResources();
}
