// The resident ID number query: what a 15- or 18-digit number says about its holder.
#pragma once

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace lumora {

class Tfrmshengfenidsearch : public QDialog {
    Q_OBJECT

public:
    // Loads the region table from regionFile (regioncode.dat beside the program when empty);
    // without entries it says so once and works on, every region then unknown.
    explicit Tfrmshengfenidsearch(QWidget *parent = nullptr, const QString &regionFile = QString());

    static QString RegionFilePath();

    QLineEdit *leIDNum;
    QGroupBox *GroupBox1;
    QLineEdit *leRegionCode;
    QLineEdit *leRegionStr;
    QLineEdit *leBirthday;
    QLineEdit *leSex;
    QLineEdit *leIDNumType;
    QLineEdit *leChecksum;
    QPushButton *Btnok;
    QPushButton *Btnclose;

    void BtnokClick();

private:
    void leIDNumEdited(const QString &text);
    void clearResults();
};

} // namespace lumora
