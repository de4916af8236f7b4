// The photo window of one asset: lists its photos, previews the current one (its picture read
// alone, by id, when its row becomes current) and adds, replaces and deletes photos. Read-only
// from the register, where the three editing buttons are off and a double click on a row does
// nothing; previewing, stretching and the large view stay.
#pragma once

#include <QDialog>

class QAction;
class QCheckBox;
class QLabel;

namespace lumora {

class DataGrid;
class PhotoPreview;
class QueryRowsModel;

class Tfrmzcgl_add_picture : public QDialog {
    Q_OBJECT

public:
    Tfrmzcgl_add_picture(const QString &zcbh, bool readOnly, QWidget *parent = nullptr);
    ~Tfrmzcgl_add_picture() override;

    void FormShow();
    // Shows the picture of the current row (nothing without rows).
    void DBGridEh1CellClick();
    void CheckBox1Click();
    void Image1DblClick();
    void TBtnAddPicClick();
    void TBtnEditPicClick();
    void TBtnDeletePicClick();

    QAction *TBtnAddPic = nullptr;
    QAction *TBtnEditPic = nullptr;
    QAction *TBtnDeletePic = nullptr;
    QAction *TBtnClose = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    DataGrid *DBGridEh1 = nullptr;
    PhotoPreview *Image1 = nullptr; // the preview panel, with its caption
    QLabel *Lblzcbh = nullptr;

    // How many pictures the window has read from the database.
    int picturesRead() const { return m_picturesRead; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Reads the list again and makes the row with id current (else the row at index, else none).
    void loadList(qint64 id = 0, int row = 0);
    qint64 currentId() const;

    QueryRowsModel *m_model = nullptr;
    QString m_zcbh;
    qint64 m_shownId = 0;
    int m_picturesRead = 0;
    bool m_shown = false;
};

} // namespace lumora
