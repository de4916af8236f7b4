/*
 * Routes every message box through Messages. When a MessagesBackend is installed, the message goes
 * to it; otherwise a real modal QMessageBox is built with its text as plain text. The installed
 * backend is one global that all callers share. MessagesRecorder swaps itself in on construction
 * and puts the previous backend back on destruction. LiveMessage lets its owner change the text of
 * an open box: a follower callback pushes each new text into the box or the recorded entry while
 * the box is open, and is cleared once the box is answered.
 */
#include "messages.h"

#include "plaintextlabels.h"

#include <QApplication>
#include <QStringList>

namespace lumora {

namespace {

// The installed backend, not owned here. Null means real boxes are built.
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
    // Reached only for a value outside the four cases, since the switch returns for each of them.
    return QMessageBox::NoIcon;
}

// A message quotes names and texts from others: shown as they are, never as markup or a link.
void setPlainText(QMessageBox &box, const QString &text)
{
    box.setTextFormat(Qt::PlainText);
    box.setText(WithPlainLineBreaks(text));
}

QMessageBox::StandardButton showRealBox(QWidget *parent, const MessageText &message,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton)
{
    // Without a parent the box would float free of the window that raised it.
    if (!parent)
        parent = QApplication::activeWindow();
    // The text is left empty here and set through setPlainText, so it arrives with the plain-text
    // format and its line breaks converted.
    QMessageBox box(boxIcon(message.icon), message.caption, QString(), buttons, parent);
    setPlainText(box, message.text);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return QMessageBox::StandardButton(box.exec());
}

} // namespace

// Stores the text first, so a box shown later opens on it even when no follower is set.
void LiveMessage::setText(const QString &text)
{
    m_message.text = text;
    if (m_follower)
        m_follower(text);
}

void MessagesBackend::showLive(QWidget *parent, LiveMessage &message)
{
    // The default shows the text as it stands once; later setText calls reach nothing unless a
    // subclass sets a follower, as the recorder does.
    show(parent, message.message(), QMessageBox::Ok, QMessageBox::NoButton);
}

QMessageBox::StandardButton Messages::show(const MessageText &message, QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton, QWidget *parent)
{
    // An installed backend takes the message instead of a real box, and its answer is returned as
    // though clicked.
    if (g_backend)
        return g_backend->show(parent, message, buttons, defaultButton);
    return showRealBox(parent, message, buttons, defaultButton);
}

void Messages::show(const MessageText &message, QWidget *parent)
{
    show(message, QMessageBox::Ok, QMessageBox::NoButton, parent);
}

void Messages::show(LiveMessage &message, QWidget *parent)
{
    if (g_backend) {
        g_backend->showLive(parent, message);
        return;
    }
    if (!parent)
        parent = QApplication::activeWindow();
    const MessageText &text = message.message();
    QMessageBox box(boxIcon(text.icon), text.caption, QString(), QMessageBox::Ok, parent);
    setPlainText(box, text.text);
    // The follower refers to the box on this stack frame. It is reset right after exec returns, so
    // a later setText never reaches a destroyed box.
    message.setFollower([&box](const QString &changed) { setPlainText(box, changed); });
    // exec runs a nested event loop; a setText from the owner meanwhile changes the open box
    // through the follower.
    box.exec();
    message.setFollower({});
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
    // Any answer other than Yes gives false. A recorder left on its own rule answers Yes here,
    // because Yes is offered.
    return show({caption, text, MessageIcon::Question}, QMessageBox::Yes | QMessageBox::No, defaultButton,
                parent) == QMessageBox::Yes;
}

void Messages::databaseError(const QString &errorText, QWidget *parent)
{
    // The caption is fixed; only the text varies.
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

// The backend in place is read before this one installs itself, so the destructor can put it back.
MessagesRecorder::MessagesRecorder() : m_previous(Messages::backend())
{
    Messages::setBackend(this);
}

MessagesRecorder::~MessagesRecorder()
{
    // Restores only while this recorder is still installed; a backend set since then is left in
    // place.
    if (Messages::backend() == this)
        Messages::setBackend(m_previous);
}

QMessageBox::StandardButton MessagesRecorder::show(QWidget *parent, const MessageText &message,
                                                   QMessageBox::StandardButtons buttons,
                                                   QMessageBox::StandardButton defaultButton)
{
    // Recorded before the callback runs, so the callback sees it as messages.last().
    messages.append({message, buttons, defaultButton, parent});
    if (m_onMessage)
        m_onMessage(messages.last());
    // Queued answers win in order. For example, with Ok queued and Yes|No offered, the first box
    // gets Ok and the second gets Yes by the rule below.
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

void MessagesRecorder::showLive(QWidget *parent, LiveMessage &message)
{
    // The position this message is about to take in messages. The follower edits that entry, and
    // its size check keeps a clear() made meanwhile from writing out of range.
    const qsizetype index = messages.size();
    message.setFollower([this, index](const QString &changed) {
        if (index < messages.size())
            messages[index].message.text = changed;
    });
    show(parent, message.message(), QMessageBox::Ok, QMessageBox::NoButton);
    // Once answered, the recorded text stops following later changes.
    message.setFollower({});
}

QStringList MessagesRecorder::texts() const
{
    QStringList result;
    for (const RecordedMessage &recorded : messages)
        result << recorded.message.text;
    return result;
}

} // namespace lumora
