/*
 * Loads the creature models for a level or menu and hands out animation actors made from them.
 * Startup picks a folder from the game context and reads a configuration there whose blocks list
 * model files; files of the blocks that apply are loaded and prepared while the list is being
 * read. All state is static and lives from Startup to Shutdown: the loaded scenes, the name lists,
 * the material archive and one detail manager per actor id. When texture groups are managed,
 * models must be loaded before Startup resolves the creature group, because loading after that is
 * fatal.
 */
#include "game/actors/animation/OV_AnimationManager.h"

#include "game/actors/OV_ActorPool.h"
#include "game/actors/commands/OV_AttackVivizoreLeap.h"
#include "game/core/OV_LodManager.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/materials/OV_MaterialAssignmentArchive.h"
#include "game/materials/OV_ModelArchive.h"
#include "game/materials/OV_SceneTreeManager.h"
#include "game/materials/OV_TextureGroupUtil.h"
#include "game/particles/OV_SceneNodeUtil.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationChannel.h"
#include "animation/BK_AnimationController.h"
#include "animation/BK_AnimationEffect.h"
#include "animation/BK_AnimationManager.h"
#include "animation/BK_AnimationSource.h"
#include "animation/BK_AnimationSourceSet.h"
#include "files/HR_Directory.h"
#include "files/HR_FileStream.h"
#include "files/HR_Serialiser.h"
#include "files/HR_ZipArchive.h"
#include "render/extras/effects/SP_SplineNode.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneManager.h"
#include "render/scene/SP_SceneOptimiser.h"
#include "render/scene/SP_SceneSerialise.h"
#include "render/scene/SP_SceneUtil.h"
#include "render/scene/SP_SurfaceProperties.h"
#include "render/scene/SP_VertexSet.h"
#include "render/scene/SP_Visitor.h"
#include "shell/SH_GameConfig.h"

#include "support/KSW_Fatal.h"
#include "platform/host/HOST_Containers.h"

#include <strings.h>

// The position in this table is the actor id, which also indexes s_lodPrototype. The names double
// as file names: SearchForActorIDFromFilename compares a model file with the name plus ".zip".
// Moving an entry therefore changes which id a file gets.
const char* const ovAnimationManager::c_ActorNames[c_ovAnimationManager_ActorCount] = {
    "Quin",     "Wyck",       "Zuviz",           "Mech",        "Queen",        "Dezev",
    "Mutant",   "Zazadi",     "Riduri",          "Mulkoran",    "Zevodivivu",   "CreamCorn",
    "PoopDog",  "BlueRiduri", "BlackRottermite", "Rottermite",  "Zudured",      "SharkGuy",
    "Shnoova",  "Dezuzuz",    "FornariiShort",   "FornariiFat", "FornariiTall", "Brainoid",
    "Drepp",    "Enthoran",   "HoverDroid",      "Kelortian",   "BlueZoror",    "RedZoror",
    "Ruvazuva", "Camera",     "Vovudedo",        "PlantGuy",    "Vivizore",     "Skrag",
    "Portal",   "RotterEgg",  "Crane",           "Container",   "Dorvo"};
// Indexed by block type and compared exactly, case included, with the block names in the
// configuration. The same strings are written out again when a configuration is saved.
const char* const ovAnimationManager::c_animationManagerBlockName[AnimationManagerBlockType_Count] = {
    "IncludeDataFiles", "Quin", "Wyck"};
// Indexed by level less 7, so level 9 reads "02global"; Startup checks the range first.
const char* const ovAnimationManager::c_ovAnimationManager_BriefingDir[5] = {
    "00docks", "01nuclear", "02global", "03newyork", "04maximus"};

// Serves as the started flag: Startup and Shutdown test the pointer against null, and the byte
// behind it is not read.
uint8_t* ovAnimationManager::s_Instance = nullptr;
bool ovAnimationManager::s_manageTextureGroups = false;
ovLodManager* ovAnimationManager::s_lodPrototype[c_ovAnimationManager_ActorCount] = {};
std::vector<spSceneNode*> ovAnimationManager::s_LoadedAnimationScenes;
std::vector<kswString*> ovAnimationManager::s_fileNameList[AnimationManagerBlockType_Count];
ovMaterialAssignmentArchive* ovAnimationManager::s_materialAssignmentArchive = nullptr;
ovActorPool* ovAnimationManager::s_actorPool = nullptr;
std::vector<ovLodManager*> ovAnimationManager::s_replacedLodManagers;

namespace
{

// Switch distances of the detail levels; the ones past the last level stay at 0, so a manager of
// any count up to seven reads count + 1 of them.
constexpr float c_lodDistances[ovAnimationManager::c_maxDetailLevels + 1] = {30.0f,  50.0f,   100.0f, 500.0f,
                                                                             900.0f, 2000.0f, 0.0f,   0.0f};
// Just below 254/255, so the element stays among the non-opaque ones.
constexpr float c_nearlyOpaque = 0.9959784f;
constexpr float c_opaqueThreshold = 254.0f / 255.0f;
constexpr uint32_t c_edgeMeshAttribute = 0x100;

// In these two contexts the configuration comes from the sub-level directory, model folders are
// placed under "/animation/" and the player's models are loaded as well.
bool InGameData(ovGameContext context)
{
    return context == ovGameContext_OpeningCinematic || context == ovGameContext_InGame;
}

// Fatal while damage is fatal; otherwise the reader stops.
// The configuration whose list names the model being loaded, for the line about a model that does not load.
const char* s_listingFile = nullptr;

bool Damaged(const char* message)
{
    // The result is false in either mode, so a reader can leave with "return Damaged(...)". When
    // damage is not fatal the message is dropped here without being shown.
    if (kswDamageIsFatal())
        KSW_FATAL("%s", message);
    return false;
}

int SignExtend(uint32_t value, int bits)
{
    // Flipping the sign bit and subtracting it again maps the upper half of the field to negative
    // numbers. With 5 bits the sign is 16: 31 becomes 15 - 16 = -1, while 4 becomes 20 - 16 = 4.
    // The shifts need bits between 1 and 31.
    const uint32_t sign = 1u << (bits - 1);
    value &= (1u << bits) - 1;
    return static_cast<int>(value ^ sign) - static_cast<int>(sign);
}

// Visits the surface when its vertex set's attribute word is exactly the value.
class ovVisitor_ForEachMeshSurfaceWithVertexAttributesThatAre : public spVisitor_MeshSurface
{
public:
    ovVisitor_ForEachMeshSurfaceWithVertexAttributesThatAre(int32_t attributes,
                                                            const spVisitor_MeshSurface& visitor)
        : m_attributes(attributes), m_visitor(visitor)
    {
    }
    void Visit(spMeshSurface* surface) const override
    {
        const spVertexSet* set = surface->GetVertexSet();
        // The whole word is compared, not a mask, so a surface with one further attribute bit is
        // passed over.
        if (set != nullptr && static_cast<int32_t>(set->GetAttributes()) == m_attributes)
            m_visitor.Visit(surface);
    }

private:
    int32_t m_attributes;
    // Held by reference: the wrapped visitor must outlive this one. PrepareModel therefore gives
    // each visitor of a chain a name and declares the innermost first.
    const spVisitor_MeshSurface& m_visitor;
};

// Visits the elements whose pixel blend (a signed five-bit field) is the mode.
class ovVisitor_ForElementsWithPixelBlendModesThatAre : public spVisitor_MeshElement
{
public:
    ovVisitor_ForElementsWithPixelBlendModesThatAre(int32_t mode, const spVisitor_MeshElement& visitor)
        : m_mode(mode), m_visitor(visitor)
    {
    }
    void Visit(spMeshElement* element, spMeshSurface* surface) const override
    {
        const spSurfaceProperties* properties = element->GetSurfaceProperties();
        if (properties == nullptr)
            return;
        // The field is sign-extended before the comparison; a negative mode would otherwise never
        // match the raw five bits.
        if (SignExtend(static_cast<uint32_t>(properties->GetRenderStateGroup().GetPixelBlend()), 5) == m_mode)
            m_visitor.Visit(element, surface);
    }

private:
    int32_t m_mode;
    const spVisitor_MeshElement& m_visitor;
};

class ovVisitor_SetVertexSetAttribute : public spVisitor_MeshSurface
{
public:
    ovVisitor_SetVertexSetAttribute(int32_t attribute, bool on) : m_attribute(attribute), m_on(on) {}
    void Visit(spMeshSurface* surface) const override
    {
        if (spVertexSet* set = surface->GetVertexSet())
            set->SetAttribute(static_cast<uint32_t>(m_attribute), m_on);
    }

private:
    int32_t m_attribute;
    bool m_on;
};

// Opaque elements, unless their texture blend is 4 or 1, become nearly opaque; blends untouched.
class ovVisitor_ApplyQuadricLightingOnNonOpaqueGeoHack : public spVisitor_MeshElement
{
public:
    void Visit(spMeshElement* element, spMeshSurface*) const override
    {
        spSurfaceProperties* properties = element->GetSurfaceProperties();
        if (properties == nullptr)
            return;
        const int textureBlend =
            SignExtend(static_cast<uint32_t>(properties->GetRenderStateGroup().GetTextureBlend()), 4);
        // A reference into the material, so the assignment below changes the model itself. An
        // opacity of 1.0 becomes 0.9959784, which lies under the threshold of about 0.9960784, so
        // running the pass again changes nothing.
        float& opacity = properties->GetMaterial().m_diffuse.a;
        if (!(opacity < c_opaqueThreshold) && textureBlend != 4 && textureBlend != 1)
            opacity = c_nearlyOpaque;
    }
};

// The operation on each controller of the actor, the paused ones too or not, the count read again
// before each step; false, nothing done, without controllers.
template <typename Operation>
bool ApplyToControllers(bkAnimationActor* actor, bool pausedToo, Operation operation)
{
    if (actor->GetControllerCount() < 1)
        return false;
    for (int i = 0; i < actor->GetControllerCount(); ++i)
    {
        bkAnimationController* controller = actor->GetController(i);
        // Empty slots and skipped paused controllers do not affect the result: true says that the
        // actor has controllers, not that one of them was changed.
        if (controller != nullptr && (pausedToo || !controller->IsPaused()))
            operation(*controller);
    }
    return true;
}

// Sets or clears the attribute bits on every node of class T in the tree.
template <typename T>
void ovSetAttributeSceneNodeTypes(spSceneNode& root, uint32_t attribute, bool on)
{
    // The walk includes the root. Type information is compared for equality, which is no test for
    // derived classes.
    for (spSceneNode* node = &root; node != nullptr; node = spSceneUtil::GetNextInTreeTraversal(&root, node))
        if (node->GetTypeInformation() == T::GetStaticTypeInformation())
            node->SetAttribute(attribute, on);
}

// The edge sets of the nodes with the edge-mesh attribute in the tree, kept under the directory.
void CreateEdgeSetsOfTree(ovModelArchive& archive, spSceneNode& tree, const char* directory, bool flag)
{
    for (spSceneNode* node = &tree; node != nullptr; node = spSceneUtil::GetNextInTreeTraversal(&tree, node))
    {
        if (!node->HasAttribute(c_edgeMeshAttribute))
            continue;
        // The key is made of node name and directory, so nodes of the same name under one
        // directory share a set. A set already in the archive is kept, which also covers a model
        // that is loaded twice.
        const ovModelDescription key(node->GetName(), directory, ovModelDescription::Flag_Optimised,
                                     ovManagedNodeType_None);
        if (archive.GetEdgeSet(key) == nullptr)
            archive.CreateEdgeSet(*node, key, flag);
    }
}

} // namespace

// Depth-first search for a node whose name begins with "AnimProto_"; the result is that node's
// first child, not the node itself. A match without children gives null, and the search then goes
// on with the siblings further up.
spSceneNode* FindPrototypeGod(spSceneNode* node)
{
    if (node == nullptr)
        return nullptr;
    // 10 is the length of the prefix, so whatever follows it in the name is ignored.
    if (IsStringInString(node->GetName(), 0, 10, "AnimProto_"))
        return node->GetFirstChild();
    for (spSceneNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        if (spSceneNode* god = FindPrototypeGod(child))
            return god;
    return nullptr;
}

// Compares at one fixed position and does not search: at most count characters of the pattern must
// stand in the text from start on, case included. A text that ends too early does not match. An
// empty pattern or a count of 0 matches any text.
bool IsStringInString(const kswString& text, unsigned start, unsigned count, const kswString& pattern)
{
    for (unsigned i = 0; i < count && i < pattern.size(); ++i)
        if (start + i >= text.size() || text[start + i] != pattern[i])
            return false;
    return true;
}

void ovAnimationManager::Startup(spSceneNode*, bool manageTextureGroups)
{
    // A second call before Shutdown does nothing, and its manageTextureGroups argument is ignored.
    if (s_Instance != nullptr)
        return;
    const ovGameContext context = ovTransientOptions::GetGameContext();
    kswString folder;
    switch (context)
    {
    case ovGameContext_OpeningCinematic:
    case ovGameContext_InGame:
        ovMetaGameTransientData::GetSubLevelDirectoryName(folder);
        break;
    case ovGameContext_PreGame:
        folder = "/userinterface/uidata/pregame/demo";
        break;
    case ovGameContext_Briefing:
    {
        // Only levels 7 to 11 have a briefing folder.
        const int level = ovMetaGameTransientData::GetWholeLevel();
        if (level < 7 || level > 11)
            KSW_FATAL("ovAnimationManager::Startup() -- Unhandled game context");
        folder = kswString("/userinterface/uidata/briefings/") + c_ovAnimationManager_BriefingDir[level - 7];
        break;
    }
    default:
        KSW_FATAL("ovAnimationManager::Startup() -- Unhandled game context");
    }

    s_Instance = new uint8_t(0);
    s_manageTextureGroups = manageTextureGroups;
    for (ovLodManager*& manager : s_lodPrototype)
        manager = nullptr;
    bkAnimationManager::Startup();
    bkAnimationEffect::Startup();

    // Has to exist before the first model is loaded: PrepareModel asks it for vertex attributes
    // and material synthesis, and leaves both out when the pointer is null.
    s_materialAssignmentArchive = new ovMaterialAssignmentArchive;
    ovInitialiseMaterialAssignmentArchiveForCreatures(*s_materialAssignmentArchive);
    LoadConfigFile(folder);
    if (InGameData(context))
        LoadPlayerModels();
    // Comes after the last model load, since SerialiseAnimationDataFile stops with a fatal error
    // once this group is resolved.
    if (s_manageTextureGroups)
        if (ovSceneTreeManager* trees = ovSceneTreeManager::GetInstance())
            trees->ResolveTextureGroup(ovManagedNodeType_Creature);

    // Asked for separately because folder holds a user interface path in the pre-game and briefing
    // contexts, whereas the pool's name is built from the sub-level directory in each of them.
    kswString directory;
    ovMetaGameTransientData::GetSubLevelDirectoryName(directory);
    s_actorPool = new ovActorPool(ovMetaGameTransientData::JoinFileName(directory, "Creature"));
}

// Takes things down largely in the reverse order of Startup: actor pool, loaded scenes, material
// archive, the animation library and last the detail managers. Does nothing if Startup has not
// run; afterwards Startup can be called again.
void ovAnimationManager::Shutdown()
{
    if (s_Instance == nullptr)
        return;
    delete s_actorPool;
    s_actorPool = nullptr;
    ClearVectors();
    // The bodies and their models are gone: nothing holds the leap's spin controller any more.
    ovAttackVivizoreLeap::ReleaseSpinSource();
    delete s_materialAssignmentArchive;
    s_materialAssignmentArchive = nullptr;
    bkAnimationChannel::Shutdown();
    bkAnimationManager::Shutdown();
    // The models went first, so no behaviour points at a detail manager any more.
    for (ovLodManager*& manager : s_lodPrototype)
    {
        delete manager;
        manager = nullptr;
    }
    for (ovLodManager* manager : s_replacedLodManagers)
        delete manager;
    s_replacedLodManagers.clear();
    hostShrinkToFit(s_replacedLodManagers);
    delete s_Instance;
    s_Instance = nullptr;
}

// Both kinds of list own their pointers, so the objects are deleted before the lists are emptied.
// Clearing a vector keeps its capacity, and these are statics that outlive the level, hence the
// extra shrinking.
void ovAnimationManager::ClearVectors()
{
    for (spSceneNode* root : s_LoadedAnimationScenes)
        delete root;
    s_LoadedAnimationScenes.clear();
    hostShrinkToFit(s_LoadedAnimationScenes);
    for (std::vector<kswString*>& list : s_fileNameList)
    {
        for (kswString* name : list)
            delete name;
        list.clear();
        hostShrinkToFit(list);
    }
}

float ovAnimationManager::Update(float elapsed)
{
    bkAnimationManager::Update(elapsed);
    return elapsed;
}

// An unknown prototype name is fatal, so callers need no null check. The name must belong to a
// model that is already loaded, which makes this a call for after Startup.
bkAnimationActor* ovAnimationManager::CreateActor(const kswString& prototypeName, bool compileStateBlocks)
{
    bkAnimationActor* actor = bkAnimationManager::CreateActor(prototypeName);
    if (actor == nullptr)
        KSW_FATAL(
            "ovAnimationManager::CreateActor()\n\nFailed to create new bkAnimationActor, unknown Prototype "
            "Name: \"%s\"",
            prototypeName.c_str());
    spSceneOptimiser::Optimise(actor, 3);
    // The actor is handed out suspended, and no method here clears the flag again.
    actor->m_suspended = true;
    // A caller that passes false can do this step later through
    // CompileStateBlocksForExternallyCreatedActor, which makes the same call.
    if (compileStateBlocks && s_manageTextureGroups)
        ovTextureGroupUtil::CompileStateBlocks(*actor, ovManagedNodeType_Creature, true);
    return actor;
}

void ovAnimationManager::ApplySourceSet(bkAnimationActor* actor, const kswString& sourceSetName)
{
    if (actor == nullptr)
        KSW_FATAL("ovAnimationManager::ApplySourceSet() -- Actor cannot be NULL");
    bkAnimationSourceSet* set = bkAnimationManager::FindSourceSet(sourceSetName);
    if (set == nullptr)
        KSW_FATAL("ovAnimationManager::ApplySourceSet() -- Failed to create apply unknown SourceSet - %s",
                  sourceSetName.c_str());
    // The threshold is written into the sources of the set found by name, not into the actor, and
    // before the set is registered with it. Empty slots in the set are skipped.
    for (int i = 0; i < set->GetAnimationSourceCount(); ++i)
        if (bkAnimationSource* source = set->GetAnimationSource(i))
            source->SetLODThreshold(0.01f);
    actor->RegisterAnimation(set);
}

// The type of the value picks the overload, so an action has to be paired with the right one:
// Pause with a float changes nothing and returns false. False also comes back for an actor without
// controllers.
bool ovAnimationManager::ApplyActionToAllControllers(bkAnimationActor* actor, ovControllerAction action,
                                                     float value)
{
    switch (action)
    {
    case ovControllerAction_Time:
        return ApplyToControllers(actor, false, [value](bkAnimationController& c) { c.SetTime(value); });
    case ovControllerAction_Weight:
        return ApplyToControllers(actor, false, [value](bkAnimationController& c) { c.SetWeight(value); });
    case ovControllerAction_PlaybackSpeed:
        return ApplyToControllers(actor, false,
                                  [value](bkAnimationController& c) { c.SetPlaybackSpeed(value); });
    case ovControllerAction_LOD:
        // The one float action that also reaches paused controllers; a paused one thus already has
        // the current value when it runs on.
        return ApplyToControllers(actor, true, [value](bkAnimationController& c) { c.SetLOD(value); });
    case ovControllerAction_Priority:
        return ApplyToControllers(actor, false, [value](bkAnimationController& c) { c.SetPriority(value); });
    default:
        return false;
    }
}

bool ovAnimationManager::ApplyActionToAllControllers(bkAnimationActor* actor, ovControllerAction action,
                                                     bool value)
{
    switch (action)
    {
    case ovControllerAction_Pause:
        // Must include paused controllers: with value false this is the call that resumes them,
        // and skipping them would leave them paused for good.
        return ApplyToControllers(actor, true, [value](bkAnimationController& c) { c.SetPaused(value); });
    case ovControllerAction_Play:
        return ApplyToControllers(actor, true, [value](bkAnimationController& c) { c.SetPlaying(value); });
    case ovControllerAction_PlayReverse:
        return ApplyToControllers(actor, false,
                                  [value](bkAnimationController& c) { c.SetPlayReverse(value); });
    default:
        return false;
    }
}

// For nodes that did not come from CreateActor. A null node is accepted and ignored, and without
// managed texture groups there is nothing to compile.
void ovAnimationManager::CompileStateBlocksForExternallyCreatedActor(spSceneNode* node)
{
    if (s_manageTextureGroups && node != nullptr)
        ovTextureGroupUtil::CompileStateBlocks(*node, ovManagedNodeType_Creature, true);
}

// The sets are kept by the model archive under the key used at creation: node name, directory,
// Flag_Optimised and no managed type. A description that differs from it, for instance in the
// directory, asks for another set. Null without an archive.
const std::vector<ovGeometryEdge>* ovAnimationManager::GetEdgeSet(const ovModelDescription& description)
{
    const ovModelArchive* archive = ovModelArchive::GetInstance();
    return archive != nullptr ? archive->GetEdgeSet(description) : nullptr;
}

bkAnimationSourceSet* ovAnimationManager::FindSourceSet(const kswString& name)
{
    return bkAnimationManager::FindSourceSet(name);
}

// Null has two meanings here: the id is out of range, or no detail levels were loaded for that
// actor. After a second model of the same actor this returns the newer manager.
ovLodManager* ovAnimationManager::GetLodManager(ovAnimationManager_ActorID id)
{
    return id >= 0 && id < c_ovAnimationManager_ActorCount ? s_lodPrototype[id] : nullptr;
}

// Ignores case and compares the whole text, so "mech.zip" gives 3, the place of "Mech" in the
// table, while a name with a folder in front finds no actor.
ovAnimationManager_ActorID ovAnimationManager::SearchForActorIDFromFilename(const kswString& fileName)
{
    for (int id = 0; id < c_ovAnimationManager_ActorCount; ++id)
        if (strcasecmp(kswFormatString("%s.zip", c_ActorNames[id]).c_str(), fileName.c_str()) == 0)
            return id;
    return c_ovAnimationManager_NoActor;
}

// ---- configuration ----

namespace
{

// Whether the last configuration read got past its version line.
bool s_configVersionRead = false;
// The disc path of the configuration being read, for messages.
kswString s_configPath;

// The configuration's disc path in the folder, for messages.
kswString ConfigPath(const kswString& folder, const char* extension)
{
    // FilePath answers for the directory pushed last, so the folder is pushed just for this
    // question and popped before returning, leaving the caller's directory in place.
    hrDirectory::Push(folder);
    kswString name = ovAnimationManager::c_defaultActorPoolFileName;
    name += '.';
    name += extension;
    const kswString path = hrDirectory::FilePath(name);
    hrDirectory::Pop();
    return path;
}

} // namespace

void ovAnimationManager::LoadConfigFile(const kswString& folder)
{
    static const char* const c_line = "[ovAnimationManager] "
                                      "==================================================================\n";
    static const char* const c_warning = "[ovAnimationManager] WARNING: No Animations Will Be Available\n"
                                         "[ovAnimationManager] ----------------------------------------\n";
    // 0 tries the binary file and falls back to the text file, 1 and 3 accept just the binary one,
    // 2 and 4 just the text one. In these cases a failure is fatal. With another value no
    // configuration is read and nothing is reported.
    switch (shConfiguration().m_animationConfigLoadBehaviour)
    {
    case 0:
        if (!LoadConfigAsBinary(folder) && !LoadConfigAsText(folder))
            KSW_FATAL("%s%s[ovAnimationManager] Animation Manager could not load either the binary or text\n"
                      "[ovAnimationManager] versions of the configuration file.\n%s"
                      "[ovAnimationManager] %s and %s: missing, unreadable or without a version\n",
                      c_line, c_warning, c_line, ConfigPath(folder, c_binaryFileExtension).c_str(),
                      ConfigPath(folder, c_textFileExtension).c_str());
        break;
    case 1:
    case 3:
        if (!LoadConfigAsBinary(folder))
            KSW_FATAL(
                "%s%s[ovAnimationManager] Animation Manager was told to load the configuration file, using\n"
                "[ovAnimationManager] only the binary file.  A binary file could not be found.\n%s"
                "[ovAnimationManager] %s: missing, unreadable or without a version\n",
                c_line, c_warning, c_line, ConfigPath(folder, c_binaryFileExtension).c_str());
        break;
    case 2:
    case 4:
        if (!LoadConfigAsText(folder))
            KSW_FATAL(
                "%s%s[ovAnimationManager] Animation Manager was told to load the configuration file, using\n"
                "[ovAnimationManager] only the text file.  A text file could not be found.\n%s"
                "[ovAnimationManager] %s: missing, unreadable or without a version\n",
                c_line, c_warning, c_line, ConfigPath(folder, c_textFileExtension).c_str());
        break;
    default:
        break;
    }
}

bool ovAnimationManager::LoadConfigAsBinary(const kswString& folder)
{
    // Opened by its full path, so that a fault found later in the reading names where the file lies.
    s_configPath = ConfigPath(folder, c_binaryFileExtension);
    hrBinaryFileInputStream stream(s_configPath);
    if (!stream.Good())
        return false;
    hrSerialiser s(&stream);
    if (!s.Good())
        return false;
    // Returns nothing itself; it leaves its verdict on the version line in s_configVersionRead,
    // which must be looked at before another configuration is read. The models are loaded during
    // this call.
    SerialiseActorConfig(s);
    // A file that does not even hold its version (empty, or another kind of file) cannot be read; checked
    // data (damage not fatal) takes it as empty.
    return s_configVersionRead || !kswDamageIsFatal();
}

bool ovAnimationManager::LoadConfigAsText(const kswString& folder)
{
    // Opened by its full path, so that a fault found later in the reading names where the file lies.
    s_configPath = ConfigPath(folder, c_textFileExtension);
    hrTextFileInputStream stream(s_configPath);
    if (!stream.Good())
        return false;
    hrSerialiser s(&stream);
    if (!s.Good())
        return false;
    // Same contract as in the binary reader: the call loads the models and sets
    // s_configVersionRead.
    SerialiseActorConfig(s);
    // A file that does not even hold its version (empty, or another kind of file) cannot be read; checked
    // data (damage not fatal) takes it as empty.
    return s_configVersionRead || !kswDamageIsFatal();
}

void ovAnimationManager::SerialiseActorConfig(hrSerialiser& s)
{
    // Preset for writing; on reading, the file's number replaces it. What counts afterwards is
    // whether this first read succeeded, not the number.
    uint32_t version = c_configVersion;
    s.TextLabel("Version:").TextFormatting("\t").Serialise(version);
    s.TextNewLine().TextNewLine();
    s_configVersionRead = s.Good();
    // Writing: empty lists leave no block in the file, and load is false because the models named
    // here are not to be loaded again.
    if (!s.Input())
    {
        for (int type = 0; type < AnimationManagerBlockType_Count; ++type)
        {
            if (s_fileNameList[type].empty())
                continue;
            SerialiseDataFileListBlock(s, c_animationManagerBlockName[type], s_fileNameList[type], false);
            s.TextNewLine().TextNewLine();
        }
        return;
    }
    while (s.Good() && !s.BlockEnded())
    {
        // Peeked rather than read, because SerialiseDataFileListBlock opens the block itself and
        // needs the name still in the stream.
        const kswString blockType = s.PeekBlockType();
        // Nothing but blank lines and comments after the last block: the end.
        if (blockType.empty() && s.SkipComments().Eof())
            return;
        int type = 0;
        // Runs on to AnimationManagerBlockType_Count when no name fits, which marks the unknown
        // type.
        while (type < AnimationManagerBlockType_Count && blockType != c_animationManagerBlockName[type])
            ++type;
        if (type == AnimationManagerBlockType_Count)
        {
            kswString message =
                "\n[ovAnimationManager::SerialiseActorConfig] AnimManagerConfig file contains an "
                "unknown block type.  Have you misspelt it?\n\n Erroroneous block type:\n\n";
            message += kswFormatString("     - %s:\n\n", blockType.c_str());
            message += " Known block types:\n\n";
            for (const char* name : c_animationManagerBlockName)
                message += kswFormatString("     - %s\n", name);
            message += "\n";
            message += kswFormatString(" File: %s\n", s_configPath.c_str());
            Damaged(message.c_str());
            return;
        }
        // A block that does not apply is still read to its end, so that the stream reaches the
        // next block and its names are remembered for writing. With Wyck as the player, the Quin
        // block fills its list but loads no model.
        const bool load = DoWeNeedToLoadTheFilesFromThisFileNameList(type);
        if (!SerialiseDataFileListBlock(s, c_animationManagerBlockName[type], s_fileNameList[type], load))
            break;
    }
    // Bytes that are no configuration (a broken block, an overlong word) stop the read before the end of
    // the data: damage.
    if (!s.Good() || !s.SkipComments().Eof())
        Damaged(kswFormatString("[ovAnimationManager::SerialiseActorConfig] %s: damaged before byte %d\n",
                                s_configPath.c_str(), s.Tell())
                    .c_str());
}

// Serves both directions: s.Input() tells reading from writing, and both go through the same
// BeginBlock and EndBlock so that the format stays the same. False means the caller must stop, as
// the stream may be in the middle of a block.
bool ovAnimationManager::SerialiseDataFileListBlock(hrSerialiser& s, const char* blockName,
                                                    std::vector<kswString*>& list, bool load)
{
    s.BeginBlock(blockName);
    if (!s.Input())
    {
        for (kswString* name : list)
        {
            s.StringData(*name);
            s.TextNewLine();
        }
    }
    else
    {
        while (s.Good() && !s.BlockEnded())
        {
            kswString name;
            s.StringData(name);
            s.TextNewLine();
            // Checked before the name is used: a failed read may leave it empty or cut short, and
            // it must neither enter the list nor be loaded.
            if (!s.Good())
                break;
            if (name.empty())
                return Damaged("[ovAnimationManager::SerialiseActorConfig] Serialiser error: empty filename "
                               "serialised!\n");
            // The list owns this copy until ClearVectors. It is added before loading, so the name
            // stays listed even if its model fails to load.
            list.push_back(new kswString(name));
            if (load)
            {
                // Points into s_configPath, which must not change while the model loads. Reset
                // straight afterwards, so that a model loaded without a list, such as those from
                // LoadPlayerModels, is not blamed on this file.
                s_listingFile = s_configPath.c_str();
                LoadAnimationFile(name);
                s_listingFile = nullptr;
            }
        }
    }
    s.EndBlock(hrSerialiser::c_defaultComment);
    return s.Good();
}

// The shared block applies in each context, even in menus. The two player blocks apply only in the
// in-game context, not in the opening cinematic, and then just the one of the character in slot 0.
// A player who is neither Quin nor Wyck is fatal.
bool ovAnimationManager::DoWeNeedToLoadTheFilesFromThisFileNameList(int type)
{
    if (type < 0 || type >= AnimationManagerBlockType_Count)
        return false;
    if (type == AnimationManagerBlockType_IncludeDataFiles)
        return true;
    if (ovTransientOptions::GetGameContext() != ovGameContext_InGame)
        return false;
    const ovMetaGameCharacter character = ovMetaGameTransientData::GetCharacter(0);
    if (character != ovMetaGameCharacter_Quin && character != ovMetaGameCharacter_Wyck)
        KSW_FATAL("[ovAnimationManager::DoWeNeedThisFileNameList] Unknown agent as player!");
    return type == (character == ovMetaGameCharacter_Quin ? AnimationManagerBlockType_Quin
                                                          : AnimationManagerBlockType_Wyck);
}

// ---- model files ----

void ovAnimationManager::LoadAnimationFile(const kswString& entry)
{
    if (hrDirectory::RefusedInCheckedData(entry))
        return;
    // Looked up with the entry as listed, before the folder is split off. An entry with a folder
    // in it therefore gets no id and loads no detail levels.
    const ovAnimationManager_ActorID id = SearchForActorIDFromFilename(entry);
    // A backslash takes precedence; a forward slash is looked for only when there is none.
    // "Sub/Mech.zip" becomes the folder "Sub/", with its separator, and the file "Mech.zip".
    // Without a separator the folder stays empty.
    size_t split = entry.rfind('\\');
    if (split == kswString::npos)
        split = entry.rfind('/');
    kswString folder;
    kswString fileName = entry;
    if (split != kswString::npos)
    {
        folder = entry.substr(0, split + 1);
        fileName = entry.substr(split + 1);
    }
    if (InGameData(ovTransientOptions::GetGameContext()))
        folder = "/animation/" + folder;
    // Stays pushed during the whole load, so that the archive, the scene and the detail files are
    // looked up there. The report below needs it too for its path, hence the pop at the very end.
    // A model that fails is reported and the remaining ones still load.
    hrDirectory::Push(folder);
    if (!SerialiseAnimationDataFile(fileName, id))
        kswReportFileFallback(
            "ovAnimationManager", "model", hrDirectory::FilePath(fileName).c_str(), "missing or damaged",
            s_listingFile != nullptr ? kswFormatString("not loaded (named by %s)", s_listingFile).c_str()
                                     : "not loaded");
    hrDirectory::Pop();
}

bool ovAnimationManager::SerialiseAnimationDataFile(const kswString& fileName, ovAnimationManager_ActorID id)
{
    if (s_manageTextureGroups)
    {
        const ovSceneTreeManager* trees = ovSceneTreeManager::GetInstance();
        if (trees != nullptr && trees->IsTextureGroupResolved(ovManagedNodeType_Creature))
            KSW_FATAL(
                "ovAnimationManager::SerialiseAnimationDataFile -- attempting to serialise in a model from "
                "the "
                "animation manager after the texture group has been resolved. All models that the animation "
                "manager loads much be loaded in animation manager startup");
    }
    // Splits at the last dot: "AgentIK.stxt" gives "AgentIK" and "stxt". At most ten characters of
    // the extension are kept and case matters below; a name without a dot has an empty extension.
    const size_t dot = fileName.rfind('.');
    const kswString base = dot == kswString::npos ? fileName : fileName.substr(0, dot);
    const kswString extension = dot == kswString::npos ? kswString() : fileName.substr(dot + 1, 10);

    spSceneNode* root = nullptr;
    if (extension == "zip")
    {
        // Not mentioned again, but its lifetime matters: it lasts to the end of this branch and so
        // spans the scene loads and the detail files read by LoadDetailLevels. An unnamed
        // temporary would be gone before the first of them.
        const hrZipArchive zip(base + ".zip", "");
        root = spSceneManager::LoadSceneNode(base, spSceneFileFormat_Binary);
        if (root == nullptr)
            root = spSceneManager::LoadSceneNode(base, spSceneFileFormat_Text);
        // Only a known actor has a slot for a detail manager, so other archives load without
        // detail levels.
        if (root != nullptr && id != c_ovAnimationManager_NoActor)
            LoadDetailLevels(*root, base, id);
    }
    else if (extension == c_binaryFileExtension)
        root = spSceneManager::LoadSceneNode(base, spSceneFileFormat_Binary);
    else if (extension == c_textFileExtension)
        root = spSceneManager::LoadSceneNode(base, spSceneFileFormat_Text);
    else
        return false;
    if (root == nullptr)
        return false;
    // Preparation comes first and the list then takes ownership; ClearVectors deletes the scene at
    // Shutdown.
    PrepareModel(*root, base);
    s_LoadedAnimationScenes.push_back(root);
    return true;
}

void ovAnimationManager::LoadDetailLevels(spSceneNode& root, const kswString& base,
                                          ovAnimationManager_ActorID id)
{
    // Without a prototype in the main scene there is nothing to attach detail levels to, so the
    // files are not even opened.
    spSceneNode* god = FindPrototypeGod(&root);
    if (god == nullptr)
        return;
    spSceneNode* files[c_maxDetailLevels] = {};
    spSceneNode* gods[c_maxDetailLevels] = {};
    int count = 0;
    while (count < c_maxDetailLevels)
    {
        // Names are the base plus two digits, "Mech00", "Mech01" and so on, and the first gap ends
        // the search: with "Mech00" and "Mech02" alone the count is 1.
        spSceneNode* file = spSceneManager::LoadSceneNode(kswFormatString("%s%02d", base.c_str(), count),
                                                          spSceneFileFormat_Binary);
        if (file == nullptr)
            break;
        // A detail file without a model ends the list like a missing one.
        spSceneNode* detailGod = FindPrototypeGod(file);
        if (detailGod == nullptr)
        {
            delete file;
            break;
        }
        // files holds what must be deleted below, gods the model inside each file; both are filled
        // together, so the first count entries of each are valid.
        files[count] = file;
        gods[count] = detailGod;
        ++count;
    }
    if (count == 0)
        return;
    // A second model of an actor takes the slot; the first one's manager stays until shutdown.
    if (s_lodPrototype[id] != nullptr)
        s_replacedLodManagers.push_back(s_lodPrototype[id]);
    // Built while the detail files still exist, because gods points into them. They are deleted
    // right after, so the manager must have taken what it needs when its constructor returns.
    s_lodPrototype[id] = new ovLodManager(god, gods, c_lodDistances, c_maxDetailLevels + 1, count);
    // The whole detail files go, so that none of their prototypes stays registered.
    for (int i = 0; i < count; ++i)
        delete files[i];
}

// Turns a freshly loaded scene into one that actors can be made from. The order of the steps
// counts: edge sets come from the geometry as loaded, attributes are assigned before passes select
// by them, and textures are collected after material synthesis.
void ovAnimationManager::PrepareModel(spSceneNode& root, const kswString& base)
{
    // Precedes both optimiser passes, as it finds prototypes and meshes by node name and builds
    // from them as they were loaded.
    HACK_CreateEdgeSets(&root);
    ovSetAttributeSceneNodeTypes<spxSplineNode>(root, 2, false);
    ovSetAttributeSceneNodeTypes<spxSplineNode>(root, 1, false);
    ovSceneNodeUtil::DeleteExporterInfoNodes(root);
    // Has to come before the first pass below, which picks surfaces by their vertex attribute
    // word.
    if (s_materialAssignmentArchive != nullptr)
        s_materialAssignmentArchive->AssignVertexSetAttributes(root, base);

    {
        // The chain is declared from the inside out and runs from the bottom up: each node, each
        // mesh surface, those whose attribute word is exactly 0x45, each element, those with pixel
        // blend 0, their surface properties, and finally texture blend 4.
        const spVisitor_ApplyTextureBlend blend(4);
        const spVisitor_ForEachSurfaceProperties properties(blend);
        const ovVisitor_ForElementsWithPixelBlendModesThatAre opaque(0, properties);
        const spVisitor_ForEachElement elements(opaque);
        const ovVisitor_ForEachMeshSurfaceWithVertexAttributesThatAre attributes(0x45, elements);
        const spVisitor_ForEachMeshSurface surfaces(attributes);
        spVisitorAliases::ForSceneNode(&root, spVisitor_ForEachNodeInTree(surfaces));
    }
    {
        // Follows the pass above because that one wants the word to be exactly 0x45; with 0x20000
        // already added, no surface would match.
        const ovVisitor_SetVertexSetAttribute set(0x20000, true);
        const spVisitor_ForEachMeshSurface surfaces(set);
        spVisitorAliases::ForSceneNode(&root, spVisitor_ForEachNodeInTree(surfaces));
    }
    {
        // Must follow the blend pass: this visitor exempts texture blend 4, the value applied
        // there, so those elements keep their full opacity. Run earlier, it would have lowered the
        // opacity of opaque ones among them.
        const ovVisitor_ApplyQuadricLightingOnNonOpaqueGeoHack hack;
        const spVisitor_ForEachElement elements(hack);
        const spVisitor_ForEachMeshSurface surfaces(elements);
        spVisitorAliases::ForSceneNode(&root, spVisitor_ForEachNodeInTree(surfaces));
    }

    spSceneOptimiser::Optimise(&root, 3);
    if (s_materialAssignmentArchive != nullptr)
    {
        // LoadAnimationFile has pushed the model's own folder; the root is put on top so that
        // paths used in the synthesis start from there, and the model's folder is back after the
        // pop.
        hrDirectory::Push("/");
        s_materialAssignmentArchive->InitialiseMaterialSynthesis(root, base);
        hrDirectory::Pop();
    }
    // Follows the synthesis, so the textures are gathered from the materials as it left them.
    // Startup resolves the group once all models have been through here.
    if (s_manageTextureGroups)
        ovTextureGroupUtil::AddTexturesToTextureGroup(root, ovManagedNodeType_Creature, false);
    spSceneOptimiser::Optimise(&root, 0x181);
}

void ovAnimationManager::HACK_CreateEdgeSets(spSceneNode* root)
{
    struct Row
    {
        const char* prototype;
        const char* meshes[4];
        const char* directory;
        bool flag;
    };
    // A row with meshes handles just the trees under those nodes; a row with an empty list, such
    // as the Tentacle one, handles the whole prototype. Slots left out of an initialiser are null,
    // which is how the empty list and the unused fourth slot are recognised.
    static const Row c_rows[] = {
        {"AnimProto_Tentacle", {}, "Tentacle", false},
        {"AnimProto_GlobalQueen", {"Head_geo", "TOPLHand", "TOPRHand"}, "Queen", false},
        {"AnimProto_Mech", {"LForeArm_geo", "RForeArm_geo", "LLauncher_geo", "RLauncher_geo"}, "Mech", true},
        {"AnimProto_Kelortian", {"lowerdisc_geo"}, "Kelortian", false},
    };
    // Edge sets are kept by the model archive; without one there is nowhere to keep them.
    ovModelArchive* archive = ovModelArchive::GetInstance();
    if (archive == nullptr)
        return;

    // Kept out of the table because it follows other rules: the set is made for this one node
    // without asking for the edge-mesh attribute, and a missing node is fatal instead of being
    // skipped.
    if (spSceneNode* zoror = root->FindNode("AnimProto_BlueZoror"))
    {
        const ovModelDescription key("Bomb_geo", "blueotasi", ovModelDescription::Flag_Optimised,
                                     ovManagedNodeType_None);
        // With a set already in the archive the bomb is not looked for at all, so loading the
        // model again costs nothing here.
        if (archive->GetEdgeSet(key) == nullptr)
        {
            spSceneNode* bomb = zoror->FindNode("Bomb_geo");
            if (bomb == nullptr)
                KSW_FATAL(
                    "[ovAnimationManager::HACK_CreateEdgeSets] Can't find BlueZoror's bomb - it's node name "
                    "hasn't changed?\n");
            archive->CreateEdgeSet(*bomb, key, false);
        }
    }
    for (const Row& row : c_rows)
    {
        // A scene can hold several of these prototypes or none; rows that find nothing are passed
        // over, which lets this run on each loaded model.
        spSceneNode* prototype = root->FindNode(row.prototype);
        if (prototype == nullptr)
            continue;
        if (row.meshes[0] == nullptr)
        {
            CreateEdgeSetsOfTree(*archive, *prototype, row.directory, row.flag);
            continue;
        }
        // A mesh name that is not found is skipped without a message. For one that is found, the
        // node and those below it are examined, and just the ones with the edge-mesh attribute get
        // a set.
        for (const char* mesh : row.meshes)
            if (mesh != nullptr)
                if (spSceneNode* node = prototype->FindNode(mesh))
                    CreateEdgeSetsOfTree(*archive, *node, row.directory, row.flag);
    }
}

// Loads the player's model whether or not the configuration lists it. If it was listed too, the
// file is loaded a second time; the new detail manager then takes the actor's slot and the earlier
// one waits in s_replacedLodManagers for Shutdown.
void ovAnimationManager::LoadPlayerModels()
{
    const ovMetaGameCharacter character = ovMetaGameTransientData::GetCharacter(0);
    if (character == ovMetaGameCharacter_Quin)
        LoadAnimationFile("Quin.zip");
    else if (character == ovMetaGameCharacter_Wyck)
        LoadAnimationFile("Wyck.zip");
    else
        KSW_FATAL("[ovAnimationManager::LoadPlayerModels] Unknown agent as player!");
    // Loaded for either character. It is not a zip, so it gets no actor id and no detail levels.
    LoadAnimationFile("AgentIK.stxt");
}
