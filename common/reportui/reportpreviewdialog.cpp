/*
 * Shows a ReportDocument in a ReportPageView under a toolbar for printing, PDF export, page setup,
 * zoom, paging and find. The view does the scrolling and emits currentPageChanged; showPage keeps
 * the page field and the paging actions in step, under a QSignalBlocker so setting the field does
 * not feed back into goToPage. documentChanged hands the view the document and resets page range
 * and find state, at construction and again after page setup lays the document out anew. find
 * remembers the page and item of the last match, so repeating the same text continues after it,
 * and marks each match in the view.
 */
#include "reportpreviewdialog.h"

#include "dialogs.h"
#include "messages.h"
#include "reporterror.h"
#include "reportpageview.h"
#include "reportpagesetupdialog.h"
#include "reportpdf.h"
#include "toolbarmnemonics.h"
#include "waitcursor.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace lumora {

namespace {

// A picture from the desktop's icon theme, or the style's own when the theme lacks it.
QIcon ToolIcon(const QWidget *widget, const QString &themeName, QStyle::StandardPixmap fallback)
{
    // fromTheme returns the style's icon when the theme has none of that name.
    return QIcon::fromTheme(themeName, widget->style()->standardIcon(fallback));
}

// The zoom choices: a fit, or a size in percent.
constexpr int kWholePage = -1;
// The fit choices are negative so they cannot equal any percent stored as item data.
constexpr int kPageWidth = -2;
constexpr int kPercents[] = {50, 75, 100, 150, 200};

// Shared by every preview while the program runs; empty until a first export succeeds.
QString &LastPdfFolder()
{
    static QString folder;
    return folder;
}

} // namespace

ReportPreviewDialog::ReportPreviewDialog(const ReportDocument &document, const QString &title, QWidget *parent)
    : QDialog(parent), m_document(document), m_title(title)
{
    setWindowTitle(u"打印预览 - "_s + title);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    printAction = toolBar->addAction(ToolIcon(this, u"document-print"_s, QStyle::SP_DialogSaveButton), u"打印(&P)"_s);
    printAction->setShortcut(QKeySequence::Print);
    pdfAction = toolBar->addAction(ToolIcon(this, u"document-save-as"_s, QStyle::SP_DriveFDIcon), u"导出PDF(&D)"_s);
    pageSetupAction = toolBar->addAction(ToolIcon(this, u"document-page-setup"_s, QStyle::SP_FileDialogDetailedView),
                                         u"页面设置(&S)"_s);
    toolBar->addSeparator();

    zoomBox = new QComboBox(this);
    zoomBox->addItem(u"整页"_s, kWholePage);
    zoomBox->addItem(u"页宽"_s, kPageWidth);
    for (int percent : kPercents)
        zoomBox->addItem(QString::number(percent) + u"%"_s, percent);
    zoomBox->setToolTip(u"显示比例"_s);
    toolBar->addWidget(zoomBox);
    toolBar->addSeparator();

    firstAction = toolBar->addAction(ToolIcon(this, u"go-first"_s, QStyle::SP_MediaSkipBackward), u"首页"_s);
    previousAction = toolBar->addAction(ToolIcon(this, u"go-previous"_s, QStyle::SP_ArrowBack), u"上一页"_s);
    pageField = new QSpinBox(this);
    pageField->setPrefix(u"第 "_s);
    pageField->setSuffix(u" 页"_s);
    pageField->setKeyboardTracking(false);
    toolBar->addWidget(pageField);
    pageTotal = new QLabel(this);
    toolBar->addWidget(pageTotal);
    nextAction = toolBar->addAction(ToolIcon(this, u"go-next"_s, QStyle::SP_ArrowForward), u"下一页"_s);
    lastAction = toolBar->addAction(ToolIcon(this, u"go-last"_s, QStyle::SP_MediaSkipForward), u"末页"_s);
    // The four paging buttons show only their icons, while the other actions keep text beside
    // theirs.
    for (QAction *action : {firstAction, previousAction, nextAction, lastAction})
        if (auto *button = qobject_cast<QToolButton *>(toolBar->widgetForAction(action)))
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolBar->addSeparator();

    findField = new QLineEdit(this);
    findField->setPlaceholderText(u"查找内容"_s);
    findField->setClearButtonEnabled(true);
    findField->setMaximumWidth(180);
    toolBar->addWidget(findField);
    findAction = toolBar->addAction(ToolIcon(this, u"edit-find"_s, QStyle::SP_FileDialogContentsView), u"查找(&F)"_s);
    findAction->setShortcut(QKeySequence(Qt::Key_F3));
    findAction->setToolTip(u"查找下一个 (F3)"_s);
    toolBar->addSeparator();
    closeAction = toolBar->addAction(ToolIcon(this, u"window-close"_s, QStyle::SP_DialogCloseButton), u"关闭(&X)"_s);
    AnswerToolBarMnemonics(toolBar);

    // The standard Find key puts the cursor in the find field with its text selected, so typing
    // replaces the last search.
    auto *focusFind = new QAction(this);
    focusFind->setShortcut(QKeySequence::Find);
    addAction(focusFind);
    connect(focusFind, &QAction::triggered, this, [this] {
        findField->setFocus();
        findField->selectAll();
    });

    m_view = new ReportPageView(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(m_view, 1);

    connect(printAction, &QAction::triggered, this, &ReportPreviewDialog::print);
    connect(pdfAction, &QAction::triggered, this, &ReportPreviewDialog::exportPdf);
    connect(pageSetupAction, &QAction::triggered, this, &ReportPreviewDialog::pageSetup);
    connect(zoomBox, &QComboBox::currentIndexChanged, this, &ReportPreviewDialog::zoomChosen);
    connect(firstAction, &QAction::triggered, this, [this] { goToPage(0); });
    connect(previousAction, &QAction::triggered, this, [this] { goToPage(currentPage() - 1); });
    connect(nextAction, &QAction::triggered, this, [this] { goToPage(currentPage() + 1); });
    connect(lastAction, &QAction::triggered, this, [this] { goToPage(m_document.pageCount() - 1); });
    // The field counts from 1, the view from 0.
    connect(pageField, &QSpinBox::valueChanged, this, [this](int value) { goToPage(value - 1); });
    connect(findField, &QLineEdit::returnPressed, this, &ReportPreviewDialog::findNext);
    connect(findAction, &QAction::triggered, this, &ReportPreviewDialog::findNext);
    connect(closeAction, &QAction::triggered, this, &QDialog::reject);
    connect(m_view, &ReportPageView::currentPageChanged, this, &ReportPreviewDialog::showPage);

    // zoomChosen is already connected, so this sets the page-width zoom on the view before any
    // document is set.
    zoomBox->setCurrentIndex(zoomBox->findData(kPageWidth));
    documentChanged();
    // Set before maximising, so it is the size restoring the window returns to.
    resize(1000, 760); // the size it returns to when the operator restores it
    // A page is read best on the whole screen.
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowState(windowState() | Qt::WindowMaximized);
}

void ReportPreviewDialog::documentChanged()
{
    m_view->setDocument(&m_document);
    const int pages = m_document.pageCount();
    {
        const QSignalBlocker block(pageField);
        // An empty document gives the range 0..0 with 0 shown; blocked so these values do not call
        // goToPage.
        pageField->setRange(pages > 0 ? 1 : 0, pages);
        pageField->setValue(pages > 0 ? 1 : 0);
    }
    pageTotal->setText(u" / 共 %1 页 "_s.arg(pages));
    // Printing, export and find need at least one page.
    for (QAction *action : {printAction, pdfAction, findAction})
        action->setEnabled(pages > 0);
    // Item indices belong to the previous layout, so the next find starts afresh from the current
    // page.
    m_findText.clear();
    m_findPage = m_findItem = -1;
    showPage(m_view->currentPage());
}

void ReportPreviewDialog::zoomChosen()
{
    const int choice = zoomBox->currentData().toInt();
    if (choice == kWholePage)
        m_view->setZoom(ReportPageView::Zoom::WholePage);
    else if (choice == kPageWidth)
        m_view->setZoom(ReportPageView::Zoom::PageWidth);
    else
        m_view->setZoom(ReportPageView::Zoom::Percent, choice);
}

void ReportPreviewDialog::showPage(int page)
{
    const int pages = m_document.pageCount();
    const QSignalBlocker block(pageField);
    pageField->setValue(pages > 0 ? page + 1 : 0);
    firstAction->setEnabled(page > 0);
    previousAction->setEnabled(page > 0);
    // With one page, or none, all four paging actions end up disabled.
    nextAction->setEnabled(page < pages - 1);
    lastAction->setEnabled(page < pages - 1);
}

int ReportPreviewDialog::currentPage() const
{
    return m_view->currentPage();
}

void ReportPreviewDialog::goToPage(int page)
{
    m_view->goToPage(page);
    // Reads the page back from the view, which clamps the request, so field and actions show the
    // page actually reached.
    showPage(m_view->currentPage());
}

bool ReportPreviewDialog::findNext()
{
    return find(findField->text());
}

bool ReportPreviewDialog::find(const QString &text)
{
    const int pages = m_document.pageCount();
    if (text.isEmpty() || pages == 0)
        return false;
    int startPage = currentPage();
    int startItem = 0;
    // The same text again continues after the last match; new text starts at the current page's
    // first item.
    if (text == m_findText && m_findPage >= 0) {
        startPage = m_findPage;
        startItem = m_findItem + 1;
    }
    m_findText = text;
    WaitCursor wait; // a long report takes a moment to search through
    // Every page once from the start page on, and back round to the texts before the start.
    for (int step = 0; step <= pages; ++step) {
        const int page = (startPage + step) % pages;
        const QList<ReportPageText> items = m_document.pageTextItems(page);
        const int from = step == 0 ? startItem : 0;
        const int to = step == pages ? std::min<int>(startItem, int(items.size())) : int(items.size());
        for (int i = from; i < to; ++i) {
            // A match is any item containing the text, ignoring case.
            if (items.at(i).text.contains(text, Qt::CaseInsensitive)) {
                m_findPage = page;
                m_findItem = i;
                m_view->setMark(page, items.at(i).rectMm);
                showPage(m_view->currentPage());
                return true;
            }
        }
    }
    m_findPage = m_findItem = -1;
    m_view->setMark(-1, {});
    // The normal cursor returns before the message box opens.
    wait.restore();
    Messages::info(u"提示"_s, u"没有找到“%1”。"_s.arg(text), this);
    return false;
}

void ReportPreviewDialog::pageSetup()
{
    ReportPageSetupDialog dialog(m_document.reportTemplate().page, this);
    dialog.setBands(m_document.reportTemplate().bands);
    if (dialog.exec() == QDialog::Accepted)
        applyPageSetup(dialog.pageSetup());
}

void ReportPreviewDialog::applyPageSetup(const ReportPageSetup &page)
{
    // An unchanged setup is not laid out again.
    if (page == m_document.reportTemplate().page)
        return;
    WaitCursor wait;
    try {
        // The document is replaced only on success; after a ReportError the old layout stays
        // shown.
        m_document = m_document.withPageSetup(page);
    } catch (const ReportError &error) {
        wait.restore();
        Messages::databaseError(error.message(), this);
        return;
    }
    documentChanged();
}

void ReportPreviewDialog::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_title);
    // Full page puts the painter's origin at the paper's corner rather than the printable area's,
    // so positions come from the page setup's own margins.
    printer.setFullPage(true);
    printer.setPageLayout(ReportPageLayout(m_document.reportTemplate().page));
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(u"打印"_s);
    // The print dialog offers pages from 1 to the page count.
    dialog.setMinMax(1, m_document.pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    WaitCursor wait;
    if (!printTo(printer)) {
        wait.restore();
        Messages::warning(u"提示"_s, u"打印机无法开始打印，请检查打印机的设置。"_s, this);
    }
}

bool ReportPreviewDialog::printTo(QPrinter &printer) const
{
    const int pages = m_document.pageCount();
    int first = 0;
    int last = pages - 1;
    // Without a range every page prints. Example: 5 pages and a range of 2 to 9 give first 1 and
    // last 4.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage() - 1;
        last = std::min(last, printer.toPage() - 1);
    }
    QPainter painter;
    // An empty document or a printer that will not start gives false, which print reports as a
    // printer problem.
    if (pages == 0 || !painter.begin(&printer))
        return false;
    for (int page = first; page <= last; ++page) {
        // A new sheet is started between pages, not before the first.
        if (page > first && !printer.newPage())
            return false;
        m_document.paintPage(painter, page);
    }
    return painter.end();
}

QString ReportPreviewDialog::proposedPdfName() const
{
    // A name that cannot be a file name (a separator, or nothing) falls back to the title.
    const QString name = m_pdfName.trimmed();
    // Example: a name of "A/01" or "  " gives the title plus .pdf.
    const bool usable = !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && name != u"."_s &&
                        name != u".."_s;
    return (usable ? name : m_title) + u".pdf"_s;
}

void ReportPreviewDialog::exportPdf()
{
    QString folder = LastPdfFolder();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString path = Dialogs::getSaveFileName(this, u"导出PDF文件"_s, QDir(folder).filePath(proposedPdfName()),
                                            u"PDF文件 (*.pdf)"_s);
    if (path.isEmpty())
        return;
    // A name typed without any suffix gets .pdf; one with another suffix keeps it.
    if (QFileInfo(path).suffix().isEmpty())
        path += u".pdf"_s;
    WaitCursor wait;
    // WriteReportPdf's result is empty on success, otherwise the error text shown.
    const QString error = WriteReportPdf(m_document, path, m_title);
    wait.restore();
    if (!error.isEmpty()) {
        Messages::error(u"错误"_s, u"PDF文件“%1”保存失败：%2"_s.arg(QDir::toNativeSeparators(path), error), this);
        return;
    }
    // The folder is remembered only after a successful export, for the next proposal.
    LastPdfFolder() = QFileInfo(path).absolutePath();
    Messages::info(u"提示"_s, u"PDF文件导出成功！"_s, this);
}

} // namespace lumora
