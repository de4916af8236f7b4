// The designer's property panel: what the selected objects print and where, in millimetres.
// A change applies to every selected object as one undo step; the name only to a single one.
#pragma once

#include "reportdesignmodel.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLineEdit;

namespace lumora {

class ReportObjectPanel : public QWidget {
    Q_OBJECT
public:
    explicit ReportObjectPanel(ReportDesignModel *model, QWidget *parent = nullptr);

    QLineEdit *nameField() const { return m_name; }
    QLineEdit *textField() const { return m_text; }
    QComboBox *formatField() const { return m_format; }
    QDoubleSpinBox *xField() const { return m_x; }

signals:
    // The window asks about program-filled names and refuses names in use.
    void renameRequested(const QString &name);

private:
    void refresh();
    void change(const QString &what, const std::function<void(ReportObject &)> &edit);
    QDoubleSpinBox *millimetres();
    void bindFlag(QCheckBox *box, const QString &what, bool ReportObject::*flag);
    void bindMillimetres(QDoubleSpinBox *box, const QString &what, double ReportObject::*value);

    ReportDesignModel *m_model;
    QLineEdit *m_name;
    QLineEdit *m_text;
    QFontComboBox *m_family;
    QDoubleSpinBox *m_size;
    QCheckBox *m_bold;
    QComboBox *m_align;
    QCheckBox *m_wrap;
    QCheckBox *m_frame;
    QCheckBox *m_visible;
    QComboBox *m_format;
    QDoubleSpinBox *m_x, *m_y, *m_width, *m_height;
    bool m_refreshing = false;
};

} // namespace lumora
