#pragma once
// Reports of the graphics model: malformed lists, packets and registers are reported on the debug
// output ("GRAPHICS: ..."), counted and kept (the last one) for tests; the model then stops the
// offending transfer. No heap memory is used.

#include <cstdint>

// Formats and reports one problem.
void gsReport(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A wait for reports still to come from another thread (the GIF's feed), run before the reports are read
// or cleared (null: none).
void gsSetReportFence(void (*drain)());

// Number of reports since the last gsClearReports, and the text of the last one ("" when none).
uint32_t gsReportCount();
const char* gsLastReport();
void gsClearReports();

// Tests silence the debug output of reports (they are still counted and kept).
void gsSetReportsQuiet(bool quiet);
