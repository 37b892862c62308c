#pragma once
// Compiled geometry sets stored in scene files are the device's own data: the device that can read
// them installs its reader. Without a reader stored sets are passed over and their elements draw
// through their surface properties.

class hrSerialiser;
class spGeometrySet;

using spGeometrySetReader = spGeometrySet* (*)(hrSerialiser& s);

// Installs the reader (null: none); returns the previous one.
spGeometrySetReader spSetGeometrySetReader(spGeometrySetReader reader);
// The set the installed reader makes of the next "GeometrySet" block, holding one reference for the
// caller; null when the read failed (a bad stream). Without a reader the block is skipped: null.
spGeometrySet* spInternal_CreateGeometrySetFromSerialiser(hrSerialiser& s);
