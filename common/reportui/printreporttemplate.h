// The print sequence every list, voucher, label and card of the client runs: its own checks,
// the template file, the right, then data, texts and the preview. A caller describes its print
// in a ReportPrint; the order of the steps is kept here once.
#pragma once

#include "messagekind.h"
#include "reportprinting.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace lumora {

class ReportData;
class ReportTemplate;

using ReportCheck = std::function<std::optional<MessageText>()>;

struct ReportPrint {
    QString templateFile; // "baseinfo.rmf", in ReportFolder()
    QString permission;   // the operator column; empty: no right is asked
    // The preview's caption and the PDF file name it offers; empty: the template's name.
    QString title;
    // The PDF file name the preview offers where one document is printed (its number); empty:
    // the title.
    QString pdfName;
    // Checks before the template test (an empty list, say) and between the template test and
    // the right (no selection); the first message stops the print, nothing read or loaded.
    QList<ReportCheck> beforeTemplate;
    QList<ReportCheck> beforePermission;
    // Runs after the right, under the hourglass: binds the print's sources. Only what it binds
    // prints; the rest stay empty. May throw DbError or ReportError.
    std::function<void(ReportData &)> bindData;
    // A test on the rows read (the expiry list's "no row"); a message stops the print.
    std::function<std::optional<MessageText>(const ReportData &)> checkRows;
    CompanyLine companyLine = CompanyLine::None; // how Meo_Name is filled
    bool customCaptions = false;                 // FillCustomCaptions
    // Fills the print's further text objects (Meo_hj, Meo_count…); a name the template lacks
    // is ignored.
    std::function<void(ReportTemplate &, const ReportData &)> fillTexts;
};

// Returns true when the preview was shown. Every stop shows its message (or the refusal of
// CheckPermission, or the standard error dialog for a database failure or an unreadable
// template) and restores the cursor.
bool PrintReportTemplate(const ReportPrint &print, QWidget *parent);

} // namespace lumora
