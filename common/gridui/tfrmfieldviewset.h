// The column visibility dialog of any grid key: the shown columns on the left, the hidden ones
// with check boxes on the right; saving writes every column's flag and reloads the grid.
#pragma once

#include "fieldvisibility.h"

#include <QDialog>

#include <functional>

class QListWidget;
class QPushButton;

namespace lumora {

class TfrmFieldViewSet : public QDialog {
    Q_OBJECT

public:
    // reload: applies the saved layout to the opener's grid (may be empty).
    TfrmFieldViewSet(const QString &key, const QString &caption, const QString &successText,
                     std::function<void()> reload, QWidget *parent = nullptr);

    // Shows the dialog of key with the texts its grid settings name; true when it saved.
    static bool open(const QString &key, std::function<void()> reload, QWidget *parent);

    void BitBtn1Click();
    void BitBtn2Click();
    void selectAll(bool checked);
    void BtnokClick();

    QListWidget *ListBox1 = nullptr;
    QListWidget *CheckList = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *Btnok = nullptr;
    QPushButton *Btnclose = nullptr;

private:
    QString m_key;
    QString m_success;
    std::function<void()> m_reload;
};

} // namespace lumora
