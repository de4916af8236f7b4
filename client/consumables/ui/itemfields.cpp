/*
 * Reads an item dialog's fields by object name, so any dialog that names its line edits this way
 * works without a shared base type. A field that is missing, or is not a QLineEdit, reads as empty
 * text.
 */
#include "itemfields.h"

#include <QLineEdit>

namespace lumora {

namespace {

QString TextOf(const QWidget *dialog, const char *name)
{
    const auto *field = dialog->findChild<QLineEdit *>(QString::fromLatin1(name));
    return field ? field->text() : QString();
}

} // namespace

ItemInput ItemInputOf(const QWidget *dialog)
{
    ItemInput i;
    i.wpbh = TextOf(dialog, "Edtwpbh");
    i.wpmc = TextOf(dialog, "Edtwpmc");
    i.pyjm = TextOf(dialog, "Edtpyjm");
    i.txm = TextOf(dialog, "Edttxm");
    i.wpfl = TextOf(dialog, "Edtwpfl");
    i.ggxh = TextOf(dialog, "Edtggxh");
    i.dw = TextOf(dialog, "Edtdw");
    i.cd = TextOf(dialog, "Edtcd");
    i.ysdj = TextOf(dialog, "Edtysdj");
    i.kcsx = TextOf(dialog, "Edtkcsx");
    i.kcxx = TextOf(dialog, "Edtkcxx");
    i.bz = TextOf(dialog, "Edtbz");
    return i;
}

QWidget *ItemFieldOf(const QWidget *dialog, ItemField field)
{
    // Code is the starting name and its case only breaks, so it yields Edtwpbh; the result is null
    // when the dialog has no line edit of that name.
    const char *name = "Edtwpbh";
    switch (field) {
    case ItemField::Code:
        break;
    case ItemField::Name:
        name = "Edtwpmc";
        break;
    case ItemField::Price:
        name = "Edtysdj";
        break;
    case ItemField::Upper:
        name = "Edtkcsx";
        break;
    case ItemField::Lower:
        name = "Edtkcxx";
        break;
    }
    return dialog->findChild<QLineEdit *>(QString::fromLatin1(name));
}

} // namespace lumora
