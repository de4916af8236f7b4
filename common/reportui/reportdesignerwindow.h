// The visual report designer: one template file, its page with bands and objects, the insert
// tools, the property and band panels, the field list from the template's declaration, page
// setup, a preview with sample rows, save in place, and a question when closing with changes.
#pragma once

#include "reportdesignmodel.h"

#include <QDialog>
#include <QHash>
#include <QString>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QToolBar;
class QTreeWidget;

namespace lumora {

class ReportBandPanel;
class ReportDesignCanvas;
class ReportObjectPanel;

class ReportDesignerWindow : public QDialog {
    Q_OBJECT
public:
    // model is the template loaded from path; the window does not own it.
    ReportDesignerWindow(const QString &path, ReportDesignModel *model, QWidget *parent = nullptr);

    ReportDesignModel *model() const { return m_model; }
    ReportDesignCanvas *canvas() const { return m_canvas; }
    ReportObjectPanel *objectPanel() const { return m_objectPanel; }
    ReportBandPanel *bandPanel() const { return m_bandPanel; }
    QTreeWidget *fieldList() const { return m_fields; }
    QComboBox *zoomBox() const { return m_zoom; }
    QAction *saveAction() const { return m_save; }
    QAction *previewAction() const { return m_preview; }

    // Each shows its own messages; save returns whether the file was written.
    bool save();
    void preview();
    void deleteSelection();
    void renameSelected(const QString &name);
    void removeBand(int band);
    void pageSetup();
    void insertImage();

public slots:
    // Closing with changes asks whether to save them first.
    void reject() override;

private:
    // The constructor's steps, in order.
    void createActions();
    void buildToolBar(QToolBar *tools);
    void addInsertTools(QToolBar *tools);
    void buildFieldList();
    QWidget *buildPanels();
    void connectParts();
    void openAtFittingZoom();

    QMenu *fieldMenu(bool barcode);
    void insertFieldAt(const QString &source, const QString &field, bool barcode);
    void updateTitle();
    void updateStatus();

    QString m_path;
    QHash<QString, QString> m_captions; // field name → the caption operators know it by
    ReportDesignModel *m_model;
    ReportDesignCanvas *m_canvas;
    ReportObjectPanel *m_objectPanel;
    ReportBandPanel *m_bandPanel;
    QTreeWidget *m_fields;
    QComboBox *m_zoom;
    QLabel *m_status;
    QAction *m_save;
    QAction *m_preview;
    QAction *m_undo = nullptr;
    QAction *m_redo = nullptr;
    QAction *m_copy = nullptr;
    QAction *m_paste = nullptr;
    QAction *m_remove = nullptr;
    QAction *m_pageSetup = nullptr;
};

} // namespace lumora
