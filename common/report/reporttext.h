// The placeholders of a report text, read once per object: [RMDBDataSet1."zcbh"] (a field of
// the source's current row), [SUM(RMDBDataSet1."yz")], [COUNT(RMDBDataSet1)], [PAGE],
// [TOTALPAGES] and [DATE]. Bracketed text that is none of these prints as it stands.
#pragma once

#include "reportvalue.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace lumora {

struct ReportTextPart {
    enum Kind { Literal, Field, Sum, Count, Page, TotalPages, Date };
    Kind kind = Literal;
    QString text;   // Literal: the text
    QString source; // Field, Sum, Count: the source as written
    QString field;  // Field, Sum
    // Filled by the layout pass, so printing a value looks nothing up by name: the source's
    // index, the field's column in it and the aggregate's index in the totals (-1: none).
    int sourceIndex = -1;
    int fieldIndex = -1;
    int aggregate = -1;
};

QList<ReportTextPart> ParseReportText(const QString &text);

struct ReportTextContext {
    std::function<ReportValue(const ReportTextPart &)> value; // Field, Sum and Count
    int page = 0;
    int totalPages = 0;
    QDate date;
};

// The text with its placeholders filled; format applies to the values of fields and totals.
QString ExpandReportText(const QList<ReportTextPart> &parts, const QString &format,
                         const ReportTextContext &context);

} // namespace lumora
