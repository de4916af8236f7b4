#include "messages.h"

#include <QApplication>
#include <QStringList>

namespace lumora {

namespace {

MessagesBackend *g_backend = nullptr;

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton showRealBox(QWidget *parent, const MessageText &message,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton)
{
    // Without a parent the box would float free of the window that raised it.
    if (!parent)
        parent = QApplication::activeWindow();
    QMessageBox box(boxIcon(message.icon), message.caption, message.text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return QMessageBox::StandardButton(box.exec());
}

} // namespace

QMessageBox::StandardButton Messages::show(const MessageText &message, QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton, QWidget *parent)
{
    if (g_backend)
        return g_backend->show(parent, message, buttons, defaultButton);
    return showRealBox(parent, message, buttons, defaultButton);
}

void Messages::show(const MessageText &message, QWidget *parent)
{
    show(message, QMessageBox::Ok, QMessageBox::NoButton, parent);
}

void Messages::info(const QString &caption, const QString &text, QWidget *parent)
{
    show({caption, text, MessageIcon::Information}, parent);
}

void Messages::warning(const QString &caption, const QString &text, QWidget *parent)
{
    show({caption, text, MessageIcon::Warning}, parent);
}

void Messages::error(const QString &caption, const QString &text, QWidget *parent)
{
    show({caption, text, MessageIcon::Critical}, parent);
}

bool Messages::question(const QString &caption, const QString &text, QWidget *parent)
{
    return question(caption, text, QMessageBox::Yes, parent);
}

bool Messages::question(const QString &caption, const QString &text,
                        QMessageBox::StandardButton defaultButton, QWidget *parent)
{
    return show({caption, text, MessageIcon::Question}, QMessageBox::Yes | QMessageBox::No, defaultButton,
                parent) == QMessageBox::Yes;
}

void Messages::databaseError(const QString &errorText, QWidget *parent)
{
    error(QStringLiteral("错误"), errorText, parent);
}

void Messages::setBackend(MessagesBackend *backend)
{
    g_backend = backend;
}

MessagesBackend *Messages::backend()
{
    return g_backend;
}

MessagesRecorder::MessagesRecorder() : m_previous(Messages::backend())
{
    Messages::setBackend(this);
}

MessagesRecorder::~MessagesRecorder()
{
    if (Messages::backend() == this)
        Messages::setBackend(m_previous);
}

QMessageBox::StandardButton MessagesRecorder::show(QWidget *parent, const MessageText &message,
                                                   QMessageBox::StandardButtons buttons,
                                                   QMessageBox::StandardButton defaultButton)
{
    messages.append({message, buttons, defaultButton, parent});
    if (m_onMessage)
        m_onMessage(messages.last());
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    if (m_defaultAnswer != QMessageBox::NoButton)
        return m_defaultAnswer;
    if (buttons.testFlag(QMessageBox::Yes))
        return QMessageBox::Yes;
    if (buttons.testFlag(QMessageBox::Ok))
        return QMessageBox::Ok;
    return defaultButton;
}

QStringList MessagesRecorder::texts() const
{
    QStringList result;
    for (const RecordedMessage &recorded : messages)
        result << recorded.message.text;
    return result;
}

} // namespace lumora
