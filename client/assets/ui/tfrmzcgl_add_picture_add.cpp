/*
 * Builds the dialog that adds a photo to an asset or replaces one stored photo. Choosing a file
 * loads it through AssetPhotos::ReadFile, keeps it in m_file and previews the image. OK checks the
 * picture and the description, then inserts or replaces inside a transaction. After an add the
 * dialog clears itself and stays open; after a replace it closes. In Replace mode setReplaced
 * supplies m_id and must run before the dialog is used.
 */
#include "tfrmzcgl_add_picture_add.h"

#include "dialogkeys.h"
#include "dialogs.h"
#include "messages.h"
#include "photopreview.h"
#include "transactionui.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumora {

const QString Tfrmzcgl_add_picture_add::kFileFilter = QStringLiteral(
    "All (*.jpg *.jpeg *.bmp);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;Bitmaps (*.bmp)");

Tfrmzcgl_add_picture_add::Tfrmzcgl_add_picture_add(Mode mode, const QString &zcbh, QWidget *parent)
    : QDialog(parent), m_mode(mode)
{
    setObjectName(QStringLiteral("frmzcgl_add_picture_add"));
    setWindowTitle(mode == Mode::Add ? QStringLiteral("添加资产图片") : QStringLiteral("修改资产图片"));

    Edtzcbh = new QLineEdit(zcbh);
    Edtzcbh->setObjectName(QStringLiteral("Edtzcbh"));
    // The asset number can only come from the caller; the user cannot type one.
    Edtzcbh->setReadOnly(true);
    Edttpms = new QLineEdit;
    Edttpms->setObjectName(QStringLiteral("Edttpms"));
    DialogKeys::storedIn(Edttpms, QStringLiteral("zctp"), QStringLiteral("tpmc"));
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("资产编号"), Edtzcbh);
    fields->addRow(QStringLiteral("图片名称描述"), Edttpms);

    Image1 = new PhotoPreview;
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setCaption(QStringLiteral("图片浏览区"));
    Image1->setStretch(true);
    auto *panel = new QGroupBox;
    panel->setObjectName(QStringLiteral("Panel1"));
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(Image1);

    BtnSelectPic = new QPushButton(QStringLiteral("选择图片(&S)"));
    BtnSelectPic->setObjectName(QStringLiteral("BtnSelectPic"));
    Btnok = new QPushButton(QStringLiteral("确定(&O)"));
    Btnok->setObjectName(QStringLiteral("Btnok"));
    Btnclose = new QPushButton(QStringLiteral("取消(&C)"));
    Btnclose->setObjectName(QStringLiteral("Btnclose"));
    DialogKeys::cancelButton(Btnclose);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnSelectPic);
    buttons->addStretch();
    buttons->addWidget(Btnok);
    buttons->addWidget(Btnclose);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(panel, 1);
    layout->addLayout(buttons);
    setFixedSize(460, 440);

    connect(BtnSelectPic, &QPushButton::clicked, this, &Tfrmzcgl_add_picture_add::BtnSelectPicClick);
    connect(Btnok, &QPushButton::clicked, this, &Tfrmzcgl_add_picture_add::BtnokClick);
    connect(Btnclose, &QPushButton::clicked, this, &QDialog::reject);
    DialogKeys::install(this);
}

void Tfrmzcgl_add_picture_add::setReplaced(qint64 id, const QString &tpmc, const QImage &picture)
{
    // m_file stays empty here, so a replace saved without choosing a file keeps the stored
    // picture.
    m_id = id;
    Edttpms->setText(tpmc);
    Image1->setCaption(QStringLiteral("正在预览图片，请稍候......"));
    // An empty picture leaves the preview empty, and OK then refuses until a file is chosen.
    Image1->setPicture(picture);
}

void Tfrmzcgl_add_picture_add::BtnSelectPicClick()
{
    // Without an asset number there is nothing to attach a photo to, so the dialog closes after
    // the warning.
    if (Edtzcbh->text().trimmed().isEmpty()) {
        Messages::warning(QStringLiteral("提醒"),
                          QStringLiteral("没有事先选择要增加图片信息的资产！请返回选择对应的资产。"), this);
        reject();
        return;
    }
    const QString path = Dialogs::getOpenFileName(this, QStringLiteral("选择图片"), {}, kFileFilter);
    if (path.isEmpty())
        return;
    // A refused file changes nothing: what was chosen before stays.
    const PhotoFileRead read = AssetPhotos::ReadFile(path);
    if (read.refusal) {
        Messages::show(*read.refusal, this);
        return;
    }
    // With neither a refusal nor a file, nothing changes and no message is shown.
    if (!read.file)
        return;
    m_file = read.file;
    Image1->setPicture(read.shown);
}

void Tfrmzcgl_add_picture_add::BtnokClick()
{
    // The checks run in this order, and focus goes to the control that needs fixing.
    if (!Image1->hasPicture()) {
        Messages::info(QStringLiteral("提醒"), QStringLiteral("请选择资产图片！"), this);
        BtnSelectPic->setFocus();
        return;
    }
    const QString tpmc = Edttpms->text().trimmed();
    if (tpmc.isEmpty()) {
        Messages::info(QStringLiteral("提醒"), QStringLiteral("请输入图片名称描述信息！"), this);
        Edttpms->setFocus();
        return;
    }
    const QString zcbh = Edtzcbh->text().trimmed();
    if (m_mode == Mode::Add) {
        qint64 id = 0;
        // m_file is set whenever the preview holds a picture in add mode.
        const PhotoFile file = *m_file;
        // If the transaction fails the dialog keeps the chosen file and the description, so the
        // user can retry.
        if (!RunInTransaction(
                this, [&] { id = AssetPhotos().insert(zcbh, tpmc, file); },
                MessageText{QStringLiteral("提醒"), QStringLiteral("图片添加成功！"),
                            MessageIcon::Information}))
            return;
        // Clearing the file, the preview and the description makes the next add start fresh;
        // hasPicture is false until a new file is chosen.
        m_file.reset();
        Image1->clear();
        Edttpms->clear();
        if (onSaved)
            onSaved(id);
        return;
    }
    // Without a new file the stored picture stays as it is, byte for byte.
    const std::optional<PhotoFile> file = m_file;
    if (!RunInTransaction(
            this, [&] { AssetPhotos().replace(m_id, tpmc, file); },
            MessageText{QStringLiteral("提醒"), QStringLiteral("图片信息修改成功！"),
                        MessageIcon::Information}))
        return;
    if (onSaved)
        onSaved(m_id);
    // A replace closes the dialog only after onSaved has let the photo window reload.
    accept();
}

} // namespace lumora
