#pragma once
// The game's front to the animation library. Started by each phase that shows animated characters
// (in game, the opening cinematic, the pre-game screens and the briefing), it starts the library,
// reads the phase's configuration ("AnimManagerConfig", binary "sbin" or text "stxt") which names
// the animated model files to load, loads the playable character's models in game, and builds the
// actor pool of the sub-level. During the phase it advances the library once per loop, creates
// animation actors by prototype name and drives all controllers of an actor at once.
//
// Configuration (serialiser stream):
//   "Version:" "\t" unsigned (2 written; any read) line end, line end
//   zero or more blocks "IncludeDataFiles" (every context), "Quin", "Wyck" (in game, with that
//   playable character), each holding file names (string, line end); blocks in any order, repeated
//
// A file name is "[folder/ or folder\]name.ext" with ext "zip" (a zip archive holding the scene file
// of the name, binary or text, and for an actor's own archive "<Actor>.zip" up to seven binary detail
// levels "<name>00" to "<name>06"), "sbin" or "stxt"; in game and in the opening cinematic it lies
// under "/animation/".

#include "game/materials/OV_EdgeEffects.h"

#include "support/KSW_String.h"

#include <cstdint>
#include <vector>

class bkAnimationActor;
class bkAnimationSourceSet;
class hrSerialiser;
class ovActorPool;
class ovLodManager;
class ovMaterialAssignmentArchive;
class ovModelDescription;
class spSceneNode;

enum ovControllerAction : int32_t
{
    ovControllerAction_Pause = 0,         // bool: every controller
    ovControllerAction_Play = 1,          // bool: every controller
    ovControllerAction_PlayReverse = 2,   // bool: controllers not paused
    ovControllerAction_Time = 3,          // float: controllers not paused
    ovControllerAction_Weight = 4,        // float: controllers not paused
    ovControllerAction_PlaybackSpeed = 5, // float: controllers not paused
    ovControllerAction_LOD = 6,           // float: every controller
    ovControllerAction_Priority = 7,      // float: controllers not paused
};

// An index into the actor names (0 "Quin" to 40 "Dorvo"), or -1.
using ovAnimationManager_ActorID = int32_t;
constexpr ovAnimationManager_ActorID c_ovAnimationManager_NoActor = -1;
constexpr int c_ovAnimationManager_ActorCount = 41;

class ovAnimationManager
{
public:
    // The configuration's blocks.
    enum AnimationManagerBlockType : int32_t
    {
        AnimationManagerBlockType_IncludeDataFiles = 0,
        AnimationManagerBlockType_Quin = 1,
        AnimationManagerBlockType_Wyck = 2,
        AnimationManagerBlockType_Count = 3,
    };

    static constexpr int c_maxDetailLevels = 7;
    static const char* const c_ActorNames[c_ovAnimationManager_ActorCount];
    static const char* const c_animationManagerBlockName[AnimationManagerBlockType_Count];
    static const char* const c_ovAnimationManager_BriefingDir[5];
    static constexpr const char* c_defaultActorPoolFileName = "AnimManagerConfig";
    static constexpr const char* c_binaryFileExtension = "sbin";
    static constexpr const char* c_textFileExtension = "stxt";
    static constexpr uint32_t c_configVersion = 2;

    ovAnimationManager() = delete;

    // Starts the manager for the game context; nothing while started. Fatal for a context other than
    // 5 to 8, and in the briefing for a whole level outside 7 to 11. The root is not used.
    static void Startup(spSceneNode* root, bool manageTextureGroups);
    // Deletes the pool, the loaded models, the archive and the detail managers, and stops the library;
    // nothing when stopped. Actors made by CreateActor must be gone before.
    static void Shutdown();
    static bool IsStarted() { return s_Instance != nullptr; }
    // Advances every animation actor.
    static float Update(float elapsed);

    // A new actor of the prototype (the caller's), optimised, suspended until its body initialises
    // it; fatal for an unknown prototype.
    static bkAnimationActor* CreateActor(const kswString& prototypeName, bool compileStateBlocks);
    // Registers the named source set's animations with the actor, each source's detail threshold
    // at 0.01 first. Fatal for a null actor or an unknown set.
    static void ApplySourceSet(bkAnimationActor* actor, const kswString& sourceSetName);
    // The action on the actor's controllers; false (nothing done) without controllers or for an
    // action of the other overload.
    static bool ApplyActionToAllControllers(bkAnimationActor* actor, ovControllerAction action, float value);
    static bool ApplyActionToAllControllers(bkAnimationActor* actor, ovControllerAction action, bool value);
    static void CompileStateBlocksForExternallyCreatedActor(spSceneNode* node);

    // Null while stopped.
    static ovActorPool* GetActorPool() { return s_actorPool; }
    static ovMaterialAssignmentArchive* GetMaterialAssignmentArchive() { return s_materialAssignmentArchive; }
    // The model archive's edge set of the description; null without one or without a model archive.
    static const std::vector<ovGeometryEdge>* GetEdgeSet(const ovModelDescription& description);
    static bkAnimationSourceSet* FindSourceSet(const kswString& name);

    // What the start-up loaded: the detail manager of an actor id, the loaded model roots in load
    // order, and the file names read from a block of the configuration.
    static ovLodManager* GetLodManager(ovAnimationManager_ActorID id);
    static const std::vector<spSceneNode*>& GetLoadedScenes() { return s_LoadedAnimationScenes; }
    static const std::vector<kswString*>& GetFileNames(AnimationManagerBlockType type)
    {
        return s_fileNameList[type];
    }

    // The actor id of a file name: the id whose name + ".zip" equals it, case ignored; else -1.
    static ovAnimationManager_ActorID SearchForActorIDFromFilename(const kswString& fileName);

    // Writes the file-name lists as a configuration (binary streams only); reads one and loads the
    // files it needs while started. Damage (an unknown block, an empty name) is fatal; with damage not
    // fatal, reading stops there.
    static void SerialiseActorConfig(hrSerialiser& s);

private:
    static void LoadConfigFile(const kswString& folder);
    static bool LoadConfigAsBinary(const kswString& folder);
    static bool LoadConfigAsText(const kswString& folder);
    // False when reading met damage and stopped.
    static bool SerialiseDataFileListBlock(hrSerialiser& s, const char* blockName,
                                           std::vector<kswString*>& list, bool load);
    static bool DoWeNeedToLoadTheFilesFromThisFileNameList(int type);
    static void LoadAnimationFile(const kswString& entry);
    static bool SerialiseAnimationDataFile(const kswString& fileName, ovAnimationManager_ActorID id);
    static void LoadDetailLevels(spSceneNode& root, const kswString& base, ovAnimationManager_ActorID id);
    static void PrepareModel(spSceneNode& root, const kswString& base);
    static void HACK_CreateEdgeSets(spSceneNode* root);
    static void LoadPlayerModels();
    static void ClearVectors();

    static uint8_t* s_Instance;
    static bool s_manageTextureGroups;
    static ovLodManager* s_lodPrototype[c_ovAnimationManager_ActorCount];
    static std::vector<spSceneNode*> s_LoadedAnimationScenes;
    static std::vector<kswString*> s_fileNameList[AnimationManagerBlockType_Count];
    static ovMaterialAssignmentArchive* s_materialAssignmentArchive;
    static ovActorPool* s_actorPool;
    // Managers of an actor whose model was loaded again, deleted with the others.
    static std::vector<ovLodManager*> s_replacedLodManagers;
};

// The first child of the first node, depth first, whose name begins with "AnimProto_"; null when
// none (or when that node has no child).
spSceneNode* FindPrototypeGod(spSceneNode* node);
// Whether the first count characters of the pattern (fewer when it is shorter) stand in the text
// from start on.
bool IsStringInString(const kswString& text, unsigned start, unsigned count, const kswString& pattern);
