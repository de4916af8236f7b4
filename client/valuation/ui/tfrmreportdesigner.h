// The report designer manager: the asset report templates an operator may redesign, opened in
// the designer or previewed with the register's data.
#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

namespace lumora {

class RegisterView;

class Tfrmreportdesigner : public QDialog {
    Q_OBJECT

public:
    explicit Tfrmreportdesigner(RegisterView *registerView, QWidget *parent = nullptr);

    // The 20 reports followed by three empty entries.
    static constexpr int kEntryCount = 23;

    QListWidget *ListBox1 = nullptr;
    QPushButton *BtnDesigner = nullptr;
    QPushButton *BtnPreview = nullptr;
    QPushButton *BtnExit = nullptr;

    void BtnDesignerClick();
    void BtnPreviewClick();

private:
    RegisterView *m_register = nullptr;
};

} // namespace lumora
