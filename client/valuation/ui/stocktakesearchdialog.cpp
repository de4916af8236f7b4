/*
 * Builds the stock-take search dialog from three tables of field descriptions and reads it back
 * through the same tables. The constructor creates one named control per table row: text fields
 * two to a grid row, number fields with an operator list, and date ranges with a tick box. gather
 * finds each control again by that name and turns the dialog into a StocktakeSearch, qualifying
 * columns with their table when the dialog works over the records. BtnSearchClick passes that
 * search to the matching builder, then either accepts with the condition or shows the refusal and
 * focuses the refused number field.
 */
#include "stocktakesearchdialog.h"

#include "clock.h"
#include "databaseerror.h"
#include "dateedit.h"
#include "depreciationmethods.h"
#include "dialogkeys.h"
#include "searchmoderow.h"
#include "lookuponexit.h"
#include "messages.h"
#include "pickassetcategory.h"
#include "pickdepartment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumora {

namespace {

// How a text field is edited: a plain line, an editable list, or a line filled by the department
// or category picker.
enum class Kind { Line, List, Department, Category };

struct TextField {
    const char *name;
    const char *label;
    const char *column; // in the working copy; the records qualify it
    Kind kind;
    const char *listSql; // List: the values offered
};

// The order of this table is the order of the fields on screen and of the text criteria gather
// produces; a List row without SQL (zjff) is filled from DepreciationMethods instead.
const TextField kTexts[] = {
    {"Edtzcbh", "资产编号", "zcbh", Kind::Line, nullptr},
    {"Cmbzcmc", "资产名称", "zcmc", Kind::List, "SELECT zcmc FROM zcmc_set ORDER BY id"},
    {"Edtggxh", "规格型号", "ggxh", Kind::Line, nullptr},
    {"Edtzcfl", "资产分类", "zcfl", Kind::Category, nullptr},
    {"Cmbzjfs", "增加方式", "zjfs", Kind::List, "SELECT zjfs FROM zjfs_set ORDER BY id"},
    {"Cmbsyqk", "使用状况", "syqk", Kind::List, "SELECT syqk FROM syqk_set ORDER BY id"},
    {"Edtsybm", "使用部门", "sybm", Kind::Department, nullptr},
    {"Cmbbgry", "保管人员", "bgry", Kind::List, "SELECT ygxm FROM bgry ORDER BY id"},
    {"Cmbcfdd", "存放地点", "cfdd", Kind::List, "SELECT cfdd FROM cfdd_set ORDER BY id"},
    {"Cmbzjff", "折旧方法", "zjff", Kind::List, nullptr},
    {"Edtsccj", "生产厂家", "sccj", Kind::Line, nullptr},
    {"Edtxxpz", "详细配置", "xxpz", Kind::Line, nullptr},
    {"Cmbpdr", "盘 点 人", "pdr", Kind::List, "SELECT ygxm FROM bgry ORDER BY id"},
};

struct NumberField {
    const char *name; // the value field; its operator list is Cmb<name without Edt>_tj
    const char *label;
    const char *column;
    const char *emptyMessage;
    bool money;
    bool records; // only in the records' dialog
};

// The dj row is built only in the records' dialog, so the working-copy dialog has four number
// fields and its refusal indices count only those four.
const NumberField kNumbers[] = {
    {"Edtyz", "原       值", "yz", "请输入资产原值！", true, false},
    {"Edtdj", "单       价", "dj", "请输入单价！", true, true},
    {"Edtzmsl", "账面数量", "zcsl", "请输入账面数量！", false, false},
    {"Edtpdsl", "盘点数量", "pdsl", "请输入盘点数量！", false, false},
    {"Edtyksl", "盈亏数量", "yksl", "请输入盈亏数量！", false, false},
};

struct DateField {
    const char *check;
    const char *label;
    const char *from;
    const char *to;
    const char *column;
};

// Each date range is a tick box and two editors; an unticked range adds no criterion even though
// its dates are still gathered.
const DateField kDates[] = {
    {"Check1", "盘点日期", "PD_DTP1", "PD_DTP2", "pdrq"},
    {"Check2", "出厂日期", "CC_DTP1", "CC_DTP2", "ccrq"},
    {"Check3", "购置日期", "GZ_DTP1", "GZ_DTP2", "gzrq"},
};

// Maps a working-copy column to its table in the records' join: "pdsl" becomes "zc_pd_info.pdsl",
// and anything not listed, such as "zcmc", becomes "zcinfo.zcmc".
QString RecordColumn(const QString &column)
{
    static const QStringList ofRecord = {"zcbh", "zcsl", "pdsl", "yksl", "pdrq", "pdr"};
    return (ofRecord.contains(column) ? QStringLiteral("zc_pd_info.") : QStringLiteral("zcinfo.")) + column;
}

// Leaving the field with text completes it to the first department or custodian found; a quote
// is refused in the field's own words.
std::function<ExitCheckOutcome(const QString &)> LookupOnLeaving(LookupKind kind, const char *fieldWord,
                                                                 QWidget *parent)
{
    return [kind, fieldWord, parent](const QString &text) {
        LookupOptions options;
        options.fieldWord = QString::fromUtf8(fieldWord);
        options.ending = QuoteLookupEnding::Locate;
        try {
            LookupOutcome outcome = LookupOnExit(kind, text, options);
            return ExitCheckOutcome{outcome.text, std::move(outcome.refusal)};
        } catch (const DbError &error) {
            ShowDatabaseError(error, DatabaseAction::Read, parent);
            return ExitCheckOutcome{text, std::nullopt};
        }
    };
}

// Drops the first three characters of the value field's name: "Edtyz" gives "Cmbyz_tj", and
// "Edtzmsl" gives "Cmbzmsl_tj".
QString OperatorName(const char *valueName)
{
    return QStringLiteral("Cmb") + QString::fromLatin1(valueName).mid(3) + QStringLiteral("_tj");
}

} // namespace

StocktakeSearchDialog::StocktakeSearchDialog(Over over, QWidget *parent) : QDialog(parent), m_over(over)
{
    setWindowTitle(QStringLiteral("查询"));
    auto *grid = new QGridLayout;
    int row = 0;
    for (const TextField &field : kTexts) {
        const QString name = QString::fromLatin1(field.name);
        // Two fields share a grid row: field index 3 goes to row 1, with its label in column 3 and
        // its editor in column 4.
        grid->addWidget(new QLabel(QString::fromUtf8(field.label), this), row / 2, (row % 2) * 3);
        QWidget *editor = nullptr;
        if (field.kind == Kind::List) {
            auto *combo = new QComboBox(this);
            combo->setEditable(true);
            // The leading empty item lets the list start with no value chosen.
            combo->addItem(QString());
            if (field.listSql) {
                try {
                    SqlQuery values(QString::fromLatin1(field.listSql));
                    values.exec();
                    while (values.next())
                        combo->addItem(values.text(0));
                } catch (const DbError &error) {
                    ShowDatabaseError(error, DatabaseAction::Read, this);
                }
            } else {
                combo->addItems(DepreciationMethods());
            }
            editor = combo;
        } else {
            auto *line = new QLineEdit(this);
            editor = line;
            if (field.kind == Kind::Department || field.kind == Kind::Category) {
                auto *box = new QWidget(this);
                auto *h = new QHBoxLayout(box);
                h->setContentsMargins(0, 0, 0, 0);
                h->addWidget(line, 1);
                auto *pick = new QToolButton(box);
                pick->setText(QStringLiteral("…"));
                h->addWidget(pick);
                if (field.kind == Kind::Category) {
                    // The category line cannot be typed into; only the picker fills it.
                    line->setReadOnly(true);
                    connect(pick, &QToolButton::clicked, this, [this, line] {
                        if (const std::optional<QString> chosen = PickAssetCategory(this))
                            line->setText(*chosen);
                    });
                } else {
                    connect(pick, &QToolButton::clicked, this, [this, line] {
                        if (const std::optional<QString> chosen = PickDepartment(this))
                            line->setText(*chosen);
                    });
                }
                // The name goes on the line, not on its box, so control<QLineEdit> finds it in
                // gather; the continue skips the shared naming and placing below, which the box
                // has already had.
                line->setObjectName(name);
                grid->addWidget(box, row / 2, (row % 2) * 3 + 1);
                ++row;
                continue;
            }
        }
        editor->setObjectName(name);
        grid->addWidget(editor, row / 2, (row % 2) * 3 + 1);
        ++row;
    }

    auto *numbers = new QGridLayout;
    int n = 0;
    for (const NumberField &field : kNumbers) {
        // Skipped rows leave no control behind; gather and the refocus loop both skip fields whose
        // value control is missing, which keeps their indices in step with each other.
        if (field.records && over != Over::Records)
            continue;
        auto *op = new QComboBox(this);
        op->setObjectName(OperatorName(field.name));
        // The blank operator is the default, which Build reads as no criterion for this field.
        op->addItems({QString(), "=", "<>", ">", "<", ">=", "<="});
        // The value starts at "0" rather than empty, so an untouched field does not get the
        // empty-value message.
        auto *value = new QLineEdit(QStringLiteral("0"), this);
        value->setObjectName(QString::fromLatin1(field.name));
        if (field.money)
            DialogKeys::moneyField(value);
        else
            DialogKeys::numberField(value, QStringLiteral("0"));
        QString label = QString::fromUtf8(field.label);
        if (over == Over::Records && QLatin1String(field.column) == QLatin1String("zcsl"))
            label = QStringLiteral("资产数量");
        numbers->addWidget(new QLabel(label, this), n, 0);
        numbers->addWidget(op, n, 1);
        numbers->addWidget(value, n, 2);
        ++n;
    }

    auto *dates = new QGridLayout;
    const QDate today = Clock::today();
    int d = 0;
    for (const DateField &field : kDates) {
        auto *check = new QCheckBox(QString::fromUtf8(field.label), this);
        check->setObjectName(QString::fromLatin1(field.check));
        // Each range starts on 1 January of the current year and runs through today, both read
        // from Clock.
        auto *from = new DateEdit(QDate(today.year(), 1, 1), this);
        from->setObjectName(QString::fromLatin1(field.from));
        auto *to = new DateEdit(today, this);
        to->setObjectName(QString::fromLatin1(field.to));
        dates->addWidget(check, d, 0);
        dates->addWidget(from, d, 1);
        dates->addWidget(new QLabel(QStringLiteral("至"), this), d, 2);
        dates->addWidget(to, d, 3);
        ++d;
    }

    const SearchModeRow modeRow = BuildSearchModeRow(this);
    Opt1 = modeRow.fuzzy;
    Opt2 = modeRow.exact;
    QPushButton *search = modeRow.search;
    for (QWidget *widget : {static_cast<QWidget *>(Opt1), static_cast<QWidget *>(Opt2),
                            static_cast<QWidget *>(search), static_cast<QWidget *>(modeRow.cancel)})
        widget->setParent(this); // after the fields in the tab order, as on screen

    auto *lower = new QHBoxLayout;
    lower->addLayout(numbers);
    lower->addLayout(dates);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(lower);
    layout->addLayout(SearchModeLine(modeRow));
    DialogKeys::install(this);
    // Leaving the department line or the custodian list runs LookupOnLeaving on its text.
    DialogKeys::setExitCheck(control<QLineEdit>(QStringLiteral("Edtsybm")),
                             LookupOnLeaving(LookupKind::Department, "使用部门", this));
    DialogKeys::setExitCheck(control<QComboBox>(QStringLiteral("Cmbbgry")),
                             LookupOnLeaving(LookupKind::Custodian, "保管人员", this));
    connect(search, &QPushButton::clicked, this, &StocktakeSearchDialog::BtnSearchClick);
}

StocktakeSearch StocktakeSearchDialog::gather() const
{
    const bool records = m_over == Over::Records;
    // In the records' dialog every column name passes through RecordColumn, so the builder gets
    // the qualified names of its own list.
    auto column = [records](const char *name) {
        const QString plain = QString::fromLatin1(name);
        return records ? RecordColumn(plain) : plain;
    };
    StocktakeSearch search;
    search.match = Opt2->isChecked() ? TextMatch::Exact : TextMatch::Fuzzy;
    for (const TextField &field : kTexts) {
        const QString name = QString::fromLatin1(field.name);
        QString value;
        // Text fields are either lists or lines; a list is tried first by name, and a field found
        // as neither contributes an empty value.
        if (auto *combo = control<QComboBox>(name))
            value = combo->currentText();
        else if (auto *line = control<QLineEdit>(name))
            value = line->text();
        search.texts << StocktakeTextCriterion{column(field.column), value};
    }
    for (const NumberField &field : kNumbers) {
        auto *value = control<QLineEdit>(QString::fromLatin1(field.name));
        if (!value)
            continue;
        // Matches the records' label change for zcsl made in the constructor.
        const QString emptyMessage = records && QLatin1String(field.column) == QLatin1String("zcsl")
                                         ? QStringLiteral("请输入资产数量！")
                                         : QString::fromUtf8(field.emptyMessage);
        search.numbers << StocktakeNumberCriterion{
            column(field.column), control<QComboBox>(OperatorName(field.name))->currentText(), value->text(),
            emptyMessage};
    }
    for (const DateField &field : kDates) {
        search.dates << StocktakeDateCriterion{
            column(field.column), control<QCheckBox>(QString::fromLatin1(field.check))->isChecked(),
            control<DateEdit>(QString::fromLatin1(field.from))->date(),
            control<DateEdit>(QString::fromLatin1(field.to))->date()};
    }
    return search;
}

void StocktakeSearchDialog::BtnSearchClick()
{
    const StocktakeSearch search = gather();
    const StocktakeSearchResult result =
        m_over == Over::Records ? BuildStocktakeRecordSearch(search) : BuildStocktakeSearch(search);
    if (result.refusal) {
        Messages::show(*result.refusal, this);
        // index counts only the number fields present, as gather did, so it lines up with
        // refusedNumber: index 2 is Edtzmsl in the records' dialog and Edtpdsl in the working
        // copy's.
        int index = 0;
        for (const NumberField &field : kNumbers) {
            auto *value = control<QLineEdit>(QString::fromLatin1(field.name));
            if (!value)
                continue;
            if (index++ == result.refusedNumber)
                value->setFocus();
        }
        // On a refusal the dialog stays open and keeps the condition of the last accepted search.
        return;
    }
    m_condition = result.condition;
    accept();
}

} // namespace lumora
