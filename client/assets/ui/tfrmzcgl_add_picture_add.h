// The photo dialog: picks a picture file and stores it as a new photo of the asset (staying open
// for the next one) or in place of the photo window's current one.
#pragma once

#include "assetphotos.h"

#include <QDialog>
#include <QImage>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace lumora {

class PhotoPreview;

class Tfrmzcgl_add_picture_add : public QDialog {
    Q_OBJECT

public:
    // Add: a new photo of zcbh. Replace: the row id, shown with its description and picture.
    enum class Mode { Add, Replace };
    Tfrmzcgl_add_picture_add(Mode mode, const QString &zcbh, QWidget *parent = nullptr);
    void setReplaced(qint64 id, const QString &tpmc, const QImage &picture);

    // Runs after each save with the row written, so the photo window shows it.
    std::function<void(qint64 id)> onSaved;

    Mode mode() const { return m_mode; }
    // The file chosen last that loaded, if any.
    const std::optional<PhotoFile> &chosenFile() const { return m_file; }

    void BtnSelectPicClick();
    void BtnokClick();

    QLineEdit *Edtzcbh = nullptr;
    QLineEdit *Edttpms = nullptr;
    PhotoPreview *Image1 = nullptr; // in the panel "图片浏览区"
    QPushButton *BtnSelectPic = nullptr;
    QPushButton *Btnok = nullptr;
    QPushButton *Btnclose = nullptr;

    static const QString kFileFilter;

private:
    Mode m_mode;
    qint64 m_id = 0;
    std::optional<PhotoFile> m_file;
};

} // namespace lumora
