/*
 * Builds the item search dialog and turns its fields into a SQL condition. The constructor fills
 * the category and unit lists from the database. It lays out nine text fields two to a row, then
 * four operator-and-value pairs for the numbers, then the fuzzy and exact search row.
 * BtnSearchClick passes input() to ItemSearchCondition: a refusal is shown and focuses the numeric
 * value it names, while a condition is stored for condition() and the dialog accepts. CmbwpflExit
 * runs a lookup on the typed category when that field finishes editing.
 */
#include "tfrmdzyhpgl_search.h"

#include "consumablecategories.h"
#include "databaseerror.h"
#include "dialogkeys.h"
#include "searchmoderow.h"
#include "dictionaryvalues.h"
#include "lookuponexit.h"
#include "messages.h"
#include "searchcriteria.h"
#include "selectallonclick.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace lumora {

Tfrmdzyhpgl_search::Tfrmdzyhpgl_search(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmdzyhpgl_search"));
    setWindowTitle(QStringLiteral("低值易耗品资料查询"));
    Edtwpbh = new QLineEdit;
    Edtwpmc = new QLineEdit;
    Edtpyjm = new QLineEdit;
    Cmbwpfl = new QComboBox;
    Cmbwpfl->setEditable(true);
    Cmbwpfl->setToolTip(QStringLiteral("输入物品分类的拼音简码，软件自动识别。"));
    Edttxm = new QLineEdit;
    Edtggxh = new QLineEdit;
    Cmbdw = new QComboBox;
    Cmbdw->setEditable(true);
    // A read failure is reported but the dialog still opens, so either list may stay empty.
    try {
        Cmbwpfl->addItems(ConsumableCategories::names());
        Cmbdw->addItems(DictionaryValues(QStringLiteral("jldw_set")));
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
    // Index -1 leaves both boxes blank, so neither starts with its first entry selected.
    Cmbwpfl->setCurrentIndex(-1);
    Cmbdw->setCurrentIndex(-1);
    Edtcd = new QLineEdit;
    Edtbz = new QLineEdit;
    // Each operator box starts with an empty entry ahead of the number operators, and each value
    // starts at "0". Index 0 is the price in the header's order (ysdj, kcsl, kcsx, kcxx), so it
    // takes money keys; the three stock figures take digits only.
    for (size_t i = 0; i < operators.size(); ++i) {
        operators[i] = new QComboBox;
        operators[i]->addItem(QString());
        operators[i]->addItems(SearchCriteria::NumberOperators());
        values[i] = new QLineEdit(QStringLiteral("0"));
        SelectAllOnClick(values[i]);
        if (i == 0)
            DialogKeys::moneyKeys(values[i]);
        else
            DialogKeys::digitsOnly(values[i]);
    }
    auto *layout = new QGridLayout(this);
    const QList<std::pair<QString, QWidget *>> texts{
        {"物品编号", Edtwpbh}, {"物品名称", Edtwpmc}, {"拼音简码", Edtpyjm},
        {"物品分类", Cmbwpfl}, {"条 形 码", Edttxm},  {"规格型号", Edtggxh},
        {"单    位", Cmbdw},   {"产    地", Edtcd},   {"备    注", Edtbz},
    };
    int row = 0;
    // Two fields go on each grid row. Field i goes to row i / 2, with its label in column (i % 2)
    // * 2 and its editor beside it; for example i = 3 (category) lands on row 1, columns 2 and 3.
    for (int i = 0; i < texts.size(); ++i) {
        layout->addWidget(new QLabel(texts[i].first), row + i / 2, (i % 2) * 2);
        layout->addWidget(texts[i].second, row + i / 2, (i % 2) * 2 + 1);
    }
    // This rounds up so that an odd last field still gets its own row: 9 fields take (9 + 1) / 2 =
    // 5 rows, so the numeric pairs start at row 5.
    row += int(texts.size() + 1) / 2;
    const std::array<const char *, 4> captions{"预设单价", "库存数量", "库存上限", "库存下限"};
    for (size_t i = 0; i < captions.size(); ++i) {
        auto *pair = new QHBoxLayout;
        pair->addWidget(operators[i]);
        pair->addWidget(values[i], 1);
        layout->addWidget(new QLabel(QString::fromUtf8(captions[i])), row + int(i) / 2, int(i % 2) * 2);
        layout->addLayout(pair, row + int(i) / 2, int(i % 2) * 2 + 1);
    }
    // Four numeric pairs at two per row fill exactly two rows.
    row += 2;
    const SearchModeRow modeRow = BuildSearchModeRow(this);
    Opt1 = modeRow.fuzzy;
    Opt2 = modeRow.exact;
    BtnSearch = modeRow.search;
    BtnCancel = modeRow.cancel;
    // The mode row spans all four grid columns.
    layout->addLayout(SearchModeLine(modeRow), row, 0, 1, 4);

    DialogKeys::install(this);
    connect(BtnSearch, &QPushButton::clicked, this, &Tfrmdzyhpgl_search::BtnSearchClick);
    connect(Cmbwpfl->lineEdit(), &QLineEdit::editingFinished, this, &Tfrmdzyhpgl_search::CmbwpflExit);
}

// Collects the raw texts without any checks. exact is true only when the exact option is checked,
// and each numbers entry pairs an operator's text with its value's text at the same index.
ItemSearchInput Tfrmdzyhpgl_search::input() const
{
    ItemSearchInput in;
    in.wpbh = Edtwpbh->text();
    in.wpmc = Edtwpmc->text();
    in.pyjm = Edtpyjm->text();
    in.wpfl = Cmbwpfl->currentText();
    in.txm = Edttxm->text();
    in.ggxh = Edtggxh->text();
    in.dw = Cmbdw->currentText();
    in.cd = Edtcd->text();
    in.bz = Edtbz->text();
    in.exact = Opt2->isChecked();
    for (size_t i = 0; i < operators.size(); ++i)
        in.numbers[i] = {operators[i]->currentText(), values[i]->text()};
    return in;
}

void Tfrmdzyhpgl_search::BtnSearchClick()
{
    // ItemSearchCondition returns either a refusal or a SqlCondition. On a refusal the dialog
    // stays open and m_condition keeps its earlier value.
    const auto outcome = ItemSearchCondition(input());
    if (const auto *refusal = std::get_if<ItemSearchRefusal>(&outcome)) {
        Messages::show(refusal->message, this);
        // numberField is used as an index into values, so it must name one of the four numeric
        // pairs.
        values[size_t(refusal->numberField)]->setFocus();
        return;
    }
    m_condition = std::get<SqlCondition>(outcome);
    accept();
}

// Runs when the category editor finishes editing. A refusal keeps focus in the box so the text can
// be corrected; otherwise the box text becomes the lookup's text.
void Tfrmdzyhpgl_search::CmbwpflExit()
{
    LookupOptions options;
    options.fieldWord = QStringLiteral("物品分类");
    options.ending = QuoteLookupEnding::QuickSearch;
    try {
        const LookupOutcome outcome =
            LookupOnExit(LookupKind::ConsumablesCategory, Cmbwpfl->currentText(), options);
        if (outcome.refusal) {
            Messages::show(*outcome.refusal, this);
            Cmbwpfl->setFocus();
            return;
        }
        Cmbwpfl->setEditText(outcome.text);
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
}

} // namespace lumora
