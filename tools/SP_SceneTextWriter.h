#pragma once
// Writes a scene-node tree as a text scene file (".stxt"), the form the program reads but never
// writes, so that the project can make its own text scenes from trees built with the real classes.
// Only plain nodes (class "SceneNode") are written: other classes carry fields of their own. A name
// holding a double quote cannot be written: the text reader ends a name at any quote, escaped or not.

#include "support/KSW_String.h"

class spSceneNode;

class spSceneTextWriter
{
public:
    // The text of the tree; false (and out untouched) when a node is not a plain node or its name
    // holds a double quote.
    static bool Write(const spSceneNode& root, kswString& out);

private:
    explicit spSceneTextWriter(kswString& out) : m_out(out) {}

    void Node(const spSceneNode& node);
    void BoundingVolume(float x, float y, float z, float radius);
    void BeginBlock(const char* type, const char* name);
    void EndBlock();
    // The text; after each line break the indent's tabs, as the reader expects.
    void Formatting(const char* text);
    void NewLine() { Formatting("\n"); }
    // The label and blanks up to the label width, at least one.
    void Label(const char* label);
    void Number(float value);
    void Number(unsigned value);
    void Floats(const float* values, int count);

    kswString& m_out;
    int m_indent = 0;
};
