/*
 * Splits a report text into literal runs and bracketed placeholders, then expands those parts into
 * printed text. ParseReportText scans for each [ ... ] pair and hands the inside to
 * ParsePlaceholder. Anything it cannot read stays literal, and AppendLiteral merges neighbouring
 * literals. ExpandReportText walks the parts on each print, filling page numbers and the date from
 * the context and asking its value callback for fields, sums and counts.
 */
#include "reporttext.h"

#include "reportformat.h"

#include <QRegularExpression>

namespace lumora {

namespace {

// Source."field" or Source.field
bool ParseFieldReference(const QString &text, QString *source, QString *field)
{
    // Accepts an identifier, a dot, then either a quoted name (any characters but a quote) or a
    // bare identifier, with spaces allowed around each piece; e.g. ` Src . "a b" ` gives source
    // Src and field a b. Only one alternative can capture, so group 3 is taken when the quoted
    // form did not match.
    static const QRegularExpression pattern(QStringLiteral(R"re(^\s*([A-Za-z_][A-Za-z0-9_]*)\s*\.\s*(?:"([^"]+)"|([A-Za-z_][A-Za-z0-9_]*))\s*$)re"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    *source = match.captured(1);
    *field = match.hasCaptured(2) ? match.captured(2) : match.captured(3);
    return true;
}

std::optional<ReportTextPart> ParsePlaceholder(const QString &inner)
{
    ReportTextPart part;
    // Keywords are tried first and case-insensitively, so [page] prints the page number and is
    // never read as a field.
    const QString word = inner.trimmed();
    if (word.compare(QLatin1String("PAGE"), Qt::CaseInsensitive) == 0) {
        part.kind = ReportTextPart::Page;
        return part;
    }
    if (word.compare(QLatin1String("TOTALPAGES"), Qt::CaseInsensitive) == 0) {
        part.kind = ReportTextPart::TotalPages;
        return part;
    }
    if (word.compare(QLatin1String("DATE"), Qt::CaseInsensitive) == 0) {
        part.kind = ReportTextPart::Date;
        return part;
    }
    // The greedy (.*) takes everything up to the last closing parenthesis; the caller has already
    // stripped the outer brackets.
    static const QRegularExpression call(QStringLiteral(R"re(^(SUM|COUNT)\s*\((.*)\)$)re"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = call.match(word);
    if (match.hasMatch()) {
        const QString argument = match.captured(2).trimmed();
        // COUNT takes a bare source name only, while SUM needs a full Source.field reference as
        // its argument.
        if (match.captured(1).compare(QLatin1String("COUNT"), Qt::CaseInsensitive) == 0) {
            static const QRegularExpression name(QStringLiteral(R"re(^[A-Za-z_][A-Za-z0-9_]*$)re"));
            if (!name.match(argument).hasMatch())
                return std::nullopt;
            part.kind = ReportTextPart::Count;
            part.source = argument;
            return part;
        }
        if (!ParseFieldReference(argument, &part.source, &part.field))
            return std::nullopt;
        part.kind = ReportTextPart::Sum;
        return part;
    }
    // Anything else must be a field reference; nullopt makes the caller print the brackets as
    // written.
    if (!ParseFieldReference(word, &part.source, &part.field))
        return std::nullopt;
    part.kind = ReportTextPart::Field;
    return part;
}

void AppendLiteral(QList<ReportTextPart> &parts, const QString &text)
{
    if (text.isEmpty())
        return;
    // Merging keeps at most one literal part between placeholders, so unreadable brackets next to
    // plain text form a single part.
    if (!parts.isEmpty() && parts.last().kind == ReportTextPart::Literal)
        parts.last().text += text;
    else
        parts << ReportTextPart{ReportTextPart::Literal, text, {}, {}};
}

} // namespace

QList<ReportTextPart> ParseReportText(const QString &text)
{
    QList<ReportTextPart> parts;
    qsizetype at = 0;
    while (at < text.size()) {
        // An opening bracket with no closing one after it ends the scan, and the rest, bracket
        // included, becomes literal.
        const qsizetype open = text.indexOf(u'[', at);
        if (open < 0)
            break;
        // The first ] after [ closes it, so brackets do not nest: in "[a[b]" the inside is "a[b".
        const qsizetype close = text.indexOf(u']', open + 1);
        if (close < 0)
            break;
        AppendLiteral(parts, text.mid(at, open - at));
        // e.g. "Page [PAGE] of [X]" yields Literal "Page ", Page, and Literal " of [X]", because X
        // has no dot and the bracket text is merged back.
        if (const auto part = ParsePlaceholder(text.mid(open + 1, close - open - 1)))
            parts << *part;
        else
            AppendLiteral(parts, text.mid(open, close - open + 1));
        at = close + 1;
    }
    // The tail after the last placeholder, or the whole text when there is none.
    AppendLiteral(parts, text.mid(at));
    return parts;
}

QString ExpandReportText(const QList<ReportTextPart> &parts, const QString &format,
                         const ReportTextContext &context)
{
    QString result;
    for (const ReportTextPart &part : parts) {
        switch (part.kind) {
        case ReportTextPart::Literal:
            result += part.text;
            break;
        case ReportTextPart::Page:
            result += QString::number(context.page);
            break;
        case ReportTextPart::TotalPages:
            result += QString::number(context.totalPages);
            break;
        case ReportTextPart::Date:
            result += context.date.toString(QStringLiteral("yyyy-MM-dd"));
            break;
        case ReportTextPart::Field:
        case ReportTextPart::Sum:
        case ReportTextPart::Count:
            // Without a value callback, fields and totals print as nothing; the format applies
            // only to these values, never to page numbers or the date.
            if (context.value)
                result += FormatReportValue(context.value(part), format);
            break;
        }
    }
    return result;
}

} // namespace lumora
