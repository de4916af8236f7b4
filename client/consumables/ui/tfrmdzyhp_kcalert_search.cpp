/*
 * Gathers the alert list's search fields and the fuzzy/exact choice, turns them into an SQL
 * condition through StockAlerts::SearchCondition, and hands that condition out through the
 * searched signal. The dialog runs no search of its own. Its only read is the category names,
 * filled into the drop-down once, while the dialog is built.
 */
#include "tfrmdzyhp_kcalert_search.h"

#include "categorylookupfield.h"
#include "databaseerror.h"
#include "dialogkeys.h"
#include "searchmoderow.h"
#include "stockstatistics.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace lumora {

Tfrmdzyhp_kcalert_search::Tfrmdzyhp_kcalert_search(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmdzyhp_kcalert_search"));
    setWindowTitle(QStringLiteral("库存警戒物品查询"));
    Edtwpbh = new QLineEdit;
    Edtwpmc = new QLineEdit;
    Edttxm = new QLineEdit;
    Cmbwpfl = new QComboBox;
    Cmbwpfl->setEditable(true);
    Edtggxh = new QLineEdit;
    Edtcd = new QLineEdit;
    const QList<std::pair<const char *, QWidget *>> fields{{"物品编号", Edtwpbh}, {"物品名称", Edtwpmc},
                                                           {"条 形 码", Edttxm},  {"物品分类", Cmbwpfl},
                                                           {"规格型号", Edtggxh}, {"产　　地", Edtcd}};
    auto *layout = new QGridLayout(this);
    for (int i = 0; i < fields.size(); ++i) {
        // The six fields go two to a row. Field i sits in grid row i / 2, with its label in column
        // (i % 2) * 2 and its widget one column to the right. For example, i = 3 (物品分类) lands in
        // row 1, with the label in column 2 and the combo in column 3. Only rows 0–2 are used,
        // which is why the mode row takes row 3 across all four columns.
        layout->addWidget(new QLabel(QString::fromUtf8(fields[i].first)), i / 2, (i % 2) * 2);
        layout->addWidget(fields[i].second, i / 2, (i % 2) * 2 + 1);
    }
    const SearchModeRow modeRow = BuildSearchModeRow(this);
    Opt1 = modeRow.fuzzy;
    Opt2 = modeRow.exact;
    BtnSearch = modeRow.search;
    BtnCancel = modeRow.cancel;
    layout->addLayout(SearchModeLine(modeRow), 3, 0, 1, 4);

    try {
        Cmbwpfl->addItems(StockStatistics::CategoryNames());
    } catch (const DbError &error) {
        // A failed category read is reported but does not stop the dialog; the combo is then left
        // without entries, and typed text still works.
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
    // The edit text is cleared so the combo does not start on the first category that addItems
    // selected, which would narrow every search.
    Cmbwpfl->setEditText(QString());
    DialogKeys::install(this);
    LookUpCategoryOnExit(Cmbwpfl, QuoteLookupEnding::Locate);
    connect(BtnSearch, &QPushButton::clicked, this, &Tfrmdzyhp_kcalert_search::BtnSearchClick);
}

StockAlertSearchInput Tfrmdzyhp_kcalert_search::input() const
{
    StockAlertSearchInput in;
    in.wpbh = Edtwpbh->text();
    in.wpmc = Edtwpmc->text();
    in.txm = Edttxm->text();
    in.wpfl = Cmbwpfl->currentText();
    in.ggxh = Edtggxh->text();
    in.cd = Edtcd->text();
    // Only Opt2 is read: any state other than exact being checked means fuzzy matching.
    in.match = Opt2->isChecked() ? TextMatch::Exact : TextMatch::Fuzzy;
    return in;
}

void Tfrmdzyhp_kcalert_search::BtnSearchClick()
{
    emit searched(StockAlerts::SearchCondition(input()));
}

} // namespace lumora
