// The designer's band panel: the bands in print order, adding and removing them, and the
// current band's height, source, group field and stretch.
#pragma once

#include "reportdesignmodel.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QListWidget;
class QToolButton;

namespace lumora {

class ReportBandPanel : public QWidget {
    Q_OBJECT
public:
    explicit ReportBandPanel(ReportDesignModel *model, QWidget *parent = nullptr);

    QListWidget *bandList() const { return m_list; }
    QDoubleSpinBox *heightField() const { return m_height; }

signals:
    // The window asks first when the band holds program-filled texts.
    void removeRequested(int band);

private:
    void refresh();

    ReportDesignModel *m_model;
    QListWidget *m_list;
    QToolButton *m_add;
    QToolButton *m_remove;
    QDoubleSpinBox *m_height;
    QComboBox *m_source;
    QComboBox *m_groupField;
    QCheckBox *m_stretch;
    bool m_refreshing = false;
};

} // namespace lumora
