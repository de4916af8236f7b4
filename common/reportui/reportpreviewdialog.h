// The report preview window: pages painted as they are shown; zoom, page navigation, find,
// page setup, print, PDF and close.
#pragma once

#include "reportdocument.h"

#include <QDialog>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QSpinBox;
class QToolBar;

namespace lumora {

class ReportPageView;

class ReportPreviewDialog : public QDialog {
    Q_OBJECT
public:
    ReportPreviewDialog(const ReportDocument &document, const QString &title, QWidget *parent = nullptr);

    const ReportDocument &document() const { return m_document; }
    ReportPageView *pageView() const { return m_view; }

    // Page navigation (0-based pages).
    void goToPage(int page);
    int currentPage() const;

    // Finds text in the pages' texts from the current page on, round to the start once; the
    // same text again goes on to the next match. False (after the not-found message) when no
    // page holds it.
    bool find(const QString &text);
    bool findNext();

    // Lays the report out again on other paper; the operator's choice comes from "页面设置".
    void applyPageSetup(const ReportPageSetup &page);
    void pageSetup();

    // The print dialog, then the pages it chose onto the printer one at a time.
    void print();
    // The pages of the printer's range (all when it has none) onto printer; false when the
    // printer could not be started.
    bool printTo(QPrinter &printer) const;

    // Asks for a file and writes the report there as PDF. The file name proposed is pdfName
    // (a printed document's number), else the title.
    void exportPdf();
    void setPdfName(const QString &pdfName) { m_pdfName = pdfName; }
    QString proposedPdfName() const;

    QToolBar *toolBar = nullptr;
    QComboBox *zoomBox = nullptr;
    QSpinBox *pageField = nullptr;
    QLabel *pageTotal = nullptr;
    QLineEdit *findField = nullptr;
    QAction *printAction = nullptr;
    QAction *pdfAction = nullptr;
    QAction *pageSetupAction = nullptr;
    QAction *firstAction = nullptr;
    QAction *previousAction = nullptr;
    QAction *nextAction = nullptr;
    QAction *lastAction = nullptr;
    QAction *findAction = nullptr;
    QAction *closeAction = nullptr;

private:
    void zoomChosen();
    void showPage(int page);
    void documentChanged();

    ReportDocument m_document;
    QString m_title;
    QString m_pdfName;
    ReportPageView *m_view = nullptr;
    QString m_findText;
    int m_findPage = -1;
    int m_findItem = -1;
};

} // namespace lumora
