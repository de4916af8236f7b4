/*
 * Writes the code proposed after the table's last inserted one into the field, padded to the width
 * the parameters give.
 */
#include "fillserialid.h"

#include "databaseerror.h"
#include "serialid.h"
#include "waitcursor.h"

#include <QLineEdit>

namespace lumora {

bool FillSerialID(QLineEdit *field, const QString &table, const QString &column,
                  int SystemParameters::*length, QWidget *parent)
{
    try {
        WaitCursor wait;
        // length points at the member of the freshly loaded parameters that holds this code's
        // width.
        const int width = SystemSettings::loadParameters().*length;
        if (const std::optional<QString> next = SerialID_Add(LastInsertedCode(table, column), width))
            field->setText(*next);
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, parent);
        return false;
    }
    return true;
}

} // namespace lumora
