#pragma once
// Scene-node classes by name: scene files name each node by its class name, and cloning makes a
// node of the same class as its source. Classes register at start-up (RegisterSceneNodeTypes), by
// static registration records queued before main, or by RegisterClass at any later time.

#include "render/scene/SP_TypeInformation.h"

#include "support/KSW_String.h"

class hrSerialiser;
class spSceneNode;

using spSceneNodeCreateFunction = spSceneNode* (*)();

class spSceneNodeFactory
{
public:
    // Creates the tables and registers every queued static record in queue order.
    static void Startup();
    // Deletes the tables: the factory is empty afterwards.
    static void Shutdown();
    static bool IsRunning();

    // Stores the function under the name and the name for the type, replacing earlier ones.
    static void RegisterClass(const kswString& className, const spTypeInformation& type,
                              spSceneNodeCreateFunction create);
    // A new node of the class; null when the name is not registered (case-sensitive) or the factory
    // is not running.
    static spSceneNode* CreateInstance(const kswString& className);
    // The name registered for exactly this type; empty when there is none.
    static kswString FindTypeClassName(const spTypeInformation& type);
};

// A registration queued by a static initialiser and handed to the factory when it starts.
class spSceneNodeClassRegistration
{
public:
    spSceneNodeClassRegistration(const char* className, const spTypeInformation& type,
                                 spSceneNodeCreateFunction create);
    ~spSceneNodeClassRegistration();

    spSceneNodeClassRegistration(const spSceneNodeClassRegistration&) = delete;
    spSceneNodeClassRegistration& operator=(const spSceneNodeClassRegistration&) = delete;
};

template <class T>
class spSceneNodeMakerTemplate
{
public:
    static spSceneNode* CreateInstance() { return new T; }
};

// Registers the rendering library's own node classes.
void RegisterSceneNodeTypes();
// Registers "Scene" and "Camera".
void spInternal_RegisterSceneAndCameraTypes();

// What a stream reader needs to know about unregistered classes.
class spSceneNodeSerialisationState
{
public:
    // Whether an unregistered class name in a stream is fatal (false at start).
    static bool fatalErrorOnUnknownNodeTypes;
    // The class name of the last block whose class had no registration.
    static kswString classNameForLastUnsupportedNode;
    // Set while a scene stream connection creates one node.
    static bool isSceneStreamConnectionInProgress;
};

// Deepest node nesting a stream may hold; a deeper block is a load failure.
inline constexpr int c_spMaxSceneNodeDepth = 256;

// Creates the node of the next block's class and lets it read itself. Null when the class is not
// registered (the block is skipped) or the stream has failed.
spSceneNode* spInternal_CreateSceneNodeFromSerialiser(hrSerialiser& s);
