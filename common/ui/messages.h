// The one way both programs show a message box, and a recorder that stands in for it in tests.
#pragma once

#include "messagekind.h"

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace lumora {

struct RecordedMessage {
    MessageText message;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QWidget *parent = nullptr; // for comparison only; may no longer exist
};

// A box whose owner may still change its text while it is open: what arrives meanwhile is
// joined into it instead of opening a box of its own.
class LiveMessage {
public:
    explicit LiveMessage(MessageText message) : m_message(std::move(message)) {}
    const MessageText &message() const { return m_message; }
    // Changes the text, of the open box as well.
    void setText(const QString &text);
    // The open box follows the text through this; backends set it while the box is open.
    void setFollower(std::function<void(const QString &)> follower) { m_follower = std::move(follower); }

private:
    MessageText m_message;
    std::function<void(const QString &)> m_follower;
};

class MessagesBackend {
public:
    virtual ~MessagesBackend() = default;
    virtual QMessageBox::StandardButton show(QWidget *parent, const MessageText &message,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton) = 0;
    // An Ok box whose text may change while it is open; by default shown as it stands.
    virtual void showLive(QWidget *parent, LiveMessage &message);
};

class Messages {
public:
    // Every message box of both programs goes through here (caption, icon, text as given).
    static QMessageBox::StandardButton show(const MessageText &message,
                                            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
                                            QWidget *parent = nullptr);
    // The common box: the message with an Ok button and no default.
    static void show(const MessageText &message, QWidget *parent);
    // The same for a text that may change while the box is open.
    static void show(LiveMessage &message, QWidget *parent);
    static void info(const QString &caption, const QString &text, QWidget *parent = nullptr);
    static void warning(const QString &caption, const QString &text, QWidget *parent = nullptr);
    static void error(const QString &caption, const QString &text, QWidget *parent = nullptr);
    // Yes/No with the question icon; true on Yes.
    static bool question(const QString &caption, const QString &text, QWidget *parent = nullptr);
    // The same with a chosen default button (some questions default to No).
    static bool question(const QString &caption, const QString &text,
                         QMessageBox::StandardButton defaultButton, QWidget *parent = nullptr);
    // The standard error dialog: critical icon, caption "错误", the text as given. A failed
    // database step goes through ShowDatabaseError, which says first what failed.
    static void databaseError(const QString &errorText, QWidget *parent = nullptr);

    // nullptr restores the real message boxes.
    static void setBackend(MessagesBackend *backend);
    static MessagesBackend *backend();
};

// Records every message and answers from a script: queued answers first, then the default
// answer (Yes when offered, else Ok when offered, else the box's default button).
// Installs itself on construction and puts the previous backend back on destruction.
class MessagesRecorder : public MessagesBackend {
public:
    MessagesRecorder();
    ~MessagesRecorder() override;
    MessagesRecorder(const MessagesRecorder &) = delete;
    MessagesRecorder &operator=(const MessagesRecorder &) = delete;

    QMessageBox::StandardButton show(QWidget *parent, const MessageText &message,
                                     QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton) override;
    // Recorded like any box; its recorded text follows the live one until it is answered.
    void showLive(QWidget *parent, LiveMessage &message) override;

    void answerNext(QMessageBox::StandardButton answer) { m_answers.append(answer); }
    // Replaces the rule above for every message without a queued answer.
    void setDefaultAnswer(QMessageBox::StandardButton answer) { m_defaultAnswer = answer; }
    // Runs after a message is recorded and before it is answered (a test may close a window here).
    void setOnMessage(std::function<void(const RecordedMessage &)> callback)
    {
        m_onMessage = std::move(callback);
    }

    int count() const { return int(messages.size()); }
    bool isEmpty() const { return messages.isEmpty(); }
    const RecordedMessage &last() const { return messages.last(); }
    QStringList texts() const;
    void clear() { messages.clear(); }

    QList<RecordedMessage> messages;

private:
    QList<QMessageBox::StandardButton> m_answers;
    QMessageBox::StandardButton m_defaultAnswer = QMessageBox::NoButton;
    std::function<void(const RecordedMessage &)> m_onMessage;
    MessagesBackend *m_previous = nullptr;
};

} // namespace lumora
