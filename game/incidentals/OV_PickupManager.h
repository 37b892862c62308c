#pragma once
// What every pick-up of a level shares: the 50-entry sine table the pick-ups bob and blink by, five
// animated prototype models (two weapon models, two health models and the ring model every pick-up
// shows), the sprite model each pick-up's own ring actor is made from, and the count of pick-ups in
// play per prototype, so that a prototype nobody shows has its animation paused. The creature system
// starts it while it builds a level's creatures and stops it with them.

class bkAnimationActor;
class dkDatabase;
class spSceneNode;
class spSceneNodePrototype;

// Sines of 50 equal steps round the circle. A lookup rounds to the nearest step counted from -pi,
// so Sin(x) gives the tabulated sine of x + pi.
class ovSinLookupTable
{
public:
    static constexpr int c_count = 50;
    ovSinLookupTable();
    float Sin(float angle) const;
    float Sin(float angle, float amplitude) const { return Sin(angle) * amplitude; }
    float Cos(float angle) const;
    float GetEntry(int index) const { return m_entries[index]; }

private:
    float m_entries[c_count];
    float m_step;
    float m_halfStep;
};

class ovPickupManager
{
public:
    // The prototypes: the weapon model (every type but the smart bomb), the smart bomb's, the full
    // and half health models, and the rings every pick-up shows.
    enum Prototype : int
    {
        Prototype_Orvpickup = 0,
        Prototype_SBpickup = 1,
        Prototype_FHpickup = 2,
        Prototype_HHpickup = 3,
        Prototype_PickupRings = 4,
        Prototype_Count = 5,
    };

    // Actors and sprites are drawn at this scale of their models.
    static constexpr float c_actorScale = 0.3f;
    // "/pickups/".
    static const char* const c_directory;
    // Model names by prototype, and the sprite model "PickupSprites".
    static const char* const c_modelNames[Prototype_Count];
    static const char* const c_spriteModelName;

    // Does nothing when started; the database is not read. The counts start at zero. Loads the
    // prototypes' models in order and makes their animated actors, then the sprite model; a model
    // the archive cannot give ends start-up there, leaving the later ones unmade.
    static void Startup(dkDatabase* database);
    // Does nothing when not started.
    static void Shutdown();
    static bool IsStarted() { return s_lookupTable != nullptr; }
    static const ovSinLookupTable* GetLookupTable() { return s_lookupTable; }

    // A new instance of the prototype's animated model, owned by the caller; null for a prototype
    // start-up did not make.
    static spSceneNode* GetPrototypeModel(Prototype prototype);
    // A new ring actor for one pick-up (paused, looping), owned by the caller; null without the sprite
    // model's animation.
    static bkAnimationActor* GetPickupRings();
    // One pick-up more or fewer in play that shows the prototype; the new count. An increment resumes
    // the prototype's animation, a decrement to zero pauses it.
    static int IncrementActiveResource(Prototype prototype);
    static int DecrementActiveResource(Prototype prototype);
    static int GetActiveResourceCount(Prototype prototype) { return s_activeResourceCounter[prototype]; }
    // The prototype's shared actor; null when it was not made.
    static bkAnimationActor* GetPrototypeActor(Prototype prototype);
    // The sprite model as loaded; null when it was not.
    static spSceneNode* GetSpriteSource() { return s_spriteSource; }

private:
    // The animated actor of the animation prototype "AnimProto_<name>" with the source set
    // "AnimSourceSet_<name>": scaled, full detail, looping and paused. Null without that prototype.
    static bkAnimationActor* MakeActor(const char* name);

    static ovSinLookupTable* s_lookupTable;
    static spSceneNode* s_modelSource[Prototype_Count];
    static spSceneNodePrototype* s_prototypeActor[Prototype_Count];
    static int s_activeResourceCounter[Prototype_Count];
    static spSceneNode* s_spriteSource;
};
