/*
 * Creates the widgets of a transfer's entry: a date, the receiving department with its picker
 * button, two editable drop-downs and three plain text fields. The constructor names the widgets,
 * registers the zc_db and zcinfo columns each is stored in, and attaches exit lookups. After that,
 * fillLists loads the drop-downs, addTo places the widgets in a caller's grid, input reads the
 * values back and setEnabled locks or unlocks them. proposeNumber asks for a document number for
 * the chosen date. Read failures in fillLists and proposeNumber are caught and shown against the
 * window, not thrown.
 */
#include "transferfields.h"

#include "assetcardinput.h"
#include "clock.h"
#include "databaseerror.h"
#include "dateedit.h"
#include "dialogkeys.h"
#include "dictionaryvalues.h"
#include "lendfields.h"
#include "lookupexitcheck.h"
#include "pickdepartment.h"
#include "transfersave.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace lumora {

namespace {

// The combo is editable, but typed text is never added as an item, so the list holds only loaded
// values while currentText carries whatever was typed.
QComboBox *editableList()
{
    auto *list = new QComboBox;
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    return list;
}

} // namespace

TransferFields::TransferFields(QWidget *window) : m_window(window)
{
    // The transfer date starts at Clock's today.
    DTdbrq = new DateEdit(Clock::today());
    Edtdrbm = new QLineEdit;
    BtnDrbm = new QToolButton;
    BtnDrbm->setText(QStringLiteral("…"));
    Cmbxcfdd = editableList();
    Cmbxbgry = editableList();
    Cmbxbgry->setToolTip(QStringLiteral("输入保管人员的首拼可以快速定位"));
    Edtdbr = new QLineEdit;
    Edtpzr = new QLineEdit;
    Edtbz = new QLineEdit;
    // Object names mirror the member names; BtnDrbm is not in this table and gets no name.
    for (const auto &[widget, name] :
         std::initializer_list<std::pair<QWidget *, const char *>>{{DTdbrq, "DTdbrq"},
                                                                   {Edtdrbm, "Edtdrbm"},
                                                                   {Cmbxcfdd, "Cmbxcfdd"},
                                                                   {Cmbxbgry, "Cmbxbgry"},
                                                                   {Edtdbr, "Edtdbr"},
                                                                   {Edtpzr, "Edtpzr"},
                                                                   {Edtbz, "Edtbz"}})
        widget->setObjectName(QString::fromLatin1(name));
    // Department, location and custodian are each registered with two columns: the transfer's own
    // column in zc_db and the asset's column in zcinfo.
    const QString zcDb = QStringLiteral("zc_db");
    const QString zcinfo = QStringLiteral("zcinfo");
    DialogKeys::storedIn(Edtdrbm, {{zcDb, QStringLiteral("drbm")}, {zcinfo, QStringLiteral("sybm")}});
    // The combos register their line edit rather than the combo, since that is where the text is
    // typed.
    DialogKeys::storedIn(Cmbxcfdd->lineEdit(),
                         {{zcDb, QStringLiteral("xcfdd")}, {zcinfo, QStringLiteral("cfdd")}});
    DialogKeys::storedIn(Cmbxbgry->lineEdit(),
                         {{zcDb, QStringLiteral("xbgry")}, {zcinfo, QStringLiteral("bgry")}});
    // These three fields exist only on the transfer, so they map to zc_db alone.
    for (const auto &[field, column] : std::initializer_list<std::pair<QLineEdit *, const char *>>{
             {Edtdbr, "dbr"}, {Edtpzr, "pzr"}, {Edtbz, "bz"}})
        DialogKeys::storedIn(field, zcDb, QString::fromLatin1(column));

    // Exit checks go on the department field and the custodian combo only; the location combo has
    // none.
    DialogKeys::setExitCheck(Edtdrbm,
                             LookupExitCheck(LookupKind::Department, {true, true, QStringLiteral("调入部门"), QuoteLookupEnding::Locate}, window));
    DialogKeys::setExitCheck(Cmbxbgry,
                             LookupExitCheck(LookupKind::Custodian, {true, true, QStringLiteral("现保管人员"), QuoteLookupEnding::Locate}, window));
    // The connection's context is window, so it ends with the window. A cancelled pick returns
    // nullopt and leaves the department text as it was.
    QObject::connect(BtnDrbm, &QToolButton::clicked, window, [this] {
        if (const std::optional<QString> department = PickDepartment(m_window))
            Edtdrbm->setText(*department);
    });
}

void TransferFields::fillLists() const
{
    // Both loads share one try: if the locations fail, the custodians are not read either.
    try {
        Cmbxcfdd->addItems(DictionaryValues(QStringLiteral("cfdd_set")));
        Cmbxbgry->addItems(CustodianNames());
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, m_window);
    }
    // Clearing afterwards leaves both combos blank instead of showing their first loaded item,
    // even when loading failed.
    Cmbxcfdd->setCurrentText(QString());
    Cmbxbgry->setCurrentText(QString());
}

void TransferFields::addTo(QGridLayout *grid, int row, QWidget *dcbm, QWidget *ycfdd, QWidget *ybgry) const
{
    // The side-by-side layout needs all three old-value widgets; if any one is null, the compact
    // two-per-row layout is used.
    if (dcbm && ycfdd && ybgry) {
        AddLabelledField(grid, row, 0, QStringLiteral("调拨日期"), DTdbrq);
        AddLabelledField(grid, row + 1, 0, QStringLiteral("调出部门"), dcbm);
        AddLabelledField(grid, row + 1, 1, QStringLiteral("调入部门"), Edtdrbm, BtnDrbm);
        AddLabelledField(grid, row + 2, 0, QStringLiteral("原存放地点"), ycfdd);
        AddLabelledField(grid, row + 2, 1, QStringLiteral("现存放地点"), Cmbxcfdd);
        AddLabelledField(grid, row + 3, 0, QStringLiteral("原保管人员"), ybgry);
        AddLabelledField(grid, row + 3, 1, QStringLiteral("现保管人员"), Cmbxbgry);
        AddLabelledField(grid, row + 4, 0, QStringLiteral("调 拨 人"), Edtdbr);
        AddLabelledField(grid, row + 4, 1, QStringLiteral("批 准 人"), Edtpzr);
        AddLabelledField(grid, row + 5, 0, QStringLiteral("备    注"), Edtbz);
        // Offsets are relative to row: (1,1) department, (2,1) current location, (3,1) current
        // custodian, (4,0) transferring person.
        for (const auto &[r, c] : {std::pair{1, 1}, {2, 1}, {3, 1}, {4, 0}})
            MarkRequired(grid, row + r, c);
        // This layout takes six grid rows; the compact one takes four.
        return;
    }
    AddLabelledField(grid, row, 0, QStringLiteral("调拨日期"), DTdbrq);
    AddLabelledField(grid, row, 1, QStringLiteral("调入部门"), Edtdrbm, BtnDrbm);
    AddLabelledField(grid, row + 1, 0, QStringLiteral("现存放地点"), Cmbxcfdd);
    AddLabelledField(grid, row + 1, 1, QStringLiteral("现保管人员"), Cmbxbgry);
    AddLabelledField(grid, row + 2, 0, QStringLiteral("调 拨 人"), Edtdbr);
    AddLabelledField(grid, row + 2, 1, QStringLiteral("批 准 人"), Edtpzr);
    AddLabelledField(grid, row + 3, 0, QStringLiteral("备    注"), Edtbz);
    // The same four fields, marked at their compact positions: (0,1) department, (1,0) location,
    // (1,1) custodian, (2,0) transferring person.
    for (const auto &[r, c] : {std::pair{0, 1}, {1, 0}, {1, 1}, {2, 0}})
        MarkRequired(grid, row + r, c);
}

// Values are read as they stand, with no check; a combo gives its typed text, which may not be in
// its list.
TransferInput TransferFields::input() const
{
    TransferInput in;
    in.dbrq = DTdbrq->date();
    in.drbm = Edtdrbm->text();
    in.xcfdd = Cmbxcfdd->currentText();
    in.xbgry = Cmbxbgry->currentText();
    in.dbr = Edtdbr->text();
    in.pzr = Edtpzr->text();
    in.bz = Edtbz->text();
    return in;
}

void TransferFields::setEnabled(bool enabled) const
{
    // BtnDrbm is included so the picker cannot change a locked department.
    for (QWidget *w : std::initializer_list<QWidget *>{DTdbrq, Edtdrbm, BtnDrbm, Cmbxcfdd, Cmbxbgry, Edtdbr,
                                                       Edtpzr, Edtbz})
        w->setEnabled(enabled);
}

void TransferFields::proposeNumber(QLabel *label) const
{
    try {
        // When DocID_Add yields no number the label is cleared; on a thrown read error it keeps
        // its previous text.
        label->setText(DocID_Add(TransferSave::Series(), DTdbrq->date()).value_or(QString()));
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, m_window);
    }
}

} // namespace lumora
