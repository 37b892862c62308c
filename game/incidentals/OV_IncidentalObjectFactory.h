#pragma once
// The factory of streamlined incidental objects, registered by class name when the in-game incidental
// scene starts. No streamlined classes exist yet: there is nothing to register or to release.

class ovIncidentalObjectFactory
{
public:
    // The end of an in-game run: forgets the registered classes.
    static void Shutdown() {}
};
