// Made-up rows for looking at a template without the program that prints it: every source the
// template declares or uses gets a few rows whose values name their fields.
#pragma once

#include "reportdata.h"

namespace lumora {

class ReportTemplate;

// rowsPerSource rows for every declared source and every source a band or placeholder uses,
// with the declared fields and every field the texts refer to; a detail band's rows join its
// master's. The program-filled texts that are empty show their names.
ReportData ReportSampleData(const ReportTemplate &report, int rowsPerSource);
void FillDeclaredTextsWithNames(ReportTemplate &report);

} // namespace lumora
