/*
 * Puts file faults that the game survives into one report call, kswReportFileFallback. One
 * function is called after reading and judges by the stream's state; the other makes the load
 * itself and passes its result on.
 */
#include "files/UT_DataFallback.h"

#include "files/DK_Database.h"
#include "files/HR_Directory.h"
#include "files/HR_Stream.h"
#include "files/UT_DataAccess.h"

#include "support/KSW_Fatal.h"

void utReportDamagedFile(const hrStream& stream, const char* reader, const char* kind, const char* instead)
{
    if (stream.Good())
        return;
    const kswString fault = kswFormatString("damaged before byte %d", stream.Tell());
    kswReportFileFallback(reader, kind, hrDirectory::FilePath(stream.FileName()).c_str(), fault.c_str(),
                          instead);
}

bool utLoadDatabaseOrSay(dkDatabase* database, const kswString& baseName, const char* reader,
                         const char* instead)
{
    if (utLoadDatabase(database, baseName))
        return true;
    // The text form is named because it is the last one tried.
    kswReportFileFallback(reader, "database",
                          hrDirectory::FilePath(baseName + dkDatabase::c_textFileExtension).c_str(),
                          "missing, unreadable or damaged", instead);
    return false;
}
