// The main window's status bar: seven panels (operator, company, date, clock, weekday, lunar
// date, product) and the texts the date panels show for a day.
#pragma once

#include <QDate>
#include <QList>
#include <QStatusBar>

class QLabel;

namespace lumora {

class MainStatusBar : public QStatusBar {
    Q_OBJECT

public:
    enum Panel {
        OperatorPanel = 0,
        CompanyPanel = 1,
        DatePanel = 2,
        ClockPanel = 3,
        WeekdayPanel = 4,
        LunarPanel = 5,
        ProductPanel = 6,
        PanelCount = 7
    };

    explicit MainStatusBar(QWidget *parent = nullptr);

    void setPanelText(int panel, const QString &text);
    QString panelText(int panel) const;
    QLabel *panel(int panel) const { return m_panels.value(panel); }

    // Panels 2, 4 and 5 for the day.
    void showDay(const QDate &day);

    // "星期日" .. "星期六".
    static QString WeekdayName(const QDate &day);

private:
    QList<QLabel *> m_panels;
};

} // namespace lumora
