#pragma once
// The creature classes of the regular enemies; CornFace, DogPoop and SharkGuy derive from Zudured.

#include "game/creatures/OV_CreatureAi2.h"
#include "game/enemies/OV_CreatureBrainoid.h"
#include "game/enemies/OV_CreatureDrepp.h"
#include "game/enemies/OV_CreatureEnthoran.h"
#include "game/enemies/OV_CreatureHoverDroid.h"
#include "game/enemies/OV_CreaturePlantGuy.h"
#include "game/enemies/OV_CreatureSurveillanceCam.h"
#include "game/enemies/OV_CreatureZudured.h"
