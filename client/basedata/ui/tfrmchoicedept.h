// "选择部门": the department picker every department field opens; it hands back the chosen
// department's path.
#pragma once

#include <QDialog>

#include <optional>

class QLineEdit;
class QPushButton;

namespace lumora {

class LazyPidTree;

class Tfrmchoicedept : public QDialog {
    Q_OBJECT

public:
    explicit Tfrmchoicedept(QWidget *parent = nullptr);

    // Shows the picker modally: the path chosen, nullopt when left without choosing.
    static std::optional<QString> pick(QWidget *parent);

    void BtnSelectClick();
    void EdtsearchChange();
    std::optional<QString> chosenPath() const { return m_path; }

    LazyPidTree *TreeView1 = nullptr;
    QLineEdit *Edtsearch = nullptr;
    QPushButton *BtnSelect = nullptr;
    QPushButton *BtnExit = nullptr;

private:
    std::optional<QString> m_path;
};

} // namespace lumora
