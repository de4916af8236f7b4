#include "selectallonclick.h"

#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace lumora {

namespace {

class SelectAllFilter : public QObject {
public:
    explicit SelectAllFilter(QLineEdit *field) : QObject(field), m_field(field) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // After the press has placed the cursor, so the selection stays.
        if (watched == m_field && event->type() == QEvent::MouseButtonPress)
            QTimer::singleShot(0, m_field, &QLineEdit::selectAll);
        return false;
    }

private:
    QPointer<QLineEdit> m_field;
};

} // namespace

void SelectAllOnClick(QLineEdit *field)
{
    field->installEventFilter(new SelectAllFilter(field));
}

} // namespace lumora
