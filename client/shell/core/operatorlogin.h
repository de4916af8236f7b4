// Operators' passwords and the login log: the rules behind the login, the change of operator
// and the lock screen.
#pragma once

#include <QString>
#include <QStringList>

namespace lumora {

class OperatorLogin {
public:
    static QString AdministratorName() { return QStringLiteral("系统管理员"); }
    static QString InitialPassword() { return QStringLiteral("947"); }
    static QString InitialPasswordHint() { return QStringLiteral("管理员初始密码为：947，请及时修改。"); }

    // Every operator in insertion order.
    static QStringList OperatorNames();
    // The typed password, trimmed, against the operator's stored one; false for an unknown
    // operator. Database failures throw DbError.
    static bool CheckPassword(const QString &operatorName, const QString &typed);
    // The operator still has the delivered initial password.
    static bool HasInitialPassword(const QString &operatorName);

    // Starts a new session mark from the session's computer name and adds the login row.
    static void WriteLoginLog(const QString &operatorName);
    // Stamps the logout time on the row of the current session mark; returns the rows matched.
    static int CloseLoginLog(const QString &operatorName);
};

// Wrong passwords in a row at one window: the third ends the program.
class PasswordAttempts {
public:
    static constexpr int kLimit = 3;
    enum class Outcome { Accepted, TryAgain, TooMany };

    Outcome record(bool passwordCorrect);
    int wrongCount() const { return m_wrong; }
    void reset() { m_wrong = 0; }

private:
    int m_wrong = 0;
};

} // namespace lumora
