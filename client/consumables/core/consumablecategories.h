// The consumables category tree `dzyhpfl` under its fixed root "所有分类". Items carry their
// category by name (`dzyhp.wpfl`), so a name is unique (also by a key) and a rename carries into
// the items. Rows are addressed by `id`; a new row's id is the highest + 1, taken under the
// tree's lock, so a child always has a higher id than its parent.
#pragma once

#include "db.h"
#include "messagekind.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace lumora {

inline const QString kConsumableCategoryRoot = QStringLiteral("所有分类");

struct ConsumableCategoryInput {
    QString name;
    QString searchCode;
};

struct ConsumableCategory {
    int id = 0;
    int pid = -1;
    QString name;
    QString searchCode;
};

class ConsumableCategories {
public:
    // Name empty, quote in the name (trimmed). Nothing when it may be saved.
    static std::optional<MessageText> CheckInput(const ConsumableCategoryInput &input);

    // Adds a child of parentId and returns its id. Inside the caller's transaction, under the
    // tree's lock: a name in use is refused with duplicate(), a parent deleted meanwhile with
    // parentGone(). Throws DbError.
    static int add(int parentId, const ConsumableCategoryInput &input,
                   const QSqlDatabase &db = Db::database());
    // Renames the category id; the items carrying its old name follow. A name held by another
    // category is refused with duplicate(); the root and a row gone meanwhile are refused.
    // Returns whether items were rewritten.
    static bool rename(int id, const ConsumableCategoryInput &input, const QSqlDatabase &db = Db::database());
    // Deletes a category without children; its items keep the name. Throws CheckFailed for the
    // root, a category with children, a row gone meanwhile.
    static void remove(int id, const QSqlDatabase &db = Db::database());

    static std::optional<ConsumableCategory> load(int id, const QSqlDatabase &db = Db::database());
    // Every category but the root, in id order: the choices of the search dialogs.
    static QStringList names(const QSqlDatabase &db = Db::database());
    // The first name (in id order) whose search code or name contains text, matched literally;
    // nullopt when none does or text is empty.
    static std::optional<QString> findFirst(const QString &text, const QSqlDatabase &db = Db::database());

    static MessageText duplicate();
    static MessageText parentGone();
    static MessageText missingEdited();
    static MessageText rootNotEditable();
    static MessageText rootNotDeletable();
    static MessageText rootNotSelectable();
    static MessageText nothingToEdit();
    static MessageText nothingToDelete();
    static MessageText hasChildren();
    static QString deleteQuestion(const QString &name);
};

} // namespace lumora
