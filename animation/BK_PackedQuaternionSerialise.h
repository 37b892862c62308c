#pragma once
// Scene-file form of a packed quaternion: the four 16-bit components in memory order, then a line
// break, so a text file holds the four numbers on one line.

class bkPackedQuaternion;
class hrSerialiser;

void spSerialise(hrSerialiser& s, bkPackedQuaternion& quaternion);
