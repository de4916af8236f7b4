/*
 * Builds the custodian search dialog: two optional date ranges, ten labelled fields in a
 * two-column grid, a department field filled from the picker, and the fuzzy/exact mode row.
 * Pressing search gathers the fields into StaffSearchCriteria, turns them into a
 * StaffSearchCondition kept for condition(), and accepts the dialog.
 */
#include "tfrmbmygzl_search.h"

#include "clock.h"
#include "dateedit.h"
#include "dialogkeys.h"
#include "searchmoderow.h"
#include "pickdepartment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace lumora {

namespace {

// Every date field is created as a DateEdit and handed back as its QDateEdit base, the type the
// members hold.
QDateEdit *DateField(const QDate &date)
{
    return new DateEdit(date);
}

} // namespace

Tfrmbmygzl_search::Tfrmbmygzl_search(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmbmygzl_search"));
    setWindowTitle(QStringLiteral("保管人员资料查询"));
    const QDate today = Clock::today();
    // Both ranges start on the first of January of today's year and end today.
    const QDate newYear(today.year(), 1, 1);
    Chklysj = new QCheckBox(QStringLiteral("录用时间"));
    DT1_Lysj = DateField(newYear);
    DT2_Lysj = DateField(today);
    Chklzsj = new QCheckBox(QStringLiteral("离职时间"));
    DT1_Lzsj = DateField(newYear);
    DT2_Lzsj = DateField(today);
    Edtygbh = new QLineEdit;
    Edtname = new QLineEdit;
    Edtpyjm = new QLineEdit;
    CmbSex = new QComboBox;
    CmbSex->addItems({QString(), QStringLiteral("男"), QStringLiteral("女")});
    Edtlxdh = new QLineEdit;
    Edtmobile = new QLineEdit;
    Edtsfzh = new QLineEdit;
    Edtgzbm = new QLineEdit;
    BtnSelectGzbm = new QToolButton;
    BtnSelectGzbm->setText(QStringLiteral("…"));
    BtnSelectGzbm->setToolTip(QStringLiteral("选择工作部门"));
    Edtlxdz = new QLineEdit;
    Edtbz = new QLineEdit;
    CmbSflz = new QComboBox;
    CmbSflz->addItems({QString(), QStringLiteral("未离职"), QStringLiteral("已离职")});

    auto *layout = new QGridLayout(this);
    int row = 0;
    // Each range takes one grid row: its checkbox in column 0 and "from 至 to" spanning columns 1
    // to 3. After the loop, row is 2.
    for (auto [box, from, to] : {std::tuple{Chklysj, DT1_Lysj, DT2_Lysj}, std::tuple{Chklzsj, DT1_Lzsj, DT2_Lzsj}}) {
        auto *range = new QHBoxLayout;
        range->addWidget(from);
        range->addWidget(new QLabel(QStringLiteral("至")));
        range->addWidget(to);
        layout->addWidget(box, row, 0);
        layout->addLayout(range, row, 1, 1, 3);
        ++row;
    }
    auto *department = new QHBoxLayout;
    department->addWidget(Edtgzbm, 1);
    department->addWidget(BtnSelectGzbm);
    const QList<std::pair<QString, QWidget *>> pairs{
        {"编    号", Edtygbh}, {"姓    名", Edtname},  {"拼音简码", Edtpyjm}, {"性    别", CmbSex},
        {"联系电话", Edtlxdh}, {"手    机", Edtmobile}, {"身份证号", Edtsfzh}, {"联系地址", Edtlxdz},
        {"备    注", Edtbz},   {"是否离职", CmbSflz},
    };
    // Pairs fill two to a row. Index i lands on row row+i/2, with its label in column 0 or 2 and
    // its field in column 1 or 3. For example, i=3 (性别) goes to row+1, columns 2 and 3.
    for (int i = 0; i < pairs.size(); ++i) {
        layout->addWidget(new QLabel(pairs[i].first), row + i / 2, (i % 2) * 2);
        layout->addWidget(pairs[i].second, row + i / 2, (i % 2) * 2 + 1);
    }
    // Rounds up so an odd count still gets its last row. The 10 pairs add (10+1)/2 = 5 rows,
    // putting the department line right below them.
    row += int(pairs.size() + 1) / 2;
    layout->addWidget(new QLabel(QStringLiteral("工作部门")), row, 0);
    layout->addLayout(department, row, 1, 1, 3);
    ++row;
    // The helper builds the mode row, and its radio buttons and buttons are copied into the
    // members so criteria() and the connects below can reach them.
    const SearchModeRow modeRow = BuildSearchModeRow(this, QStringLiteral("查询方式"));
    Opt1 = modeRow.fuzzy;
    Opt2 = modeRow.exact;
    BtnSearch = modeRow.search;
    BtnCancel = modeRow.cancel;
    layout->addLayout(SearchModeLine(modeRow), row, 0, 1, 4);

    DialogKeys::install(this);
    connect(BtnSearch, &QPushButton::clicked, this, &Tfrmbmygzl_search::BtnSearchClick);
    connect(BtnSelectGzbm, &QToolButton::clicked, this, &Tfrmbmygzl_search::BtnSelectGzbmClick);
}

StaffSearchCriteria Tfrmbmygzl_search::criteria() const
{
    StaffSearchCriteria c;
    c.ygbh = Edtygbh->text();
    c.ygxm = Edtname->text();
    c.pyjm = Edtpyjm->text();
    c.xb = CmbSex->currentText();
    c.lxdh = Edtlxdh->text();
    c.sj = Edtmobile->text();
    c.sfzh = Edtsfzh->text();
    c.bmmc = Edtgzbm->text();
    c.lxdz = Edtlxdz->text();
    c.bz = Edtbz->text();
    c.exact = Opt2->isChecked();
    // Index 0 is the empty item, so an untouched box puts no filter on departure. Index 1 means
    // not departed and index 2 means departed.
    c.departed = CmbSflz->currentIndex() == 1   ? StaffSearchCriteria::Departed::No
                 : CmbSflz->currentIndex() == 2 ? StaffSearchCriteria::Departed::Yes
                                                : StaffSearchCriteria::Departed::Any;
    // A range is filled only when its box is ticked. Otherwise lysj or lzsj stays
    // default-constructed and the date fields are ignored.
    if (Chklysj->isChecked())
        c.lysj = qMakePair(DT1_Lysj->date(), DT2_Lysj->date());
    if (Chklzsj->isChecked())
        c.lzsj = qMakePair(DT1_Lzsj->date(), DT2_Lzsj->date());
    return c;
}

void Tfrmbmygzl_search::BtnSearchClick()
{
    // The condition is stored before accept(), so a caller reading condition() after exec() sees
    // it. Leaving without searching keeps the previous condition.
    m_condition = StaffSearchCondition(criteria());
    accept();
}

void Tfrmbmygzl_search::BtnSelectGzbmClick()
{
    // Closing the picker without a choice leaves the field's text unchanged.
    if (const std::optional<QString> path = PickDepartment(this))
        Edtgzbm->setText(*path);
}

} // namespace lumora
