// The report designer's model: one template being edited, the selected objects and every edit
// as an undoable step. The designer window draws it and turns mouse and keys into these calls;
// tests drive it without a window.
#pragma once

#include "messagekind.h"
#include "reporttemplate.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUndoStack>

#include <functional>
#include <optional>

namespace lumora {

// One object of the template: its band and its place in the band's list.
struct ReportObjectRef {
    int band = -1;
    int object = -1;

    bool isValid() const { return band >= 0 && object >= 0; }
    auto operator<=>(const ReportObjectRef &) const = default;
};

// The paper sizes the page setup offers, upright, in millimetres; an empty size for Custom.
QStringList ReportPaperNames();
QSizeF ReportPaperSizeMm(const QString &paper);

class ReportDesignModel : public QObject {
    Q_OBJECT
public:
    // What a new paste moves its copies by, so they never lie exactly on their originals.
    static constexpr double kPasteOffsetMm = 2;

    explicit ReportDesignModel(ReportTemplate report, QObject *parent = nullptr);

    const ReportTemplate &report() const { return m_report; }
    const ReportObject &object(ReportObjectRef ref) const;
    bool isValid(ReportObjectRef ref) const;
    QUndoStack *undoStack() { return &m_undo; }
    bool isModified() const { return !m_undo.isClean(); }

    // Grid and snap: mouse moves and resizes land on multiples of the grid.
    double gridMm() const { return m_gridMm; }
    void setGridMm(double mm);
    bool snapToGrid() const { return m_snap; }
    void setSnapToGrid(bool on) { m_snap = on; }
    double snapped(double mm) const;

    // Selection, in the order the objects were picked.
    const QList<ReportObjectRef> &selection() const { return m_selection; }
    bool isSelected(ReportObjectRef ref) const { return m_selection.contains(ref); }
    void select(const QList<ReportObjectRef> &refs);
    void toggle(ReportObjectRef ref);
    void clearSelection() { select({}); }
    // The band new objects go to: the first selected object's, else the current band.
    int currentBand() const;
    void setCurrentBand(int band);

    // Inserting: the new object is placed at topLeftMm (snapped), named uniquely, and selected.
    ReportObjectRef insertObject(int band, ReportObject object);
    ReportObjectRef insertText(int band, QPointF topLeftMm, const QString &text);
    ReportObjectRef insertField(int band, QPointF topLeftMm, const QString &source, const QString &field);
    ReportObjectRef insertLine(int band, QPointF topLeftMm);
    ReportObjectRef insertRectangle(int band, QPointF topLeftMm);
    ReportObjectRef insertBarcode(int band, QPointF topLeftMm, const QString &source, const QString &field);
    ReportObjectRef insertImage(int band, QPointF topLeftMm, const QByteArray &png);

    // Moves the selection by about (dx, dy): with snap on, the first selected object lands on the
    // grid and the others keep their places relative to it. Nothing goes left of or above its band.
    void moveSelection(double dxMm, double dyMm);
    // Arrow keys: exactly one step, merged into one undo step while the keys repeat.
    void nudgeSelection(double dxMm, double dyMm);
    // A handle drag: the new box, every edge snapped; at least one grid step wide and high
    // (lines may be flat).
    void resizeObject(ReportObjectRef ref, const QRectF &boxMm);
    // The property panel: exact values, no snap. Applies change to every ref.
    void changeObjects(const QList<ReportObjectRef> &refs, const QString &what,
                       const std::function<void(ReportObject &)> &change);
    void changeSelection(const QString &what, const std::function<void(ReportObject &)> &change)
    {
        changeObjects(m_selection, what, change);
    }

    // Deleting and renaming a text the program fills before printing breaks that print, so the
    // window asks first: these give the question, or nothing when none is needed.
    std::optional<MessageText> questionBeforeDelete() const;
    std::optional<MessageText> questionBeforeRename(ReportObjectRef ref, const QString &newName) const;
    std::optional<MessageText> questionBeforeRemoveBand(int band) const;
    void deleteSelection();
    // A name another object has is refused with the message.
    std::optional<MessageText> renameObject(ReportObjectRef ref, const QString &newName);

    void copySelection();
    bool canPaste() const { return !m_clipboard.isEmpty(); }
    // Into the current band, each paste of the same copy a further kPasteOffsetMm down and right.
    void paste();

    // Bands. addBand inserts after `after` (-1: at the end) and returns the new index.
    int addBand(ReportBandKind kind, int after = -1);
    void removeBand(int band);
    void setBandHeight(int band, double heightMm);
    void setBandSource(int band, const QString &source);
    void setBandGroupField(int band, const QString &field);
    void setBandStretch(int band, bool stretch);

    // Refused with the reason when the margins leave no room or a size is out of range.
    std::optional<MessageText> setPageSetup(const ReportPageSetup &page);
    // Width of a band as printed: data bands are one label column wide.
    double bandWidthMm(int band) const;

    // Fields a pick list offers: the declared sources, and for a band the fields of its source.
    QStringList declaredFields(const QString &source) const;

    // Saves in place through a temporary file and a rename; on failure the old file stays and
    // the message says why. A successful save marks the model unmodified.
    std::optional<MessageText> save(const QString &path);

signals:
    void changed();          // the template changed (an edit, an undo or a redo)
    void selectionChanged(); // the selection or the current band changed

private:
    friend class ReportEditCommand;
    void apply(const QString &what, const std::function<void(ReportTemplate &)> &edit,
               QList<ReportObjectRef> selectionAfter, int mergeId = -1);
    void shiftSelection(double dxMm, double dyMm, int mergeId);
    void restore(const ReportTemplate &report, const QList<ReportObjectRef> &selection);
    QString uniqueName(const ReportTemplate &report, const QString &base) const;
    QList<ReportObjectRef> validOnly(const QList<ReportObjectRef> &refs) const;

    ReportTemplate m_report;
    QUndoStack m_undo;
    QList<ReportObjectRef> m_selection;
    int m_currentBand = 0;
    double m_gridMm = 1;
    bool m_snap = true;
    QList<ReportObject> m_clipboard;
    int m_pasteCount = 0;
};

} // namespace lumora
