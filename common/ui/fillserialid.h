// The "自动生成编号" button of an entry dialog: the code proposed for the next row goes into the
// code field; nothing proposed leaves the field as it was.
#pragma once

#include "systemsettings.h"

#include <QString>

class QLineEdit;
class QWidget;

namespace lumora {

// SerialID_Add over the code of the row of table inserted last (column), padded to the width the
// system parameters give (length: wpidLength, ygidLength, gysidLength), under the hourglass. A
// database error is shown over parent and returns false.
bool FillSerialID(QLineEdit *field, const QString &table, const QString &column,
                  int SystemParameters::*length, QWidget *parent);

} // namespace lumora
