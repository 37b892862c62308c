/*
 * Turns a tree of scene nodes into indented text, one nested block per node. Write first checks
 * the whole tree, then drives a writer whose Node method prints the node's fields and two bounding
 * volumes and calls itself for each child. The helpers all append to one string and share one
 * indent depth, which BeginBlock raises and EndBlock lowers, so the two must stay paired.
 */
#include "tools/SP_SceneTextWriter.h"

#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneUtil.h"

#include "support/ML_Transform.h"

#include <cstdio>
#include <cstring>

namespace
{

constexpr int c_labelWidth = 16;
// The attribute bits that reach the file, the upper sixteen and bit 11: 0x00010801 is written as
// 67584 (0x00010800).
constexpr uint32_t c_fileAttributes = 0xFFFF0800u;

} // namespace

bool spSceneTextWriter::Write(const spSceneNode& root, kswString& out)
{
    spSceneNode* top = const_cast<spSceneNode*>(&root);
    // The whole tree is checked before a character is written, so Node needs no failure path.
    for (spSceneNode* node = top; node != nullptr; node = spSceneUtil::GetNextInTreeTraversal(top, node))
        if (spSceneNodeFactory::FindTypeClassName(node->GetTypeInformation()) != "SceneNode" ||
            std::strchr(node->GetName(), '"') != nullptr)
            return false;
    kswString text;
    spSceneTextWriter writer(text);
    writer.Node(root);
    writer.Formatting("\n");
    out = std::move(text);
    return true;
}

void spSceneTextWriter::Node(const spSceneNode& node)
{
    BeginBlock("SceneNode", node.GetName());
    Formatting("Version\t");
    // The u suffix picks the unsigned overload; a plain 3 would be ambiguous between it and the
    // float one.
    Number(3u);
    NewLine();

    const mlTransform& t = node.GetLocalToParentTransformOrIdentity();
    Label("position");
    const float position[3] = {t.m_translation.x, t.m_translation.y, t.m_translation.z};
    Floats(position, 3);
    Label("rotation");
    const float rotation[4] = {t.m_rotation.x, t.m_rotation.y, t.m_rotation.z, t.m_rotation.w};
    Floats(rotation, 4);
    Label("scale");
    Number(t.m_scale);
    NewLine();
    Label("attributes");
    Number(node.GetAttributes() & c_fileAttributes);
    NewLine();

    // Both volumes are written as spheres, the node's own first and the tree's second.
    for (const spBoundingVolume* volume : {&node.GetBoundingVolume(), &node.GetBoundingVolumeTree()})
    {
        mlVector3D centre = volume->GetSphereCentre();
        BoundingVolume(centre.x, centre.y, centre.z, volume->GetSphereRadius());
    }
    for (const spSceneNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        NewLine();
        Node(*child);
    }
    EndBlock();
}

void spSceneTextWriter::BoundingVolume(float x, float y, float z, float radius)
{
    BeginBlock("BoundingVolume", "");
    Formatting("Version\t");
    Number(1u);
    NewLine();
    Formatting("HasBoundingVolume\ttrue");
    NewLine();
    Formatting("Type\t");
    Number(1u);
    NewLine();
    Formatting("Sphere Centre\t");
    const float centre[3] = {x, y, z};
    Floats(centre, 3);
    NewLine();
    Formatting("Sphere Radius\t");
    Number(radius);
    NewLine();
    EndBlock();
    NewLine();
}

void spSceneTextWriter::BeginBlock(const char* type, const char* name)
{
    m_out += "~";
    m_out += type;
    if (name[0] != '\0')
    {
        m_out += " \"";
        for (const char* c = name; *c != '\0'; ++c)
        {
            switch (*c)
            {
            case '\\':
                m_out += "\\\\";
                break;
            case '\n':
                m_out += "\\n";
                break;
            case '\t':
                m_out += "\\t";
                break;
            case '\r':
                m_out += "\\r";
                break;
            default:
                m_out += *c;
                break;
            }
        }
        m_out += "\"";
    }
    NewLine();
    ++m_indent;
    // The indent is raised after the line break above and before this one: the brace stands at the
    // outer depth and the line after it gets the inner one.
    Formatting("{\n");
}

void spSceneTextWriter::EndBlock()
{
    --m_indent;
    // Drops the tabs laid down for a further inner line, so the brace lands at the outer depth. A
    // line break is added just when the last text, such as a child's closing brace, left none.
    while (!m_out.empty() && m_out.back() == '\t')
        m_out.pop_back();
    if (!m_out.empty() && m_out.back() != '\n')
        m_out += '\n';
    m_out.append(static_cast<size_t>(m_indent), '\t');
    m_out += "}";
}

void spSceneTextWriter::Formatting(const char* text)
{
    for (const char* c = text; *c != '\0'; ++c)
    {
        m_out += *c;
        if (*c == '\n')
            m_out.append(static_cast<size_t>(m_indent), '\t');
    }
}

void spSceneTextWriter::Label(const char* label)
{
    size_t length = std::strlen(label);
    m_out += label;
    // "scale" gets 11 blanks, so its value starts after 16 characters; a label of 15 characters or
    // more gets one blank.
    m_out.append(length + 1 < c_labelWidth ? c_labelWidth - length : 1, ' ');
}

void spSceneTextWriter::Number(float value)
{
    // Nine significant digits bring every float back exactly.
    char text[32];
    std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(value));
    m_out += text;
}

void spSceneTextWriter::Number(unsigned value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%u", value);
    m_out += text;
}

void spSceneTextWriter::Floats(const float* values, int count)
{
    Formatting("( ");
    for (int i = 0; i < count; ++i)
    {
        Number(values[i]);
        m_out += " ";
    }
    Formatting(")\n");
}
