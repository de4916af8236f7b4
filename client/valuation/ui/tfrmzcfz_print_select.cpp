/*
 * Lets the operator print the asset register grouped by one entry of ReportGroups(), for all of
 * that group's values or for one. Groups flagged pickedValue use the line edit with its picker
 * button and the fuzzy/exact choice. The other groups use the editable list, filled from
 * GroupValueItems. Leaving a value box runs a lookup: DialogKeys does this for the line edit, and
 * eventFilter does it for the list. A refusal from the list is shown only after the focus change
 * has finished. m_refusalPending and m_returningFocus connect that deferred box to the print click
 * and to the focus filter. Printing turns the controls into a GroupedReportChoice, validates it,
 * and binds grouped rows to the group's template.
 */
#include "tfrmzcfz_print_select.h"

#include "assetreportdata.h"
#include "databaseerror.h"
#include "db.h"
#include "dialogkeys.h"
#include "groupedreportselection.h"
#include "lookuponexit.h"
#include "messages.h"
#include "pickdepartment.h"
#include "printreporttemplate.h"
#include "reportdata.h"
#include "tfrmchoicezcfl.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace lumora {

namespace {

// This data-set name is used both by bindData and by checkRows, so the two must stay the same.
const QString kGroupRows = QStringLiteral("RMDBDataSet1");
// These are positions in ReportGroups(). The combo box lists the groups in that order, so the same
// numbers are also combo indexes.
constexpr int kDepartment = 0;
constexpr int kCategory = 1;
constexpr int kCustodian = 6;

} // namespace

Tfrmzcfz_print_select::Tfrmzcfz_print_select(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmzcfz_print_select"));
    setWindowTitle(QStringLiteral("资产分组统计报表选择"));

    Cmbtiaojian1 = new QComboBox(this);
    Cmbtiaojian1->setObjectName(QStringLiteral("Cmbtiaojian1"));
    // The combo index equals the ReportGroups() index. Cmbtiaojian1Change and choice() both depend
    // on this.
    for (const ReportGroup &group : ReportGroups())
        Cmbtiaojian1->addItem(group.caption);

    // This control gets no parent here; adding it to the stacked widget below gives it one.
    Edttiaojian = new QLineEdit;
    Edttiaojian->setObjectName(QStringLiteral("Edttiaojian"));
    // The trailing action is the picker button, connected to EdttiaojianButtonClick.
    EdttiaojianButton = Edttiaojian->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                               QLineEdit::TrailingPosition);
    EdttiaojianButton->setObjectName(QStringLiteral("EdttiaojianButton"));
    Cmbtiaojian2 = new QComboBox;
    Cmbtiaojian2->setObjectName(QStringLiteral("Cmbtiaojian2"));
    Cmbtiaojian2->setEditable(true);
    // The list is editable so a value can be typed, but NoInsert keeps typed text out of the item
    // list.
    Cmbtiaojian2->setInsertPolicy(QComboBox::NoInsert);
    // Both lie on the same spot; the group decides which one shows.
    valueControls = new QStackedWidget(this);
    valueControls->addWidget(Edttiaojian);
    valueControls->addWidget(Cmbtiaojian2);
    valueControls->setMinimumWidth(240);

    Opt1 = new QRadioButton(QStringLiteral("模糊统计"), this);
    Opt1->setObjectName(QStringLiteral("Opt1"));
    Opt2 = new QRadioButton(QStringLiteral("精确统计"), this);
    Opt2->setObjectName(QStringLiteral("Opt2"));

    BitBtn1 = new QPushButton(QStringLiteral("打印(&P)"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BtnExit = new QPushButton(QStringLiteral("退出(&X)"), this);
    BtnExit->setObjectName(QStringLiteral("BtnExit"));
    for (QPushButton *button : {BitBtn1, BtnExit})
        button->setAutoDefault(false);

    auto *lines = new QGridLayout;
    lines->addWidget(new QLabel(QStringLiteral("按")), 0, 0);
    lines->addWidget(Cmbtiaojian1, 0, 1);
    lines->addWidget(new QLabel(QStringLiteral("分组统计")), 0, 2);
    lines->addWidget(new QLabel(QStringLiteral("打印")), 1, 0);
    lines->addWidget(valueControls, 1, 1);
    lines->addWidget(new QLabel(QStringLiteral("数据")), 1, 2);
    lines->setColumnStretch(1, 1);
    auto *modes = new QHBoxLayout;
    modes->addStretch();
    modes->addWidget(Opt1);
    modes->addWidget(Opt2);
    modes->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BtnExit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lines);
    layout->addLayout(modes);
    layout->addLayout(buttons);
    // A fixed size constraint makes the dialog resize to fit its contents, for example when the
    // radio buttons are hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    DialogKeys::install(this);
    DialogKeys::cancelButton(BtnExit);
    // Leaving a value box completes it; "退出" leaves it unchecked.
    DialogKeys::setExitCheck(Edttiaojian, [this](const QString &text) { return EdttiaojianExit(text); });
    // This filter only selects the text on a mouse click. The lookup on leaving the box comes from
    // DialogKeys.
    Edttiaojian->installEventFilter(this);
    // An editable list takes the focus itself, not its line: it is watched here.
    Cmbtiaojian2->installEventFilter(this);

    connect(Cmbtiaojian1, &QComboBox::currentIndexChanged, this, &Tfrmzcfz_print_select::Cmbtiaojian1Change);
    connect(EdttiaojianButton, &QAction::triggered, this, &Tfrmzcfz_print_select::EdttiaojianButtonClick);
    connect(BitBtn1, &QPushButton::clicked, this, &Tfrmzcfz_print_select::BitBtn1Click);
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::close);

    // Every showing starts at the departments, all of them, fuzzy.
    Cmbtiaojian1->setCurrentIndex(kDepartment);
    // The first addItem already made index 0 current, so setCurrentIndex(kDepartment) emits no
    // change. The controls are therefore set up by this explicit call.
    Cmbtiaojian1Change();
    Cmbtiaojian1->setFocus();
}

void Tfrmzcfz_print_select::Cmbtiaojian1Change()
{
    const int index = Cmbtiaojian1->currentIndex();
    // The index is -1 only when the combo box is empty.
    if (index < 0)
        return;
    const ReportGroup &group = ReportGroups().at(index);
    Opt1->setVisible(group.pickedValue);
    Opt2->setVisible(group.pickedValue);
    if (group.pickedValue) {
        valueControls->setCurrentWidget(Edttiaojian);
        // Each switch to a picked group puts its allValue text back and resets the mode to fuzzy.
        Edttiaojian->setText(group.allValue);
        Edttiaojian->setToolTip(index == kCategory ? QStringLiteral("输入资产分类的首拼快速定位")
                                                   : QString());
        Opt1->setChecked(true);
        return;
    }
    valueControls->setCurrentWidget(Cmbtiaojian2);
    Cmbtiaojian2->setToolTip(index == kCustodian ? QStringLiteral("输入保管人员的姓名首拼快速定位")
                                                 : QString());
    // The list is cleared first. If the read fails, the list stays empty after the error is shown.
    Cmbtiaojian2->clear();
    try {
        Cmbtiaojian2->addItems(GroupValueItems(index));
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
    // A value must be chosen or typed.
    Cmbtiaojian2->setCurrentIndex(-1);
    Cmbtiaojian2->clearEditText();
}

void Tfrmzcfz_print_select::EdttiaojianButtonClick()
{
    const int index = Cmbtiaojian1->currentIndex();
    std::optional<QString> picked;
    // Only the department and category groups have a picker. For any other group, or when the
    // picker returns nothing, the text is left unchanged.
    if (index == kDepartment)
        picked = PickDepartment(this);
    else if (index == kCategory)
        picked = Tfrmchoicezcfl::pick(this);
    if (picked)
        Edttiaojian->setText(*picked);
}

ExitCheckOutcome Tfrmzcfz_print_select::EdttiaojianExit(const QString &text)
{
    const int index = Cmbtiaojian1->currentIndex();
    // Other groups pass the typed text through unchanged and never refuse it.
    if (index != kDepartment && index != kCategory)
        return {text, std::nullopt};
    return lookUp(index == kDepartment ? LookupKind::Department : LookupKind::AssetCategory,
                  index == kDepartment ? QStringLiteral("使用部门") : QStringLiteral("资产分类"), text);
}

ExitCheckOutcome Tfrmzcfz_print_select::Cmbtiaojian2Exit(const QString &text)
{
    if (Cmbtiaojian1->currentIndex() != kCustodian)
        return {text, std::nullopt};
    return lookUp(LookupKind::Custodian, QStringLiteral("保管人员"), text);
}

ExitCheckOutcome Tfrmzcfz_print_select::lookUp(LookupKind kind, const QString &fieldWord, const QString &text)
{
    LookupOptions options;
    options.skipEmpty = false; // an empty box takes the first name found
    options.fieldWord = fieldWord;
    options.ending = QuoteLookupEnding::Locate;
    try {
        LookupOutcome outcome = LookupOnExit(kind, text, options);
        return {outcome.text, std::move(outcome.refusal)};
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return {text, std::nullopt};
    }
}

void Tfrmzcfz_print_select::custodianLeft()
{
    // Cmbtiaojian2Exit looks up a value only for the custodian group. For every other group the
    // text passes through unchanged.
    const ExitCheckOutcome outcome = Cmbtiaojian2Exit(Cmbtiaojian2->currentText());
    if (!outcome.refused()) {
        // The lookup may return a completed name. The edit text is replaced only when that name
        // differs from what was typed.
        if (outcome.text != Cmbtiaojian2->currentText())
            Cmbtiaojian2->setEditText(outcome.text);
        return;
    }
    // A box inside the focus change would leave a clicked button half pressed: it comes after,
    // and the click that took the focus prints nothing.
    m_refusalPending = true;
    // The refusal is copied into the lambda because outcome is a local that ends with this call.
    QTimer::singleShot(0, this, [this, refusal = *outcome.refusal] {
        Messages::show(refusal, this);
        m_refusalPending = false;
        // While this flag is set, the combo box's focus-out in eventFilter does not start another
        // check.
        m_returningFocus = true;
        Cmbtiaojian2->setFocus(Qt::OtherFocusReason);
        m_returningFocus = false;
    });
}

GroupedReportChoice Tfrmzcfz_print_select::choice() const
{
    GroupedReportChoice result;
    // With no group chosen, the group stays -1 and the value and match keep their defaults.
    result.group = Cmbtiaojian1->currentIndex();
    if (result.group >= 0) {
        // The value comes from whichever control the group puts on the stack.
        result.value =
            ReportGroups().at(result.group).pickedValue ? Edttiaojian->text() : Cmbtiaojian2->currentText();
        // The radio state is read even when the buttons are hidden. Opt2 checked means exact;
        // anything else means fuzzy.
        result.match = Opt2->isChecked() ? GroupMatch::Exact : GroupMatch::Fuzzy;
    }
    return result;
}

void Tfrmzcfz_print_select::BitBtn1Click()
{
    // The click that took the focus from a refused value box prints nothing.
    if (m_refusalPending)
        return;
    const GroupedReportChoice chosen = choice();
    if (const std::optional<GroupedReportRefusal> refusal = CheckGroupedReportChoice(chosen)) {
        Messages::show(refusal->message, this);
        // After a refusal, the focus goes to the control the check names: the group box, or
        // whichever value control is shown.
        if (refusal->focus == GroupedReportField::Group)
            Cmbtiaojian1->setFocus();
        else
            valueControls->currentWidget()->setFocus();
        return;
    }
    const ReportGroup &group = ReportGroups().at(chosen.group);
    ReportPrint print;
    print.templateFile = group.templateFile;
    print.title = group.title;
    print.companyLine = CompanyLine::Alone;
    // Column and condition are captured by value, so the binder stays valid after this call
    // returns.
    print.bindData = [column = group.column, condition = GroupedReportCondition(chosen)](ReportData &data) {
        data.bind(kGroupRows, AssetReportData::GroupedBy(column, condition));
    };
    print.checkRows = [](const ReportData &data) -> std::optional<MessageText> {
        if (data.rows(kGroupRows).count() == 0)
            return NoGroupedReportRowsMessage();
        return std::nullopt;
    };
    // The right was the command's. The dialog stays open for a further report.
    PrintReportTemplate(print, this);
}

bool Tfrmzcfz_print_select::eventFilter(QObject *watched, QEvent *event)
{
    // This path handles the editable list, whose focus changes DialogKeys does not see.
    if (watched == Cmbtiaojian2 && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Opening its own list or leaving the window is not leaving the field; giving up with
        // "退出" leaves it unchecked.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && !m_returningFocus &&
            Cmbtiaojian2->isVisible() && QApplication::focusWidget() != BtnExit)
            custodianLeft();
    } else if (watched == Edttiaojian && event->type() == QEvent::MouseButtonRelease) {
        // A click selects the whole text, unless the click left a selection made by dragging.
        if (!Edttiaojian->hasSelectedText())
            Edttiaojian->selectAll();
    }
    // Both watched events are passed on; neither is consumed.
    return QDialog::eventFilter(watched, event);
}

} // namespace lumora
