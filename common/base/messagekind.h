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

// A box under the usual caption "提示".
inline MessageText HintMessage(const QString &text, MessageIcon icon = MessageIcon::Information)
{
    return {QStringLiteral("提示"), text, icon};
}

// The box refusing a name or code that is already taken.
inline MessageText DuplicateMessage(const QString &text)
{
    return {QStringLiteral("重复"), text, MessageIcon::Critical};
}

} // namespace lumora
