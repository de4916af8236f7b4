/*
 * Builds one tab per entry of RestorePages() and one check box per template on that tab, then
 * restores the ticked templates of the tab in view. pageBoxes holds each tab's boxes in template
 * order, so box i stands for page.templates[i]. A restore runs its checks in order: at least one
 * box ticked, then CheckRestoreFolders(), then the page's own confirmation question. Only then
 * does RestoreTemplates run, and the outcome is shown as the failure message or the page's success
 * text.
 */
#include "tfrmreportrestore.h"

#include "messages.h"
#include "reporttemplaterestore.h"
#include "waitcursor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lumora {

namespace {

// Boxes fill each grid column top to bottom and then start a new column. For example, box 13 goes
// to row 13 % 11 = 2, column 13 / 11 = 1.
constexpr int kRowsPerColumn = 11;

} // namespace

Tfrmreportrestore::Tfrmreportrestore(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmreportrestore"));
    setWindowTitle(QStringLiteral("报表恢复管理"));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    for (const RestorePage &page : RestorePages()) {
        auto *sheet = new QWidget(PageControl1);
        auto *grid = new QGridLayout(sheet);
        QList<QCheckBox *> boxes;
        for (const RestorableTemplate &entry : page.templates) {
            auto *box = new QCheckBox(QString::fromUtf8(entry.caption), sheet);
            box->setObjectName(QString::fromUtf8(entry.box));
            // The count is taken before the box is appended, so it equals the template's position
            // on the page.
            const int index = int(boxes.size());
            grid->addWidget(box, index % kRowsPerColumn, index / kRowsPerColumn);
            boxes << box;
        }
        // The stretch row sits below the last possible box row, which keeps short columns at the
        // top of the tab.
        grid->setRowStretch(kRowsPerColumn, 1);
        // Tabs and box lists are added in the same loop, so a tab's index is also its index in
        // pageBoxes.
        pageBoxes << boxes;
        PageControl1->addTab(sheet, QString::fromUtf8(page.title));
    }

    auto *note = new QLabel(QStringLiteral("请在上面选择要恢复初始值的报表。"
                                           "（此功能将被用户修改过的报表恢复到初始状态，请先确认所选的报表。）"),
                            this);
    note->setWordWrap(true);

    BtnRetore = new QPushButton(QStringLiteral("恢复报表(&H)"), this);
    BtnRetore->setObjectName(QStringLiteral("BtnRetore"));
    BtnSelectAll = new QPushButton(QStringLiteral("全 选(&A)"), this);
    BtnSelectAll->setObjectName(QStringLiteral("BtnSelectAll"));
    BtnUnSelectAll = new QPushButton(QStringLiteral("全 清(&C)"), this);
    BtnUnSelectAll->setObjectName(QStringLiteral("BtnUnSelectAll"));
    BtnExit = new QPushButton(QStringLiteral("退出(&X)"), this);
    BtnExit->setObjectName(QStringLiteral("BtnExit"));
    // With auto-default off, a button that takes the focus does not become the dialog's default,
    // so Enter does not press it.
    for (QPushButton *button : {BtnRetore, BtnSelectAll, BtnUnSelectAll, BtnExit})
        button->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnRetore);
    buttons->addStretch();
    buttons->addWidget(BtnSelectAll);
    buttons->addWidget(BtnUnSelectAll);
    buttons->addWidget(BtnExit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(note);
    layout->addLayout(buttons);
    resize(640, 440);

    connect(BtnRetore, &QPushButton::clicked, this, &Tfrmreportrestore::BtnRetoreClick);
    connect(BtnSelectAll, &QPushButton::clicked, this, &Tfrmreportrestore::BtnSelectAllClick);
    connect(BtnUnSelectAll, &QPushButton::clicked, this, &Tfrmreportrestore::BtnUnSelectAllClick);
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void Tfrmreportrestore::showEvent(QShowEvent *event)
{
    // Only a show started by the program resets to the first tab. A spontaneous show, such as
    // restoring the window from minimized, keeps the tab the operator left.
    if (!event->spontaneous())
        PageControl1->setCurrentIndex(0);
    QDialog::showEvent(event);
}

void Tfrmreportrestore::tickActivePage(bool ticked)
{
    // value() gives an empty list for an index with no entry, such as -1 when there are no tabs,
    // so nothing gets ticked.
    for (QCheckBox *box : pageBoxes.value(PageControl1->currentIndex()))
        box->setChecked(ticked);
}

void Tfrmreportrestore::BtnSelectAllClick()
{
    tickActivePage(true);
}

void Tfrmreportrestore::BtnUnSelectAllClick()
{
    tickActivePage(false);
}

void Tfrmreportrestore::BtnRetoreClick()
{
    const int pageIndex = PageControl1->currentIndex();
    const RestorePage &page = RestorePages().at(pageIndex);
    QStringList names;
    const QList<QCheckBox *> &boxes = pageBoxes.at(pageIndex);
    // Boxes were appended in template order, so index i picks the matching template's name.
    for (int i = 0; i < boxes.size(); ++i) {
        if (boxes.at(i)->isChecked())
            names << QString::fromUtf8(page.templates.at(i).name);
    }
    if (names.isEmpty()) {
        Messages::show(NothingTickedMessage(), this);
        return;
    }
    // The folders are checked before the question, so the operator is never asked to confirm a
    // restore that cannot run.
    if (const std::optional<MessageText> missing = CheckRestoreFolders()) {
        Messages::show(*missing, this);
        return;
    }
    if (!Messages::question(QStringLiteral("提示"), QString::fromUtf8(page.question), this))
        return;
    std::optional<MessageText> failure;
    {
        WaitCursor wait;
        failure = RestoreTemplates(names);
    }
    if (failure) {
        Messages::show(*failure, this);
        return;
    }
    Messages::show(MessageText{QStringLiteral("提示"), QString::fromUtf8(page.success), MessageIcon::Information}, this);
}

} // namespace lumora
