// The asset category tree `zcfl`. A category's value everywhere is its node text, code "."
// name ("01.办公设备"); `last_lb` keeps the node key (the parent's node text "/" its own at
// level 2 and deeper). Rows are addressed by `id`; the code is unique over the whole table,
// which a unique key also guards.
#pragma once

#include "db.h"
#include "messagekind.h"

#include <QString>

#include <optional>
#include <utility>

namespace lumora {

inline const QString kCategoryRootText = QStringLiteral("资产分类");
// The node text as the tree reads it; the program's own expression, never typed input.
inline const QString kCategoryNodeTextSql = QStringLiteral("CONCAT(lb_id, '.', lb_name)");

// A node of the tree as the windows hold it.
struct CategoryNode {
    int id = 0;         // 0: the root "资产分类"
    int level = 0;      // 0: the root, 1: a top-level category
    QString text;       // the node's text ("资产分类" for the root)
    QString parentText; // the parent's node text; empty at levels 0 and 1
};

// What the entry dialog saves; the texts as typed, trimmed here.
struct CategoryInput {
    QString code;
    QString name;
    QString searchCode;
};

struct CategoryEdit {
    QString text;                   // the new node text
    bool registerRewritten = false; // `zcinfo.zcfl` rows now hold the new text
};

enum class CategoryField { Code, Name };

struct CategoryRefusal {
    MessageText message;
    CategoryField field = CategoryField::Code;
};

class AssetCategories {
public:
    static QString NodeText(const QString &code, const QString &name);
    // The text trimmed and cut at its first ".": code, then name.
    static std::pair<QString, QString> SplitNodeText(const QString &text);
    // The node key of a category: its own text at level 1, else parent text "/" own text.
    static QString NodeKey(const QString &parentText, const QString &text);

    // The checks of the entry dialog, in their order: code empty, quote in the code, "." in the
    // code, name empty, quote in the name. Nothing when the input may be saved.
    static std::optional<CategoryRefusal> CheckInput(const CategoryInput &input);

    // Adds a category under parent (the root for a top-level one) and returns its id. Inside the
    // caller's transaction: the highest id is locked while the new one is taken, and the code
    // is tested as a locking read, so two workstations never take the same id or code. A code
    // in use anywhere is refused with CheckFailed. Throws DbError.
    static int add(const CategoryNode &parent, const CategoryInput &input,
                   const QSqlDatabase &db = Db::database());

    // Changes node's code, name and search code; its children's keys follow, and the assets
    // holding its old node text get the new one. A row gone meanwhile is a failure. Inside the
    // caller's transaction.
    static CategoryEdit edit(const CategoryNode &node, const CategoryInput &input,
                             const QSqlDatabase &db = Db::database());

    // Deletes a category without sub-categories; its parent's `haschild` follows. A row gone
    // meanwhile is a failure. Inside the caller's transaction.
    static void remove(int id, const QSqlDatabase &db = Db::database());

    // Deletes every category; the root row stays. The assets keep their texts.
    static void clear(const QSqlDatabase &db = Db::database());

    // Messages of the window.
    static MessageText rootNotEditable();
    static MessageText rootNotDeletable();
    static MessageText rootNotSelectable();
    static MessageText nothingToEdit();
    static MessageText nothingToDelete();
    static MessageText hasSubCategories();
    static QString deleteQuestion(const QString &nodeText);
};

} // namespace lumora
