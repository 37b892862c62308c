#pragma once
// Mesh shape channels. "bkAnimationShape" carries its own target shapes as vertex sets of
// displacements and blends them into a blend mesh: the integer part of a float spline's value picks a
// shape, the fraction blends towards the next, the controller's weight scales both, so several
// controllers add shapes to one mesh. "bkAnimationShape2" only sets a tween mesh's shape value.
//
// The blends are the mesh's, shared by every controller of the actor: the node record's bits 0x8
// (blends added since the last clear) and 0x10 (clear at the next reset) let the first controller of a
// frame clear them and the others add to them.
//
// bkAnimationShape data (versions 2 and 3; written as 3):
//   2: the shape spline block | "shapeVertexCount\t" int line end | one "VertexSet" block per key of
//      the spline; shape i uses vertex set i
//   3: "vertexCount\t" int line end | "vertexSetCount\t" int line end | the "VertexSet" blocks |
//      "shapeCount\t" int line end | "shapeMappingArray\t" the shape count ints, one line end |
//      the shape spline block
// bkAnimationShape2 data (version 1): the spline block.

#include "animation/BK_AnimationChannel.h"

class spVertexSet;

class bkAnimationShape : public bkAnimationChannel
{
    SP_DECLARE_TYPE(bkAnimationShape)

public:
    // Stored counts above these are refused as damage.
    static constexpr int c_maxVertexSets = 1024;
    static constexpr int c_maxShapes = 65536;

    // Releases the vertex sets.
    ~bkAnimationShape() override;
    float GetLength() const override;
    // A value outside 0 … shape count − 1 takes the first or last shape; a mapping entry outside the
    // vertex sets adds no blend.
    void ApplyToNode(InstanceData* instance, float time, float weight) override;
    // Clears the mesh's blends when the last frame added some.
    void ResetNode(InstanceData* instance) override;
    // Each vertex set's.
    void TransformCoordinates(const mlTransform& transform) override;
    int GetMemorySize() const override;
    const kswString& GetChannelType() const override;
    // A blend mesh whose vertex set has the channel's vertex count.
    bool VerifyNode(const bkAnimationActorNodeData* nodeData) const override;
    void CloneData(bkAnimationChannel* target) const override;
    // A count outside its bound, or a vertex set missing from the data, is reported; the channel is
    // left without shapes (it still reads as far as the data allows).
    void SerialiseData(hrSerialiser& s, int version) override;
    int GetCodeVersion() const override { return 3; }
    int GetOldestSupportedVersion() const override { return 2; }
    InstanceData* GetInstanceData(bkAnimationActorNodeData* nodeData, InstanceData* existing) override;

    // Takes ownership of the spline. The sets each hand one reference to the channel.
    void SetShapeSpline(bkAnimationSpline<float>* spline);
    void SetShapes(int vertexCount, int vertexSetCount, spVertexSet* const* vertexSets, int shapeCount,
                   const int* mapping);
    int GetVertexCount() const { return m_vertexCount; }
    int GetVertexSetCount() const { return m_vertexSetCount; }
    spVertexSet* GetVertexSet(int index) const { return m_vertexSets[index]; }
    int GetShapeCount() const { return m_shapeCount; }
    int GetShapeMapping(int shape) const { return m_shapeMapping[shape]; }

private:
    void ClearShapes();
    // Empty shapes after damage, with the message.
    void Refuse(const char* what, int value, int limit);

    int m_vertexCount = 0;
    int m_vertexSetCount = 0;
    spVertexSet** m_vertexSets = nullptr;
    int m_shapeCount = 0;
    int* m_shapeMapping = nullptr;
    bkAnimationSpline<float>* m_shapeSpline = nullptr;
};

class bkAnimationShape2 : public bkAnimationChannel
{
    SP_DECLARE_TYPE(bkAnimationShape2)

public:
    ~bkAnimationShape2() override;
    float GetLength() const override;
    // The weight is not used.
    void ApplyToNode(InstanceData* instance, float time, float weight) override;
    // Shape value 0.
    void ResetNode(InstanceData* instance) override;
    void TransformCoordinates(const mlTransform&) override {}
    int GetMemorySize() const override;
    const kswString& GetChannelType() const override;
    // A tween mesh.
    bool VerifyNode(const bkAnimationActorNodeData* nodeData) const override;
    void CloneData(bkAnimationChannel* target) const override;
    void SerialiseData(hrSerialiser& s, int version) override;
    int GetCodeVersion() const override { return 1; }
    InstanceData* GetInstanceData(bkAnimationActorNodeData* nodeData, InstanceData* existing) override;

    // Takes ownership.
    void SetSpline(bkAnimationSpline<float>* spline);

private:
    bkAnimationSpline<float>* m_spline = nullptr;
};
