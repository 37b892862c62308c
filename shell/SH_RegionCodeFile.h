#pragma once
// The reader of the region file that the shell installs into utRegionAndBroadcast before its
// start-up (the support library cannot reach the serialiser itself).

#include "support/UT_RegionAndBroadcast.h"

// Reads the text region file: one "RegionCode" block without a name holding one integer. Cannot
// open: the file is missing; damaged: another block, no block, an empty block or a value that is
// not a whole number. A missing closing brace is the serialiser's own fatal error.
utRegionAndBroadcast::ReadResult shReadRegionCodeFile(const kswString& fileName, int32_t& region);
