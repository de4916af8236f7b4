#include "plaintextlabels.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

namespace lumora {

namespace {

// Set as each label is first polished, before it is shown: the format then stays whatever
// text the label is given later.
const QString kFilterName = QStringLiteral("lumora_plain_text_labels");

class PlainTextLabels : public QObject {
public:
    explicit PlainTextLabels(QObject *parent) : QObject(parent) { setObjectName(kFilterName); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish) {
            if (auto *label = qobject_cast<QLabel *>(watched)) {
                label->setTextFormat(Qt::PlainText);
                label->setOpenExternalLinks(false);
            }
        }
        return false;
    }
};

} // namespace

void ShowLabelsAsPlainText(QApplication &app)
{
    if (app.findChild<QObject *>(kFilterName, Qt::FindDirectChildrenOnly))
        return;
    app.installEventFilter(new PlainTextLabels(&app));
}

QString WithPlainLineBreaks(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

} // namespace lumora
