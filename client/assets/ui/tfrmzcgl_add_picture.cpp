/*
 * Builds the window that lists one asset's photos and keeps a preview in step with the grid's
 * current row. The constructor only builds the controls and wires them. The first show runs
 * FormShow, which queries the photo rows by asset number into m_model. loadList makes a row
 * current and then calls DBGridEh1CellClick. DBGridEh1CellClick reads a single picture by id, and
 * only when that id differs from m_shownId, so m_shownId ties the preview to the row it shows. Add
 * and edit open the photo dialog, whose onSaved reloads the list on the saved id; delete removes
 * in a transaction and reloads at the same row index.
 */
#include "tfrmzcgl_add_picture.h"

#include "assetphotos.h"
#include "databaseerror.h"
#include "datagrid.h"
#include "dialogkeys.h"
#include "gridtableview.h"
#include "messages.h"
#include "photopreview.h"
#include "queryrowsmodel.h"
#include "tfrmviewphoto.h"
#include "tfrmzcgl_add_picture_add.h"
#include "toolbarmnemonics.h"
#include "transactionui.h"
#include "waitcursor.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

namespace lumora {

namespace {

const QString kPreviewCaption = QStringLiteral("图片浏览区，请在上面表格内单击浏览图片");

} // namespace

Tfrmzcgl_add_picture::Tfrmzcgl_add_picture(const QString &zcbh, bool readOnly, QWidget *parent)
    : QDialog(parent), m_zcbh(zcbh)
{
    setObjectName(QStringLiteral("frmzcgl_add_picture"));
    setSizeGripEnabled(true);

    auto *tools = new QToolBar(this);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    AnswerToolBarMnemonics(tools);
    const auto addTool = [&](const char *name, const QString &text) {
        QAction *action = tools->addAction(text);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    TBtnAddPic = addTool("TBtnAddPic", QStringLiteral("添加照片(&A)"));
    TBtnEditPic = addTool("TBtnEditPic", QStringLiteral("修改照片(&E)"));
    TBtnDeletePic = addTool("TBtnDeletePic", QStringLiteral("删除照片(&D)"));
    TBtnClose = addTool("TBtnClose", QStringLiteral("关闭(&X)"));
    tools->addSeparator();
    CheckBox1 = new QCheckBox(QStringLiteral("图片自适应"));
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    tools->addWidget(CheckBox1);
    for (QAction *action : {TBtnAddPic, TBtnEditPic, TBtnDeletePic})
        action->setEnabled(!readOnly);

    // The dialog owns the model; the grid only shows it.
    m_model = new QueryRowsModel(this);
    m_model->setObjectName(QStringLiteral("FDQuery8"));
    DBGridEh1 = new DataGrid;
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setModel(m_model);
    GridSettings settings;
    settings.freezable = false;
    settings.leftAligned = {QStringLiteral("tpmc")};
    settings.footerLabel = QStringLiteral("图片共计：");
    DBGridEh1->applyLayout(
        GridLayout(QString(), {{0, QStringLiteral("zcbh"), QStringLiteral("资产编号"), 120, true, 0},
                               {0, QStringLiteral("tpmc"), QStringLiteral("图片名称描述"), 300, true, 1}}),
        settings);
    // With single selection the current row is the one row that currentId, edit and delete act on.
    DBGridEh1->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridEh1->setToolTip(QStringLiteral("双击修改该资产的图片"));

    Image1 = new PhotoPreview;
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setToolTip(QStringLiteral("双击查看大图"));
    Image1->setCaption(kPreviewCaption);

    auto *splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(DBGridEh1);
    splitter->addWidget(Image1);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 2);
    // A few rows of the list above the picture.
    splitter->setSizes({180, 400});

    // This hidden label keeps the asset number that TBtnAddPicClick passes to the photo dialog.
    Lblzcbh = new QLabel(zcbh, this);
    Lblzcbh->setObjectName(QStringLiteral("Lblzcbh"));
    Lblzcbh->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tools);
    layout->addWidget(splitter, 1);
    resize(640, 600);

    connect(TBtnAddPic, &QAction::triggered, this, &Tfrmzcgl_add_picture::TBtnAddPicClick);
    connect(TBtnEditPic, &QAction::triggered, this, &Tfrmzcgl_add_picture::TBtnEditPicClick);
    connect(TBtnDeletePic, &QAction::triggered, this, &Tfrmzcgl_add_picture::TBtnDeletePicClick);
    connect(TBtnClose, &QAction::triggered, this, &QDialog::reject);
    connect(CheckBox1, &QCheckBox::toggled, this, &Tfrmzcgl_add_picture::CheckBox1Click);
    connect(Image1, &PhotoPreview::doubleClicked, this, &Tfrmzcgl_add_picture::Image1DblClick);
    // Each change of the current row drives the preview, so moving through the list reads pictures
    // one at a time.
    connect(DBGridEh1, &DataGrid::currentRowChanged, this, &Tfrmzcgl_add_picture::DBGridEh1CellClick);
    // Read-only: the row's double click does nothing, as the edit button is off.
    connect(DBGridEh1, &DataGrid::rowDoubleClicked, this, [this] {
        if (TBtnEditPic->isEnabled())
            TBtnEditPicClick();
    });
    DialogKeys::install(this, {true, false});
}

Tfrmzcgl_add_picture::~Tfrmzcgl_add_picture()
{
    // The grid is detached first, so it does not keep pointing at the model while the dialog's
    // children are destroyed.
    DBGridEh1->setModel(nullptr);
}

void Tfrmzcgl_add_picture::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // m_shown is set inside FormShow, so hiding and showing the window again neither reloads the
    // list nor resets the checkbox.
    if (!m_shown)
        FormShow();
}

void Tfrmzcgl_add_picture::FormShow()
{
    m_shown = true;
    setWindowTitle(QStringLiteral("资产编号为“") + m_zcbh + QStringLiteral("”的图片信息"));
    Lblzcbh->setText(m_zcbh);
    CheckBox1->setChecked(true);
    // The explicit call applies stretch and caption even when setChecked changed nothing and
    // emitted no toggled signal.
    CheckBox1Click();
    loadList();
}

qint64 Tfrmzcgl_add_picture::currentId() const
{
    // 0 stands for no row, and every caller checks for it.
    return m_model->rowCount() > 0 ? DBGridEh1->currentId() : 0;
}

void Tfrmzcgl_add_picture::loadList(qint64 id, int row)
{
    // m_shownId is reset so the current row's picture is read again after a replace. Example:
    // photo 7 is replaced, loadList(7) makes 7 current, and 7 no longer equals m_shownId.
    m_shownId = 0;
    Image1->clear();
    {
        WaitCursor wait;
        try {
            m_model->setQuery(AssetPhotos::ListSelect(), {m_zcbh});
        } catch (const DbError &error) {
            // The busy cursor is restored before the error box appears.
            wait.restore();
            // After a failed query the grid is emptied, so no rows from the earlier list remain.
            m_model->clearRows();
            ShowDatabaseError(error, DatabaseAction::Read, this);
            return;
        }
    }
    const int count = m_model->rowCount();
    if (count == 0)
        return;
    // Example: deleting row 4 of 5 calls loadList(0, 4). With 4 rows left, qBound(0, 4, 3) gives
    // 3, the new last row. An id that is not found gives -1 and falls back to the row index.
    const int target = id != 0 ? m_model->rowOfId(id) : -1;
    DBGridEh1->goToId(m_model->rowId(target >= 0 ? target : qBound(0, row, count - 1)));
    // The preview was just cleared and m_shownId reset, so this call reads the picture. If
    // currentRowChanged already did so, this call returns at once because the id matches.
    DBGridEh1CellClick();
}

void Tfrmzcgl_add_picture::DBGridEh1CellClick()
{
    const qint64 id = currentId();
    // Repeated signals for the same row do not read the picture again.
    if (id == 0 || id == m_shownId)
        return;
    Image1->clear();
    // m_shownId is set before the read and reset to 0 on failure, so making the same row current
    // again retries the read.
    m_shownId = id;
    std::optional<StoredPhoto> stored;
    try {
        WaitCursor wait;
        stored = AssetPhotos().photo(id);
        // Only reads that succeed are counted.
        ++m_picturesRead;
    } catch (const DbError &error) {
        m_shownId = 0;
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return;
    }
    // A type other than "jpg" or "bmp" leaves the preview empty.
    if (stored)
        Image1->setPicture(DecodePhoto(stored->photo, stored->photo_type));
}

void Tfrmzcgl_add_picture::CheckBox1Click()
{
    // The caption shows only in fit mode; without stretch the preview shows no caption.
    const bool fit = CheckBox1->isChecked();
    Image1->setStretch(fit);
    Image1->setCaption(fit ? kPreviewCaption : QString());
}

void Tfrmzcgl_add_picture::Image1DblClick()
{
    if (!Image1->hasPicture()) {
        Messages::info(QStringLiteral("提醒"), QStringLiteral("没有照片，无法查看大图！"), this);
        return;
    }
    Tfrmviewphoto viewer(Image1->picture(), this);
    viewer.exec();
}

void Tfrmzcgl_add_picture::TBtnAddPicClick()
{
    // The dialog stays open after each add, and every save reloads this list on the new row.
    Tfrmzcgl_add_picture_add dialog(Tfrmzcgl_add_picture_add::Mode::Add, Lblzcbh->text(), this);
    dialog.onSaved = [this](qint64 id) { loadList(id); };
    dialog.exec();
}

void Tfrmzcgl_add_picture::TBtnEditPicClick()
{
    const qint64 id = currentId();
    if (id == 0) {
        Messages::info(QStringLiteral("提醒"), QStringLiteral("没有要修改的资产图片信息！"), this);
        return;
    }
    const int row = DBGridEh1->currentRow();
    Tfrmzcgl_add_picture_add dialog(Tfrmzcgl_add_picture_add::Mode::Replace,
                                    m_model->text(row, m_model->columnOf(QStringLiteral("zcbh"))), this);
    // The preview holds the current row's picture already.
    dialog.setReplaced(id, m_model->text(row, m_model->columnOf(QStringLiteral("tpmc"))),
                       m_shownId == id ? Image1->picture() : QImage());
    dialog.onSaved = [this](qint64 saved) { loadList(saved); };
    dialog.exec();
}

void Tfrmzcgl_add_picture::TBtnDeletePicClick()
{
    const qint64 id = currentId();
    if (id == 0) {
        Messages::info(QStringLiteral("提醒"), QStringLiteral("没有要删除的资产图片信息！"), this);
        return;
    }
    const int row = DBGridEh1->currentRow();
    const QString tpmc = m_model->text(row, m_model->columnOf(QStringLiteral("tpmc")));
    if (!Messages::question(QStringLiteral("提示"),
                            QStringLiteral("确实要删除该资产的“") + tpmc + QStringLiteral("”图片信息吗？"),
                            this))
        return;
    // The list is reloaded whether or not the transaction succeeded.
    RunInTransaction(this, [id] { AssetPhotos().remove(id); });
    // Deleted or gone meanwhile: the list shows what is stored now, on the row that took its place.
    loadList(0, row);
}

} // namespace lumora
