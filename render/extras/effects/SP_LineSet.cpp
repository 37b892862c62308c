/*
 * Keeps a heap array of lines together with a smaller or equal count of those to draw. Resize is
 * the one place that allocates, and it holds the count within the array, so Render and
 * SerialiseData can index without checks of their own.
 */
#include "render/extras/effects/SP_LineSet.h"

#include "render/device/SP_Immediate.h"
#include "render/scene/SP_SceneSerialise.h"

#include "files/HR_Serialiser.h"

spxLineSet::spxLineSet(int arraySize) : m_colour(spColorGreen)
{
    SetAttribute(spSceneNodeAttribute_Visible, true);
    Resize(arraySize);
}

spxLineSet::~spxLineSet()
{
    delete[] m_lines;
}

void spxLineSet::Resize(int arraySize)
{
    delete[] m_lines;
    m_lines = nullptr;
    // Clamps to 0..c_maxLines: -5 gives 0 and 70000 gives 65536. The old lines are not carried
    // over.
    m_arraySize = arraySize < 0 ? 0 : arraySize > c_maxLines ? c_maxLines : arraySize;
    if (m_arraySize > 0)
        m_lines = new Line[static_cast<size_t>(m_arraySize)];
    if (m_lineCount > m_arraySize)
        m_lineCount = m_arraySize;
}

bool spxLineSet::SetLine(int index, const mlVector3D& start, const mlVector3D& end)
{
    if (index < 0 || index >= m_arraySize)
        return false;
    m_lines[index].m_start = start;
    m_lines[index].m_end = end;
    return true;
}

void spxLineSet::SetLineCount(int count)
{
    m_lineCount = count < 0 ? 0 : count > m_arraySize ? m_arraySize : count;
}

void spxLineSet::Render()
{
    for (int i = 0; i < m_lineCount; ++i)
        spImmediate3D::RenderLine(m_lines[i].m_start, m_lines[i].m_end, m_colour, m_colour);
}

void spxLineSet::SerialiseData(hrSerialiser& s)
{
    // Locals carry the numbers so that values read from a stream can be checked before they reach
    // the members.
    int count = m_lineCount;
    int size = m_arraySize;
    s.Serialise(count);
    s.Serialise(size);
    s.TextNewLine();
    spSerialise(s, m_colour, "color");
    if (!s.Good())
        return;
    if (s.Input())
    {
        // Both numbers come from the file: the lines read never pass the array made for them.
        if (count < 0 || size < 0 || size > c_maxLines || count > size)
        {
            m_lineCount = 0;
            s.SetGood(false);
            return;
        }
        // The set draws nothing until every line has been read; a stream that fails halfway leaves
        // the count at 0.
        m_lineCount = 0;
        Resize(size);
    }
    for (int i = 0; i < count && s.Good(); ++i)
    {
        spSerialise(s, m_lines[i].m_start);
        spSerialise(s, m_lines[i].m_end);
    }
    if (s.Input())
        m_lineCount = s.Good() ? count : 0;
    spSceneNode::SerialiseData(s);
}

void spxLineSet::CloneData(spSceneNode* destination) const
{
    spSceneNode::CloneData(destination);
    // The destination must already be a spxLineSet, as the cast is unchecked.
    auto* target = static_cast<spxLineSet*>(destination);
    target->Resize(m_arraySize);
    // Copies the whole array, including lines beyond the drawn count, so raising the count on the
    // clone shows the same lines.
    for (int i = 0; i < m_arraySize; ++i)
        target->m_lines[i] = m_lines[i];
    target->m_lineCount = m_lineCount;
    target->m_colour = m_colour;
}
