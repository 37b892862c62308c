/*
 * Decides which geometry writes depth, because a translucent surface that did so would hide things
 * drawn behind it later. Node behaviours switch depth write off around the drawing of a whole
 * node. The selective element behaviour switches it for each element and is paired with a node
 * behaviour that restores the base option afterwards. The optimisation environment applies the
 * same blend-mode test while it is alive, through the default element behaviour. All of them use
 * one shared depth-write option, so whatever sets it relies on a later step to put it back.
 */
#include "game/materials/OV_DepthWriteBehaviours.h"

#include "game/materials/OV_RegulatedRenderState.h"
#include "game/particles/OV_PrototypeSet.h"
#include "game/particles/OV_SceneNodeUtil.h"

#include "render/scene/SP_SceneNodeInstance.h"
#include "render/scene/SP_SceneOptimiser.h"
#include "render/scene/SP_SceneUtil.h"
#include "render/scene/SP_SurfaceProperties.h"

// Read each time ovReenableDepthWriteBehaviour finishes a node, so a change takes effect without
// attaching the behaviours again.
bool g_ovBaseDepthWriteOption = true;

namespace
{

// Element state blocks are compiled under this option bit.
constexpr uint32_t c_optionStateBlocks = 0x200;

// An element without surface properties counts as opaque.
bool IsTranslucent(const spMeshElement& element)
{
    const spSurfaceProperties* properties = element.GetSurfaceProperties();
    return properties != nullptr && ovClearDepthWriteForBlendMode(static_cast<spPixelBlendMode>(
                                        properties->GetRenderStateGroup().GetPixelBlend()));
}

template <typename Behaviour>
void ApplyToTree(spSceneNode& tree, bool meshSurfaces)
{
    // The walk starts at the root itself, so a single node can be passed as the tree. Each match
    // gets a behaviour of its own because the node owns it; a shared one would have several
    // owners.
    for (spSceneNode* node = &tree; node != nullptr; node = spSceneUtil::GetNextInTreeTraversal(&tree, node))
        if ((meshSurfaces && ovSceneNodeUtil::CastToMeshSurface(*node) != nullptr) ||
            ovSceneNodeUtil::CastToEffectGroup(*node) != nullptr)
            node->SetRenderBehaviour(new Behaviour, spSceneNodeBehaviourUsage_Owned);
}

} // namespace

// The three modes listed clear depth write; every other mode keeps it.
bool ovClearDepthWriteForBlendMode(spPixelBlendMode mode)
{
    return mode == spPixelBlendMode_Alpha || mode == spPixelBlendMode_Add ||
           mode == spPixelBlendMode_AddAlpha;
}

void ovDepthWriteClearBehaviour::PreRender()
{
    ovSetDepthWrite(false);
}

void ovDepthWriteClearBehaviour::PostRender()
{
    ovResetDepthWrite();
}

void ovDepthWriteClearBehaviour::ApplyToSceneTree(spSceneNode& tree)
{
    ApplyToTree<ovDepthWriteClearBehaviour>(tree, true);
}

void ovPreciseColorBlendAndDepthWriteClearBehaviour::PreRender()
{
    ovSetDepthWrite(false);
}

void ovPreciseColorBlendAndDepthWriteClearBehaviour::PostRender()
{
    ovResetDepthWrite();
}

void ovPreciseColorBlendAndDepthWriteClearBehaviour::ApplyToSceneTree(spSceneNode& tree)
{
    ApplyToTree<ovPreciseColorBlendAndDepthWriteClearBehaviour>(tree, true);
}

// Passing false leaves mesh surfaces alone, so only effect groups get the behaviour.
void ovPreciseColorBlendAndDepthWriteClearBehaviour::ApplyToEffectGroups(spSceneNode& tree)
{
    ApplyToTree<ovPreciseColorBlendAndDepthWriteClearBehaviour>(tree, false);
}

// The elements leave the option at the flag of the last one drawn, so it is set to the base value
// here for the nodes that follow.
void ovReenableDepthWriteBehaviour::PostRender()
{
    ovSetDepthWrite(g_ovBaseDepthWriteOption);
}

ovSelectiveTranslucentElementBehaviour::ovSelectiveTranslucentElementBehaviour(const spMeshSurface& surface,
                                                                               bool allElements)
    : m_elementCount(surface.GetElementCount()), m_depthWrite(new bool[static_cast<size_t>(m_elementCount)])
{
    // The flags are a snapshot: a blend mode changed later is not noticed. An opaque, an additive
    // and a property-less element give true, false, true; with allElements all three are false.
    for (int i = 0; i < m_elementCount; ++i)
    {
        const spMeshElement& element = surface.GetElement(i);
        m_depthWrite[static_cast<size_t>(i)] =
            allElements ? false : element.GetSurfaceProperties() == nullptr || !IsTranslucent(element);
    }
}

// Copies the flags into a new array, so a clone does not depend on the original's lifetime.
ovSelectiveTranslucentElementBehaviour::ovSelectiveTranslucentElementBehaviour(
    const ovSelectiveTranslucentElementBehaviour& other)
    : spMeshElementBehaviour(other), m_elementCount(other.m_elementCount),
      m_depthWrite(new bool[static_cast<size_t>(other.m_elementCount)])
{
    for (int i = 0; i < m_elementCount; ++i)
        m_depthWrite[static_cast<size_t>(i)] = other.m_depthWrite[static_cast<size_t>(i)];
}

bool ovSelectiveTranslucentElementBehaviour::GetDepthWrite(int index) const
{
    // The range tests come first, so the array is never read outside its bounds.
    return index < 0 || index >= m_elementCount || m_depthWrite[static_cast<size_t>(index)];
}

// Flags go by position and not by element, so deleting or reordering elements after construction
// would pair them with the wrong flags.
bool ovSelectiveTranslucentElementBehaviour::Render(spMeshSurface*, spMeshElement*, int index)
{
    // Elements added after the behaviour was made have no flag: they keep depth write.
    ovSetDepthWrite(GetDepthWrite(index));
    return true;
}

spMeshElementBehaviour* ovSelectiveTranslucentElementBehaviour::Clone() const
{
    return new ovSelectiveTranslucentElementBehaviour(*this);
}

void ovSelectiveTranslucentElementBehaviour::AttachToTree(spSceneNode& tree, bool allElements)
{
    // A surface that already has an element behaviour is left as it is, which also makes a second
    // call on the same tree harmless.
    if (spMeshSurface* surface = ovSceneNodeUtil::CastToMeshSurface(tree);
        surface != nullptr && surface->GetElementBehaviour() == nullptr)
    {
        bool translucent = false;
        for (int i = 0; i < surface->GetElementCount() && !translucent; ++i)
            translucent = IsTranslucent(surface->GetElement(i));
        // A wholly opaque surface gets neither behaviour unless allElements asks for it.
        if (translucent || allElements)
        {
            surface->AttachElementBehaviour(
                new ovSelectiveTranslucentElementBehaviour(*surface, allElements));
            // Must accompany the element behaviour, which never restores the option itself.
            surface->SetRenderBehaviour(new ovReenableDepthWriteBehaviour, spSceneNodeBehaviourUsage_Owned);
        }
    }
    // The allElements choice holds only for the node passed in; descendants are judged by their
    // own blend modes.
    for (spSceneNode* child = tree.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        AttachToTree(*child, false);
}

void ovSelectiveTranslucentElementBehaviour::AttachToTree(ovPrototypeSet& prototypes, bool allElements)
{
    // Prototypes without a root are passed over; allElements applies to the root of each of the
    // others.
    for (const ovPrototypeReference& reference : prototypes.GetReferences())
        if (spSceneNode* root = reference.m_prototype->GetRoot())
            AttachToTree(*root, allElements);
}

bool ovBackgroundOptimisationElementBehaviour::Optimise(spMeshSurface*, spMeshElement* element,
                                                        spSceneOptimiserInfo& info)
{
    // Acts only in an optimiser run that compiles state blocks, and only ever clears the option;
    // the environment's destructor resets it.
    if ((info.m_options & c_optionStateBlocks) != 0 && element != nullptr && IsTranslucent(*element))
        ovSetDepthWrite(false);
    return true;
}

ovBackgroundOptimisationEnvironment::ovBackgroundOptimisationEnvironment()
    : m_previous(spMeshElementBehaviour::s_defaultBehaviour)
{
    // The default points at a member of this object, so the environment must stay alive for as
    // long as the default is in use.
    spMeshElementBehaviour::s_defaultBehaviour = &m_behaviour;
}

ovBackgroundOptimisationEnvironment::~ovBackgroundOptimisationEnvironment()
{
    // Leaves the default alone if something else has replaced it since. Nested environments must
    // end in reverse order, because each puts back the pointer it found at its start.
    if (spMeshElementBehaviour::s_defaultBehaviour == &m_behaviour)
        spMeshElementBehaviour::s_defaultBehaviour = m_previous;
    ovResetDepthWrite();
}
