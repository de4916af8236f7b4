// A report that cannot be read or printed: the message names the file, source or field, ready
// for the standard error dialog.
#pragma once

#include <QString>

#include <stdexcept>

namespace lumora {

class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace lumora
