/*
 * Editing model for a report designer. It holds a ReportTemplate, the selected object references,
 * a current band, a clipboard and an undo stack. Every change goes through apply(), which runs the
 * edit on a copy and pushes a ReportEditCommand holding both whole templates and both selections;
 * QUndoStack::push runs redo, which calls restore() to install the new state and emit changed and
 * selectionChanged. Positions are snapped to the grid when snapping is on and rounded to 0.01 mm,
 * and object names are kept unique. Questions and refusals are returned as MessageText for the
 * caller to show.
 */
#include "reportdesignmodel.h"

#include "reportdata.h"
#include "reporterror.h"
#include "reportfile.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QUndoCommand>

#include <algorithm>
#include <cmath>

namespace lumora {

namespace {

// All nudges share this id so a run of them merges into one undo step; moveSelection passes -1,
// which QUndoStack never merges.
constexpr int kNudgeMergeId = 1;

struct Paper {
    const char *name;
    double widthMm, heightMm;
};
// Portrait width and height in millimetres.
constexpr Paper kPapers[] = {
    {"A3", 297, 420}, {"A4", 210, 297}, {"A5", 148, 210}, {"B5", 176, 250}, {"Letter", 215.9, 279.4},
};

MessageText Question(const QString &text)
{
    return {QStringLiteral("提示"), text, MessageIcon::Question};
}

ReportObject NewObject(ReportObjectKind kind, const QString &name, QPointF topLeftMm, QSizeF sizeMm,
                       const QString &text = {})
{
    ReportObject object;
    object.kind = kind;
    object.name = name;
    object.xMm = topLeftMm.x();
    object.yMm = topLeftMm.y();
    object.widthMm = sizeMm.width();
    object.heightMm = sizeMm.height();
    object.text = text;
    return object;
}

MessageText Refusal(const QString &text)
{
    return {QStringLiteral("提示"), text, MessageIcon::Warning};
}

} // namespace

// Table order with "Custom" last; ReportPaperSizeMm gives no size for "Custom".
QStringList ReportPaperNames()
{
    QStringList names;
    for (const Paper &paper : kPapers)
        names << QString::fromLatin1(paper.name);
    names << QStringLiteral("Custom");
    return names;
}

// Case-insensitive. Unknown names give an empty size, which setPageSetup treats as a custom paper.
QSizeF ReportPaperSizeMm(const QString &name)
{
    for (const Paper &paper : kPapers) {
        if (name.compare(QLatin1String(paper.name), Qt::CaseInsensitive) == 0)
            return {paper.widthMm, paper.heightMm};
    }
    return {};
}

// One edit: the template and selection before and after. Templates share their lists until
// changed, so a snapshot costs little and undo can never disagree with redo.
class ReportEditCommand : public QUndoCommand {
public:
    ReportEditCommand(ReportDesignModel *model, const QString &what, ReportTemplate before, ReportTemplate after,
                      QList<ReportObjectRef> selectionBefore, QList<ReportObjectRef> selectionAfter, int mergeId)
        : QUndoCommand(what), m_model(model), m_before(std::move(before)), m_after(std::move(after)),
          m_selectionBefore(std::move(selectionBefore)), m_selectionAfter(std::move(selectionAfter)),
          m_mergeId(mergeId)
    {
    }

    void undo() override { m_model->restore(m_before, m_selectionBefore); }
    void redo() override { m_model->restore(m_after, m_selectionAfter); }
    int id() const override { return m_mergeId; }
    // Called only for commands with the same id. Merges only when the next nudge starts from this
    // one's resulting selection; m_before stays, so one undo goes back to before the first nudge.
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *next = static_cast<const ReportEditCommand *>(other);
        if (next->m_selectionBefore != m_selectionAfter)
            return false;
        m_after = next->m_after;
        m_selectionAfter = next->m_selectionAfter;
        return true;
    }

private:
    ReportDesignModel *m_model;
    ReportTemplate m_before, m_after;
    QList<ReportObjectRef> m_selectionBefore, m_selectionAfter;
    int m_mergeId;
};

ReportDesignModel::ReportDesignModel(ReportTemplate report, QObject *parent)
    : QObject(parent), m_report(std::move(report))
{
}

const ReportObject &ReportDesignModel::object(ReportObjectRef ref) const
{
    // No range check beyond at(); callers check isValid first.
    return m_report.bands.at(ref.band).objects.at(ref.object);
}

bool ReportDesignModel::isValid(ReportObjectRef ref) const
{
    return ref.band >= 0 && ref.band < m_report.bands.size() && ref.object >= 0 &&
           ref.object < m_report.bands.at(ref.band).objects.size();
}

void ReportDesignModel::setGridMm(double mm)
{
    // Zero or negative values are ignored, so snapped() never divides by zero.
    if (mm > 0)
        m_gridMm = mm;
}

// With a 2.5 mm grid, 6.2 gives 6.2 / 2.5 = 2.48, which rounds to 2, so 5.0 mm.
double ReportDesignModel::snapped(double mm) const
{
    if (!m_snap)
        return mm;
    // Rounded to 0.01 mm as well, so 0.1 + 0.2 grid steps do not print as 0.30000000000000004.
    return std::round(std::round(mm / m_gridMm) * m_gridMm * 100) / 100;
}

// Drops invalid and repeated refs but keeps their order; the first becomes the lead and sets the
// current band. Selection changes are not undo steps.
void ReportDesignModel::select(const QList<ReportObjectRef> &refs)
{
    QList<ReportObjectRef> unique;
    for (const ReportObjectRef &ref : refs) {
        if (isValid(ref) && !unique.contains(ref))
            unique << ref;
    }
    if (!unique.isEmpty())
        m_currentBand = unique.first().band;
    m_selection = unique;
    emit selectionChanged();
}

void ReportDesignModel::toggle(ReportObjectRef ref)
{
    QList<ReportObjectRef> refs = m_selection;
    // Removes the ref if it was selected, otherwise adds it at the end.
    if (!refs.removeOne(ref))
        refs << ref;
    select(refs);
}

// A selection decides the band; otherwise the stored band is clamped, since removing bands can
// leave it past the end.
int ReportDesignModel::currentBand() const
{
    if (!m_selection.isEmpty())
        return m_selection.first().band;
    if (m_report.bands.isEmpty())
        return -1;
    return std::clamp(m_currentBand, 0, int(m_report.bands.size()) - 1);
}

void ReportDesignModel::setCurrentBand(int band)
{
    if (band < 0 || band >= m_report.bands.size())
        return;
    m_currentBand = band;
    // The selection is dropped when it lies in another band, so the current band and the selection
    // stay in agreement.
    if (!m_selection.isEmpty() && m_selection.first().band != band)
        m_selection.clear();
    emit selectionChanged();
}

QList<ReportObjectRef> ReportDesignModel::validOnly(const QList<ReportObjectRef> &refs) const
{
    QList<ReportObjectRef> valid;
    for (const ReportObjectRef &ref : refs) {
        if (isValid(ref))
            valid << ref;
    }
    return valid;
}

void ReportDesignModel::apply(const QString &what, const std::function<void(ReportTemplate &)> &edit,
                              QList<ReportObjectRef> selectionAfter, int mergeId)
{
    ReportTemplate after = m_report;
    edit(after);
    // Nothing changed: no undo step is pushed.
    if (after == m_report && selectionAfter == m_selection)
        return;
    m_undo.push(new ReportEditCommand(this, what, m_report, std::move(after), m_selection,
                                      std::move(selectionAfter), mergeId));
}

void ReportDesignModel::restore(const ReportTemplate &report, const QList<ReportObjectRef> &selection)
{
    m_report = report;
    // Refs that do not exist in the restored template are dropped.
    m_selection = validOnly(selection);
    if (!m_selection.isEmpty())
        m_currentBand = m_selection.first().band;
    emit changed();
    emit selectionChanged();
}

// With "Memo_zcbh" taken, the result is "Memo_zcbh1"; with "Line1" taken, the digits are stripped
// and "Line1", "Line2" and so on are tried in turn. An empty base gives the first free "MemoN".
QString ReportDesignModel::uniqueName(const ReportTemplate &report, const QString &base) const
{
    // "Memo_zcbh" stays when free; otherwise a number follows what is left of its own digits.
    if (!base.isEmpty() && !report.hasObject(base))
        return base;
    QString stem = base.isEmpty() ? QStringLiteral("Memo") : base;
    stem.remove(QRegularExpression(QStringLiteral("\\d+$")));
    for (int n = 1;; ++n) {
        const QString name = stem + QString::number(n);
        if (!report.hasObject(name))
            return name;
    }
}

// An out-of-range band returns a default ref and inserts nothing. The new object is placed last in
// its band, its ref is that index, and it becomes the selection.
ReportObjectRef ReportDesignModel::insertObject(int band, ReportObject object)
{
    if (band < 0 || band >= m_report.bands.size())
        return {};
    object.xMm = std::max(0.0, snapped(object.xMm));
    object.yMm = std::max(0.0, snapped(object.yMm));
    object.name = uniqueName(m_report, object.name);
    const ReportObjectRef ref{band, int(m_report.bands.at(band).objects.size())};
    apply(QStringLiteral("插入“%1”").arg(object.name), [&](ReportTemplate &report) {
        report.bands[band].objects.append(object);
    }, {ref});
    return ref;
}

ReportObjectRef ReportDesignModel::insertText(int band, QPointF topLeftMm, const QString &text)
{
    return insertObject(band, NewObject(ReportObjectKind::Text, QStringLiteral("Memo1"), topLeftMm, {30, 5}, text));
}

ReportObjectRef ReportDesignModel::insertField(int band, QPointF topLeftMm, const QString &source,
                                               const QString &field)
{
    return insertObject(band, NewObject(ReportObjectKind::Text, QStringLiteral("Memo_") + field, topLeftMm, {30, 5},
                                        ReportFieldReference(source, field)));
}

ReportObjectRef ReportDesignModel::insertLine(int band, QPointF topLeftMm)
{
    // A line starts 40 mm long with zero height.
    return insertObject(band, NewObject(ReportObjectKind::Line, QStringLiteral("Line1"), topLeftMm, {40, 0}));
}

ReportObjectRef ReportDesignModel::insertRectangle(int band, QPointF topLeftMm)
{
    return insertObject(band, NewObject(ReportObjectKind::Rectangle, QStringLiteral("Shape1"), topLeftMm, {30, 15}));
}

ReportObjectRef ReportDesignModel::insertBarcode(int band, QPointF topLeftMm, const QString &source,
                                                 const QString &field)
{
    return insertObject(band, NewObject(ReportObjectKind::Barcode, QStringLiteral("Barcode_") + field, topLeftMm,
                                        {40, 12}, ReportFieldReference(source, field)));
}

ReportObjectRef ReportDesignModel::insertImage(int band, QPointF topLeftMm, const QByteArray &png)
{
    ReportObject object = NewObject(ReportObjectKind::Image, QStringLiteral("Picture1"), topLeftMm, {20, 20});
    object.image = png;
    // The picture keeps its proportions inside the default width.
    const QImage image = QImage::fromData(png);
    // A 400 by 200 pixel image gives 20 * 200 / 400 = 10 mm high, and never less than 1 mm.
    if (!image.isNull() && image.width() > 0)
        object.heightMm = std::max(1.0, std::round(20.0 * image.height() / image.width()));
    return insertObject(band, object);
}

void ReportDesignModel::moveSelection(double dxMm, double dyMm)
{
    if (m_selection.isEmpty())
        return;
    // Only the lead object is snapped; the others shift by the same delta, so their layout
    // relative to it is kept. Lead at x 3.2 with dx 4 on a 2.5 mm grid: snapped(7.2) is 7.5, so
    // every object moves 4.3.
    const ReportObject &lead = object(m_selection.first());
    shiftSelection(snapped(lead.xMm + dxMm) - lead.xMm, snapped(lead.yMm + dyMm) - lead.yMm, -1);
}

void ReportDesignModel::nudgeSelection(double dxMm, double dyMm)
{
    shiftSelection(dxMm, dyMm, kNudgeMergeId);
}

void ReportDesignModel::shiftSelection(double dxMm, double dyMm, int mergeId)
{
    if (m_selection.isEmpty())
        return;
    // Positions below 0 cannot be read back, so the whole selection stops at its band's edge.
    for (const ReportObjectRef &ref : m_selection) {
        // The delta is limited by the object nearest the edge: with objects at x 5 and 2, dx -4
        // becomes -2.
        dxMm = std::max(dxMm, -object(ref).xMm);
        dyMm = std::max(dyMm, -object(ref).yMm);
    }
    const QList<ReportObjectRef> refs = m_selection;
    apply(QStringLiteral("移动"), [&](ReportTemplate &report) {
        for (const ReportObjectRef &ref : refs) {
            ReportObject &moved = report.bands[ref.band].objects[ref.object];
            moved.xMm = std::round((moved.xMm + dxMm) * 100) / 100;
            moved.yMm = std::round((moved.yMm + dyMm) * 100) / 100;
        }
    }, refs, mergeId);
}

void ReportDesignModel::resizeObject(ReportObjectRef ref, const QRectF &boxMm)
{
    if (!isValid(ref))
        return;
    const bool flat = object(ref).kind == ReportObjectKind::Line;
    // Non-line objects keep at least one grid step, or 0.5 mm without snapping; lines may collapse
    // to zero in either direction.
    const double minimum = m_snap ? m_gridMm : 0.5;
    double left = std::max(0.0, snapped(boxMm.left()));
    double top = std::max(0.0, snapped(boxMm.top()));
    // Width is measured from the snapped right edge to the left edge after it was clamped at 0.
    double width = std::max(snapped(boxMm.right()) - left, flat ? 0.0 : minimum);
    double height = std::max(snapped(boxMm.bottom()) - top, flat ? 0.0 : minimum);
    apply(QStringLiteral("改变大小"), [&](ReportTemplate &report) {
        ReportObject &resized = report.bands[ref.band].objects[ref.object];
        resized.xMm = left;
        resized.yMm = top;
        resized.widthMm = std::round(width * 100) / 100;
        resized.heightMm = std::round(height * 100) / 100;
    }, m_selection);
}

void ReportDesignModel::changeObjects(const QList<ReportObjectRef> &refs, const QString &what,
                                      const std::function<void(ReportObject &)> &change)
{
    // Invalid refs are dropped; if none remain, nothing is recorded.
    const QList<ReportObjectRef> valid = validOnly(refs);
    if (valid.isEmpty())
        return;
    apply(what, [&](ReportTemplate &report) {
        for (const ReportObjectRef &ref : valid) {
            ReportObject &changed = report.bands[ref.band].objects[ref.object];
            const QString name = changed.name;
            change(changed);
            changed.name = name; // names change only through renameObject, which checks them
            // After the caller's change, geometry is kept non-negative and fonts at least 1 pt.
            changed.xMm = std::max(0.0, changed.xMm);
            changed.yMm = std::max(0.0, changed.yMm);
            changed.widthMm = std::max(0.0, changed.widthMm);
            changed.heightMm = std::max(0.0, changed.heightMm);
            changed.font.sizePt = std::max(1.0, changed.font.sizePt);
        }
    }, m_selection);
}

// Asks only when a selected name is listed among the declaration's texts, compared without regard
// to case.
std::optional<MessageText> ReportDesignModel::questionBeforeDelete() const
{
    QStringList declared;
    for (const ReportObjectRef &ref : m_selection) {
        const QString &name = object(ref).name;
        if (m_report.declaration.texts.contains(name, Qt::CaseInsensitive))
            declared << name;
    }
    if (declared.isEmpty())
        return std::nullopt;
    return Question(QStringLiteral("“%1”由程序在打印前填写，删除后打印时将不再显示这些内容。确实要删除吗？")
                        .arg(declared.join(QStringLiteral("”、“"))));
}

std::optional<MessageText> ReportDesignModel::questionBeforeRename(ReportObjectRef ref, const QString &newName) const
{
    if (!isValid(ref))
        return std::nullopt;
    const QString &name = object(ref).name;
    // An unchanged name or an undeclared object needs no question.
    if (name == newName || !m_report.declaration.texts.contains(name, Qt::CaseInsensitive))
        return std::nullopt;
    return Question(QStringLiteral("“%1”由程序在打印前填写，改名后程序将找不到它。确实要改名为“%2”吗？")
                        .arg(name, newName));
}

std::optional<MessageText> ReportDesignModel::questionBeforeRemoveBand(int band) const
{
    if (band < 0 || band >= m_report.bands.size())
        return std::nullopt;
    QStringList declared;
    for (const ReportObject &object : m_report.bands.at(band).objects) {
        if (m_report.declaration.texts.contains(object.name, Qt::CaseInsensitive))
            declared << object.name;
    }
    if (declared.isEmpty())
        return std::nullopt;
    return Question(QStringLiteral("此栏内的“%1”由程序在打印前填写，删除后打印时将不再显示这些内容。确实要删除此栏吗？")
                        .arg(declared.join(QStringLiteral("”、“"))));
}

void ReportDesignModel::deleteSelection()
{
    if (m_selection.isEmpty())
        return;
    QList<ReportObjectRef> refs = m_selection;
    // After sorting, the loop walks backwards, so higher positions are removed before lower ones
    // and pending indices are not shifted. The selection ends empty.
    std::sort(refs.begin(), refs.end());
    apply(QStringLiteral("删除"), [&](ReportTemplate &report) {
        for (auto it = refs.crbegin(); it != refs.crend(); ++it)
            report.bands[it->band].objects.removeAt(it->object);
    }, {});
}

std::optional<MessageText> ReportDesignModel::renameObject(ReportObjectRef ref, const QString &newName)
{
    if (!isValid(ref))
        return std::nullopt;
    // Surrounding spaces are ignored; an unchanged name records nothing.
    const QString name = newName.trimmed();
    if (name == object(ref).name)
        return std::nullopt;
    const ReportObject *other = m_report.object(name);
    // Finding the object itself under the new name is not a conflict.
    if (other && other != &object(ref))
        return Refusal(QStringLiteral("对象名称“%1”已被使用，请换一个名称。").arg(name));
    apply(QStringLiteral("改名"), [&](ReportTemplate &report) {
        report.bands[ref.band].objects[ref.object].name = name;
    }, m_selection);
    return std::nullopt;
}

void ReportDesignModel::copySelection()
{
    if (m_selection.isEmpty())
        return;
    // Objects are copied by value, so later edits do not change what is pasted; the paste count
    // restarts.
    m_clipboard.clear();
    for (const ReportObjectRef &ref : m_selection)
        m_clipboard << object(ref);
    m_pasteCount = 0;
}

void ReportDesignModel::paste()
{
    const int band = currentBand();
    if (m_clipboard.isEmpty() || band < 0)
        return;
    ++m_pasteCount;
    // Each paste from the same copy lands further away: the third is offset 3 * kPasteOffsetMm,
    // snapped.
    const double offset = snapped(kPasteOffsetMm * m_pasteCount);
    // Built here rather than in the edit so uniqueName sees names already pasted in this batch;
    // two copies of "Memo1" get different names.
    ReportTemplate after = m_report;
    QList<ReportObjectRef> pasted;
    for (ReportObject copy : m_clipboard) {
        copy.xMm += offset;
        copy.yMm += offset;
        // Prints find objects by name, so a copy never shares one with another object.
        if (!copy.name.isEmpty())
            copy.name = uniqueName(after, copy.name);
        pasted << ReportObjectRef{band, int(after.bands.at(band).objects.size())};
        after.bands[band].objects.append(copy);
    }
    apply(QStringLiteral("粘贴"), [&](ReportTemplate &report) { report = after; }, pasted);
}

int ReportDesignModel::addBand(ReportBandKind kind, int after)
{
    // An out-of-range "after" appends; otherwise the band goes right after it, so after = 1 gives
    // index 2.
    const int index = after < 0 || after >= m_report.bands.size() ? int(m_report.bands.size()) : after + 1;
    ReportBand band;
    band.kind = kind;
    // A band that goes with a data band takes its source, so totals and groups have rows.
    if (kind == ReportBandKind::Data || kind == ReportBandKind::GroupHeader ||
        kind == ReportBandKind::GroupFooter || kind == ReportBandKind::Footer) {
        // Falls back to the first source name when no data band has a source.
        band.source = ReportData::sourceNames().first();
        for (const ReportBand &other : m_report.bands) {
            if (other.kind == ReportBandKind::Data && !other.source.isEmpty()) {
                band.source = other.source;
                break;
            }
        }
    }
    apply(QStringLiteral("添加栏"), [&](ReportTemplate &report) { report.bands.insert(index, band); }, {});
    // Set after apply(), which cleared the selection, so the new band becomes current.
    m_currentBand = index;
    emit selectionChanged();
    return index;
}

void ReportDesignModel::removeBand(int band)
{
    if (band < 0 || band >= m_report.bands.size())
        return;
    apply(QStringLiteral("删除栏"), [&](ReportTemplate &report) { report.bands.removeAt(band); }, {});
    // The band before the removed one becomes current, or band 0.
    m_currentBand = std::max(0, band - 1);
    emit selectionChanged();
}

void ReportDesignModel::setBandHeight(int band, double heightMm)
{
    if (band < 0 || band >= m_report.bands.size())
        return;
    apply(QStringLiteral("栏高"), [&](ReportTemplate &report) {
        // Rounded to 0.01 mm and never below zero.
        report.bands[band].heightMm = std::max(0.0, std::round(heightMm * 100) / 100);
    }, m_selection);
}

void ReportDesignModel::setBandSource(int band, const QString &source)
{
    if (band < 0 || band >= m_report.bands.size())
        return;
    apply(QStringLiteral("数据源"), [&](ReportTemplate &report) {
        // Stored in canonical spelling; a name that is none of the six is stored empty.
        report.bands[band].source = ReportData::canonicalName(source);
    }, m_selection);
}

void ReportDesignModel::setBandGroupField(int band, const QString &field)
{
    if (band < 0 || band >= m_report.bands.size())
        return;
    apply(QStringLiteral("分组字段"), [&](ReportTemplate &report) {
        report.bands[band].groupField = field.trimmed();
    }, m_selection);
}

void ReportDesignModel::setBandStretch(int band, bool stretch)
{
    if (band < 0 || band >= m_report.bands.size())
        return;
    apply(QStringLiteral("自动伸展"), [&](ReportTemplate &report) { report.bands[band].stretch = stretch; },
          m_selection);
}

std::optional<MessageText> ReportDesignModel::setPageSetup(const ReportPageSetup &requested)
{
    ReportPageSetup page = requested;
    const QSizeF size = ReportPaperSizeMm(page.paper);
    // A named paper overrides the requested width and height; an unknown name keeps them and
    // becomes "Custom".
    if (!size.isEmpty()) {
        page.widthMm = size.width();
        page.heightMm = size.height();
    } else {
        page.paper = QStringLiteral("Custom");
    }
    // The same limits the file reader holds, so what is saved can be opened again.
    if (page.widthMm < 10 || page.heightMm < 10)
        return Refusal(QStringLiteral("纸张的宽度和高度不能小于 10 毫米。"));
    if (page.leftMm < 0 || page.topMm < 0 || page.rightMm < 0 || page.bottomMm < 0 || page.columnGapMm < 0)
        return Refusal(QStringLiteral("页边距和标签间距不能为负数。"));
    if (page.columns < 1)
        return Refusal(QStringLiteral("标签列数至少为 1。"));
    const double content = page.pageWidthMm() - page.leftMm - page.rightMm;
    if (content <= 0 || page.topMm + page.bottomMm >= page.pageHeightMm())
        return Refusal(QStringLiteral("页边距比纸张还大，请减小页边距。"));
    // 190 mm of content with three columns and 5 mm gaps leaves 180 mm for the labels.
    if (content - (page.columns - 1) * page.columnGapMm <= 0)
        return Refusal(QStringLiteral("标签列数和间距超出了纸张的可用宽度。"));
    ReportTemplate candidate = report();
    candidate.page = page;
    // The candidate is checked before anything is recorded, so a refusal leaves the template
    // unchanged.
    if (const QString notFitting = ReportBandsNotFitting(candidate); !notFitting.isEmpty())
        return Refusal(notFitting);
    apply(QStringLiteral("页面设置"), [&](ReportTemplate &report) { report.page = page; }, m_selection);
    return std::nullopt;
}

double ReportDesignModel::bandWidthMm(int band) const
{
    const ReportPageSetup &page = m_report.page;
    const double content = page.pageWidthMm() - page.leftMm - page.rightMm;
    if (band < 0 || band >= m_report.bands.size() || m_report.bands.at(band).kind != ReportBandKind::Data ||
        page.columns <= 1)
        return content;
    // The same example gives (190 - 10) / 3 = 60 mm for each data band.
    return (content - (page.columns - 1) * page.columnGapMm) / page.columns;
}

QStringList ReportDesignModel::declaredFields(const QString &source) const
{
    const ReportDeclaredSource *declared = m_report.declaration.source(source);
    return declared ? declared->fields : QStringList();
}

std::optional<MessageText> ReportDesignModel::save(const QString &path)
{
    // A template made read-only is one not to be changed; the rename would replace it anyway
    // (and root passes every permission test), so the bits are read here.
    const QFileInfo existing(path);
    if (existing.exists() && !(QFile::permissions(path) & QFileDevice::WriteOwner))
        return MessageText{QStringLiteral("保存失败"),
                           QStringLiteral("无法保存报表文件“%1”：文件是只读的。\n原来的报表文件没有改动。")
                               .arg(existing.fileName()),
                           MessageIcon::Warning};
    try {
        SaveReportTemplate(m_report, path);
    } catch (const ReportError &error) {
        return MessageText{QStringLiteral("保存失败"), error.message() + QStringLiteral("\n原来的报表文件没有改动。"),
                           MessageIcon::Warning};
    }
    // The undo stack is marked clean only after writing succeeded; a failed save leaves it as it
    // was.
    m_undo.setClean();
    return std::nullopt;
}

} // namespace lumora
