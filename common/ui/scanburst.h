// A wedge scanner types its number as a burst of keys a few milliseconds apart, ending in Enter;
// a person types slower. Watches a field typed by hand (the stock-take's counted-by name): a
// burst ending there in Enter is taken out of the field and handed on as a scan; any other Enter
// runs the field's own Enter.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace lumora {

class ScanBurst : public QObject {
public:
    // The longest pause between two keys of one burst, and the fewest characters a scan has.
    static constexpr qint64 kMaxGapMs = 35;
    static constexpr int kMinLength = 2;

    // field: a line edit or an editable list; onScan gets the scanned text, onEnter runs on a typed
    // Enter.
    static void watch(QWidget *field, std::function<void(const QString &)> onScan, std::function<void()> onEnter);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ScanBurst(QWidget *field, std::function<void(const QString &)> onScan, std::function<void()> onEnter);
    void takeOutOfField(const QString &burst);

    QPointer<QWidget> m_field;
    std::function<void(const QString &)> m_onScan;
    std::function<void()> m_onEnter;
    QElapsedTimer m_sinceKey;
    QString m_burst;
};

} // namespace lumora
