#pragma once
// The one shape every reader of game data gives a file it goes on without: one line on the debug
// output naming the file's disc path, its fault and what was done instead (kswReportFileFallback).
// A file the game cannot go on without ends in a fatal report, which names the file the game last
// asked for (the file layer keeps it).

#include "support/KSW_String.h"

class dkDatabase;
class hrStream;

// A reader that went on past damage in the file under the stream (a file input stream, directly or
// under a serialiser) says so: "<reader>: <kind> "<path>" damaged before byte N, <instead>". Nothing
// while the stream is good.
void utReportDamagedFile(const hrStream& stream, const char* reader, const char* kind, const char* instead);

// utLoadDatabase for a database the game can go without: false, with a line naming baseName's
// ".tdb" and what is done instead, when neither form loads.
bool utLoadDatabaseOrSay(dkDatabase* database, const kswString& baseName, const char* reader,
                         const char* instead);
