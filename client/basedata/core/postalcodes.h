// The postal and area code directory `ybqh`: its search, the checks of the entry dialog and
// its writes. Rows are addressed by `id`.
#pragma once

#include "db.h"
#include "messagekind.h"
#include "sqlcondition.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace lumora {

struct PostalCodeRecord {
    qint64 id = 0;
    QString province;
    QString city;
    QString tel_id;
    QString post_id;

    bool operator==(const PostalCodeRecord &) const = default;
};

// Which edit a refusal gives the focus to.
enum class PostalCodeField { Province, City };

struct PostalCodeRefusal {
    MessageText message;
    PostalCodeField focus = PostalCodeField::Province;
};

class PostalCodes {
public:
    // The column holds 20 characters; the message speaks of ten, so ten characters of any kind.
    static constexpr int kProvinceLimit = 10;

    // "省份", "城市", "区号", "邮编", in the order of the criterion box.
    static QStringList Criteria();
    static QString ListSelect();
    // The search of criterion (index into Criteria()) for text: contains, text taken literally.
    // A blank text gives no condition.
    static SqlCondition SearchCondition(int criterion, const QString &text);

    static PostalCodeRecord Trimmed(PostalCodeRecord record);
    // Province and city present, without a quote; the province within the limit.
    static std::optional<PostalCodeRefusal> Check(const PostalCodeRecord &record);

    // Tests the pair and inserts the row in one transaction; returns the new id. A pair in use
    // is refused with CheckFailed (the add text). Throws DbError.
    static qint64 add(const PostalCodeRecord &record, const QSqlDatabase &db = Db::database());
    // Saves the edit of row old.id; a changed province or city is tested against the other rows
    // first. A row gone is a failure.
    static void edit(const PostalCodeRecord &old, const PostalCodeRecord &record,
                     const QSqlDatabase &db = Db::database());
    static void remove(qint64 id, const QSqlDatabase &db = Db::database());

    static MessageText duplicateOnAdd();
    static MessageText duplicateOnEdit();
};

} // namespace lumora
