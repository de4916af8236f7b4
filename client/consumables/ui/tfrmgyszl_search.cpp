/*
 * Builds the supplier search form: ten labelled line edits laid out two to a row, then the shared
 * fuzzy or exact mode row with its search and cancel buttons. A search click gathers the texts and
 * the mode into a SupplierSearchInput and emits searched with the condition
 * Suppliers::SearchCondition builds from it.
 */
#include "tfrmgyszl_search.h"

#include "dialogkeys.h"
#include "searchmoderow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace lumora {

Tfrmgyszl_search::Tfrmgyszl_search(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmgyszl_search"));
    setWindowTitle(QStringLiteral("供应商资料查询"));
    // Each label is paired with the member pointer it fills, so the loop below can create and
    // place every edit in order.
    const QList<std::pair<const char *, QLineEdit **>> fields{
        {"供应商编号", &Edtgysbh}, {"供应商名称", &Edtgysmc}, {"拼音简码", &Edtpyjm}, {"联 系 人", &Edtlxr},
        {"联系电话", &Edtlxdh},    {"手    机", &Edtmobile},  {"传    真", &Edtcz},   {"联系地址", &Edtlxdz},
        {"银行账号", &Edtyhzh},    {"备    注", &Edtbz}};
    auto *layout = new QGridLayout(this);
    for (int i = 0; i < fields.size(); ++i) {
        *fields[i].second = new QLineEdit;
        // Two fields per grid row: field i goes to row i / 2, its label in column 0 or 2 and its
        // edit beside it; field 3 (联 系 人) lands in row 1, columns 2 and 3.
        layout->addWidget(new QLabel(QString::fromUtf8(fields[i].first)), i / 2, (i % 2) * 2);
        layout->addWidget(*fields[i].second, i / 2, (i % 2) * 2 + 1);
    }
    const SearchModeRow modeRow = BuildSearchModeRow(this, QStringLiteral("查询方式"));
    Opt1 = modeRow.fuzzy;
    Opt2 = modeRow.exact;
    BtnSearch = modeRow.search;
    DialogKeys::defaultButton(BtnSearch);
    BtnCancel = modeRow.cancel;
    // The mode row goes under the last field row, (10 + 1) / 2 = 5, and spans all four columns.
    layout->addLayout(SearchModeLine(modeRow), int(fields.size() + 1) / 2, 0, 1, 4);

    // Enter searches from any field.
    DialogKeys::install(this, {true, false});
    connect(BtnSearch, &QPushButton::clicked, this, &Tfrmgyszl_search::BtnSearchClick);
}

SupplierSearchInput Tfrmgyszl_search::input() const
{
    SupplierSearchInput in;
    in.bh = Edtgysbh->text();
    in.mc = Edtgysmc->text();
    in.pyjm = Edtpyjm->text();
    in.lxr = Edtlxr->text();
    in.lxdh = Edtlxdh->text();
    in.sj = Edtmobile->text();
    in.cz = Edtcz->text();
    in.lxdz = Edtlxdz->text();
    in.yhzh = Edtyhzh->text();
    in.bz = Edtbz->text();
    // Only the exact button is tested, so any other state, including neither button checked,
    // searches fuzzily.
    in.match = Opt2->isChecked() ? TextMatch::Exact : TextMatch::Fuzzy;
    return in;
}

void Tfrmgyszl_search::BtnSearchClick()
{
    emit searched(Suppliers::SearchCondition(input()));
}

} // namespace lumora
