/*
 * Helpers that every print shares. They cover a process-wide report folder that tests can
 * redirect, paths built under that folder, the missing-template message and the company line text.
 * They also fill custom-field captions by mapping zdsz field names to named caption objects in a
 * template.
 */
#include "reportprinting.h"

#include "db.h"
#include "programfolder.h"
#include "reporttemplate.h"

namespace lumora {

namespace {

QString &reportFolderOverride()
{
    // One folder for the whole process, held in a function-local static that is built on first
    // use.
    static QString folder;
    return folder;
}

// The custom fields and the caption object each one fills.
constexpr struct {
    const char *field;
    const char *object;
} kCaptionObjects[] = {
    {"zdylb1", "Meo_lbx1"}, {"zdylb2", "Meo_lbx2"}, {"zdylb3", "Meo_lbx3"}, {"zdylb4", "Meo_lbx4"},
    {"zdysz1", "Meo_szx1"}, {"zdysz2", "Meo_szx2"}, {"zdysz3", "Meo_szx3"}, {"zdysz4", "Meo_szx4"},
    {"zdywb1", "Meo_wbx1"}, {"zdywb2", "Meo_wbx2"}, {"zdywb3", "Meo_wbx3"}, {"zdywb4", "Meo_wbx4"},
    {"zdyrq1", "Meo_rqx1"}, {"zdyrq2", "Meo_rqx2"}, {"zdyrq3", "Meo_rqx3"},
};

} // namespace

QString ReportFolder()
{
    // The override is copied so that adding a trailing slash leaves the stored value unchanged.
    // For example, "/tmp/r" becomes "/tmp/r/", so ReportTemplatePath can append a bare file name.
    QString folder = reportFolderOverride();
    if (folder.isEmpty())
        return ProgramFolder() + QStringLiteral("report/");
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

void SetReportFolder(const QString &folder)
{
    reportFolderOverride() = folder;
}

QString ReportTemplatePath(const QString &fileName)
{
    return ReportFolder() + fileName;
}

QString FactoryReportFolder()
{
    return ReportFolder() + QStringLiteral("BackReport/");
}

MessageText MissingReportTemplateMessage(const QString &fileName)
{
    return {QStringLiteral("报表文件丢失"),
            QStringLiteral("找不到报表文件“%1”，重新安装软件可能会解决问题。").arg(fileName),
            MessageIcon::Warning};
}

QString CompanyLineText(CompanyLine line, const QString &companyName)
{
    switch (line) {
    case CompanyLine::None:
        return {};
    case CompanyLine::Prefixed:
        return QStringLiteral("制表单位：") + companyName;
    case CompanyLine::Alone:
        return companyName;
    }
    // Reached only for a value outside the three enumerators.
    return {};
}

QString ReadCompanyName(const QSqlDatabase &db)
{
    SqlQuery query(QStringLiteral("SELECT gs_name FROM baseset LIMIT 1"), db);
    query.exec();
    // With no baseset row the company name is empty.
    return query.next() ? query.text(0) : QString();
}

void FillCustomCaptions(ReportTemplate &report, const QList<QPair<QString, QString>> &zdszRows)
{
    // Each row is compared with every table entry, and a field with no entry is skipped. If a
    // field repeats, the later row sets the object again and wins. setText ignores objects the
    // template lacks.
    for (const auto &[field, caption] : zdszRows) {
        for (const auto &entry : kCaptionObjects) {
            if (field == QLatin1String(entry.field))
                report.setText(QLatin1String(entry.object), caption);
        }
    }
}

void FillCustomCaptions(ReportTemplate &report, const QSqlDatabase &db)
{
    // ORDER BY id fixes which caption wins when a field appears more than once.
    SqlQuery query(QStringLiteral("SELECT zd, new_name FROM zdsz ORDER BY id"), db);
    query.exec();
    QList<QPair<QString, QString>> rows;
    while (query.next())
        rows.append({query.text(0), query.text(1)});
    FillCustomCaptions(report, rows);
}

} // namespace lumora
