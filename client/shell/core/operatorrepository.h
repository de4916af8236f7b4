// Operators and their rights in `operator`: the lists, the rights of one operator, adding and
// deleting operators and changing a password, with the refusals each step can give.
#pragma once

#include "db.h"
#include "messagekind.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace lumora {

struct OperatorEntry {
    int id = 0;
    QString czy;
};

// The field a refusal sends the focus to.
enum class OperatorField { None, Name, Password, OldPassword, NewPassword1, NewPassword2 };

struct OperatorRefusal {
    MessageText message;
    OperatorField focus = OperatorField::None;
};

struct AddOperatorResult {
    std::optional<OperatorRefusal> refusal;
    int id = 0; // the new row, when added
    bool added() const { return !refusal.has_value(); }
};

// Every database failure throws DbError; the caller owns the transaction.
class OperatorRepository {
public:
    static QString administrator(); // "系统管理员"

    // All operators in insertion order.
    static QList<OperatorEntry> list();

    // The granted permission columns of one operator; nullopt when the row is gone.
    static std::optional<QSet<QString>> loadRights(int id);

    // The rights window's refusal for the administrator, whose rights never change.
    static std::optional<MessageText> checkGrant(const QString &czy);
    static MessageText grantQuestion(const QString &czy);
    static MessageText grantSucceeded(const QString &czy);
    // Writes every permission column of the row: granted ones true, all others false.
    // Refuses the administrator's row (CheckFailed) and a row that is gone (DbError); run it
    // inside RunInTransaction, which rolls back on either.
    static void saveRights(int id, const QSet<QString> &granted);

    // Checks in order (empty name, quote, empty password, a password that cannot be stored,
    // duplicate) and inserts the row.
    // The password is stored without surrounding blanks, as the login compares it.
    static AddOperatorResult addOperator(const QString &name, const QString &password);

    static std::optional<MessageText> checkDelete(const QString &czy, const QString &currentOperator);
    static MessageText deleteQuestion(const QString &czy);
    // Deleting a row that is gone already is a failure.
    static void deleteOperator(int id);

    // The old password first, then the new ones; a row gone meanwhile is a failure (DbError).
    static std::optional<OperatorRefusal> changePassword(const QString &name, const QString &oldPassword,
                                                         const QString &newPassword1,
                                                         const QString &newPassword2);
    // Whether a typed password opens the operator's row: compared without surrounding blanks.
    static bool passwordMatches(const QString &storedPassword, const QString &typedPassword);
};

} // namespace lumora
