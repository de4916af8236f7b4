/*
 * Builds the status bar's panels as sunken labels from a shape table, in panel order, and writes
 * texts into them by index; showDay fills the date, weekday and lunar panels for one day.
 */
#include "mainstatusbar.h"

#include "datetext.h"
#include "lunardate.h"

#include <QLabel>

namespace lumora {

namespace {

struct PanelShape {
    // width is a minimum; stretch decides which panel grows with the window.
    int width;
    Qt::Alignment alignment;
    int stretch;
};

// Panel 1 takes the room the others leave.
constexpr PanelShape kShapes[MainStatusBar::PanelCount] = {
    {180, Qt::AlignLeft | Qt::AlignVCenter, 0},
    {120, Qt::AlignLeft | Qt::AlignVCenter, 1},
    {90, Qt::AlignCenter, 0},
    {90, Qt::AlignCenter, 0},
    {90, Qt::AlignCenter, 0},
    {150, Qt::AlignLeft | Qt::AlignVCenter, 0},
    {90, Qt::AlignLeft | Qt::AlignVCenter, 0},
};

} // namespace

MainStatusBar::MainStatusBar(QWidget *parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("StatusBar1"));
    setSizeGripEnabled(true);
    for (const PanelShape &shape : kShapes) {
        auto *label = new QLabel(this);
        label->setMinimumWidth(shape.width);
        label->setAlignment(shape.alignment);
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        // Permanent widgets are not covered by temporary status messages; adding them in table
        // order keeps m_panels indexes equal to the Panel values.
        addPermanentWidget(label, shape.stretch);
        m_panels << label;
    }
}

void MainStatusBar::setPanelText(int panel, const QString &text)
{
    // An index outside 0..6 gives a null label from value(), and the text is dropped; panelText
    // returns an empty string for it.
    if (QLabel *label = m_panels.value(panel))
        label->setText(text);
}

QString MainStatusBar::panelText(int panel) const
{
    const QLabel *label = m_panels.value(panel);
    return label ? label->text() : QString();
}

void MainStatusBar::showDay(const QDate &day)
{
    setPanelText(DatePanel, DateText(day));
    setPanelText(WeekdayPanel, WeekdayName(day));
    setPanelText(LunarPanel, StatusBarLunarText(day));
}

QString MainStatusBar::WeekdayName(const QDate &day)
{
    static const QString names[7] = {
        QStringLiteral("星期日"), QStringLiteral("星期一"), QStringLiteral("星期二"),
        QStringLiteral("星期三"), QStringLiteral("星期四"), QStringLiteral("星期五"),
        QStringLiteral("星期六"),
    };
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday), so % 7 maps Sunday to names[0] and Monday to
    // names[1]; an invalid day gives an empty name.
    return day.isValid() ? names[day.dayOfWeek() % 7] : QString();
}

} // namespace lumora
