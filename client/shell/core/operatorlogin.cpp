/*
 * Reads operators and their stored passwords, writes the login and logout rows of rizhi, and
 * counts wrong passwords. WriteLoginLog must come before CloseLoginLog, since the session mark it
 * stores in Session is how the logout finds its row.
 */
#include "operatorlogin.h"

#include "datetext.h"
#include "db.h"
#include "session.h"
#include "stringcipher.h"

#include <QDateTime>

namespace lumora {

QStringList OperatorLogin::OperatorNames()
{
    SqlQuery query(QStringLiteral("select czy from operator order by id"));
    query.exec();
    QStringList names;
    while (query.next())
        names << query.text(0);
    return names;
}

bool OperatorLogin::CheckPassword(const QString &operatorName, const QString &typed)
{
    const QVariant stored =
        QueryValue(QStringLiteral("select pass from operator where czy=?"), {operatorName.trimmed()});
    if (!stored.isValid())
        return false;
    // The stored text is decrypted and the typed text trimmed before the two are compared.
    return StringCipher::DecryptPassword(stored.toString()) == typed.trimmed();
}

bool OperatorLogin::HasInitialPassword(const QString &operatorName)
{
    const QVariant stored =
        QueryValue(QStringLiteral("select pass from operator where czy=?"), {operatorName});
    return stored.isValid() && StringCipher::DecryptPassword(stored.toString()) == InitialPassword();
}

void OperatorLogin::WriteLoginLog(const QString &operatorName)
{
    Session &session = Session::instance();
    // The computer name is looked up once per session and reused after that.
    if (session.SessionComputerName.isEmpty())
        session.SessionComputerName = ComputerName();
    const QString now = NowText();
    session.SessionMark = now + u' ' + session.SessionComputerName;
    Execute(QStringLiteral("insert into rizhi (login_name, in_time, bz) values (?, ?, ?)"),
            {operatorName, now, session.SessionMark});
}

int OperatorLogin::CloseLoginLog(const QString &operatorName)
{
    // Returns 0 when no row carries the current session mark.
    return Execute(QStringLiteral("update rizhi set out_time=? where login_name=? and bz=?"),
                   {NowText(), operatorName, Session::instance().SessionMark});
}

PasswordAttempts::Outcome PasswordAttempts::record(bool passwordCorrect)
{
    if (passwordCorrect)
        return Outcome::Accepted;
    ++m_wrong;
    // The third wrong answer gives TooMany; a correct one leaves the count as it is until reset().
    return m_wrong >= kLimit ? Outcome::TooMany : Outcome::TryAgain;
}

} // namespace lumora
