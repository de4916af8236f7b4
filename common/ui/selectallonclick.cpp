#include "selectallonclick.h"

#include <QEvent>
#include <QLineEdit>
#include <QTimer>

namespace lumora {

namespace {

// A child of its field. The field is compared as an object: its focus leaves while it is being
// destroyed, when it is no longer a line edit.
class SelectAllFilter : public QObject {
public:
    explicit SelectAllFilter(QLineEdit *field) : QObject(field) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // After the press has placed the cursor, so the selection stays.
        if (event->type() == QEvent::MouseButtonPress && watched == parent())
            QTimer::singleShot(0, static_cast<QLineEdit *>(watched), &QLineEdit::selectAll);
        return false;
    }
};

} // namespace

void SelectAllOnClick(QLineEdit *field)
{
    field->installEventFilter(new SelectAllFilter(field));
}

} // namespace lumora
