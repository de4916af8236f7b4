// How a message box looks; core code returns these so windows show them unchanged.
#pragma once

#include <QString>

namespace lumora {

enum class MessageIcon { Information, Warning, Critical, Question };

struct MessageText {
    QString caption;
    QString text;
    MessageIcon icon = MessageIcon::Information;
};

// The box refusing a name or code that is already taken.
inline MessageText DuplicateMessage(const QString &text)
{
    return {QStringLiteral("重复"), text, MessageIcon::Critical};
}

} // namespace lumora
