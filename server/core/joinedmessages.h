// The box of one workstation's messages. While it is open, further messages of the same
// workstation are joined into it instead of opening a box each; the box then counts them and
// shows the newest few, each in the words the single box uses. Every message stays in the
// receive window whatever the box shows.
#pragma once

#include <QString>
#include <QStringList>

namespace lumora {

class JoinedMessages {
public:
    static constexpr int kShown = 10;

    // "收到客户端发来的消息：\r\n" + body: the box of one message.
    static QString BoxText(const QString &body);

    void add(const QString &body);
    int count() const { return m_count; }
    // One message: its box text. More: the count, then the newest kShown box texts, oldest first.
    QString text() const;

private:
    QStringList m_newest;
    int m_count = 0;
};

} // namespace lumora
