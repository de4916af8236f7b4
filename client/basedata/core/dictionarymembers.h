// The eight single-column dictionaries and the four custom lists as data: what each names (table,
// column, window and dialog texts, right), which copy columns a rename rewrites, and the words of
// its messages. One list window and one entry dialog are driven by these rows.
#pragma once

#include "singlecolumnlist.h"

#include <QList>
#include <QString>

namespace lumora {

struct DictionaryMember {
    SingleColumnListMember list;
    QString windowClass;    // "Tfrmcfdd_set"; the window's object name is the instance
    QString instance;       // "frmcfdd_set"
    QString windowCaption;  // "存放地点设置"
    QString columnTitle;    // "存放地点名称": the grid's title and the export's file name
    QString permission;     // "base_cfdd_set"
    QString deleteQuestion; // "确实要删除存放地点〖" (the value and "〗吗？" follow)
    QString pickEmpty;      // empty: the list is no picker
    QString maintenanceHint;
    bool importable = false; // "导入(&I)": storage locations and asset names
    // The entry dialog.
    QString dialogClass;    // "Tfrmcfdd_set_add"
    QString fieldName;      // "Edtcfdd"
    QString fieldLabel;     // "存放地点："
    QString addCaption;     // "新增存放地点"
    QString editCaption;    // "修改存放地点"

    bool isPicker() const { return !pickEmpty.isEmpty(); }
};

// The eight in the menu's order of the tables: cfdd_set, syqk_set, zcmc_set, zjfs_set, jldw_set,
// qlfs_set, rklx_set, cklx_set.
const QList<DictionaryMember> &DictionaryMembers();
// nullptr for any other table.
const DictionaryMember *FindDictionaryMember(const QString &table);

inline constexpr int kCustomListCount = 4;

// Custom list n (1..kCustomListCount): table and column "zdy"n, the asset column "zdylb"n rewritten on a rename,
// and the list's own message texts.
SingleColumnListMember CustomListMember(int n);

} // namespace lumora
