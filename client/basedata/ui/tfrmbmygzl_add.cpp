/*
 * The staff dialog builds a form whose fields map onto StaffRecord. In Add mode each save emits
 * saved and clears the fields for the next entry, keeping the department. In Edit mode the grid's
 * current row is loaded from the database into m_old and the fields, and the navigation buttons
 * move the grid and reload through fillFromCurrentRow. Saving writes m_old changed to record() and
 * closes. Staff::Check vets every save before any transaction, and the leave-status combo enables,
 * disables and clears the leave date.
 */
#include "tfrmbmygzl_add.h"

#include "databaseerror.h"
#include "datagrid.h"
#include "dialogkeys.h"
#include "fillpinyincode.h"
#include "fillserialid.h"
#include "messages.h"
#include "optionaldateedit.h"
#include "pickdepartment.h"
#include "systemsettings.h"
#include "transactionui.h"
#include "waitcursor.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumora {

Tfrmbmygzl_add::Tfrmbmygzl_add(Mode mode, DataGrid *grid, QWidget *parent)
    : QDialog(parent), m_mode(mode), m_grid(grid)
{
    setObjectName(QStringLiteral("frmbmygzl_add"));
    setWindowTitle(mode == Mode::Add ? QStringLiteral("新增保管人员资料") : QStringLiteral("修改保管人员资料"));
    Edtygbh = new QLineEdit;
    BitBtn1 = new QToolButton;
    BitBtn1->setText(QStringLiteral("…"));
    BitBtn1->setToolTip(QStringLiteral("自动生成人员编号"));
    Edtygxm = new QLineEdit;
    Edtpyjm = new QLineEdit;
    SexCmb = new QComboBox;
    SexCmb->setEditable(true);
    SexCmb->addItems({QStringLiteral("男"), QStringLiteral("女")});
    // Index -1 starts with no sex chosen; the combo is editable, so other text may be typed.
    SexCmb->setCurrentIndex(-1);
    Edtbmdw = new QLineEdit;
    // The department changes only through BtnBmdw, the tree's path on add, or a loaded row.
    Edtbmdw->setReadOnly(true);
    BtnBmdw = new QToolButton;
    BtnBmdw->setText(QStringLiteral("…"));
    Edtlxdh = new QLineEdit;
    Edtmobile = new QLineEdit;
    Edtsfzh = new QLineEdit;
    DTlysj = new OptionalDateEdit;
    Edtlxdz = new QLineEdit;
    SflzCmb = new QComboBox;
    SflzCmb->addItems({QStringLiteral("未离职"), QStringLiteral("已离职")});
    DTlzsj = new OptionalDateEdit;
    Edtbz = new QPlainTextEdit;
    Edtbz->setFixedHeight(60);
    BtnSave = new QPushButton(QStringLiteral("保存(&S)"));
    BtnExit = new QPushButton(QStringLiteral("退出(&X)"));
    Btnfirst = new QPushButton(QStringLiteral("|<"));
    Btnpre = new QPushButton(QStringLiteral("<"));
    Btnnext = new QPushButton(QStringLiteral(">"));
    Btnlast = new QPushButton(QStringLiteral(">|"));
    Btnfirst->setToolTip(QStringLiteral("第一条"));
    Btnpre->setToolTip(QStringLiteral("上一条"));
    Btnnext->setToolTip(QStringLiteral("下一条"));
    Btnlast->setToolTip(QStringLiteral("最后一条"));

    for (auto [field, name] :
         {std::pair<QWidget *, const char *>{Edtygbh, "Edtygbh"}, {Edtygxm, "Edtygxm"}, {Edtpyjm, "Edtpyjm"},
          {SexCmb, "SexCmb"}, {Edtlxdh, "Edtlxdh"}, {Edtmobile, "Edtmobile"}, {Edtsfzh, "Edtsfzh"},
          {Edtlxdz, "Edtlxdz"}, {Edtbz, "Edtbz"}})
        field->setObjectName(QString::fromLatin1(name));
    DialogKeys::storedIn(Edtygbh, QStringLiteral("bgry"), QStringLiteral("ygbh"));
    DialogKeys::storedIn(Edtygxm, QStringLiteral("bgry"), QStringLiteral("ygxm"));
    DialogKeys::storedIn(Edtpyjm, QStringLiteral("bgry"), QStringLiteral("pyjm"));
    DialogKeys::storedIn(Edtlxdh, QStringLiteral("bgry"), QStringLiteral("lxdh"));
    DialogKeys::storedIn(Edtmobile, QStringLiteral("bgry"), QStringLiteral("sj"));
    DialogKeys::storedIn(Edtsfzh, QStringLiteral("bgry"), QStringLiteral("sfzh"));
    DialogKeys::storedIn(Edtlxdz, QStringLiteral("bgry"), QStringLiteral("lxdz"));
    // lineEdit() exists only for an editable combo, so this line must stay after
    // setEditable(true).
    DialogKeys::storedIn(SexCmb->lineEdit(), QStringLiteral("bgry"), QStringLiteral("xb"));
    DialogKeys::storedIn(Edtbz, QStringLiteral("bgry"), QStringLiteral("bz"));

    auto *form = new QFormLayout;
    auto *number = new QHBoxLayout;
    number->addWidget(Edtygbh, 1);
    number->addWidget(BitBtn1);
    auto *department = new QHBoxLayout;
    department->addWidget(Edtbmdw, 1);
    department->addWidget(BtnBmdw);
    form->addRow(QStringLiteral("编    号"), number);
    form->addRow(QStringLiteral("姓    名"), Edtygxm);
    form->addRow(QStringLiteral("拼音简码"), Edtpyjm);
    form->addRow(QStringLiteral("性    别"), SexCmb);
    form->addRow(QStringLiteral("工作部门"), department);
    form->addRow(QStringLiteral("联系电话"), Edtlxdh);
    form->addRow(QStringLiteral("手    机"), Edtmobile);
    form->addRow(QStringLiteral("身份证号"), Edtsfzh);
    form->addRow(QStringLiteral("录用时间"), DTlysj);
    form->addRow(QStringLiteral("联系地址"), Edtlxdz);
    form->addRow(QStringLiteral("是否离职"), SflzCmb);
    form->addRow(QStringLiteral("离职时间"), DTlzsj);
    form->addRow(QStringLiteral("备　　注"), Edtbz);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {Btnfirst, Btnpre, Btnnext, Btnlast})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnExit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    DialogKeys::install(this);
    DialogKeys::cancelButton(BtnExit);
    // The date of leaving is skipped while "未离职" keeps it disabled.
    DialogKeys::onEnter(SflzCmb, [this] { (DTlzsj->isEnabled() ? static_cast<QWidget *>(DTlzsj) : Edtbz)->setFocus(); });
    FillPinyinCode(Edtygxm, Edtpyjm);
    connect(BitBtn1, &QToolButton::clicked, this, &Tfrmbmygzl_add::BitBtn1Click);
    connect(BtnBmdw, &QToolButton::clicked, this, &Tfrmbmygzl_add::EdtbmdwButtonClick);
    connect(BtnSave, &QPushButton::clicked, this, &Tfrmbmygzl_add::BtnSaveClick);
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
    // Index 0 clears and disables the leave date; index 1 enables it and keeps its value.
    connect(SflzCmb, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index == 0)
            DTlzsj->clear();
        DTlzsj->setEnabled(index != 0);
    });

    // Navigation exists only in Edit mode and number generation only in Add mode.
    const bool editing = mode == Mode::Edit;
    for (QPushButton *button : {Btnfirst, Btnpre, Btnnext, Btnlast})
        button->setVisible(editing);
    BitBtn1->setVisible(!editing);
    // Matches SflzCmb starting at index 0, which emits no change at construction.
    DTlzsj->setEnabled(false);
    if (editing) {
        // The navigation gets fillFromCurrentRow to refill the fields, so moving does not save the
        // shown row.
        m_navigation = std::make_unique<RecordNavigation>(grid, [this] { fillFromCurrentRow(); }, this);
        connect(Btnfirst, &QPushButton::clicked, this, [this] { m_navigation->first(); });
        connect(Btnpre, &QPushButton::clicked, this, [this] { m_navigation->prior(); });
        connect(Btnnext, &QPushButton::clicked, this, [this] { m_navigation->next(); });
        connect(Btnlast, &QPushButton::clicked, this, [this] { m_navigation->last(); });
    }
}

Tfrmbmygzl_add::~Tfrmbmygzl_add() = default;

bool Tfrmbmygzl_add::fillFromCurrentRow()
{
    try {
        // The record is read fresh from the database by the grid's current id, not from the grid's
        // cells.
        m_old = Staff::load(m_grid->currentId());
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return false;
    }
    if (!m_old) {
        // Nothing left to show: the fields of the row before would be saved onto no row.
        clearFields();
        Edtbmdw->clear();
        Messages::show(Staff::missingEdited(), this);
        return false;
    }
    const StaffRecord &r = *m_old;
    Edtygbh->setText(r.ygbh);
    Edtygxm->setText(r.ygxm);
    // Setting the name lets FillPinyinCode write its own initials, so the stored ones are set
    // after it and win.
    Edtpyjm->setText(r.pyjm);
    SexCmb->setCurrentText(r.xb);
    DTlysj->setOptionalDate(r.lysj);
    Edtbmdw->setText(r.bmmc);
    Edtsfzh->setText(r.sfzh);
    Edtlxdh->setText(r.lxdh);
    Edtmobile->setText(r.sj);
    Edtlxdz->setText(r.lxdz);
    Edtbz->setPlainText(r.bz);
    // A change to index 0 runs the handler that clears the leave date, so the stored date is set
    // last and survives.
    SflzCmb->setCurrentIndex(r.sflz ? 1 : 0);
    DTlzsj->setEnabled(r.sflz);
    DTlzsj->setOptionalDate(r.lzsj);
    return true;
}

StaffRecord Tfrmbmygzl_add::record() const
{
    StaffRecord r;
    // An id of 0 marks a record with no stored row, as in Add mode.
    r.id = m_old ? m_old->id : 0;
    r.ygbh = Edtygbh->text();
    r.ygxm = Edtygxm->text();
    r.pyjm = Edtpyjm->text();
    r.xb = SexCmb->currentText();
    r.bmmc = Edtbmdw->text();
    r.sfzh = Edtsfzh->text();
    r.lxdh = Edtlxdh->text();
    r.sj = Edtmobile->text();
    r.lxdz = Edtlxdz->text();
    r.bz = Edtbz->toPlainText();
    // Index 1 means left, e.g. "已离职" gives sflz true.
    r.sflz = SflzCmb->currentIndex() != 0;
    r.lysj = DTlysj->optionalDate();
    r.lzsj = DTlzsj->optionalDate();
    return r;
}

void Tfrmbmygzl_add::BitBtn1Click()
{
    // The length for the generated number comes from SystemParameters::ygidLength; focus moves on
    // only when a number was filled in.
    if (FillSerialID(Edtygbh, QStringLiteral("bgry"), QStringLiteral("ygbh"), &SystemParameters::ygidLength, this))
        Edtygxm->setFocus();
}

void Tfrmbmygzl_add::EdtbmdwButtonClick()
{
    // A cancelled pick leaves the department as it was.
    if (const std::optional<QString> path = PickDepartment(this))
        Edtbmdw->setText(*path);
}

void Tfrmbmygzl_add::BtnSaveClick()
{
    const StaffRecord r = record();
    // A refusal points at the name field or, for every other case, the number field.
    if (const std::optional<StaffRefusal> refusal = Staff::Check(r)) {
        Messages::show(refusal->message, this);
        (refusal->focus == StaffField::Name ? Edtygxm : Edtygbh)->setFocus();
        return;
    }
    if (m_mode == Mode::Add) {
        qint64 id = 0;
        // The id is set inside the transaction; on failure nothing is emitted and the fields stay
        // for correction.
        if (!RunInTransaction(this, [&] { id = Staff::add(r); },
                              MessageText{QStringLiteral("提示"), QStringLiteral("保管人员资料添加成功！")})) {
            Edtygbh->setFocus();
            return;
        }
        emit saved(id, {});
        // The dialog stays open; clearFields keeps the department, so several staff can be added
        // to it in a row.
        clearForNext();
        return;
    }
    // An edit whose row vanished on loading writes nothing.
    if (!m_old) {
        Messages::show(Staff::missingEdited(), this);
        return;
    }
    QList<qint64> assets;
    // Staff::edit compares the old and new records and returns the ids of the assets it changed
    // along with the staff row.
    if (!RunInTransaction(this, [&] { assets = Staff::edit(*m_old, r); },
                          MessageText{QStringLiteral("提示"), QStringLiteral("保管人员资料修改成功！")})) {
        Edtygbh->setFocus();
        return;
    }
    emit saved(m_old->id, assets);
    accept();
}

void Tfrmbmygzl_add::clearForNext()
{
    clearFields();
    Edtygbh->setFocus();
}

void Tfrmbmygzl_add::clearFields()
{
    // The number, name, initials, ID, phones and address are cleared; the department is left as it
    // is.
    for (QLineEdit *field : {Edtygbh, Edtygxm, Edtpyjm, Edtsfzh, Edtlxdh, Edtmobile, Edtlxdz})
        field->clear();
    SexCmb->setCurrentIndex(-1);
    // An editable combo keeps typed text apart from its selection, so the text is cleared as well.
    SexCmb->setEditText(QString());
    Edtbz->clear();
    DTlysj->clear();
    DTlzsj->clear();
    SflzCmb->setCurrentIndex(0);
    // setCurrentIndex(0) emits no change when the index is already 0, so the date is disabled
    // explicitly.
    DTlzsj->setEnabled(false);
}

} // namespace lumora
