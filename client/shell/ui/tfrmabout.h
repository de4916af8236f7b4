// The about box "关于本软件": the product's name and version.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace lumora {

class Tfrmabout : public QDialog {
    Q_OBJECT

public:
    explicit Tfrmabout(QWidget *parent = nullptr);

    static QString VersionText() { return QStringLiteral("V3.0"); }

    QLabel *LblName;
    QLabel *LblVersion;
    QLabel *LblNote;
    QPushButton *BtnClose;
};

} // namespace lumora
