// The asset card: a new asset, a new asset copied from the register's current one, or the
// current asset edited, stepping through the register in edit mode. Stays open after each save.
#pragma once

#include "assetcardcheck.h"
#include "assetcardinput.h"
#include "assetrequests.h"

#include <QDialog>
#include <QHash>

#include <array>
#include <map>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace lumora {

class OptionalDateEdit;
class RegisterView;

class Tfrmzcgl_add : public QDialog {
    Q_OBJECT

public:
    // registerView: the main window's register (navigation, the rows a save shows); may be null.
    Tfrmzcgl_add(const AssetCardRequest &request, RegisterView *registerView, QWidget *parent = nullptr);

    AssetCardMode mode() const { return m_mode; }
    // The asset an edit works on.
    qint64 assetId() const { return m_assetId; }
    // What the fields hold, as the save checks it.
    AssetCardInput input() const;

    void BtnSaveClick();
    void BtnpictureClick();
    void ChkautoidClick();
    void Read_Zczl();
    void ZCID_Add();
    void BtnfirstClick();
    void BtnpreClick();
    void BtnnextClick();
    void BtnlastClick();

    QLineEdit *Edtzcbh = nullptr;
    QCheckBox *Chkautoid = nullptr;
    QComboBox *Cmbzcmc = nullptr;
    QLineEdit *Edtggxh = nullptr;
    QLineEdit *Edtxxpz = nullptr;
    QLineEdit *Edtgbbm = nullptr;
    QLineEdit *Edtssfl = nullptr;
    QComboBox *Cmbcfdd = nullptr;
    QLineEdit *Edtsybm = nullptr;
    QComboBox *Cmbsyqk = nullptr;
    QLineEdit *Edtsccj = nullptr;
    OptionalDateEdit *DTccrq = nullptr;
    QComboBox *Cmbbgry = nullptr;
    QComboBox *Cmbzjfs = nullptr;
    OptionalDateEdit *DTgzrq = nullptr;
    QComboBox *Cmbjldw = nullptr;
    QLineEdit *Edtzcsl = nullptr;
    QLineEdit *Edtzcdj = nullptr;
    QLineEdit *Edtyz = nullptr;
    QLineEdit *Edtsynx = nullptr;
    QComboBox *Cmbzjff = nullptr;
    QLineEdit *Edtjczl = nullptr;
    QLineEdit *Edtljzj = nullptr;
    QLineEdit *Edtjz = nullptr;
    std::array<QComboBox *, 4> Cmbzdylb{};
    std::array<QLineEdit *, 4> Edtzdywb{};
    std::array<QLineEdit *, 4> Edtzdysz{};
    std::array<OptionalDateEdit *, 3> DTzdyrq{};
    QPlainTextEdit *Edtbz = nullptr;
    QDateEdit *DTdjrq = nullptr;
    QComboBox *Cmbdjr = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QLineEdit *Edtplzj = nullptr;

    // The labels of the fifteen custom fields, by column ("zdylb1" .. "zdyrq3").
    QHash<QString, QLabel *> customLabels;

    QAction *BtnSetZcfl = nullptr; // the button of Edtssfl
    QToolButton *BtnSetZcmc = nullptr;
    QToolButton *BtnSetCfdd = nullptr;
    QToolButton *BtnSetSybm = nullptr;
    QToolButton *BtnSetSyqk = nullptr;
    QToolButton *BtnSetBgry = nullptr;
    QToolButton *BtnSetZjfs = nullptr;

    QPushButton *Btnfirst = nullptr;
    QPushButton *Btnpre = nullptr;
    QPushButton *Btnnext = nullptr;
    QPushButton *Btnlast = nullptr;
    QPushButton *Btnpicture = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnExit = nullptr;

public slots:
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void wireKeys();
    void loadCaptions();
    void loadLists();
    // Sets the fields from texts by `zcinfo` field name; fields not named keep their text.
    void showTexts(const AssetFieldTexts &texts);
    void showInput(const AssetCardInput &card);
    void clearForNextAsset();
    void focusField(AssetCardField field);
    void recomputeGross();
    void recomputeNet();
    void pickDictionary(const QString &table, QComboBox *target);
    void moveTo(qint64 id);
    void custodianLeft();

    AssetCardMode m_mode = AssetCardMode::Add;
    qint64 m_assetId = 0;
    RegisterView *m_register = nullptr;
    QHash<QString, QString> m_captions;
    std::map<AssetCardField, QWidget *> m_fields;
};

} // namespace lumora
