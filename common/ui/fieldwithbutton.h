// A field with its picker button right beside it, as one cell of a form: the field takes the
// width, the button keeps its own.
#pragma once

class QWidget;

namespace lumora {

QWidget *FieldWithButton(QWidget *field, QWidget *button);

} // namespace lumora
