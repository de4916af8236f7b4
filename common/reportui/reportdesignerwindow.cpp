/*
 * A dialog for editing one report template through its ReportDesignModel. The constructor creates
 * the canvas and the two property panels, then the actions, toolbar, field list and layout, and
 * connects them before choosing the opening zoom. Every edit, whether from a tool, menu, field
 * double click or shortcut, calls the model, and the model's signals keep the title, the status
 * line and the undo and redo buttons current. Deleting, renaming, removing a band and closing with
 * changes first show any question the model or window raises, and the step goes ahead only on Yes
 * or Save.
 */
#include "reportdesignerwindow.h"

#include "clock.h"
#include "db.h"
#include "dialogs.h"
#include "messages.h"
#include "reportbandpanel.h"
#include "reportdesigncanvas.h"
#include "reportdocument.h"
#include "reportfieldcaptions.h"
#include "reportfile.h"
#include "reporterror.h"
#include "reportobjectpanel.h"
#include "reportpagesetupdialog.h"
#include "reportpreview.h"
#include "reportsampledata.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoStack>
#include <QVBoxLayout>

namespace lumora {

namespace {

// Item data roles on the field list: field items carry their source and field name, while source
// headings and text items leave kFieldRole empty, which the double-click handler uses to tell them
// apart.
constexpr int kSourceRole = Qt::UserRole;
constexpr int kFieldRole = Qt::UserRole + 1;
// Each entry becomes a combo item whose data is the factor, so 150 is stored as 1.5; connectParts
// matches canvas zooms against these exact values.
const int kZoomPercents[] = {50, 75, 100, 150, 200, 300, 400};
// The widest the paper may be, in pixels at 96 dpi, for openAtFittingZoom to choose a zoom above
// 100 %.
constexpr double kFitWidthPx = 820;

// A themed icon if the desktop theme has one, otherwise the widget style's standard pixmap.
QIcon ThemeIcon(const char *name, QStyle::StandardPixmap fallback, const QWidget *widget)
{
    return QIcon::fromTheme(QString::fromLatin1(name), widget->style()->standardIcon(fallback));
}

} // namespace

// The canvas and panels must exist before createActions and the toolbar, whose handlers read
// m_canvas. The zoom combo is made in buildToolBar, before connectParts and openAtFittingZoom use
// it, and m_status is made before updateStatus reads it.
ReportDesignerWindow::ReportDesignerWindow(const QString &path, ReportDesignModel *model, QWidget *parent)
    : QDialog(parent), m_path(path), m_model(model)
{
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *tools = new QToolBar(this);
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout->addWidget(tools);

    m_canvas = new ReportDesignCanvas(m_model, this);
    m_objectPanel = new ReportObjectPanel(m_model, this);
    m_bandPanel = new ReportBandPanel(m_model, this);

    createActions();
    buildToolBar(tools);
    buildFieldList();
    layout->addWidget(buildPanels(), 1);
    m_status = new QLabel(this);
    layout->addWidget(m_status);
    connectParts();

    openAtFittingZoom();
    updateTitle();
    updateStatus();
    resize(1200, 780);
    // Focus on the canvas so arrow keys and the mouse work on the page at once.
    m_canvas->setFocus();
}

void ReportDesignerWindow::createActions()
{
    // Actions live on the window, so their keys work wherever the focus is; text fields keep
    // their own Delete, Ctrl+Z, Ctrl+C and Ctrl+V.
    m_save = new QAction(ThemeIcon("document-save", QStyle::SP_DialogSaveButton, this), QStringLiteral("保存"), this);
    m_save->setShortcut(QKeySequence::Save);
    connect(m_save, &QAction::triggered, this, [this] { save(); });
    m_preview = new QAction(ThemeIcon("document-print-preview", QStyle::SP_FileDialogContentsView, this),
                            QStringLiteral("预览"), this);
    connect(m_preview, &QAction::triggered, this, &ReportDesignerWindow::preview);
    // Undo and redo keep their captions, so the buttons after them never move under the mouse;
    // the step they would take back is in their tool tips ("撤销 删除").
    QUndoStack *steps = m_model->undoStack();
    m_undo = new QAction(ThemeIcon("edit-undo", QStyle::SP_ArrowBack, this), QStringLiteral("撤销"), this);
    m_undo->setShortcut(QKeySequence::Undo);
    m_redo = new QAction(ThemeIcon("edit-redo", QStyle::SP_ArrowForward, this), QStringLiteral("重做"), this);
    // Captures the stack and both actions by value; using m_undo as the connection context ends
    // the connections when that action is destroyed.
    const auto followSteps = [steps, undo = m_undo, redo = m_redo] {
        undo->setEnabled(steps->canUndo());
        undo->setToolTip(steps->canUndo() ? QStringLiteral("撤销 ") + steps->undoText() : QStringLiteral("撤销"));
        redo->setEnabled(steps->canRedo());
        redo->setToolTip(steps->canRedo() ? QStringLiteral("重做 ") + steps->redoText() : QStringLiteral("重做"));
    };
    // Sets the initial enabled state and tool tips before the stack emits anything.
    followSteps();
    connect(steps, &QUndoStack::indexChanged, m_undo, followSteps);
    connect(steps, &QUndoStack::cleanChanged, m_undo, followSteps);
    connect(m_undo, &QAction::triggered, steps, &QUndoStack::undo);
    connect(m_redo, &QAction::triggered, steps, &QUndoStack::redo);
    // Ctrl+Y is added next to the platform's own redo key, which differs between systems.
    m_redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence::Redo});
    m_copy = new QAction(ThemeIcon("edit-copy", QStyle::SP_FileIcon, this), QStringLiteral("复制"), this);
    m_copy->setShortcut(QKeySequence::Copy);
    // Copy and paste go straight to the model, while delete goes through deleteSelection so the
    // model's question can be shown first.
    connect(m_copy, &QAction::triggered, m_model, &ReportDesignModel::copySelection);
    m_paste = new QAction(ThemeIcon("edit-paste", QStyle::SP_FileLinkIcon, this), QStringLiteral("粘贴"), this);
    m_paste->setShortcut(QKeySequence::Paste);
    connect(m_paste, &QAction::triggered, m_model, &ReportDesignModel::paste);
    m_remove = new QAction(ThemeIcon("edit-delete", QStyle::SP_TrashIcon, this), QStringLiteral("删除"), this);
    m_remove->setShortcut(QKeySequence::Delete);
    connect(m_remove, &QAction::triggered, this, &ReportDesignerWindow::deleteSelection);
    auto *selectAll = new QAction(QStringLiteral("全选本栏"), this);
    selectAll->setShortcut(QKeySequence::SelectAll);
    // Selects every object in the current band only; with no current band (-1) nothing changes.
    connect(selectAll, &QAction::triggered, this, [this] {
        const int band = m_model->currentBand();
        if (band < 0)
            return;
        QList<ReportObjectRef> refs;
        for (int i = 0; i < m_model->report().bands.at(band).objects.size(); ++i)
            refs << ReportObjectRef{band, i};
        m_model->select(refs);
    });
    m_pageSetup = new QAction(ThemeIcon("document-properties", QStyle::SP_FileDialogDetailedView, this),
                              QStringLiteral("页面设置"), this);
    connect(m_pageSetup, &QAction::triggered, this, &ReportDesignerWindow::pageSetup);
    for (QAction *action : {m_save, m_preview, m_undo, m_redo, m_copy, m_paste, m_remove, selectAll, m_pageSetup})
        addAction(action);
}

void ReportDesignerWindow::buildToolBar(QToolBar *tools)
{
    tools->addAction(m_save);
    tools->addAction(m_preview);
    tools->addSeparator();
    tools->addAction(m_undo);
    tools->addAction(m_redo);
    tools->addAction(m_copy);
    tools->addAction(m_paste);
    tools->addAction(m_remove);
    tools->addSeparator();
    addInsertTools(tools);
    tools->addSeparator();
    tools->addAction(m_pageSetup);

    m_zoom = new QComboBox(tools);
    for (int percent : kZoomPercents)
        m_zoom->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    tools->addWidget(m_zoom);
    auto *snap = new QCheckBox(QStringLiteral("对齐网格"), tools);
    snap->setChecked(m_model->snapToGrid());
    tools->addWidget(snap);
    auto *grid = new QDoubleSpinBox(tools);
    // Grid spacing from 0.5 to 10 mm in half-millimetre steps, starting from the model's value.
    grid->setRange(0.5, 10);
    grid->setSingleStep(0.5);
    grid->setDecimals(1);
    grid->setSuffix(QStringLiteral(" 毫米"));
    grid->setValue(m_model->gridMm());
    tools->addWidget(grid);
    connect(snap, &QCheckBox::toggled, m_model, &ReportDesignModel::setSnapToGrid);
    // The new spacing goes to the model and the canvas is repainted.
    connect(grid, &QDoubleSpinBox::valueChanged, this, [this](double mm) {
        m_model->setGridMm(mm);
        m_canvas->update();
    });
    // The canvas reports the new zoom through zoomChanged, and connectParts sets this combo to the
    // same index, which emits nothing further, so the two do not loop.
    connect(m_zoom, &QComboBox::currentIndexChanged, this,
            [this] { m_canvas->setZoom(m_zoom->currentData().toDouble()); });
}

void ReportDesignerWindow::addInsertTools(QToolBar *tools)
{
    auto *text = tools->addAction(QStringLiteral("文本"));
    // Each insert tool puts its object in the model's current band at the canvas's last clicked
    // empty spot.
    connect(text, &QAction::triggered, this, [this] {
        m_model->insertText(m_model->currentBand(), m_canvas->insertionPointMm(), QStringLiteral("文本"));
    });
    auto *fieldButton = new QToolButton(tools);
    fieldButton->setText(QStringLiteral("字段"));
    fieldButton->setPopupMode(QToolButton::InstantPopup);
    // The menu is built once here from the template's declared sources.
    fieldButton->setMenu(fieldMenu(false));
    tools->addWidget(fieldButton);
    connect(tools->addAction(QStringLiteral("线条")), &QAction::triggered, this,
            [this] { m_model->insertLine(m_model->currentBand(), m_canvas->insertionPointMm()); });
    connect(tools->addAction(QStringLiteral("矩形")), &QAction::triggered, this,
            [this] { m_model->insertRectangle(m_model->currentBand(), m_canvas->insertionPointMm()); });
    auto *barcodeButton = new QToolButton(tools);
    barcodeButton->setText(QStringLiteral("条码"));
    barcodeButton->setPopupMode(QToolButton::InstantPopup);
    barcodeButton->setMenu(fieldMenu(true));
    tools->addWidget(barcodeButton);
    connect(tools->addAction(QStringLiteral("图片")), &QAction::triggered, this, &ReportDesignerWindow::insertImage);
}

void ReportDesignerWindow::buildFieldList()
{
    // The sources and fields the program hands this template, and the texts it fills. A double
    // click inserts a field, or finds the text on the page.
    m_fields = new QTreeWidget(this);
    m_fields->setHeaderLabels({QStringLiteral("字段列表"), QStringLiteral("名称")});
    try {
        // Caption lookups that fail with a database error leave m_captions empty.
        m_captions = ReadReportFieldCaptions();
    } catch (const DbError &) {
        // Without the captions the names still serve.
    }
    for (const ReportDeclaredSource &source : m_model->report().declaration.sources) {
        auto *top = new QTreeWidgetItem(m_fields, {source.name});
        for (const QString &field : source.fields) {
            // The second column shows the field's caption, or stays empty when there is none.
            auto *item = new QTreeWidgetItem(top, {field, m_captions.value(field)});
            item->setData(0, kSourceRole, source.name);
            item->setData(0, kFieldRole, field);
        }
    }
    // A heading for the program-filled texts is added only when the template declares some.
    if (!m_model->report().declaration.texts.isEmpty()) {
        auto *texts = new QTreeWidgetItem(m_fields, {QStringLiteral("程序填写的文字")});
        for (const QString &name : m_model->report().declaration.texts)
            new QTreeWidgetItem(texts, {name});
    }
    m_fields->expandAll();
    // Field items insert a field at the insertion point; any other item, including source
    // headings, is compared case-insensitively with every object's name, and select is called for
    // each match.
    connect(m_fields, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (!item->data(0, kFieldRole).toString().isEmpty()) {
            insertFieldAt(item->data(0, kSourceRole).toString(), item->data(0, kFieldRole).toString(), false);
            return;
        }
        const ReportTemplate &report = m_model->report();
        for (int band = 0; band < report.bands.size(); ++band) {
            for (int i = 0; i < report.bands.at(band).objects.size(); ++i) {
                if (report.bands.at(band).objects.at(i).name.compare(item->text(0), Qt::CaseInsensitive) == 0)
                    m_model->select({{band, i}});
            }
        }
    });
}

QWidget *ReportDesignerWindow::buildPanels()
{
    // The field list, the page and the property panels side by side.
    auto *scroll = new QScrollArea(this);
    // The canvas sits in a scroll area, centred horizontally and kept at the top on a dark
    // background.
    scroll->setWidget(m_canvas);
    scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll->setBackgroundRole(QPalette::Dark);

    auto *side = new QWidget(this);
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    auto *objectBox = new QGroupBox(QStringLiteral("对象属性"), side);
    (new QVBoxLayout(objectBox))->addWidget(m_objectPanel);
    auto *bandBox = new QGroupBox(QStringLiteral("栏"), side);
    (new QVBoxLayout(bandBox))->addWidget(m_bandPanel);
    sideLayout->addWidget(objectBox);
    // The band box takes any spare height below the object box.
    sideLayout->addWidget(bandBox, 1);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_fields);
    splitter->addWidget(scroll);
    splitter->addWidget(side);
    // Only the page column stretches when the window grows; the field list and side panels keep
    // their widths.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({170, 600, 300});
    return splitter;
}

void ReportDesignerWindow::connectParts()
{
    connect(m_canvas, &ReportDesignCanvas::zoomChanged, this, [this](double zoom) {
        // findData compares the factor exactly, so a zoom that is not in kZoomPercents leaves the
        // combo as it was while the status line still updates.
        const int index = m_zoom->findData(zoom);
        if (index >= 0)
            m_zoom->setCurrentIndex(index);
        updateStatus();
    });
    connect(m_canvas, &ReportDesignCanvas::deleteRequested, this, &ReportDesignerWindow::deleteSelection);
    connect(m_objectPanel, &ReportObjectPanel::renameRequested, this, &ReportDesignerWindow::renameSelected);
    connect(m_bandPanel, &ReportBandPanel::removeRequested, this, &ReportDesignerWindow::removeBand);
    // The clean state of the undo stack drives the " *" in the title.
    connect(m_model->undoStack(), &QUndoStack::cleanChanged, this, &ReportDesignerWindow::updateTitle);
    connect(m_model, &ReportDesignModel::changed, this, &ReportDesignerWindow::updateStatus);
    connect(m_model, &ReportDesignModel::selectionChanged, this, &ReportDesignerWindow::updateStatus);
}

void ReportDesignerWindow::openAtFittingZoom()
{
    // The largest zoom that shows the paper's width: labels large, A4 as it is.
    int fit = m_zoom->findData(1.0);
    for (int i = 0; i < m_zoom->count(); ++i) {
        // Walks up from 100 % and keeps each zoom at which the paper fits kFitWidthPx. A4 at 210
        // mm is about 794 px at 1.0 and 1191 px at 1.5, so it opens at 100 %; a 50 mm label is
        // about 756 px at 4.0 and opens at 400 %. Paper wider than 820 px at 100 % still opens at
        // 100 %.
        if (i >= fit && m_model->report().page.pageWidthMm() * m_zoom->itemData(i).toDouble() * 96 / 25.4 <= kFitWidthPx)
            fit = i;
    }
    m_zoom->setCurrentIndex(fit);
    m_canvas->setZoom(m_zoom->currentData().toDouble());
}

QMenu *ReportDesignerWindow::fieldMenu(bool barcode)
{
    // One submenu per declared source, one entry per field, showing the caption after two spaces
    // when there is one.
    auto *menu = new QMenu(this);
    for (const ReportDeclaredSource &source : m_model->report().declaration.sources) {
        QMenu *sub = menu->addMenu(source.name);
        for (const QString &field : source.fields) {
            // Copied so the lambda holds its own source name, field and barcode flag after the
            // loop ends.
            const QString sourceName = source.name;
            const QString caption = m_captions.value(field);
            sub->addAction(caption.isEmpty() ? field : field + QStringLiteral("  ") + caption, this,
                           [this, sourceName, field, barcode] { insertFieldAt(sourceName, field, barcode); });
        }
    }
    // The menu is empty only when the template declares no sources; a source without fields still
    // adds an empty submenu.
    if (menu->isEmpty()) {
        menu->addAction(QStringLiteral("（此报表没有声明字段）"))->setEnabled(false);
        if (barcode) {
            // With no declared fields the barcode menu can still insert a 40 × 12 mm barcode with
            // fixed sample digits at the insertion point.
            menu->addAction(QStringLiteral("条码（内容自填）"), this, [this] {
                ReportObject barcode;
                barcode.kind = ReportObjectKind::Barcode;
                barcode.name = QStringLiteral("Barcode1");
                barcode.xMm = m_canvas->insertionPointMm().x();
                barcode.yMm = m_canvas->insertionPointMm().y();
                barcode.widthMm = 40;
                barcode.heightMm = 12;
                barcode.text = QStringLiteral("0123456789");
                m_model->insertObject(m_model->currentBand(), barcode);
            });
        }
    }
    return menu;
}

void ReportDesignerWindow::insertFieldAt(const QString &source, const QString &field, bool barcode)
{
    const int band = m_model->currentBand();
    if (barcode)
        m_model->insertBarcode(band, m_canvas->insertionPointMm(), source, field);
    else
        m_model->insertField(band, m_canvas->insertionPointMm(), source, field);
}

void ReportDesignerWindow::updateTitle()
{
    // The file name alone, followed by " *" while the model reports unsaved changes.
    setWindowTitle(QStringLiteral("报表设计 - %1%2")
                       .arg(QFileInfo(m_path).fileName(), m_model->isModified() ? QStringLiteral(" *") : QString()));
}

void ReportDesignerWindow::updateStatus()
{
    // The zoom percent, then the name and box in mm of a single selected object, or the count when
    // several are selected.
    QString text = QStringLiteral("缩放 %1%").arg(qRound(m_canvas->zoom() * 100));
    const QList<ReportObjectRef> &selection = m_model->selection();
    if (selection.size() == 1) {
        const ReportObject &o = m_model->object(selection.first());
        text += QStringLiteral("    %1：左 %2  上 %3  宽 %4  高 %5（毫米）")
                    .arg(o.name)
                    .arg(o.xMm)
                    .arg(o.yMm)
                    .arg(o.widthMm)
                    .arg(o.heightMm);
    } else if (selection.size() > 1) {
        text += QStringLiteral("    已选 %1 个对象").arg(selection.size());
    }
    m_status->setText(text);
}

bool ReportDesignerWindow::save()
{
    // The model returns a message only on failure, and the window shows it.
    if (const std::optional<MessageText> failed = m_model->save(m_path)) {
        Messages::show(*failed, this);
        return false;
    }
    return true;
}

void ReportDesignerWindow::preview()
{
    // Works on a copy so that filling the declared texts with their own names never reaches the
    // model.
    ReportTemplate report = m_model->report();
    FillDeclaredTextsWithNames(report);
    try {
        // Sample rows are at least 3, or twice the label columns: 4 columns give 8 rows, 1 column
        // gives 3.
        const ReportData data = ReportSampleData(report, std::max(3, 2 * report.page.columns));
        const ReportDocument document = ReportDocument::layOut(report, data, Clock::today());
        ShowReportPreview(document, QFileInfo(m_path).completeBaseName(), this);
    } catch (const ReportError &error) {
        // A ReportError from sample data or layout is shown as a database error.
        Messages::databaseError(error.message(), this);
    }
}

void ReportDesignerWindow::deleteSelection()
{
    // Nothing to delete: no question is asked.
    if (m_model->selection().isEmpty())
        return;
    if (const std::optional<MessageText> question = m_model->questionBeforeDelete()) {
        // No is the default button, so pressing Enter keeps the objects.
        if (Messages::show(*question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this) != QMessageBox::Yes)
            return;
    }
    m_model->deleteSelection();
}

void ReportDesignerWindow::renameSelected(const QString &name)
{
    // A rename applies only to a single selected object.
    if (m_model->selection().size() != 1)
        return;
    const ReportObjectRef ref = m_model->selection().first();
    if (const std::optional<MessageText> question = m_model->questionBeforeRename(ref, name)) {
        if (Messages::show(*question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this) != QMessageBox::Yes) {
            emit m_model->selectionChanged(); // the panel shows the old name again
            return;
        }
    }
    // The model may still refuse the name, e.g. after the question was accepted.
    if (const std::optional<MessageText> refused = m_model->renameObject(ref, name)) {
        Messages::show(*refused, this);
        // Emitted again so the object panel goes back to the name the model kept.
        emit m_model->selectionChanged();
    }
}

void ReportDesignerWindow::removeBand(int band)
{
    // Only asks when the model has a question about this band; otherwise the band is removed at
    // once.
    if (const std::optional<MessageText> question = m_model->questionBeforeRemoveBand(band)) {
        if (Messages::show(*question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this) != QMessageBox::Yes)
            return;
    }
    m_model->removeBand(band);
}

void ReportDesignerWindow::pageSetup()
{
    // The dialog starts from the current page with label columns shown and is given the bands;
    // nothing changes unless it is accepted and the model takes the new setup.
    ReportPageSetupDialog dialog(m_model->report().page, this, ReportPageSetupDialog::LabelColumns::Shown);
    dialog.setBands(m_model->report().bands);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (const std::optional<MessageText> refused = m_model->setPageSetup(dialog.pageSetup()))
        Messages::show(*refused, this);
}

void ReportDesignerWindow::insertImage()
{
    const QString file = Dialogs::getOpenFileName(this, QStringLiteral("插入图片"), QString(),
                                                  QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp *.gif)"));
    if (file.isEmpty())
        return;
    QImageReader reader(file);
    // A null image means the file could not be read, and the reader's error text is shown with its
    // name.
    const QImage image = reader.read();
    if (image.isNull()) {
        Messages::warning(QStringLiteral("提示"),
                          QStringLiteral("无法读取图片文件“%1”：%2。").arg(QFileInfo(file).fileName(), reader.errorString()),
                          this);
        return;
    }
    // Templates keep pictures as PNG, whatever they were read from.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Re-encoding to PNG happens before the size check, so the limit applies to the PNG bytes
    // rather than to the chosen file.
    image.save(&buffer, "PNG");
    if (png.size() > kLargestReportImageBytes) {
        Messages::warning(QStringLiteral("提示"),
                          QStringLiteral("图片“%1”太大：报表中的图片不能超过 %2 MB，请先缩小图片。")
                              .arg(QFileInfo(file).fileName())
                              .arg(kLargestReportImageBytes / 1024 / 1024),
                          this);
        return;
    }
    m_model->insertImage(m_model->currentBand(), m_canvas->insertionPointMm(), png);
}

void ReportDesignerWindow::reject()
{
    if (m_model->isModified()) {
        const MessageText question{QStringLiteral("提示"),
                                   QStringLiteral("报表“%1”已经修改，要保存修改吗？").arg(QFileInfo(m_path).fileName()),
                                   MessageIcon::Question};
        // Save is the default; a failed save keeps the window open, Discard closes without saving,
        // and Cancel or dismissing the box keeps it open.
        switch (Messages::show(question, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                               QMessageBox::Save, this)) {
        case QMessageBox::Save:
            if (!save())
                return;
            break;
        case QMessageBox::Discard:
            break;
        default:
            return;
        }
    }
    QDialog::reject();
}

} // namespace lumora
