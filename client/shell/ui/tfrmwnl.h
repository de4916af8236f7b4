// The perpetual calendar: Gregorian days with their Chinese lunar dates and festivals.
#pragma once

#include <QCalendarWidget>
#include <QDialog>

class QLabel;

namespace lumora {

// A month view whose cells show the lunar day or festival under the day number.
class LunarCalendarWidget : public QCalendarWidget {
    Q_OBJECT

public:
    explicit LunarCalendarWidget(QWidget *parent = nullptr);
    void setLunarPointSize(int size) { m_lunarPointSize = size; }
    // The weekday captions' size.
    void setWeekdayPointSize(int size);

protected:
    void paintCell(QPainter *painter, const QRect &rect, QDate date) const override;

private:
    int m_lunarPointSize = 12;
};

class Tfrmwnl : public QDialog {
    Q_OBJECT

public:
    explicit Tfrmwnl(QWidget *parent = nullptr);

    // The selected day in words: Gregorian date, weekday, lunar date and festivals.
    static QString DayDescription(const QDate &date);

    LunarCalendarWidget *Calendar;
    QLabel *LblDay;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyFonts();
};

} // namespace lumora
