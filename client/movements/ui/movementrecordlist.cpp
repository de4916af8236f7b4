/*
 * Builds a movement record list window from a MovementListConfig and supplies the tool-bar
 * commands the lists share. The constructor sets the caption, the list panel, the grid's hint and
 * the list statement, and the records first load on the first show. A subclass adds commands in
 * tool-bar order. addPrintAndClose turns the configuration's print and design items into two
 * drop-down menus, which runMenuItem can also trigger by object name. Printing and export pass the
 * configuration's texts to printList and exportList.
 */
#include "movementrecordlist.h"

#include "datagrid.h"
#include "dialogkeys.h"
#include "exportgridtoexcel.h"
#include "printreporttemplate.h"
#include "reportdata.h"
#include "reporttemplate.h"

#include <QAction>
#include <QMenu>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumora {

MovementRecordList::MovementRecordList(const MovementListConfig &config, QWidget *parent)
    : RecordListWindow(config.table, config.key, parent), m_config(config)
{
    setWindowTitle(config.caption);
    resize(1000, 520);
    DialogKeys::install(this, {true, false});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(listPanel());
    grid()->setToolTip(config.gridHint);
    // Only the statement is set here; nothing is read until FormShow.
    setListStatement(config.select, config.order, config.idColumn);
}

void MovementRecordList::addSearchCommand(std::function<void()> openSearch)
{
    addCommand({QStringLiteral("TBtnSearch"), QStringLiteral("查找(&S)"), {}, {}, {}, std::move(openSearch)});
}

void MovementRecordList::addShowAllCommand()
{
    // 全部 reruns FormShow, which reloads both the grid layout and every record.
    addCommand(
        {QStringLiteral("TBtnRefresh"), QStringLiteral("全部(&A)"), {}, {}, {}, [this] { FormShow(); }});
}

void MovementRecordList::addCommonTail()
{
    addExportCommand();
    addPrintAndClose();
}

void MovementRecordList::addExportCommand()
{
    addCommand({QStringLiteral("TBtnExport"), m_config.exportButton, {}, {}, {}, [this] { exportRows(); }});
}

void MovementRecordList::addPrintAndClose()
{
    // The menus are created only here, so printMenu and designMenu stay null until a list calls
    // addPrintAndClose. runMenuItem skips a null menu.
    m_printMenu = new QMenu(this);
    for (const MovementPrintItem &item : m_config.prints) {
        QAction *action = m_printMenu->addAction(item.text);
        action->setObjectName(item.name);
        // item is captured by value, so each action keeps its own configuration entry.
        connect(action, &QAction::triggered, this, [this, item] { print(item); });
        if (item.separatorAfter)
            m_printMenu->addSeparator();
    }
    m_designMenu = new QMenu(this);
    for (const MovementDesignItem &item : m_config.designs) {
        QAction *action = m_designMenu->addAction(item.text);
        action->setObjectName(item.name);
        connect(action, &QAction::triggered, this,
                [this, item] { designReport(item.templateFile, item.permission); });
        if (item.separatorAfter)
            m_designMenu->addSeparator();
    }
    // The two buttons only drop their menus down.
    const auto withMenu = [this](QAction *action, QMenu *menu) {
        action->setMenu(menu);
        if (auto *button = qobject_cast<QToolButton *>(toolBar()->widgetForAction(action))) {
            button->setPopupMode(QToolButton::InstantPopup);
            // A click opens the menu; the Alt+letter only triggers the action, which opens it too.
            connect(action, &QAction::triggered, button, &QToolButton::showMenu);
        }
    };
    // The print command has no handler of its own; triggering it only shows its menu.
    withMenu(addCommand({QStringLiteral("TBtnPrint"), QStringLiteral("打印(&P)"), {}, {}, {}, {}}),
             m_printMenu);
    withMenu(addCommand({QStringLiteral("TBtnReportDesigner"),
                         m_config.designButton,
                         QStringLiteral("点击设计打印报表"),
                         {},
                         {},
                         {}}),
             m_designMenu);
    addSeparator();
    addCommand({QStringLiteral("TBtnClose"), QStringLiteral("关闭(&X)"), {}, {}, {}, [this] { reject(); }});
}

void MovementRecordList::showEvent(QShowEvent *event)
{
    RecordListWindow::showEvent(event);
    // m_shown makes the list load on the first show only. Later shows keep the list as it is.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void MovementRecordList::FormShow()
{
    // m_shown is also set here, so a FormShow called before the window appears prevents a second
    // load on show.
    m_shown = true;
    grid()->LoadGirdView(m_config.key);
    loadList();
}

bool MovementRecordList::runMenuItem(const QString &name)
{
    // The print menu is searched before the design menu, so a name found in both runs the print
    // item.
    for (QMenu *menu : {m_printMenu, m_designMenu}) {
        if (!menu)
            continue;
        for (QAction *action : menu->actions()) {
            if (action->objectName() == name) {
                action->trigger();
                return true;
            }
        }
    }
    return false;
}

void MovementRecordList::print(const MovementPrintItem &item)
{
    ReportPrint print;
    print.templateFile = item.templateFile;
    // The title is the menu text with 打印 removed. For example, "打印借出单" becomes "借出单".
    print.title = QString(item.text).remove(QStringLiteral("打印")).trimmed();
    // When the list has no rows, this returns the configuration's printEmpty text under the title
    // 提示 instead of nothing.
    print.beforeTemplate << [this]() -> std::optional<MessageText> {
        if (hasRows())
            return std::nullopt;
        return MessageText{QStringLiteral("提示"), m_config.printEmpty};
    };
    print.companyLine = item.companyLine;
    if (item.countLine)
        print.fillTexts = [](ReportTemplate &report, const ReportData &data) {
            report.setText(QStringLiteral("Meo_count"),
                           PrintedCountText(data.rows(QStringLiteral("RMDBDataSet1")).count()));
        };
    printList(print);
}

void MovementRecordList::exportRows()
{
    ExcelExportOptions options;
    // Column headers follow the field-show settings kept under the list's key, and each column
    // width gets 20 added.
    options.rule = ExcelHeaderRule::FieldShow;
    options.fieldShowKey = m_config.key;
    options.widthAddend = 20;
    options.fileName = m_config.exportFileName;
    options.question = m_config.exportQuestion;
    options.emptyMessage = m_config.exportEmpty;
    exportList(options);
}

} // namespace lumora
