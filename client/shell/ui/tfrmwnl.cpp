/*
 * A perpetual calendar dialog. It is built on a QCalendarWidget subclass that paints each day cell
 * with the Gregorian day number above the text from CalendarCellText, colours festival days,
 * outlines today and limits dates to 1901–2099. Under the calendar, a label shows DayDescription
 * of the selected date: the date and weekday, the lunar date when ToLunarDate gives one, and any
 * festivals. showEvent selects today and refreshes the label, and the fonts are applied again on
 * every show and resize.
 */
#include "tfrmwnl.h"

#include "clock.h"
#include "festivals.h"
#include "lunardate.h"

#include <QLabel>
#include <QPainter>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace lumora {

LunarCalendarWidget::LunarCalendarWidget(QWidget *parent) : QCalendarWidget(parent)
{
    setGridVisible(true);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setHorizontalHeaderFormat(QCalendarWidget::LongDayNames);
    // Weeks start on Sunday, and the Chinese locale supplies the month and weekday names.
    setFirstDayOfWeek(Qt::Sunday);
    setLocale(QLocale(QLocale::Chinese, QLocale::China));
    // Dates outside 1901-01-01 to 2099-12-31 cannot be selected or shown.
    setMinimumDate(QDate(1901, 1, 1));
    setMaximumDate(QDate(2099, 12, 31));
}

void LunarCalendarWidget::setWeekdayPointSize(int size)
{
    // Only the point size of the header format changes. The rest of the header formatting is kept.
    QTextCharFormat format = headerTextFormat();
    QFont font = format.font();
    font.setPointSize(size);
    format.setFont(font);
    setHeaderTextFormat(format);
}

void LunarCalendarWidget::paintCell(QPainter *painter, const QRect &rect, QDate date) const
{
    // Saving and restoring the painter keeps this cell's fonts and pens from reaching the next
    // cell.
    painter->save();
    const bool selected = date == selectedDate();
    const bool otherMonth = date.month() != monthShown();
    const QPalette colours = palette();
    painter->fillRect(rect, selected ? colours.highlight() : colours.base());
    QColor ink = selected ? colours.highlightedText().color() : colours.text().color();
    // Weekends get red text, except in the selected cell, which keeps the highlighted text colour.
    if (!selected && (date.dayOfWeek() == Qt::Saturday || date.dayOfWeek() == Qt::Sunday))
        ink = QColor(200, 0, 0);
    // Days from the neighbouring months are drawn at alpha 110 of 255.
    if (otherMonth)
        ink.setAlpha(110);

    // The upper 55% of the cell, starting 2 px down, holds the day number, and the rest holds the
    // lunar text. Example: a cell at top 0 that is 60 px high gives upper rows 2 to 34 (height 33)
    // and a lower part from 34 with height 25.
    const QRect upper(rect.left(), rect.top() + 2, rect.width(), rect.height() * 55 / 100);
    const QRect lower(rect.left(), upper.bottom(), rect.width(), rect.bottom() - upper.bottom());
    QFont dayFont = font();
    // The day number is 4 points larger than the lunar text, and never smaller than 10 points.
    dayFont.setPointSize(qMax(10, m_lunarPointSize + 4));
    dayFont.setBold(true);
    painter->setFont(dayFont);
    painter->setPen(ink);
    painter->drawText(upper, Qt::AlignCenter, QString::number(date.day()));

    const QStringList festivals = FestivalsOf(date);
    QColor lunarInk = ink;
    if (!festivals.isEmpty() && !selected)
        lunarInk = QColor(0, 110, 0, otherMonth ? 110 : 255);
    QFont lunarFont = font();
    lunarFont.setPointSize(m_lunarPointSize);
    painter->setFont(lunarFont);
    painter->setPen(lunarInk);
    painter->drawText(lower, Qt::AlignHCenter | Qt::AlignTop, CalendarCellText(date));
    // Today gets a 2 px orange outline inside the cell, whether or not it is selected.
    if (date == Clock::today()) {
        painter->setPen(QPen(QColor(220, 120, 0), 2));
        painter->drawRect(rect.adjusted(1, 1, -2, -2));
    }
    painter->restore();
}

Tfrmwnl::Tfrmwnl(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("万年历查询"));
    setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(this);
    Calendar = new LunarCalendarWidget(this);
    Calendar->setObjectName(QStringLiteral("Calendar"));
    layout->addWidget(Calendar, 1);
    LblDay = new QLabel(this);
    LblDay->setObjectName(QStringLiteral("LblDay"));
    LblDay->setAlignment(Qt::AlignCenter);
    layout->addWidget(LblDay);
    connect(Calendar, &QCalendarWidget::selectionChanged, this,
            [this] { LblDay->setText(DayDescription(Calendar->selectedDate())); });
    resize(923, 569);
}

QString Tfrmwnl::DayDescription(const QDate &date)
{
    // Qt numbers Monday as 1 and Sunday as 7, so dayOfWeek() - 1 indexes this list.
    static const QStringList weekdays = {"星期一", "星期二", "星期三", "星期四",
                                         "星期五", "星期六", "星期日"};
    if (!date.isValid())
        return {};
    QString text = QStringLiteral("%1年%2月%3日  %4")
                       .arg(date.year())
                       .arg(date.month())
                       .arg(date.day())
                       .arg(weekdays.at(date.dayOfWeek() - 1));
    // The lunar part is added only when the conversion gives a value.
    if (const std::optional<LunarDate> lunar = ToLunarDate(date)) {
        text += QStringLiteral("  农历") + LunarYearName(lunar->cycleYear) + u'(' +
                ChineseZodiac(lunar->cycleYear) + QStringLiteral(")年") +
                LunarMonthName(lunar->month, lunar->leapMonth) + LunarDayName(lunar->day);
    }
    const QStringList festivals = FestivalsOf(date);
    if (!festivals.isEmpty())
        text += QStringLiteral("  ") + festivals.join(QStringLiteral("、"));
    return text;
}

void Tfrmwnl::applyFonts()
{
    // The same fixed sizes are applied on every show and resize.
    Calendar->setWeekdayPointSize(18);
    Calendar->setLunarPointSize(12);
}

void Tfrmwnl::showEvent(QShowEvent *event)
{
    applyFonts();
    const QDate today = Clock::today();
    Calendar->setSelectedDate(today);
    Calendar->setCurrentPage(today.year(), today.month());
    LblDay->setText(DayDescription(Calendar->selectedDate()));
    // The base showEvent runs after the calendar and label are set up.
    QDialog::showEvent(event);
}

void Tfrmwnl::resizeEvent(QResizeEvent *event)
{
    applyFonts();
    QDialog::resizeEvent(event);
}

} // namespace lumora
