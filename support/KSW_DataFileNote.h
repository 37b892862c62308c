#pragma once
// The data file the game last asked for, kept by the file layer and named by every fatal report after
// its message ("last data file: "<path>" (<state>)"): a reader's fatal error about damaged data then
// names the file even where its own message does not.

// Notes the path (copied, cut at 255 characters) and its state, a literal ("open", "closed", "not
// found"); a null path forgets it.
void kswNoteDataFile(const char* path, const char* state);
// The path last noted, empty when none.
const char* kswNotedDataFile();
