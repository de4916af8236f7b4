// "资产组合查找": up to 42 criteria over the register on two pages; "查询(&S)" hands the
// condition back for the register to list, "取消(&C)" and Esc leave the register as it was.
#pragma once

#include "combinedsearch.h"
#include "sqlcondition.h"

#include <QDialog>
#include <QHash>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace lumora {

class DateEdit;

// The register's 42 criteria on two pages, or the disposed-asset archive's 26 ("查询").
enum class CombinedSearchScope { Register, Archive };

class Tfrmzczhsearch : public QDialog {
    Q_OBJECT

public:
    explicit Tfrmzczhsearch(QWidget *parent = nullptr,
                            CombinedSearchScope scope = CombinedSearchScope::Register);

    // Shows the dialog modally: the condition searched, nullopt when left without searching.
    static std::optional<SqlCondition> search(QWidget *parent,
                                              CombinedSearchScope scope = CombinedSearchScope::Register);

    void SearchBtnClick();
    // What the fields hold, as the search reads it.
    CombinedSearchInput input() const;
    std::optional<SqlCondition> condition() const { return m_condition; }

    // Every control of the criteria by its name ("Edtzcbh", "Cmbtj_dj", "Edtvalue_dj",
    // "Check_gzrq", "DTP1_gzrq", ...).
    QWidget *control(const QString &name) const { return m_controls.value(name); }
    // The caption a criterion shows now (custom captions from the settings).
    QString captionOf(const QString &column) const;

    QTabWidget *PageControl1 = nullptr;
    QRadioButton *Opt1 = nullptr;
    QRadioButton *Opt2 = nullptr;
    QCheckBox *Check_DaoQi = nullptr;
    QToolButton *BtnSelectZcfl = nullptr;
    QToolButton *BtnSelectSybm = nullptr;
    QPushButton *SearchBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void wireKeys();
    void FormShow();
    void custodianLeft();
    template <typename T> T *find(const QString &name) const
    {
        return qobject_cast<T *>(m_controls.value(name));
    }

    CombinedSearchScope m_scope = CombinedSearchScope::Register;
    const QList<CombinedCriterion> *m_criteria = nullptr;
    QHash<QString, QWidget *> m_controls;
    QHash<QString, QWidget *> m_captions; // by column: the QLabel or QCheckBox that shows it
    std::optional<SqlCondition> m_condition;
};

} // namespace lumora
