// The date field of every window: "yyyy-MM-dd" with a calendar pop-up, typed section by section.
// A whole date can be typed with or without its dashes ("2021-03-04", "20210304", "2021-3-4"):
// a separator moves to the next section only when the current one holds typed digits, so the
// dash after a section that filled itself does not skip the next one.
#pragma once

#include <QDate>
#include <QDateEdit>

namespace lumora {

class DateEdit : public QDateEdit {
    Q_OBJECT

public:
    explicit DateEdit(QWidget *parent = nullptr);
    explicit DateEdit(const QDate &date, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace lumora
