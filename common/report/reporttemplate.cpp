#include "reporttemplate.h"

namespace lumora {

QString ReportFieldReference(const QString &source, const QString &field)
{
    return QStringLiteral("[%1.\"%2\"]").arg(source, field);
}

ReportObject *ReportTemplate::object(const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    for (ReportBand &band : bands) {
        for (ReportObject &object : band.objects) {
            if (object.name.compare(name, Qt::CaseInsensitive) == 0)
                return &object;
        }
    }
    return nullptr;
}

const ReportObject *ReportTemplate::object(const QString &name) const
{
    return const_cast<ReportTemplate *>(this)->object(name);
}

bool ReportTemplate::hasObject(const QString &name) const
{
    return object(name) != nullptr;
}

bool ReportTemplate::setText(const QString &name, const QString &text)
{
    ReportObject *found = object(name);
    if (found)
        found->text = text;
    return found;
}

bool ReportTemplate::setVisible(const QString &name, bool visible)
{
    ReportObject *found = object(name);
    if (found)
        found->visible = visible;
    return found;
}

bool ReportTemplate::setFormat(const QString &name, const QString &format)
{
    ReportObject *found = object(name);
    if (found)
        found->format = format;
    return found;
}

bool ReportTemplate::setField(const QString &name, const QString &source, const QString &field)
{
    return setText(name, ReportFieldReference(source, field));
}

const ReportDeclaredSource *ReportDeclaration::source(const QString &name) const
{
    for (const ReportDeclaredSource &declared : sources) {
        if (declared.name.compare(name, Qt::CaseInsensitive) == 0)
            return &declared;
    }
    return nullptr;
}

} // namespace lumora
