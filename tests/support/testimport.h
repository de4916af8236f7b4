// An import as its window runs it, for tests of an import's rules: the workbook written into a
// folder, the checking pass, then the inserting pass in one transaction.
#pragma once

#include "importrules.h"
#include "messagekind.h"
#include "testworkbook.h"

#include <functional>
#include <optional>

namespace lumora::test {

// The path of the workbook written as `name` into `folder`; stops the test program when it
// cannot be written.
QString TestWorkbookIn(const QString &folder, const QString &name, const TestSheetRows &rows);

// The first refusal of the checking pass, or of the inserting pass (a row the rules refuse while
// writing; nothing is written then), or nullopt once every row is written in one transaction;
// any other failing insert stops the test program. betweenPasses runs after the checking pass.
std::optional<MessageText> ImportTestWorkbook(const QString &path, ImportRules &rules,
                                              const std::function<void()> &betweenPasses = {});

} // namespace lumora::test
