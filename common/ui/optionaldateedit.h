// A date field that may stay empty. Empty is the edit's lowest date, shown blank; a typed date
// fills it (digits alone go into today's date from the year on), an arrow key fills today's date, a day picked in the calendar
// fills that day (the one highlighted too), Delete or Backspace over the whole text empties it.
#pragma once

#include "dateedit.h"

#include <optional>

namespace lumora {

class OptionalDateEdit : public DateEdit {
    Q_OBJECT

public:
    explicit OptionalDateEdit(QWidget *parent = nullptr);

    // nullopt while empty.
    std::optional<QDate> optionalDate() const;
    void setOptionalDate(const std::optional<QDate> &date);
    // A stored "yyyy-mm-dd" text; anything else leaves the field empty.
    void setDateText(const QString &text);
    void clear() override;
    bool isEmpty() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void stepBy(int steps) override;
    StepEnabled stepEnabled() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    QDate typingBase() const override;
    DatePart typingPart() const override;

private:
    void fillToday();
};

} // namespace lumora
