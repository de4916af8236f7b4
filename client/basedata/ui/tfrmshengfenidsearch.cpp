/*
 * Builds the ID number query: an input of up to 18 characters, six read-only result fields, and
 * query/cancel buttons. On query, ResidentIdNumber parses the text. A failed parse warns and
 * clears the results; a good one fills the type, region code and name, birthday, sex and checksum
 * result. The region table is loaded once in the constructor.
 */
#include "tfrmshengfenidsearch.h"

#include "dialogkeys.h"
#include "messages.h"
#include "programfolder.h"
#include "residentidnumber.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumora {

Tfrmshengfenidsearch::Tfrmshengfenidsearch(QWidget *parent, const QString &regionFile) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("身份证号码查询"));

    auto *prompt = new QLabel(QStringLiteral("请输入15位或18位身份证号码"), this);
    leIDNum = new QLineEdit(this);
    leIDNum->setObjectName(QStringLiteral("leIDNum"));
    // 18 is the longer of the two accepted lengths, so a 15-digit number also fits.
    leIDNum->setMaxLength(18);
    prompt->setBuddy(leIDNum);

    GroupBox1 = new QGroupBox(QStringLiteral("身份证号码信息"), this);
    auto *form = new QFormLayout(GroupBox1);
    // Each result field is read-only, gets an object name, and shares one form row with its label.
    auto addResult = [this, form](const char *name, const char *label) {
        auto *field = new QLineEdit(GroupBox1);
        field->setObjectName(QString::fromUtf8(name));
        field->setReadOnly(true);
        form->addRow(QString::fromUtf8(label), field);
        return field;
    };
    leRegionCode = addResult("leRegionCode", "地区代码");
    leRegionStr = addResult("leRegionStr", "地区名称");
    leBirthday = addResult("leBirthday", "生日");
    leSex = addResult("leSex", "性别");
    leIDNumType = addResult("leIDNumType", "类型");
    leChecksum = addResult("leChecksum", "校验");

    Btnok = new QPushButton(QStringLiteral("查询(&S)"), this);
    Btnclose = new QPushButton(QStringLiteral("取消(&C)"), this);
    // With auto-default off, neither button takes Enter. Enter in the number field reaches
    // BtnokClick through onEnter below.
    for (QPushButton *button : {Btnok, Btnclose})
        button->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Btnok);
    buttons->addWidget(Btnclose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(leIDNum);
    layout->addWidget(GroupBox1);
    layout->addLayout(buttons);
    setMinimumWidth(360);

    connect(leIDNum, &QLineEdit::textEdited, this, &Tfrmshengfenidsearch::leIDNumEdited);
    connect(Btnok, &QPushButton::clicked, this, &Tfrmshengfenidsearch::BtnokClick);
    connect(Btnclose, &QPushButton::clicked, this, &QDialog::reject);
    DialogKeys::install(this);
    DialogKeys::onEnter(leIDNum, [this] { BtnokClick(); });

    // An empty regionFile falls back to RegionFilePath(). A failed load only shows a notice, so
    // the dialog still opens and works.
    if (!ResidentIdNumber::LoadRegionTable(regionFile.isEmpty() ? RegionFilePath() : regionFile))
        Messages::show({QCoreApplication::applicationName(), QStringLiteral("找不到身份证数据文件。"),
                        MessageIcon::Information},
                       this);
}

QString Tfrmshengfenidsearch::RegionFilePath()
{
    // The file name is appended directly to ProgramFolder()'s text; no separator is added here.
    return ProgramFolder() + QStringLiteral("regioncode.dat");
}

void Tfrmshengfenidsearch::leIDNumEdited(const QString &text)
{
    // Typed letters show in upper case.
    const QString upper = text.toUpper();
    // setText does not emit textEdited, so the rewrite below does not re-enter this slot. The
    // early return skips text that is already upper case.
    if (upper == text)
        return;
    // The cursor is saved and restored around setText, so typing x in the middle gives X with the
    // cursor still right after it.
    const int cursor = leIDNum->cursorPosition();
    leIDNum->setText(upper);
    leIDNum->setCursorPosition(cursor);
}

void Tfrmshengfenidsearch::clearResults()
{
    for (QLineEdit *field : {leRegionCode, leRegionStr, leBirthday, leSex, leIDNumType, leChecksum})
        field->clear();
}

void Tfrmshengfenidsearch::BtnokClick()
{
    TIDNumInfo info;
    if (!ResidentIdNumber::ParseIDNum(leIDNum->text(), info)) {
        Messages::info(QStringLiteral("提示"), QStringLiteral("输入的身份证号码不正确！"), this);
        clearResults();
        return;
    }
    leIDNumType->setText(ResidentIdNumber::IDNumTypeText(info.IDNumType));
    leRegionCode->setText(info.RegionCode);
    // When FillRegionStr finds no name for the code, 未知 is shown instead.
    leRegionStr->setText(ResidentIdNumber::FillRegionStr(info) ? info.RegionStr : QStringLiteral("未知"));
    leBirthday->setText(ResidentIdNumber::BirthDayText(info.BirthDay));
    leSex->setText(ResidentIdNumber::SexText(info.Sex));
    leChecksum->setText(ResidentIdNumber::ChecksumText(info.ChecksumRst));
}

} // namespace lumora
