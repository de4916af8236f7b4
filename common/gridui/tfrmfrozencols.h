// The dialog "固定显示表格列": how many leading columns of a grid stay in place.
#pragma once

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lumora {

class TfrmfrozenCols : public QDialog {
    Q_OBJECT

public:
    explicit TfrmfrozenCols(QWidget *parent = nullptr);

    // Shows the dialog modally: the count saved with "保存(&S)", nothing when it was left otherwise.
    // The caller freezes its own grid with it (0 frees the columns).
    static std::optional<int> pick(QWidget *parent = nullptr);
    std::optional<int> chosenCount() const { return m_count; }

    QLabel *Label1 = nullptr;
    QLineEdit *Edtdjls = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnExit = nullptr;

public slots:
    void BtnSaveClick();
    void BtnExitClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::optional<int> m_count;
};

} // namespace lumora
