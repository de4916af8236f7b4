// What every print says and fills around its template: where templates live, the message for a
// missing one, the company line and the custom-field captions.
#pragma once

#include "db.h"
#include "messagekind.h"

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>

namespace lumora {

class ReportTemplate;

// The folder `report/` beside the program, with a trailing "/". Tests point it elsewhere;
// an empty folder restores the program's own.
QString ReportFolder();
void SetReportFolder(const QString &folder);
QString ReportTemplatePath(const QString &fileName);
// The folder of the factory copies, report/BackReport/.
QString FactoryReportFolder();

// "找不到报表文件“<fileName>”，重新安装软件可能会解决问题。" under "报表文件丢失".
MessageText MissingReportTemplateMessage(const QString &fileName);

// How a print fills `Meo_Name`: not at all, "制表单位：" + the company name, or the name alone.
enum class CompanyLine { None, Prefixed, Alone };
QString CompanyLineText(CompanyLine line, const QString &companyName);
// baseset.gs_name. Throws DbError.
QString ReadCompanyName(const QSqlDatabase &db = Db::database());

// Sets the caption objects Meo_lbx1-4, Meo_szx1-4, Meo_wbx1-4 and Meo_rqx1-3 that the template
// holds from the custom field rows (zd, new_name); each field name sets only its own object.
void FillCustomCaptions(ReportTemplate &report, const QList<QPair<QString, QString>> &zdszRows);
// The same from table zdsz. Throws DbError.
void FillCustomCaptions(ReportTemplate &report, const QSqlDatabase &db = Db::database());

} // namespace lumora
