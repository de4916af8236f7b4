/*
 * Opens the report designer on a template after the file and permission checks, through a backend
 * that tests can swap for the modal window. A function-local static pointer holds the current
 * backend. SetReportDesignerBackend sets it directly. ReportDesignerRecorder installs itself on
 * construction and puts the previous pointer back on destruction, so recorders nest.
 */
#include "designreporttemplate.h"

#include "checkpermission.h"
#include "messages.h"
#include "reportdesignerwindow.h"
#include "reportdesignmodel.h"
#include "reporterror.h"
#include "reportfile.h"
#include "reportprinting.h"
#include "waitcursor.h"

#include <QFileInfo>

#include <memory>

namespace lumora {

namespace {

ReportDesignerBackend *&currentBackend()
{
    // Null means the real designer window is shown.
    static ReportDesignerBackend *backend = nullptr;
    return backend;
}

} // namespace

bool DesignReportTemplate(const QString &templateFile, const QString &permission, QWidget *parent)
{
    const QString path = ReportTemplatePath(templateFile);
    if (!QFileInfo(path).isFile()) {
        Messages::show(MissingReportTemplateMessage(templateFile), parent);
        return false;
    }
    if (!permission.isEmpty() && !CheckPermission(permission, parent))
        return false;

    std::unique_ptr<ReportDesignModel> model;
    {
        // The block limits the wait cursor to the load; restore() ends it early so the error shows
        // with a normal cursor.
        WaitCursor wait;
        try {
            model = std::make_unique<ReportDesignModel>(LoadReportTemplate(path));
        } catch (const ReportError &error) {
            wait.restore();
            Messages::databaseError(error.message(), parent);
            return false;
        }
    }
    // The hourglass ends before the designer shows: the operator works in it.
    if (ReportDesignerBackend *backend = currentBackend()) {
        backend->design(path, *model, parent);
        return true;
    }
    // Modal: exec returns only when the operator closes the designer; the model, declared earlier,
    // outlives the window.
    ReportDesignerWindow window(path, model.get(), parent);
    window.exec();
    return true;
}

void SetReportDesignerBackend(ReportDesignerBackend *backend)
{
    currentBackend() = backend;
}

ReportDesignerRecorder::ReportDesignerRecorder() : m_previous(currentBackend())
{
    currentBackend() = this;
}

ReportDesignerRecorder::~ReportDesignerRecorder()
{
    currentBackend() = m_previous;
}

void ReportDesignerRecorder::design(const QString &path, ReportDesignModel &model, QWidget *)
{
    opened << path;
    if (onDesign)
        onDesign(path, model);
}

} // namespace lumora
