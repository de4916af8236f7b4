// A report template: page setup, bands and the objects on them, sizes in millimetres and font
// sizes in points. Loaded from and saved to report/<name>.rmf (reportfile.h); a print finds
// the named objects and sets their text, visibility, field and format before the layout.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace lumora {

struct ReportPageSetup {
    QString paper = QStringLiteral("A4"); // A3, A4, A5, B5, Letter or Custom
    double widthMm = 210;                 // of the paper as it stands in portrait
    double heightMm = 297;
    bool landscape = false;
    double leftMm = 10, topMm = 10, rightMm = 10, bottomMm = 10;
    int columns = 1; // label sheets: data rows fill the columns across, then move down
    double columnGapMm = 0;

    double pageWidthMm() const { return landscape ? heightMm : widthMm; }
    double pageHeightMm() const { return landscape ? widthMm : heightMm; }
    bool operator==(const ReportPageSetup &) const = default;
};

enum class ReportBandKind {
    Title,        // once, at the top of the first page
    PageHeader,   // the top of every page
    ColumnHeader, // under the page header on every page
    Data,         // once per row of its source
    GroupHeader,  // before the rows of each group of its source's groupField
    GroupFooter,  // after them
    Footer,       // after all rows of its data band (for a detail band: of each master row)
    Summary,      // once, after all data
    PageFooter,   // the bottom of every page
};

enum class ReportObjectKind { Text, Line, Rectangle, Image, Barcode };
enum class ReportHAlign { Left, Center, Right };
enum class ReportVAlign { Top, Center, Bottom };

struct ReportFont {
    QString family = QStringLiteral("宋体");
    double sizePt = 10.5;
    bool bold = false;
    bool operator==(const ReportFont &) const = default;
};

struct ReportObject {
    ReportObjectKind kind = ReportObjectKind::Text;
    QString name;
    double xMm = 0, yMm = 0, widthMm = 20, heightMm = 5;
    // Text: the text with its [..] placeholders. Barcode: what it encodes, usually a field
    // reference like [RMDBDataSet1."zcbh"].
    QString text;
    QString format; // display format of the numbers in the text ("#,##0.00")
    ReportFont font;
    ReportHAlign align = ReportHAlign::Left;
    ReportVAlign valign = ReportVAlign::Center;
    bool wrap = false;
    bool frame = false;
    bool visible = true;
    double lineWidthMm = 0.2; // lines, rectangles and frames
    QByteArray image;         // Image: PNG bytes

    bool operator==(const ReportObject &) const = default;
};

struct ReportBand {
    ReportBandKind kind = ReportBandKind::Data;
    QString name;
    double heightMm = 10;
    bool stretch = false; // grows to fit its wrapped texts
    // Data, Footer, GroupHeader, GroupFooter: the source of the data band they belong to.
    QString source;
    // Data band printed as the detail of a master: the master's source and the fields that join
    // a detail row (detailField) to the current master row (masterField).
    QString master;
    QString masterField;
    QString detailField;
    QString groupField; // GroupHeader, GroupFooter
    QList<ReportObject> objects;

    bool operator==(const ReportBand &) const = default;
};

// What the program hands this template: each source's fields and the text objects it fills
// before printing. The designer offers them in its pick lists; tests hold the callers to them.
struct ReportDeclaredSource {
    QString name; // RMDBDataSet1 .. RMDBDataSet6
    QStringList fields;

    bool operator==(const ReportDeclaredSource &) const = default;
};

struct ReportDeclaration {
    QList<ReportDeclaredSource> sources;
    QStringList texts; // Meo_Name, Meo_hj, ...

    const ReportDeclaredSource *source(const QString &name) const; // without regard to case
    bool operator==(const ReportDeclaration &) const = default;
};

class ReportTemplate {
public:
    ReportPageSetup page;
    QList<ReportBand> bands;
    ReportDeclaration declaration;

    // Run-time settings by object name, without regard to case. A name the template lacks is
    // ignored, so one print serves templates with and without the object; each returns
    // whether the object was there.
    bool hasObject(const QString &name) const;
    bool setText(const QString &name, const QString &text);
    bool setVisible(const QString &name, bool visible);
    bool setFormat(const QString &name, const QString &format);
    // The object prints the field: its text becomes [source."field"].
    bool setField(const QString &name, const QString &source, const QString &field);
    const ReportObject *object(const QString &name) const;
    ReportObject *object(const QString &name);

    bool operator==(const ReportTemplate &) const = default;
};

// What the designer calls a band of that kind ("页眉", "数据", ...).
QString ReportBandKindCaption(ReportBandKind kind);

// Every page carries its page headers, column headers and page footers; each other band prints
// below them. The first band that cannot fit the room between the margins beside them, as a
// message naming the band and the page; empty when every band fits. A stretching band that
// grows past the page at print time is cut at the page's foot instead.
QString ReportBandsNotFitting(const ReportTemplate &report);

// The placeholder text of a field: [RMDBDataSet1."zcbh"].
QString ReportFieldReference(const QString &source, const QString &field);

} // namespace lumora
