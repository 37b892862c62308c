// Scene-file form of the tree's data (SerialiseData), before the base node's record:
//   Version 1 | "StorePrimitiveVertices" bool | "FarClipScale" float | "RootNodeIndex" int |
//   "NodeCount" int, then per node: "SplitterPlaneEquation" ( a b c d ) | "Inside" int |
//     "Outside" int | sphere ( x y z ) radius | leaf record |
//   "LeafCount" int, then that many leaf records |
//   "ElementCount" int, then that many "SurfaceProperties" blocks, each ending its line.
// Leaf record: "VertexCount" int | per vertex ( x y z ) colour ( s t ) | "Chain" int |
//   "ElementIndex" int | sphere ( x y z ) radius.

#include "render/extras/gbsp/SP_GBSPTree.h"

#include "render/device/SP_ColorPacked.h"
#include "render/device/SP_GeometrySet.h"
#include "render/device/SP_RenderStateManager.h"
#include "render/scene/SP_CameraSpaceFrustum.h"
#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_SceneSerialise.h"
#include "render/scene/SP_SceneTraversal.h"
#include "render/scene/SP_VertexSet.h"

#include "files/HR_Serialiser.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"
#include "support/ML_Scalar.h"
#include "support/ML_Transform.h"

#include <cstdint>
#include <vector>

uint32_t g_spxCurrentIntersectionStats[3];

void spxRegisterGBSPTree()
{
    // Queued for every start of the factory, and registered at once while it runs.
    static const spSceneNodeClassRegistration s_record("GBSPTree", spxGBSPTree::GetStaticTypeInformation(),
                                                       spxGBSPTreeMaker::CreateInstance);
    if (spSceneNodeFactory::IsRunning())
        spSceneNodeFactory::RegisterClass("GBSPTree", spxGBSPTree::GetStaticTypeInformation(),
                                          spxGBSPTreeMaker::CreateInstance);
}
// Each switch lets spxGBSPCurrentState::Apply send one part of a surface; with one off, the device
// keeps what it had for that part.
bool g_setTexture = true;
bool g_applyStateGroup = true;
bool g_setMaterial = true;

namespace
{

constexpr int c_treeVersion = 1;
// Position, colour and one texture pair.
constexpr unsigned c_leafVertexFormat =
    spVertexSet::Position | spVertexSet::Color | spVertexSet::TextureCoords;
constexpr uint32_t c_allPlanes = spClipCode_Left | spClipCode_Right | spClipCode_Far | spClipCode_Top |
                                 spClipCode_Bottom | spClipCode_Near;
// A sphere wholly outside one of the planes tested.
constexpr uint32_t c_whollyOutside = 0x80000000u;
// Counts read from a file: a hard limit, and the fewest bytes one record can take in either form,
// so a count the data cannot hold is refused before anything is allocated.
constexpr int c_maxRecords = 1 << 20;
constexpr int c_minNodeBytes = 34;
constexpr int c_minLeafBytes = 14;
constexpr int c_minElementBytes = 8;

// The count brought into 0 to c_maxVertices: -3 gives 0 and a count past the limit gives the
// limit, so no loop built on it leaves m_vertices.
int VertexCount(const spxGBSPLeaf& leaf)
{
    if (leaf.m_vertexCount < 0)
        return 0;
    return leaf.m_vertexCount < spxGBSPLeaf::c_maxVertices ? leaf.m_vertexCount : spxGBSPLeaf::c_maxVertices;
}

// The frustum's sphere test restricted to the open planes: c_whollyOutside, or the open planes the
// sphere still crosses (0: wholly inside them).
uint32_t TestSphere(const spCameraSpaceFrustum& frustum, const spBoundingVolume& sphere, const mlMatrix3x4& m,
                    uint32_t open)
{
    const mlVector3D c = m.TransformPoint(sphere.GetSphereCentre());
    const mlVector3D& axis = m[0];
    // The radius grows with the length of the matrix's first axis: at a scale of 2, radius 1
    // becomes 2. One axis stands for all three, so the result holds for matrices that scale
    // evenly.
    const float r = sphere.GetSphereRadius() * mlSqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    float nearClip = 0.0f;
    float farClip = 0.0f;
    frustum.GetClipRange(nearClip, farClip);
    uint32_t crossing = 0;
    // Touching a plane from outside counts as outside: near 1, centre z 0.5 and radius 0.5 give 1
    // <= 1.
    if ((open & spClipCode_Near) != 0)
    {
        if (c.z + r <= nearClip)
            return c_whollyOutside;
        if (c.z - r < nearClip)
            crossing |= spClipCode_Near;
    }
    if ((open & spClipCode_Far) != 0)
    {
        // The far plane also carries the size test: a sphere small for its distance is dropped
        // like one beyond the plane. Once a node lies wholly nearer than the far plane, neither
        // test is made below it.
        if (c.z - r >= farClip ||
            r < c.z * (g_currentScreenspaceCullingRatio * frustum.GetScreenSpaceScale()))
            return c_whollyOutside;
        if (c.z + r > farClip)
            crossing |= spClipCode_Far;
    }
    const float ch = frustum.GetHorizontalCosine();
    const float sh = frustum.GetHorizontalSine();
    const float cv = frustum.GetVerticalCosine();
    const float sv = frustum.GetVerticalSine();
    // Each side plane runs through the eye. Example for Left with sine and cosine both 0.707:
    // centre x -12, z 10 and radius 1 give an outer of 8.07 and an edge of 8.48, so the sphere is
    // wholly outside; at x -10 the edge is 7.07, between inner and outer, and the plane is
    // crossed.
    const struct
    {
        uint32_t plane;
        float outer;
        float inner;
        float edge;
    } sides[] = {
        {spClipCode_Left, sh * c.z + r, sh * c.z - r, -ch * c.x},
        {spClipCode_Right, sh * c.z + r, sh * c.z - r, ch * c.x},
        {spClipCode_Bottom, sv * c.z + r, sv * c.z - r, -cv * c.y},
        {spClipCode_Top, sv * c.z + r, sv * c.z - r, cv * c.y},
    };
    for (const auto& side : sides)
    {
        if ((open & side.plane) == 0)
            continue;
        if (side.outer <= side.edge)
            return c_whollyOutside;
        if (side.inner < side.edge)
            crossing |= side.plane;
    }
    return crossing;
}

bool CountFits(hrSerialiser& s, int count, int minBytes)
{
    if (count < 0 || count > c_maxRecords)
        return false;
    // A stream that cannot tell its size passes on the hard limit alone. Otherwise 100 nodes at 34
    // bytes need 3400 bytes still to be read.
    const int size = s.GetStream()->Size();
    if (size < 0)
        return true;
    const int64_t left = static_cast<int64_t>(size) - s.Tell();
    return static_cast<int64_t>(count) * minBytes <= left;
}

spxGBSPIntersection Miss()
{
    spxGBSPIntersection miss;
    miss.m_triangle[0] = miss.m_triangle[1] = miss.m_triangle[2] = mlVector3DZero;
    miss.m_point = mlVector3DZero;
    miss.m_normal = mlVector3DZero;
    miss.m_leafIndex = 0;
    miss.m_isHit = false;
    return miss;
}

mlVector3D Position(const spPrimitiveVertex& v)
{
    return mlVector3D(v.x, v.y, v.z);
}

// The point of the segment at the signed plane distances ds (start) and de (end). A segment lying in
// the plane's band (ds = de) has no crossing: it is taken to touch where it starts.
mlVector3D Crossing(const mlVector3D& start, const mlVector3D& end, float ds, float de)
{
    if (ds == de)
        return start;
    // Distances 3 and -1 give 3 / 4: the point lies three quarters of the way from start to end.
    return start + (end - start) * (ds / (ds - de));
}

// The distance of p from the plane through the edge a → b that is parallel to the normal n.
float EdgeDistance(const mlVector3D& a, const mlVector3D& b, const mlVector3D& n, const mlVector3D& p)
{
    // The edge normal is perpendicular to both the edge and n. For a at the origin, b at (1, 0, 0)
    // and n (0, 0, 1) it is (0, 1, 0), so p at (0.5, 2, 0) is 2 away. The sign turns with the
    // order of a and b, which the strip test relies on.
    const mlVector3D lifted = a + n;
    mlVector3D edgeNormal = mlVectorCross(b - lifted, a - lifted);
    edgeNormal.Normalise();
    return edgeNormal * (p - a);
}

} // namespace

// Leaves.

spxGBSPLeaf::spxGBSPLeaf()
    : m_vertices(), m_vertexCount(0), m_chain(0), m_elementIndex(-1), m_boundingVolume(), m_geometry(nullptr)
{
}

// Copies share one compiled geometry set, each holding its own reference; the set is not built
// again.
spxGBSPLeaf::spxGBSPLeaf(const spxGBSPLeaf& other)
    : m_vertexCount(other.m_vertexCount), m_chain(other.m_chain), m_elementIndex(other.m_elementIndex),
      m_boundingVolume(other.m_boundingVolume), m_geometry(other.m_geometry)
{
    for (int i = 0; i < c_maxVertices; ++i)
        m_vertices[i] = other.m_vertices[i];
    if (m_geometry != nullptr)
        m_geometry->AddReference();
}

spxGBSPLeaf& spxGBSPLeaf::operator=(const spxGBSPLeaf& other)
{
    // Without this test a self-assignment would clear m_geometry below and then copy the null
    // back, losing the reference.
    if (this == &other)
        return *this;
    if (other.m_geometry != nullptr)
        other.m_geometry->AddReference();
    InvalidateGeometry();
    for (int i = 0; i < c_maxVertices; ++i)
        m_vertices[i] = other.m_vertices[i];
    m_vertexCount = other.m_vertexCount;
    m_chain = other.m_chain;
    m_elementIndex = other.m_elementIndex;
    m_boundingVolume = other.m_boundingVolume;
    m_geometry = other.m_geometry;
    return *this;
}

spxGBSPLeaf::~spxGBSPLeaf()
{
    InvalidateGeometry();
}

// Turns the vertices into one device geometry set holding a single strip. With fewer than three
// vertices, no device or no vertex set, m_geometry stays null; Render tries again for a leaf that
// has enough vertices.
void spxGBSPLeaf::CompileGeometry()
{
    InvalidateGeometry();
    const int count = VertexCount(*this);
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (count < 3 || device == nullptr)
        return;
    spVertexSet* set = device->CreateVertexSet(count, c_leafVertexFormat);
    if (set == nullptr)
        return;
    spVertexIterator<mlVector3D> positions;
    spVertexIterator<spColor> colours;
    spVertexIterator<mlVector2D> coords;
    set->LockPosition(spVertexSet::Write, 0, count - 1, positions);
    set->LockColor(spVertexSet::Write, 0, count - 1, colours);
    set->LockTextureCoords(spVertexSet::Write, 0, count - 1, coords);
    for (int i = 0; i < count; ++i)
    {
        const spPrimitiveVertex& v = m_vertices[i];
        // The set's own default position has w 0.
        if (positions.IsValid())
            positions[i] = mlVector3D(v.x, v.y, v.z);
        if (colours.IsValid())
            colours[i] = spColorFromPacked(v.colour);
        if (coords.IsValid())
            coords[i] = mlVector2D(v.u, v.v);
    }
    set->Unlock();

    // A strip is given as its length followed by its indices: four vertices make 4, 0, 1, 2, 3.
    // The array therefore needs one entry more than c_maxVertices.
    uint16_t indices[c_maxVertices + 1];
    indices[0] = static_cast<uint16_t>(count);
    for (int i = 0; i < count; ++i)
        indices[i + 1] = static_cast<uint16_t>(i);
    spFaceSet faces(spFaceSet::TriangleStrip, indices, count + 1);
    const spGeometrySetInfo info;
    // The option is forced on while the set is made and then put back, since it belongs to the
    // device and other users would see the change.
    const bool colour32 = device->GetRenderOption(spRenderOption_VertexColor32);
    device->SetRenderOption(spRenderOption_VertexColor32, true);
    m_geometry = device->CreateGeometrySet(*set, faces, info);
    device->SetRenderOption(spRenderOption_VertexColor32, colour32);
    set->Release();
}

// Drops this leaf's share of the compiled geometry. This is needed whenever the vertices change,
// because Render draws the compiled set and not m_vertices. With nothing compiled it does nothing.
void spxGBSPLeaf::InvalidateGeometry()
{
    spGeometrySet* geometry = m_geometry;
    if (geometry == nullptr)
        return;
    m_geometry = nullptr;
    if (geometry->GetReferenceCount() > 1)
    {
        geometry->RemoveReference();
        return;
    }
    // The last share: the device that made the set takes it back.
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance(); device != nullptr)
        device->DeleteGeometrySet(geometry);
    else
        delete geometry;
}

// Takes the leaf out of drawing and hit tests through its count of 0. The link goes too, so a
// chain running through this leaf ends here; a caller that wants to keep the rest must read the
// link beforehand.
void spxGBSPLeaf::EmptyLeaf()
{
    InvalidateGeometry();
    m_vertexCount = 0;
    m_chain = 0;
    m_elementIndex = -1;
}

// Elements and drawing state.

spxGBSPRenderBehaviour::~spxGBSPRenderBehaviour() = default;

spxGBSPElement::~spxGBSPElement()
{
    delete m_renderBehaviour;
}

// Sends a surface to the device only when it is not the one sent last: leaves with elements A, A,
// B cost two changes. The comparison is by address, so a surface edited in place is not sent again
// until another has come between.
void spxGBSPCurrentState::Apply(const spSurfaceProperties& surface, spxGBSPPrimitiveStream&)
{
    if (&surface == m_currentSurface)
        return;
    ++m_changeCount;
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (g_setTexture && device != nullptr)
        device->SetTexture(0, surface.GetTexture(0));
    if (g_applyStateGroup)
        spRenderStateManager::ApplyStateGroup(surface.GetRenderStateGroup());
    if (g_setMaterial && device != nullptr)
        device->SetMaterial(surface.GetMaterial());
    m_currentSurface = &surface;
}

void spxGBSPPrimitiveStream::AddStrip(const spPrimitiveVertex* vertices, int count)
{
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance(); device != nullptr)
        device->RenderPrimitive(spRenderPrimitive_TriangleStrip, vertices, count);
}

void spxGBSPInitialise() {}

// The tree.

spxGBSPTree::spxGBSPTree()
    : m_nodes(nullptr), m_nodeCount(0), m_leaves(nullptr), m_leafCount(0), m_nextReservedLeaf(nullptr),
      m_elements(nullptr), m_elementCount(0), m_rootIndex(0),
      m_farClipScale(0.0f), m_visibleLeaves{c_visibleCapacity, 0, new spxGBSPLeaf*[c_visibleCapacity]},
      m_cullEye(mlVector3DZero), m_cullFrustum(nullptr), m_cullMatrix(mlMatrix3x4Identity), m_cullVisits(0)
{
    SetAttribute(0x1 | 0x2, true);
}

spxGBSPTree::~spxGBSPTree()
{
    Clear();
    delete[] m_visibleLeaves.m_leaves;
}

// Empties the tree but keeps m_farClipScale and the storage of the visible list, which the
// destructor frees. The visible count must go to 0 with the leaves, because the list points into
// their array.
void spxGBSPTree::Clear()
{
    delete[] m_nodes;
    delete[] m_leaves;
    delete[] m_elements;
    m_nodes = nullptr;
    m_leaves = nullptr;
    m_elements = nullptr;
    m_nodeCount = 0;
    m_leafCount = 0;
    m_elementCount = 0;
    m_nextReservedLeaf = nullptr;
    m_rootIndex = 0;
    m_visibleLeaves.m_count = 0;
}

// Copies nodes and leaves into arrays of its own and makes elementCount default elements for the
// caller to fill. The tree is cleared first, so the arrays passed in must not be this tree's. On
// bad counts or broken links it returns false with an empty tree.
bool spxGBSPTree::Build(const spxGBSPNode* nodes, int nodeCount, const spxGBSPLeaf* leaves, int leafCount,
                        int rootIndex, int elementCount)
{
    Clear();
    if (nodeCount < 0 || leafCount < 0 || elementCount < 0 || (nodeCount > 0 && nodes == nullptr) ||
        (leafCount > 0 && leaves == nullptr))
        return false;
    m_nodeCount = nodeCount;
    m_leafCount = leafCount;
    m_elementCount = elementCount;
    m_nodes = nodeCount > 0 ? new spxGBSPNode[nodeCount] : nullptr;
    m_leaves = leafCount > 0 ? new spxGBSPLeaf[leafCount] : nullptr;
    m_elements = elementCount > 0 ? new spxGBSPElement[elementCount] : nullptr;
    for (int i = 0; i < nodeCount; ++i)
        m_nodes[i] = nodes[i];
    for (int i = 0; i < leafCount; ++i)
        m_leaves[i] = leaves[i];
    m_rootIndex = rootIndex;
    if (!LinksAreSound())
    {
        Clear();
        return false;
    }
    return true;
}

// One signed number names a node or a leaf: 3 is m_nodes[2], -3 is m_leaves[2] and 0 is nothing.
// An index out of range gives null, which the walks treat as an empty child.
spxGBSPNode* spxGBSPTree::GetNode(int index) const
{
    return index > 0 && index <= m_nodeCount ? &m_nodes[index - 1] : nullptr;
}

const spxGBSPLeaf* spxGBSPTree::GetConstLeaf(int index) const
{
    return index < 0 && index >= -m_leafCount ? &m_leaves[-index - 1] : nullptr;
}

// Gives a leaf for editing, so its compiled geometry is dropped and Render builds it anew from the
// edited vertices. After a Render in between, further edits need another call. Code that only
// reads should take GetConstLeaf, which keeps the geometry.
spxGBSPLeaf* spxGBSPTree::GetLeaf(int index)
{
    if (index >= 0 || index < -m_leafCount)
        return nullptr;
    spxGBSPLeaf* leaf = &m_leaves[-index - 1];
    leaf->InvalidateGeometry();
    return leaf;
}

spxGBSPElement* spxGBSPTree::GetElement(int index) const
{
    return index >= 0 && index < m_elementCount ? &m_elements[index] : nullptr;
}

int spxGBSPTree::LeafIndexOf(const spxGBSPLeaf* leaf) const
{
    if (m_leafCount == 0 || leaf < m_leaves || leaf >= m_leaves + m_leafCount)
        return 0;
    return -static_cast<int>(leaf - m_leaves) - 1;
}

int spxGBSPTree::FindIDFor(const spxGBSPLeaf* leaf) const
{
    if (const int index = LeafIndexOf(leaf); index != 0)
        return index;
    for (int i = 0; i < m_nodeCount; ++i)
        if (&m_nodes[i].m_polygons == leaf)
            return i + 1;
    return 0;
}

// Climbs a chain backwards. Links run forward only, so each step looks for the leaf whose m_chain
// names the present one, trying the two neighbours in the array before searching all of it.
spxGBSPLeaf* spxGBSPTree::FindStartOfChain(spxGBSPLeaf* leaf)
{
    int index = LeafIndexOf(leaf);
    if (index == 0)
        return leaf;
    // A chain holds each leaf once; more steps back mean the links loop.
    for (int steps = 0; steps < m_leafCount; ++steps)
    {
        // Index -4 is position 3. When position 2 links to it, previous becomes 3 and the climb
        // moves on to index -3; a link from position 4 would give 5.
        const int position = -index - 1;
        int previous = 0;
        if (position > 0 && m_leaves[position - 1].m_chain == index)
            previous = position;
        else if (position + 1 < m_leafCount && m_leaves[position + 1].m_chain == index)
            previous = position + 2;
        else
            for (int i = 0; i < m_leafCount && previous == 0; ++i)
                if (m_leaves[i].m_chain == index)
                    previous = i + 1;
        if (previous == 0 || -previous == index)
            break;
        index = -previous;
    }
    // The head may be a node's own strip. It has no leaf index and so cannot turn up in the climb
    // above.
    for (int i = 0; i < m_nodeCount; ++i)
        if (m_nodes[i].m_polygons.m_chain == index)
            return &m_nodes[i].m_polygons;
    return &m_leaves[-index - 1];
}

// Grows the array by one and returns the new element's index. Older indices stay valid, but
// pointers from GetElement do not. The surface may be one of the tree's own, as it is copied
// before the old array is deleted.
int spxGBSPTree::AddElement(const spSurfaceProperties& surface)
{
    spxGBSPElement* elements = new spxGBSPElement[m_elementCount + 1];
    for (int i = 0; i < m_elementCount; ++i)
    {
        static_cast<spSurfaceProperties&>(elements[i]) = m_elements[i];
        // The behaviour moves to its new element; left in the old one as well, it would be deleted
        // with the old array.
        elements[i].m_renderBehaviour = m_elements[i].m_renderBehaviour;
        m_elements[i].m_renderBehaviour = nullptr;
    }
    static_cast<spSurfaceProperties&>(elements[m_elementCount]) = surface;
    delete[] m_elements;
    m_elements = elements;
    return m_elementCount++;
}

// The element takes ownership of the behaviour and deletes the one it replaces; null brings back
// the built-in drawing. When the index names no element, the caller still owns what it passed.
void spxGBSPTree::SetRenderBehaviour(int elementIndex, spxGBSPRenderBehaviour* behaviour)
{
    spxGBSPElement* element = GetElement(elementIndex);
    if (element == nullptr || element->m_renderBehaviour == behaviour)
        return;
    delete element->m_renderBehaviour;
    element->m_renderBehaviour = behaviour;
}

// Spare leaves.

int spxGBSPTree::GetLeavesInReserveCount() const
{
    return m_nextReservedLeaf == nullptr ? 0
                                         : static_cast<int>((m_leaves + m_leafCount) - m_nextReservedLeaf);
}

// Makes sure at least count spare leaves stand at the end of the array. Ten leaves with 2 spare
// and a request for 5 grow to 13, and the next spare stays at position 8. Leaf indices survive the
// growth; pointers to leaves do not.
void spxGBSPTree::ReserveExtraLeaves(int count)
{
    const int free = GetLeavesInReserveCount();
    if (count < free)
        return;
    const int extra = count - free;
    // Kept as a position, because the pointer dies with the old array.
    const int next =
        m_nextReservedLeaf != nullptr ? static_cast<int>(m_nextReservedLeaf - m_leaves) : m_leafCount;
    if (extra > 0)
    {
        spxGBSPLeaf* leaves = new spxGBSPLeaf[m_leafCount + extra];
        for (int i = 0; i < m_leafCount; ++i)
            leaves[i] = m_leaves[i];
        delete[] m_leaves;
        m_leaves = leaves;
        m_leafCount += extra;
        // The collected leaves pointed into the old array.
        m_visibleLeaves.m_count = 0;
    }
    m_nextReservedLeaf = m_leaves != nullptr ? m_leaves + next : nullptr;
}

// Hands out the next spare leaf and its index. It does not grow the array, so leaf pointers held
// by the caller stay good; with no spare left it returns null and index 0. Until something links
// to the new leaf, no walk reaches it.
spxGBSPLeaf* spxGBSPTree::CreateNewLeaf(int& index)
{
    if (GetLeavesInReserveCount() == 0)
    {
        index = 0;
        return nullptr;
    }
    spxGBSPLeaf* leaf = m_nextReservedLeaf++;
    index = LeafIndexOf(leaf);
    return leaf;
}

// Culling and drawing.

void spxGBSPTree::Cull()
{
    spSceneTraversalInfo* info = spSceneTraversalInfo::GetTraversalInfo();
    if (info == nullptr)
        return;
    spCameraSpaceFrustum& frustum = info->m_frustum;
    float nearClip = 0.0f;
    float farClip = 0.0f;
    frustum.GetClipRange(nearClip, farClip);
    // The tree can be cut off nearer than the scene. Near 1, far 1000 and a scale of 0.25 give
    // 250; the constructor's scale of 0 gives 1.001, because the far plane is held just past the
    // near one.
    const float scaled = farClip * m_farClipScale;
    frustum.SetFarClip(scaled > nearClip + 0.001f ? scaled : nearClip + 0.001f);
    m_visibleLeaves.m_count = 0;

    const spxGBSPNode* root = GetNode(m_rootIndex);
    // Taken from the array directly: GetLeaf would throw away the compiled geometry at each cull.
    spxGBSPLeaf* rootLeaf =
        m_rootIndex < 0 && m_rootIndex >= -m_leafCount ? &m_leaves[-m_rootIndex - 1] : nullptr;
    if (root == nullptr && rootLeaf == nullptr)
    {
        // The frustum belongs to the traversal, so this way out puts the far clip back just as the
        // normal end does.
        frustum.SetFarClip(farClip);
        return;
    }

    // The stack top points one past the current matrix. Multiplied by the tree's own transform,
    // when it has one, that matrix takes tree space to camera space.
    m_cullMatrix = info->m_matrixStackTop[-1];
    if (const mlTransform* local = GetLocalToParentTransform(); local != nullptr)
    {
        local->UpdateMatrixIfNecessary();
        mlMatrixMultiply(m_cullMatrix, info->m_matrixStackTop[-1], local->m_matrix);
    }
    mlMatrix3x4 cameraToTree;
    // The splitter planes are in tree space, so the eye, the origin of camera space, is carried
    // there for the side tests.
    mlMatrixInvert(cameraToTree, m_cullMatrix);
    m_cullEye = cameraToTree.TransformPoint(mlVector3DZero);
    m_cullFrustum = &frustum;

    m_cullVisits = 0;
    if (root != nullptr)
        WalkNode(*root, c_allPlanes, 0);
    else
        WalkChain(rootLeaf, c_allPlanes);

    m_cullFrustum = nullptr;
    spSceneNode::Cull();
    frustum.SetFarClip(farClip);
}

// Collects the leaves below a node in back-to-front order: the half beyond the plane, the strips
// lying in the plane, then the eye's half. Render draws the list in that same order.
void spxGBSPTree::WalkNode(const spxGBSPNode& node, uint32_t open, int depth)
{
    // A tree walk meets each node once and no deeper than a loaded tree may be; more means links
    // edited into loops since.
    if (depth > c_maxDepth || ++m_cullVisits > m_nodeCount)
        return;
    // An open mask of 0 means the parent was wholly inside the frustum, and nothing below needs a
    // test. A node crossing Left alone passes down only Left.
    if (open != 0)
    {
        open = TestSphere(*m_cullFrustum, node.m_boundingVolume, m_cullMatrix, open);
        if (open == c_whollyOutside)
            return;
    }
    // Positive on the inside of the plane. For plane (1, 0, 0, 5) and an eye at x 8 it is 3, so
    // the outside half comes first.
    const float side = node.m_plane.x * m_cullEye.x + node.m_plane.y * m_cullEye.y +
                       node.m_plane.z * m_cullEye.z - node.m_plane.w;
    // The half-space away from the camera first.
    const int first = side > 0.0f ? node.m_outside : node.m_inside;
    const int last = side > 0.0f ? node.m_inside : node.m_outside;
    WalkChild(first, open, depth);
    WalkChain(const_cast<spxGBSPLeaf*>(&node.m_polygons), open);
    WalkChild(last, open, depth);
}

void spxGBSPTree::WalkChild(int index, uint32_t open, int depth)
{
    if (const spxGBSPNode* node = GetNode(index); node != nullptr)
        WalkNode(*node, open, depth + 1);
    else if (index < 0 && index >= -m_leafCount)
        WalkChain(&m_leaves[-index - 1], open);
}

// Tests each leaf of a chain with the mask of the node it hangs from. The limit allows one step
// more than the array has leaves, because a chain may begin with a node's own strip, which is not
// in the array.
void spxGBSPTree::WalkChain(spxGBSPLeaf* leaf, uint32_t open)
{
    // A chain visits each leaf once; more steps mean the links loop.
    for (int steps = 0; leaf != nullptr && steps <= m_leafCount; ++steps)
    {
        if (open == 0 ||
            TestSphere(*m_cullFrustum, leaf->m_boundingVolume, m_cullMatrix, open) != c_whollyOutside)
            AddVisible(leaf);
        const int chain = leaf->m_chain;
        leaf = chain < 0 && chain >= -m_leafCount ? &m_leaves[-chain - 1] : nullptr;
    }
}

void spxGBSPTree::AddVisible(spxGBSPLeaf* leaf)
{
    if (m_visibleLeaves.m_count + 1 < m_visibleLeaves.m_capacity)
        m_visibleLeaves.m_leaves[m_visibleLeaves.m_count++] = leaf;
}

void spxGBSPTree::Render()
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    spxGBSPCurrentState state;
    spxGBSPPrimitiveStream stream;
    for (int i = 0; i < m_visibleLeaves.m_count; ++i)
    {
        spxGBSPLeaf& leaf = *m_visibleLeaves.m_leaves[i];
        if (leaf.m_vertexCount < 3)
            continue;
        // A leaf edited to name no element has no surface to draw with.
        spxGBSPElement* element = GetElement(leaf.m_elementIndex);
        if (element == nullptr)
            continue;
        if (element->m_renderBehaviour != nullptr)
        {
            element->m_renderBehaviour->Render(leaf, *element, state, stream);
            continue;
        }
        state.Apply(*element, stream);
        // The geometry is null after GetLeaf has handed the leaf out, or when there was no device
        // at load time.
        if (leaf.m_geometry == nullptr)
            leaf.CompileGeometry();
        if (leaf.m_geometry != nullptr && device != nullptr)
            device->RenderGeometrySet(*leaf.m_geometry, nullptr);
    }
}

// Scene file.

void spxSerialise(hrSerialiser& s, spPrimitiveVertex& vertex)
{
    s.TextFormatting("( ");
    s.Serialise(vertex.x);
    s.Serialise(vertex.y);
    s.Serialise(vertex.z);
    s.TextFormatting(")");
    unsigned colour = vertex.colour;
    s.Serialise(colour);
    vertex.colour = colour;
    s.TextFormatting("( ");
    s.Serialise(vertex.u);
    s.Serialise(vertex.v);
    s.TextFormatting(")");
    s.TextNewLine();
}

void spxSerialise(hrSerialiser& s, mlVector4D& plane, const char* label)
{
    if (label != nullptr)
        s.TextLabel(label);
    spSerialise(s, plane);
}

namespace
{

// ( x y z ) radius, and a line break.
void SerialiseSphere(hrSerialiser& s, spBoundingVolume& volume)
{
    mlVector3D centre = volume.GetSphereCentre();
    float radius = volume.GetSphereRadius();
    s.TextFormatting("( ");
    s.Serialise(centre.x);
    s.Serialise(centre.y);
    s.Serialise(centre.z);
    s.TextFormatting(")");
    s.Serialise(radius);
    s.TextNewLine();
    volume = spBoundingVolume(centre, radius);
}

bool Refuse(hrSerialiser& s, const char* why)
{
    kswTraceOutput("spxGBSPTree::SerialiseData() -- %s: the tree is not read\n", why);
    s.SetGood(false);
    return false;
}

} // namespace

void spxSerialise(hrSerialiser& s, spxGBSPLeaf& leaf)
{
    int count = VertexCount(leaf);
    spSerialise(s, count, "VertexCount");
    if (s.Input())
    {
        // A strip holds at most seven vertices.
        if (!s.Good() || count < 0 || count > spxGBSPLeaf::c_maxVertices)
        {
            s.SetGood(false);
            return;
        }
        leaf.InvalidateGeometry();
        leaf.m_vertexCount = count;
    }
    for (int i = 0; i < count; ++i)
        spxSerialise(s, leaf.m_vertices[i]);
    int chain = leaf.m_chain;
    int element = leaf.m_elementIndex;
    spSerialise(s, chain, "Chain");
    spSerialise(s, element, "ElementIndex");
    leaf.m_chain = chain;
    leaf.m_elementIndex = element;
    SerialiseSphere(s, leaf.m_boundingVolume);
}

// The tree's record comes before the base node's. After a failed read the position in the stream
// means nothing any more, so the base record is not tried and the tree is left empty.
void spxGBSPTree::SerialiseData(hrSerialiser& s)
{
    if (s.Input())
    {
        if (!ReadTree(s))
        {
            Clear();
            return;
        }
    }
    else
        WriteTree(s);
    spSceneNode::SerialiseData(s);
}

// The order here and in ReadTree must stay the same, field by field. Spare leaves are written with
// the rest and come back as ordinary ones, since no reserve is recorded; render behaviours are not
// written either.
void spxGBSPTree::WriteTree(hrSerialiser& s)
{
    spSerialiseVersion(s, c_treeVersion, spVersionCompatibility_AtMost);
    // The flag is written as true; ReadTree refuses a file that says otherwise, as it would hold
    // no vertices to build from.
    bool store = true;
    spSerialise(s, store, "StorePrimitiveVertices");
    spSerialise(s, m_farClipScale, "FarClipScale");
    int root = m_rootIndex;
    int nodeCount = m_nodeCount;
    spSerialise(s, root, "RootNodeIndex");
    spSerialise(s, nodeCount, "NodeCount");
    for (int i = 0; i < m_nodeCount; ++i)
    {
        spxGBSPNode& node = m_nodes[i];
        spxSerialise(s, node.m_plane, "SplitterPlaneEquation");
        int inside = node.m_inside;
        int outside = node.m_outside;
        spSerialise(s, inside, "Inside");
        spSerialise(s, outside, "Outside");
        SerialiseSphere(s, node.m_boundingVolume);
        spxSerialise(s, node.m_polygons);
    }
    int leafCount = m_leafCount;
    spSerialise(s, leafCount, "LeafCount");
    for (int i = 0; i < m_leafCount; ++i)
        spxSerialise(s, m_leaves[i]);
    int elementCount = m_elementCount;
    spSerialise(s, elementCount, "ElementCount");
    for (int i = 0; i < m_elementCount; ++i)
    {
        m_elements[i].Serialise(s);
        s.TextNewLine();
    }
}

// Reads the three arrays in file order and compiles the leaves once the links have been checked.
// It may return false with the arrays half filled; SerialiseData then clears them.
bool spxGBSPTree::ReadTree(hrSerialiser& s)
{
    Clear();
    spSerialiseVersion(s, c_treeVersion, spVersionCompatibility_AtMost);
    bool store = true;
    spSerialise(s, store, "StorePrimitiveVertices");
    if (!s.Good())
        return false;
    if (!store)
    {
        if (kswDamageIsFatal())
            KSW_FATAL("spxGBSPTree::SerialiseData() -- GBSP tree was serialised out in incompatiable mode. "
                      "Current mode: Store Primitive Vertices");
        return Refuse(s, "stored without primitive vertices");
    }
    spSerialise(s, m_farClipScale, "FarClipScale");
    int root = 0;
    int count = 0;
    spSerialise(s, root, "RootNodeIndex");
    spSerialise(s, count, "NodeCount");
    if (!s.Good() || !CountFits(s, count, c_minNodeBytes))
        return Refuse(s, "node count out of range");
    // Records are gathered as they are read, so a count larger than a stream of unknown size holds
    // costs no more than the records that are really there.
    std::vector<spxGBSPNode> nodes;
    for (int i = 0; i < count && s.Good(); ++i)
    {
        spxGBSPNode& node = nodes.emplace_back();
        spxSerialise(s, node.m_plane, "SplitterPlaneEquation");
        spSerialise(s, node.m_inside, "Inside");
        spSerialise(s, node.m_outside, "Outside");
        SerialiseSphere(s, node.m_boundingVolume);
        spxSerialise(s, node.m_polygons);
    }
    if (!s.Good())
        return Refuse(s, "damaged node");
    m_nodes = count > 0 ? new spxGBSPNode[count] : nullptr;
    m_nodeCount = count;
    for (int i = 0; i < count; ++i)
        m_nodes[i] = nodes[static_cast<size_t>(i)];
    // Reset so that a count that cannot be read does not pass on the one before.
    count = 0;
    spSerialise(s, count, "LeafCount");
    if (!s.Good() || !CountFits(s, count, c_minLeafBytes))
        return Refuse(s, "leaf count out of range");
    std::vector<spxGBSPLeaf> leaves;
    for (int i = 0; i < count && s.Good(); ++i)
        spxSerialise(s, leaves.emplace_back());
    if (!s.Good())
        return Refuse(s, "damaged leaf");
    m_leaves = count > 0 ? new spxGBSPLeaf[count] : nullptr;
    m_leafCount = count;
    for (int i = 0; i < count; ++i)
        m_leaves[i] = leaves[static_cast<size_t>(i)];
    count = 0;
    spSerialise(s, count, "ElementCount");
    if (!s.Good() || !CountFits(s, count, c_minElementBytes))
        return Refuse(s, "element count out of range");
    std::vector<spSurfaceProperties> surfaces;
    for (int i = 0; i < count && s.Good(); ++i)
    {
        surfaces.emplace_back().Serialise(s);
        s.TextNewLine();
    }
    if (!s.Good())
        return Refuse(s, "damaged element");
    m_elements = count > 0 ? new spxGBSPElement[count] : nullptr;
    m_elementCount = count;
    for (int i = 0; i < count; ++i)
        static_cast<spSurfaceProperties&>(m_elements[i]) = surfaces[static_cast<size_t>(i)];
    m_rootIndex = root;
    if (!s.Good())
        return Refuse(s, "damaged record");
    // The checks need the final counts of leaves and elements, so they wait until all three arrays
    // are in place.
    if (!LinksAreSound())
        return Refuse(s, "broken links");
    // Compiled ahead of the first draw; without a device nothing is made here and Render does it
    // later.
    for (int i = 0; i < m_nodeCount; ++i)
        m_nodes[i].m_polygons.CompileGeometry();
    for (int i = 0; i < m_leafCount; ++i)
        m_leaves[i].CompileGeometry();
    return true;
}

// Checks what the walks rely on: each index names something that exists, chains end, and the nodes
// under the root form a tree within c_maxDepth. A root or child of 0 is allowed and means empty;
// element -1 means no surface.
bool spxGBSPTree::LinksAreSound() const
{
    auto isLeaf = [this](int index) { return index < 0 && index >= -m_leafCount; };
    auto isChild = [this, &isLeaf](int index)
    { return index == 0 || GetNode(index) != nullptr || isLeaf(index); };
    auto leafIsSound = [this, &isLeaf](const spxGBSPLeaf& leaf)
    {
        return leaf.m_vertexCount >= 0 && leaf.m_vertexCount <= spxGBSPLeaf::c_maxVertices &&
               (leaf.m_chain == 0 || isLeaf(leaf.m_chain)) && leaf.m_elementIndex >= -1 &&
               leaf.m_elementIndex < m_elementCount;
    };
    if (!isChild(m_rootIndex))
        return false;
    for (int i = 0; i < m_nodeCount; ++i)
        if (!isChild(m_nodes[i].m_inside) || !isChild(m_nodes[i].m_outside) ||
            !leafIsSound(m_nodes[i].m_polygons))
            return false;
    for (int i = 0; i < m_leafCount; ++i)
        if (!leafIsSound(m_leaves[i]))
            return false;

    // Chains end: following one from each leaf never comes back to a leaf of the same walk.
    std::vector<int> walk(static_cast<size_t>(m_leafCount), 0);
    for (int i = 0; i < m_leafCount; ++i)
    {
        int position = i;
        while (position >= 0 && walk[position] == 0)
        {
            // Marks carry the number of the walk, i + 1. Meeting an older mark means the rest was
            // already followed to its end, so all walks together mark each leaf once.
            walk[position] = i + 1;
            position = -m_leaves[position].m_chain - 1;
        }
        // Leaves 0 and 1 linked as -2 and -1 lead from 0 to 1 and back to mark 1 of the same walk.
        // Chains that merely join are let through.
        if (position >= 0 && walk[position] == i + 1)
            return false;
    }

    // The nodes below the root form a tree no deeper than c_maxDepth: each is reached once.
    std::vector<uint8_t> reached(static_cast<size_t>(m_nodeCount), 0);
    std::vector<std::pair<int, int>> pending;
    if (m_rootIndex > 0)
        pending.emplace_back(m_rootIndex, 0);
    while (!pending.empty())
    {
        // An explicit stack replaces recursion, so a deep or looping file cannot exhaust the call
        // stack before it is refused.
        const auto [index, depth] = pending.back();
        pending.pop_back();
        // A node met twice has two parents or lies on a loop; either way a walk, which allows
        // m_nodeCount visits in all, could be cut short.
        if (reached[index - 1] != 0 || depth > c_maxDepth)
            return false;
        reached[index - 1] = 1;
        for (int child : {m_nodes[index - 1].m_inside, m_nodes[index - 1].m_outside})
            if (child > 0)
                pending.emplace_back(child, depth + 1);
    }
    return true;
}

// Segment query.

spxGBSPIntersection spxGBSPTree::FindIntersection(const mlVector3D& start, const mlVector3D& end,
                                                  float tol) const
{
    g_spxCurrentIntersectionStats[0] = g_spxCurrentIntersectionStats[1] = g_spxCurrentIntersectionStats[2] =
        0;
    // One count is shared by the whole recursion, so the limit holds for the query and not for
    // each branch.
    int visits = 0;
    return SearchChild(m_rootIndex, start, end, tol, 0, visits);
}

spxGBSPIntersection spxGBSPTree::FindIntersection(const spxGBSPNode& node, const mlVector3D& start,
                                                  const mlVector3D& end, float tol) const
{
    int visits = 0;
    return SearchNode(node, start, end, tol, 0, visits);
}

spxGBSPIntersection spxGBSPTree::SearchChild(int index, const mlVector3D& start, const mlVector3D& end,
                                             float tol, int depth, int& visits) const
{
    if (const spxGBSPNode* node = GetNode(index))
        return SearchNode(*node, start, end, tol, depth + 1, visits);
    if (const spxGBSPLeaf* leaf = GetConstLeaf(index))
        return FindIntersection(*leaf, start, end, tol);
    return Miss();
}

spxGBSPIntersection spxGBSPTree::SearchNode(const spxGBSPNode& node, const mlVector3D& start,
                                            const mlVector3D& end, float tol, int depth, int& visits) const
{
    // A tree walk meets each node once and no deeper than a loaded tree may be; more means links
    // edited into loops since.
    if (depth > c_maxDepth || ++visits > m_nodeCount)
        return Miss();
    const mlVector3D n(node.m_plane.x, node.m_plane.y, node.m_plane.z);
    const float ds = n * start - node.m_plane.w;
    const float de = n * end - node.m_plane.w;
    // One half can be left out only when both ends are beyond the tolerance on the same side. With
    // tol 0.1, ends at 2 and 0.05 still search both halves.
    if (ds < -tol && de < -tol)
        return SearchChild(node.m_outside, start, end, tol, depth, visits);
    if (ds > tol && de > tol)
        return SearchChild(node.m_inside, start, end, tol, depth, visits);
    // The half holding the start is searched first, then the strips in the plane, then the other
    // half, and the first hit ends the search. With ds 5, de -3 and no tolerance that is the
    // inside, the point 5 / 8 along, then the outside.
    const bool nearIsOutside = ds < tol;
    spxGBSPIntersection found =
        SearchChild(nearIsOutside ? node.m_outside : node.m_inside, start, end, tol, depth, visits);
    if (found.m_isHit)
        return found;
    found = FindIntersectionWithIntersectionPoint(node.m_polygons, Crossing(start, end, ds, de), n, tol);
    if (found.m_isHit)
        return found;
    return SearchChild(nearIsOutside ? node.m_inside : node.m_outside, start, end, tol, depth, visits);
}

spxGBSPIntersection spxGBSPTree::FindIntersection(const spxGBSPLeaf& leaf, const mlVector3D& start,
                                                  const mlVector3D& end, float tol) const
{
    // The chain's plane, from its first strip: an emptied leaf (a reserved or shattered piece) has
    // no vertices to give it, and the walk goes on along the chain.
    const spxGBSPLeaf* strip = &leaf;
    for (int steps = 0; strip != nullptr && VertexCount(*strip) < 3 && steps <= m_leafCount; ++steps)
        strip = GetConstLeaf(strip->m_chain);
    if (strip == nullptr || VertexCount(*strip) < 3)
        return Miss();
    const mlVector3D v0 = Position(strip->m_vertices[0]);
    const mlVector3D v1 = Position(strip->m_vertices[1]);
    const mlVector3D v2 = Position(strip->m_vertices[2]);
    // The normal of the first triangle: corners (0, 0, 0), (1, 0, 0) and (0, 1, 0) give (0, 0,
    // -1). The chain is taken to lie in this one plane, as no other is crossed with the segment.
    mlVector3D n = mlVectorCross(v1 - v2, v0 - v2);
    n.Normalise();
    const float d = v0 * n;
    const float ds = n * start - d;
    const float de = n * end - d;
    if ((ds > tol && de > tol) || (ds < -tol && de < -tol))
        return Miss();
    return FindIntersectionWithIntersectionPoint(leaf, Crossing(start, end, ds, de), n, tol);
}

spxGBSPIntersection spxGBSPTree::FindIntersectionWithIntersectionPoint(const spxGBSPLeaf& first,
                                                                       const mlVector3D& p,
                                                                       const mlVector3D& n, float tol) const
{
    const spxGBSPLeaf* leaf = &first;
    // A chain visits each leaf once; more steps mean the links loop.
    for (int steps = 0; leaf != nullptr && steps <= m_leafCount; ++steps)
    {
        const int count = VertexCount(*leaf);
        // The sphere test spares the edge tests for distant strips, and squares are compared to
        // avoid a root. Tolerance 0.5 and radius 2 let points within 2.5 through, 6.25 when
        // squared.
        const float reach = tol + leaf->m_boundingVolume.GetSphereRadius();
        if (count != 0 && (p - leaf->m_boundingVolume.GetSphereCentre()).MagnitudeSquared() <= reach * reach)
        {
            // Strip triangles alternate their winding, so inside is all three edges on one side,
            // whichever side that is. The bands (and the sphere above) are closed, so that with no
            // tolerance a point on an edge or corner (a ray through a strip's diagonal) still hits.
            for (int i = 0; i + 2 < count; ++i)
            {
                const mlVector3D k0 = Position(leaf->m_vertices[i]);
                const mlVector3D k1 = Position(leaf->m_vertices[i + 1]);
                const mlVector3D k2 = Position(leaf->m_vertices[i + 2]);
                // The edges are taken the same way round, k0 to k1, k1 to k2 and k2 to k0, so that
                // their signs can be compared.
                const float d1 = EdgeDistance(k0, k1, n, p);
                const float d2 = EdgeDistance(k2, k0, n, p);
                const float d3 = EdgeDistance(k1, k2, n, p);
                if ((d1 <= tol && d2 <= tol && d3 <= tol) || (d1 >= -tol && d2 >= -tol && d3 >= -tol))
                {
                    spxGBSPIntersection hit;
                    hit.m_triangle[0] = k0;
                    hit.m_triangle[1] = k1;
                    hit.m_triangle[2] = k2;
                    hit.m_point = p;
                    hit.m_normal = n;
                    // This is 0 when the hit lies in a node's own strip, which has no leaf index.
                    hit.m_leafIndex = LeafIndexOf(leaf);
                    hit.m_isHit = true;
                    return hit;
                }
            }
        }
        leaf = GetConstLeaf(leaf->m_chain);
    }
    return Miss();
}
