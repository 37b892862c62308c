/*
 * Gives the one shared frame rate its storage and starting value.
 */
#include "sound/CT3_Utility.h"

float ctxUtility::s_frameRate = 60.0f;
