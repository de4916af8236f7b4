/*
 * Builds the postal and area code list window on RecordListWindow over ybqh: a criterion combo and
 * search text above a four-column grid, plus commands to search, add, edit, delete and exit. The
 * list loads on the first show. A search reloads it under PostalCodes::SearchCondition. The
 * add/edit dialog's saved signal reloads it and moves to the saved id.
 */
#include "tfrmybqhinfo.h"

#include "databaseerror.h"
#include "datagrid.h"
#include "dialogkeys.h"
#include "messages.h"
#include "postalcodes.h"
#include "queryrowsmodel.h"
#include "selectallonclick.h"
#include "tfrmybqhinfo_add.h"
#include "waitcursor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace lumora {

Tfrmybqhinfo::Tfrmybqhinfo(QWidget *parent) : RecordListWindow(QStringLiteral("ybqh"), QString(), parent)
{
    setObjectName(QStringLiteral("frmybqhinfo"));
    setWindowTitle(QStringLiteral("邮编区号查询"));
    resize(520, 460);
    DialogKeys::install(this, {true, false});

    CmbTiaoJian = new QComboBox;
    CmbTiaoJian->addItems(PostalCodes::Criteria());
    TxtSearch = new QLineEdit;
    SelectAllOnClick(TxtSearch);
    connect(TxtSearch, &QLineEdit::returnPressed, this, &Tfrmybqhinfo::SearchBtnClick);

    auto *search = new QHBoxLayout;
    search->addWidget(CmbTiaoJian);
    search->addWidget(TxtSearch, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(listPanel(), 1);

    // Rows come from PostalCodes' list select, ordered by id.
    setListStatement(PostalCodes::ListSelect(), QStringLiteral(" ORDER BY id"));
    GridSettings settings;
    settings.freezable = false;
    grid()->applyLayout(GridLayout(QString(), {{0, QStringLiteral("province"), QStringLiteral("省份"), 120, true, 0},
                                               {0, QStringLiteral("city"), QStringLiteral("城市"), 130, true, 1},
                                               {0, QStringLiteral("tel_id"), QStringLiteral("区号"), 80, true, 2},
                                               {0, QStringLiteral("post_id"), QStringLiteral("邮编"), 90, true, 3}}),
                        settings);
    grid()->setToolTip(QStringLiteral("单击列表头进行排序！"));

    addCommand({QStringLiteral("SearchBtn"), QStringLiteral("查询(&S)"), {}, {}, {}, [this] { SearchBtnClick(); }});
    addCommand({QStringLiteral("AddBtn"), QStringLiteral("添加(&A)"), {}, {}, {}, [this] { AddBtnClick(); }});
    addCommand({QStringLiteral("EditBtn"), QStringLiteral("修改(&E)"), {}, {},
                QStringLiteral("表格内没有要修改的邮编区号数据！"), [this] { EditBtnClick(); }});
    addCommand({QStringLiteral("DeleteBtn"), QStringLiteral("删除(&D)"), {}, {},
                QStringLiteral("没有要删除的邮编区号数据！"), [this] { DeleteBtnClick(); }});
    addSeparator();
    addCommand({QStringLiteral("ExitBtn"), QStringLiteral("退出(&X)"), {}, {}, {}, [this] { reject(); }});
    // Double-clicking a row runs the same command as 修改(&E).
    setDoubleClickCommand(QStringLiteral("EditBtn"));
}

void Tfrmybqhinfo::showEvent(QShowEvent *event)
{
    RecordListWindow::showEvent(event);
    // showEvent fires on every show. m_shown, set by FormShow, limits the initial load to the
    // first show.
    if (!m_shown)
        FormShow();
}

void Tfrmybqhinfo::FormShow()
{
    m_shown = true;
    // Resets the criterion to its first entry, then loads the list without a search condition.
    CmbTiaoJian->setCurrentIndex(0);
    loadList();
}

void Tfrmybqhinfo::SearchBtnClick()
{
    WaitCursor wait;
    // The combo's index picks the criterion matched against the text. The wait cursor lasts until
    // the load returns.
    loadList(PostalCodes::SearchCondition(CmbTiaoJian->currentIndex(), TxtSearch->text()));
}

void Tfrmybqhinfo::AddBtnClick()
{
    Tfrmybqhinfo_add dialog(Tfrmybqhinfo_add::Mode::Add, {}, this);
    // In Add mode the dialog stays open for several entries. Each save reloads this list and jumps
    // to the new row while the dialog is still up.
    connect(&dialog, &Tfrmybqhinfo_add::saved, this, &Tfrmybqhinfo::savedRow);
    dialog.exec();
}

void Tfrmybqhinfo::EditBtnClick()
{
    // The record is built from the grid's current row, id included, so the edit dialog saves over
    // that row.
    const PostalCodeRecord current{grid()->currentId(), currentText(QStringLiteral("province")),
                                   currentText(QStringLiteral("city")), currentText(QStringLiteral("tel_id")),
                                   currentText(QStringLiteral("post_id"))};
    Tfrmybqhinfo_add dialog(Tfrmybqhinfo_add::Mode::Edit, current, this);
    connect(&dialog, &Tfrmybqhinfo_add::saved, this, &Tfrmybqhinfo::savedRow);
    dialog.exec();
}

void Tfrmybqhinfo::DeleteBtnClick()
{
    const QString question = QStringLiteral("确实要删除【") + currentText(QStringLiteral("province"))
        + QStringLiteral("】省，城市为〖") + currentText(QStringLiteral("city")) + QStringLiteral("〗的记录吗？？");
    if (!Messages::question(QStringLiteral("提示"), question, this))
        return;
    // A database error is reported, but the list is reloaded either way so it shows what the table
    // now holds.
    try {
        PostalCodes::remove(grid()->currentId());
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Save, this);
    }
    reloadList();
}

// The list shows a saved row at once, under the search it had.
void Tfrmybqhinfo::savedRow(qint64 id)
{
    // The reload must come first: a newly added id is not in the grid until the list is read
    // again.
    reloadList();
    grid()->goToId(id);
}

} // namespace lumora
