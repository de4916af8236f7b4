/*
 * Runs a described print in a fixed order: caller checks, the template file test, more checks and
 * the permission, then data, texts, layout and preview under a wait cursor. Each stop shows one
 * message and returns false. Database and template errors thrown in the guarded part are caught,
 * shown and also give false.
 */
#include "printreporttemplate.h"

#include "checkpermission.h"
#include "clock.h"
#include "databaseerror.h"
#include "db.h"
#include "messages.h"
#include "reportdata.h"
#include "reportdocument.h"
#include "reporterror.h"
#include "reportfile.h"
#include "reportpreview.h"
#include "waitcursor.h"

#include <QFileInfo>

namespace lumora {

namespace {

// Empty checks are skipped; the first check that returns a message shows it and stops, so later
// checks never run.
bool passes(const QList<ReportCheck> &checks, QWidget *parent)
{
    for (const ReportCheck &check : checks) {
        if (!check)
            continue;
        if (const std::optional<MessageText> message = check()) {
            Messages::show(*message, parent);
            return false;
        }
    }
    return true;
}

} // namespace

bool PrintReportTemplate(const ReportPrint &print, QWidget *parent)
{
    if (!passes(print.beforeTemplate, parent))
        return false;
    const QString path = ReportTemplatePath(print.templateFile);
    if (!QFileInfo(path).isFile()) {
        Messages::show(MissingReportTemplateMessage(print.templateFile), parent);
        return false;
    }
    if (!passes(print.beforePermission, parent))
        return false;
    if (!print.permission.isEmpty() && !CheckPermission(print.permission, parent))
        return false;

    // The cursor covers reading and layout only; every exit calls restore() before any dialog, so
    // no message shows under the hourglass.
    WaitCursor wait;
    try {
        ReportData data;
        // Without bindData every source stays empty and the report lays out with no rows.
        if (print.bindData)
            print.bindData(data);
        if (print.checkRows) {
            if (const std::optional<MessageText> message = print.checkRows(data)) {
                wait.restore();
                Messages::show(*message, parent);
                return false;
            }
        }
        // Loaded after the data, so a failed row check never reads the template file.
        ReportTemplate report = LoadReportTemplate(path);
        // Only templates that contain a Meo_Name object get the company line.
        if (print.companyLine != CompanyLine::None && report.hasObject(QStringLiteral("Meo_Name")))
            report.setText(QStringLiteral("Meo_Name"), CompanyLineText(print.companyLine, ReadCompanyName()));
        if (print.customCaptions)
            FillCustomCaptions(report);
        if (print.fillTexts)
            print.fillTexts(report, data);
        // Clock::today() is passed to the layout as its date; the preview gets the finished
        // document.
        const ReportDocument document = ReportDocument::layOut(report, data, Clock::today());
        wait.restore();
        ShowReportPreview(
            document, print.title.isEmpty() ? QFileInfo(print.templateFile).completeBaseName() : print.title,
            parent, print.pdfName);
        return true;
    } catch (const DbError &error) {
        wait.restore();
        ShowDatabaseError(error, DatabaseAction::Read, parent);
    } catch (const ReportError &error) {
        wait.restore();
        Messages::databaseError(error.message(), parent);
    }
    return false;
}

} // namespace lumora
