#include "tfrmchoicedept.h"

#include "departments.h"
#include "dialogkeys.h"
#include "lazypidtree.h"
#include "messages.h"
#include "rejectquote.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumora {

Tfrmchoicedept::Tfrmchoicedept(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmchoicedept"));
    setWindowTitle(QStringLiteral("选择部门"));
    resize(360, 448);
    auto *group = new QGroupBox(QStringLiteral("部门分类"));
    auto *hint = new QLabel(QStringLiteral("鼠标左键双击选择"));
    hint->setStyleSheet(QStringLiteral("color: red"));
    TreeView1 = new LazyPidTree({QStringLiteral("bmfl"), QStringLiteral("bm_name"), kDepartmentRootText, 0});
    TreeView1->setToolTip(QStringLiteral("双击鼠标左键，选择部门！"));
    Edtsearch = new QLineEdit;
    Edtsearch->setToolTip(QStringLiteral("输入部门名称或拼音简码查找"));
    BtnSelect = new QPushButton(QStringLiteral("选择(&S)"));
    BtnExit = new QPushButton(QStringLiteral("退出(&X)"));
    auto *inner = new QVBoxLayout(group);
    inner->addWidget(hint);
    inner->addWidget(TreeView1, 1);
    auto *find = new QHBoxLayout;
    find->addWidget(new QLabel(QStringLiteral("查找部门分类")));
    find->addWidget(Edtsearch, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnSelect);
    buttons->addWidget(BtnExit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addLayout(find);
    layout->addLayout(buttons);

    DialogKeys::install(this, {true, false});
    connect(BtnSelect, &QPushButton::clicked, this, &Tfrmchoicedept::BtnSelectClick);
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] { BtnSelectClick(); });
    connect(Edtsearch, &QLineEdit::textChanged, this, &Tfrmchoicedept::EdtsearchChange);
    TreeView1->reload();
    if (TreeView1->root() && TreeView1->root()->childCount() == 0)
        TreeView1->root()->setExpanded(false);
}

std::optional<QString> Tfrmchoicedept::pick(QWidget *parent)
{
    Tfrmchoicedept dialog(parent);
    dialog.exec();
    return dialog.chosenPath();
}

void Tfrmchoicedept::EdtsearchChange()
{
    if (RejectQuote(Edtsearch, QStringLiteral("部门"), QuoteLookupEnding::QuickLocate))
        return;
    TreeView1->quickFind(Edtsearch->text().trimmed());
}

void Tfrmchoicedept::BtnSelectClick()
{
    const QTreeWidgetItem *item = TreeView1->currentItem();
    if (!item || item == TreeView1->root()) {
        Messages::show(Departments::rootNotSelectable(), this);
        return;
    }
    // Every depth gets its whole path.
    m_path = Departments::PathOf(LazyPidTree::textsFromLevel1(item));
    accept();
}

} // namespace lumora
