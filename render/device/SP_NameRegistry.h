#pragma once
// Names the game marks as significant, in two categories of ordered string sets; category 0 holds
// the scene-node names that survive name stripping.

class spNameRegistry
{
public:
    enum Category : int
    {
        Category_SceneNode = 0,
        Category_Other = 1,
        Category_Count = 2,
    };

    static void Startup() {}
    // Empties both sets.
    static void Shutdown();

    // Inserts the name (once) into the category's set; a null name or a category outside the two
    // is ignored.
    static void RegisterName(Category category, const char* name);
    // False for a null or empty name; otherwise whether the set holds it (exact comparison).
    static bool IsRegisteredName(Category category, const char* name);
};
