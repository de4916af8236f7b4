/*
 * Sets pinyin to GetPY of the name in upper case on each change, skipping names made only of
 * blanks.
 */
#include "fillpinyincode.h"

#include "getpy.h"

#include <QLineEdit>

namespace lumora {

void FillPinyinCode(QLineEdit *name, QLineEdit *pinyin)
{
    QObject::connect(name, &QLineEdit::textChanged, pinyin, [pinyin](const QString &text) {
        if (!text.trimmed().isEmpty())
            pinyin->setText(GetPY(text).toUpper());
    });
}

} // namespace lumora
