// "选择资产分类": the category picker of the search and report dialogs; it hands back the chosen
// category's node text ("01.办公设备"), leaf or not.
#pragma once

#include <QDialog>

#include <optional>

class QPushButton;

namespace lumora {

class LazyPidTree;

class Tfrmchoicezcfl : public QDialog {
    Q_OBJECT

public:
    explicit Tfrmchoicezcfl(QWidget *parent = nullptr);

    // Shows the picker modally: the node text chosen, nullopt when left without choosing.
    static std::optional<QString> pick(QWidget *parent);

    void LoadTree();
    void BtnSelectClick();
    std::optional<QString> chosenText() const { return m_text; }

    LazyPidTree *TreeView1 = nullptr;
    QPushButton *BtnSelect = nullptr;
    QPushButton *BtnExit = nullptr;

private:
    std::optional<QString> m_text;
};

} // namespace lumora
