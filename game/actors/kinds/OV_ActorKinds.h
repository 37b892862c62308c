#pragma once
// The concrete actor bodies the actor factory can make, registered once at start-up by their table
// names.

// Gives each built body kind its maker, unless a maker is installed for its name already.
void ovRegisterActorKinds();
