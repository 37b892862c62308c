#pragma once
// A scene node ("LineSet" in scene files) holding a set of coloured 3D lines, drawn in the set's
// colour: wire boxes and other debug marks in the world.

#include "render/scene/SP_SceneNode.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

class spxLineSet : public spSceneNode
{
    SP_DECLARE_TYPE(spxLineSet)

public:
    // Most lines a set read from a file may have room for.
    static constexpr int c_maxLines = 65536;

    struct Line
    {
        mlVector3D m_start;
        mlVector3D m_end;
    };

    // An empty set of room for the lines (0 to c_maxLines), in green; it draws itself.
    explicit spxLineSet(int arraySize = 0);
    ~spxLineSet() override;

    // Replaces line i (0 to the array size); false outside it.
    bool SetLine(int index, const mlVector3D& start, const mlVector3D& end);
    // The lines drawn: at most the array size.
    void SetLineCount(int count);
    int GetLineCount() const { return m_lineCount; }
    int GetArraySize() const { return m_arraySize; }
    const Line& GetLine(int index) const { return m_lines[index]; }
    void SetColor(const spColor& colour) { m_colour = colour; }
    const spColor& GetColor() const { return m_colour; }

    // Each line in the set's colour at both ends.
    void Render() override;
    // The line count and the array size, a line break, the colour ("color"), then the points of each
    // line and the node's record. A count above the array size, a negative one or an array larger than
    // c_maxLines makes the stream bad and reads no lines.
    void SerialiseData(hrSerialiser& s) override;
    void CloneData(spSceneNode* destination) const override;

private:
    void Resize(int arraySize);

    int32_t m_lineCount = 0;
    int32_t m_arraySize = 0;
    spColor m_colour;
    Line* m_lines = nullptr;
};
