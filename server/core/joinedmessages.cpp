/*
 * Counts one workstation's messages and keeps the box texts of the newest kShown of them for the
 * joined box.
 */
#include "joinedmessages.h"

namespace lumora {

QString JoinedMessages::BoxText(const QString &body)
{
    return QStringLiteral("收到客户端发来的消息：\r\n") + body;
}

void JoinedMessages::add(const QString &body)
{
    ++m_count;
    m_newest.append(BoxText(body));
    // Drops the oldest, so at most kShown texts are kept while the count goes on.
    if (m_newest.size() > kShown)
        m_newest.removeFirst();
}

QString JoinedMessages::text() const
{
    if (m_count <= 1)
        return m_newest.isEmpty() ? QString() : m_newest.constFirst();
    QString head = QStringLiteral("该客户端共发来%1条消息").arg(m_count);
    // E.g. 12 messages: the head gives 12 and notes that only the latest 10 are shown.
    if (m_count > kShown)
        head += QStringLiteral("（这里是最近%1条，全部消息见“接收消息”）").arg(kShown);
    return head + QStringLiteral("：\r\n\r\n") + m_newest.join(QStringLiteral("\r\n\r\n"));
}

} // namespace lumora
