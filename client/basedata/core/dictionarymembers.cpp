/*
 * Builds the eight single-column dictionary members once, from a fixed array of C strings, and
 * derives each member's window, dialog and field names from its table and column. A custom list's
 * member is built on each call from its number. The built list is a function-local static that
 * lives for the whole program, so FindDictionaryMember can hand out pointers into it, and
 * dictionaryvalues.cpp resolves a table name against both sets.
 */
#include "dictionarymembers.h"

namespace lumora {

namespace {

// Duplicate messages take the Critical icon and a caption chosen per dictionary, while the empty
// and quote texts go through HintMessage.
MessageText Duplicate(const QString &caption, const QString &text)
{
    return {caption, text, MessageIcon::Critical};
}

// Literal data in plain C strings; Build converts each one with fromUtf8, which the Chinese texts
// need.
struct Row {
    const char *table;
    const char *column;
    QList<CopyColumn> targets;
    const char *name;          // the dictionary's word: "存放地点"
    const char *emptyText;
    const char *quoteText;
    const char *duplicateCaption;
    const char *duplicateOnAdd;
    const char *duplicateOnEdit;
    const char *windowCaption;
    const char *columnTitle;
    const char *permission;
    const char *pickEmpty;
    bool importable;
    bool doubleClickHint; // "双击可以修改，" before the sort hint
};

QList<DictionaryMember> Build()
{
    const QList<Row> rows = {
        {"cfdd_set", "cfdd", {{"zcinfo", "cfdd"}, {"zc_db", "ycfdd"}, {"zc_db", "xcfdd"}}, "存放地点",
         "请填写存放地点名称！", "存放地点名称中不能出现引号！", "提示", "该存放地点名称重复！请检查。",
         "该存放地点名称重复！请检查。", "存放地点设置", "存放地点名称", "base_cfdd_set",
         "表格内没有要选择的存放地点！", true, false},
        {"syqk_set", "syqk", {{"zcinfo", "syqk"}}, "使用情况", "请填写使用情况名称！", "使用情况名称中不能出现引号！",
         "提醒", "所填写的这个使用情况名称已经存在！", "该使用情况名称重复，请检查！", "使用情况设置", "使用情况",
         "base_syqk_set", "表格内没有要选择的使用情况！", false, false},
        {"zcmc_set", "zcmc", {{"zcinfo", "zcmc"}}, "资产名称", "请填写资产名称！", "资产名称中不能出现引号！", "提示",
         "资产名称重复，请检查！", "资产名称重复，请检查！", "资产名称设置", "资产名称", "base_zcmc_set",
         "表格内没有要选择的资产名称！", true, false},
        {"zjfs_set", "zjfs", {{"zcinfo", "zjfs"}}, "增加方式", "请填写增加方式名称！", "增加方式名称中不能出现引号！",
         "提示", "增加方式名称重复！请检查。", "增加方式名称重复！请检查。", "增加方式设置", "增加方式",
         "base_zjfs_set", "表格内没有要选择的增加方式！", false, false},
        {"jldw_set", "jldw", {{"zcinfo", "jldw"}, {"dzyhp", "dw"}}, "计量单位", "请填写计量单位名称！",
         "计量单位名称中不能出现引号！", "提醒", "添加的计量单位名称重复！", "所修改的计量单位名称重复！", "计量单位设置",
         "计量单位", "base_jldw_set", "", false, false},
        {"qlfs_set", "qlfs", {{"zc_ql", "qlfs"}}, "清理方式", "请填写清理方式名称！", "清理方式名称中不能出现引号！",
         "提示", "清理方式名称重复！请检查。", "清理方式名称重复！请检查。", "清理方式设置", "清理方式",
         "base_qlfs_set", "", false, false},
        {"rklx_set", "rklx", {{"rkd", "rklx"}, {"gysyfkinfo", "rklx"}}, "入库类型", "请填写入库类型名称！",
         "入库类型名称中不能出现引号！", "提示", "入库类型名称重复！请检查。", "入库类型名称重复！请检查。",
         "入库类型设置", "入库类型", "dzyhp_rklxset", "", false, true},
        {"cklx_set", "cklx", {{"ckd", "cklx"}, {"gysytkinfo", "cklx"}}, "出库类型", "请填写出库类型名称！",
         "出库类型名称中不能出现引号！", "提示", "出库类型名称重复！请检查。", "出库类型名称重复！请检查。",
         "出库类型设置", "出库类型", "dzyhp_cklxset", "", false, true},
    };

    QList<DictionaryMember> members;
    for (const Row &row : rows) {
        // Table, name and column are converted once, because several derived texts below reuse
        // them.
        const QString table = QString::fromUtf8(row.table);
        const QString name = QString::fromUtf8(row.name);
        DictionaryMember m;
        m.list = {table,
                  QString::fromUtf8(row.column),
                  row.targets,
                  HintMessage(QString::fromUtf8(row.emptyText)),
                  HintMessage(QString::fromUtf8(row.quoteText)),
                  Duplicate(QString::fromUtf8(row.duplicateCaption), QString::fromUtf8(row.duplicateOnAdd)),
                  Duplicate(QString::fromUtf8(row.duplicateCaption), QString::fromUtf8(row.duplicateOnEdit))};
        m.windowClass = QStringLiteral("Tfrm") + table;
        m.instance = QStringLiteral("frm") + table;
        m.windowCaption = QString::fromUtf8(row.windowCaption);
        m.columnTitle = QString::fromUtf8(row.columnTitle);
        m.permission = QString::fromUtf8(row.permission);
        m.deleteQuestion = QStringLiteral("确实要删除") + name + QStringLiteral("〖");
        m.pickEmpty = QString::fromUtf8(row.pickEmpty);
        // Only rklx_set and cklx_set set doubleClickHint.
        m.maintenanceHint = row.doubleClickHint ? QStringLiteral("双击可以修改，单击列表头进行排序！")
                                                : QStringLiteral("单击列表头进行排序！");
        m.importable = row.importable;
        // Derived from windowClass, so it must come after that assignment: "Tfrmcfdd_set" gives
        // "Tfrmcfdd_set_add".
        m.dialogClass = m.windowClass + QStringLiteral("_add");
        m.fieldName = QStringLiteral("Edt") + m.list.column;
        m.fieldLabel = name + QStringLiteral("：");
        m.addCaption = QStringLiteral("新增") + name;
        m.editCaption = QStringLiteral("修改") + name;
        members.append(m);
    }
    return members;
}

} // namespace

const QList<DictionaryMember> &DictionaryMembers()
{
    // Built on the first call only; C++ makes the initialisation of this local static run once,
    // even with concurrent callers.
    static const QList<DictionaryMember> members = Build();
    return members;
}

const DictionaryMember *FindDictionaryMember(const QString &table)
{
    // Searches only the eight dictionaries, so "zdy1".."zdy4" and any other table give nullptr.
    for (const DictionaryMember &member : DictionaryMembers())
        if (member.list.table == table)
            return &member;
    return nullptr;
}

SingleColumnListMember CustomListMember(int n)
{
    static const QStringList numerals = {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
                                         QStringLiteral("四")};
    // Returns a default member with an empty table when n is outside 1..kCustomListCount.
    if (n < 1 || n > kCustomListCount)
        return {};
    // Example: n = 2 gives table and column "zdy2", rename target zcinfo.zdylb2, and the empty
    // text "请填写自定义列表二字段名称！".
    const QString table = QStringLiteral("zdy") + QString::number(n);
    const QString list = QStringLiteral("自定义列表") + numerals.at(n - 1);
    SingleColumnListMember member;
    member.table = table;
    member.column = table;
    member.renameTargets = {{QStringLiteral("zcinfo"), QStringLiteral("zdylb") + QString::number(n)}};
    member.emptyText = HintMessage(QStringLiteral("请填写") + list + QStringLiteral("字段名称！"));
    member.quoteText = HintMessage(list + QStringLiteral("字段名称中不能出现引号！"));
    member.duplicateOnAdd = Duplicate(QStringLiteral("提示"), list + QStringLiteral("字段名称重复，请检查！"));
    // The edit text starts as a copy of the add text; lists 3 and 1 then each override one of the
    // two.
    member.duplicateOnEdit = member.duplicateOnAdd;
    // Two texts of their own, kept as the lists have always shown them.
    if (n == 3)
        member.duplicateOnAdd.text = QStringLiteral("自定义三字段名称重复，请检查！");
    if (n == 1)
        member.duplicateOnEdit.text = QStringLiteral("自定义一字段名称重复，请检查！");
    return member;
}

} // namespace lumora
