// The window "添加或删除操作员".
#include "tfrmsetquanxian_add.h"

#include "databaseerror.h"
#include "db.h"
#include "dialogkeys.h"
#include "messages.h"
#include "operatorlistmodel.h"
#include "operatorrepository.h"
#include "session.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace lumora {

Tfrmsetquanxian_add::Tfrmsetquanxian_add(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(u"添加或删除操作员"_s);
    resize(330, 420);

    // A one-column operator model that FillOperatorModel and AppendOperator fill, and that
    // OperatorIdAt and OperatorNameAt read by row.
    m_operators = new QStandardItemModel(0, 1, this);
    m_operators->setHorizontalHeaderLabels({u"操作员列表"_s});
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setModel(m_operators);
    ConfigureOperatorGrid(DBGrid1);

    UserEdt = new QLineEdit(this);
    UserEdt->setObjectName(u"UserEdt"_s);
    PassEdt = new QLineEdit(this);
    PassEdt->setObjectName(u"PassEdt"_s);
    PassEdt->setEchoMode(QLineEdit::Password); // passwords are never shown

    AddBtn = new QPushButton(u"添加(&A)"_s, this);
    AddBtn->setObjectName(u"AddBtn"_s);
    DeleteBtn = new QPushButton(u"删除(&D)"_s, this);
    DeleteBtn->setObjectName(u"DeleteBtn"_s);
    CancelBtn = new QPushButton(u"取消(&C)"_s, this);
    CancelBtn->setObjectName(u"CancelBtn"_s);
    for (QPushButton *button : {AddBtn, DeleteBtn, CancelBtn})
        button->setAutoDefault(false);

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(u"操作员名："_s, this), 0, 0);
    fields->addWidget(UserEdt, 0, 1);
    fields->addWidget(new QLabel(u"登陆密码："_s, this), 1, 0);
    fields->addWidget(PassEdt, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(AddBtn);
    buttons->addWidget(DeleteBtn);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(AddBtn, &QPushButton::clicked, this, [this] { AddBtnClick(); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::close);
    DialogKeys::install(this);
    // Enter moves from the name edit to the password edit and then to Add.
    DialogKeys::cancelButton(CancelBtn);
    DialogKeys::enterFocuses(UserEdt, PassEdt);
    DialogKeys::enterFocuses(PassEdt, AddBtn);
    // The name edit is registered with operator.czy and rizhi.login_name, and the password edit
    // with operator.pass.
    DialogKeys::storedIn(UserEdt, {{u"operator"_s, u"czy"_s}, {u"rizhi"_s, u"login_name"_s}});
    DialogKeys::passwordStoredIn(PassEdt, u"operator"_s, u"pass"_s);
}

void Tfrmsetquanxian_add::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FormShow runs only on the first show, so showing the dialog again keeps the grid as it is.
    if (!m_shownOnce) {
        m_shownOnce = true;
        FormShow();
    }
}

void Tfrmsetquanxian_add::FormShow()
{
    // A read error does not end the method. The grid still gets its first-row selection and its
    // column width from whatever the model holds.
    try {
        FillOperatorModel(m_operators, OperatorRepository::list());
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
    if (m_operators->rowCount() > 0)
        DBGrid1->setCurrentIndex(m_operators->index(0, 0));
    DBGrid1->setColumnWidth(0, 250);
}

void Tfrmsetquanxian_add::AddBtnClick()
{
    AddOperatorResult result;
    try {
        // A refusal comes back inside the result, while a database failure arrives as DbError and
        // adds no row.
        result = OperatorRepository::addOperator(UserEdt->text(), PassEdt->text());
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Save, this);
        return;
    }
    if (result.refusal) {
        Messages::show(result.refusal->message, this);
        (result.refusal->focus == OperatorField::Password ? PassEdt : UserEdt)->setFocus();
        return;
    }
    // The new row is appended locally with the trimmed name and the id returned by addOperator,
    // and becomes the current row.
    AppendOperator(m_operators, {result.id, UserEdt->text().trimmed()});
    DBGrid1->setCurrentIndex(m_operators->index(m_operators->rowCount() - 1, 0));
    Messages::info(u"提示"_s, u"操作员添加成功！"_s, this);
    UserEdt->clear();
    PassEdt->clear();
    UserEdt->setFocus();
}

void Tfrmsetquanxian_add::DeleteBtnClick()
{
    const QModelIndex current = DBGrid1->currentIndex();
    if (m_operators->rowCount() == 0 || !current.isValid()) {
        Messages::info(u"提示"_s, u"表格内没有要删除的操作员！"_s, this);
        return;
    }
    const int row = current.row();
    const QString czy = OperatorNameAt(m_operators, row);
    // The name is checked together with the session's current operator, and a refusal is shown
    // instead of the question.
    if (const auto refusal = OperatorRepository::checkDelete(czy, Session::instance().CurrentOperator)) {
        Messages::show(*refusal, this);
        return;
    }
    const MessageText question = OperatorRepository::deleteQuestion(czy);
    if (!Messages::question(question.caption, question.text, this))
        return;
    try {
        // The delete goes by the row's id, and the row leaves the model only after deleteOperator
        // returns without DbError.
        OperatorRepository::deleteOperator(OperatorIdAt(m_operators, row));
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Save, this);
        return;
    }
    m_operators->removeRow(row);
}

} // namespace lumora
