// A date field that may stay empty: a date edit whose empty state is a real value, cleared with
// Delete or Backspace and filled again by typing or the calendar.
#pragma once

#include <QDate>
#include <QDateEdit>

#include <optional>

namespace lumora {

class OptionalDateEdit : public QDateEdit {
    Q_OBJECT

public:
    explicit OptionalDateEdit(QWidget *parent = nullptr);

    // nullopt while empty.
    std::optional<QDate> optionalDate() const;
    void setOptionalDate(const std::optional<QDate> &date);
    // A stored "yyyy-mm-dd" text; anything else leaves the field empty.
    void setDateText(const QString &text);
    void clear() override;
    bool isEmpty() const { return m_empty; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    QString textFromDateTime(const QDateTime &dateTime) const override;

private:
    void setEmpty(bool empty);
    bool m_empty = true;
};

} // namespace lumora
