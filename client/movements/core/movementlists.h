// The five movement record lists (lends, returns, transfers, disposals, repairs) as one table:
// what each list reads, what its common commands say, and its print and design menus. The list
// windows are built from these values; each adds its own commands.
#pragma once

#include "reportprinting.h"

#include <QList>
#include <QString>

namespace lumora {

// An item of a list's print menu: the template gets the list's rows as RMDBDataSet1.
struct MovementPrintItem {
    QString name{};         // the menu item's object name ("pop_print_zcjcinfo")
    QString text{};         // "打印资产借出报表"
    QString templateFile{}; // "zcjc_info.rmf"
    CompanyLine companyLine = CompanyLine::Prefixed;
    bool separatorAfter = false;
    // Meo_count gets "     共打印记录数：" and the number of rows printed.
    bool countLine = false;
};

// An item of a list's design menu.
struct MovementDesignItem {
    QString name{};
    QString text{};
    QString templateFile{};
    QString permission{};
    bool separatorAfter = false;
};

struct MovementListConfig {
    QString key{};      // `fieldshow` key and grid settings: "zcjc"
    QString table{};    // the records' table, whose rows the list deletes: "zc_jc"
    QString caption{};  // "资产借出情况查询"
    QString select{};   // the columns and the join, without WHERE
    QString idColumn{}; // "zc_jc.id"
    QString order{};    // " ORDER BY zc_jc.jc_id, zc_jc.id"; empty: as the database returns them
    QString gridHint{};
    QString exportButton = QStringLiteral("导出Excel(&E)");
    QString designButton = QStringLiteral("报表设计(&G)");
    QString exportEmpty{};
    QString exportQuestion{};
    QString exportFileName{};
    QString printEmpty{}; // "表格内没有要打印的" + subject + "数据！"
    QList<MovementPrintItem> prints{};
    QList<MovementDesignItem> designs{};
};

// The five lists in the order of the main menu: zcdb, zcjc, zcgh, zcql, zcwx.
const QList<MovementListConfig> &MovementLists();
// Meo_count's text for a list report of rows printed.
QString PrintedCountText(int rows);
// The list of a `fieldshow` key; an unknown key is a programming error (std::invalid_argument).
const MovementListConfig &MovementList(const QString &key);

} // namespace lumora
