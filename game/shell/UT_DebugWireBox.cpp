/*
 * Builds a wire box from a node and a twelve-line set beneath it; the attach hook is consulted
 * only during construction, so installing one later does not move boxes already made.
 */
#include "game/shell/UT_DebugWireBox.h"

#include "render/extras/effects/SP_LineSet.h"
#include "render/scene/SP_SceneNode.h"

utDebugWireBox::AttachHook utDebugWireBox::s_attach = nullptr;

utDebugWireBox::utDebugWireBox(const mlVector3D& min, const mlVector3D& max, spSceneNode* parent)
    : m_node(new spSceneNode), m_lines(new spxLineSet(12))
{
    if (parent != nullptr)
        m_node->SetParent(parent, spSceneNode::c_last);
    else if (s_attach != nullptr)
        s_attach(*m_node);
    m_lines->SetParent(m_node, spSceneNode::c_last);
    m_lines->SetColor(spColorGreen);
    CreateBox(min, max);
}

utDebugWireBox::~utDebugWireBox()
{
    // The child line set is deleted before the node it hangs under.
    delete m_lines;
    delete m_node;
}

void utDebugWireBox::CreateBox(const mlVector3D& min, const mlVector3D& max)
{
    // Corner i has x from bit 0, y from bit 1, z from bit 2; an edge joins corners one bit apart.
    const auto corner = [&](int i)
    {
        return mlVector3D((i & 1) != 0 ? max.x : min.x, (i & 2) != 0 ? max.y : min.y,
                          (i & 4) != 0 ? max.z : min.z);
    };
    // Taking an edge only from the corner whose bit is clear yields each once: corner 0 joins 1, 2
    // and 4, corner 7 starts none, 12 in all.
    int line = 0;
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
            if ((i & bit) == 0)
                m_lines->SetLine(line++, corner(i), corner(i | bit));
    m_lines->SetLineCount(line);
}
