// Announces, after the commit, what a window changed, so that open lists follow without
// reading everything again: the main grid patches the changed asset rows, the tree is rebuilt
// when base data changed, the caption follows the company name.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace lumora {

class RegisterEvents : public QObject {
    Q_OBJECT
public:
    static RegisterEvents &instance();

    // Never from inside a transaction: a rollback would leave the lists showing what is not there.
    void notifyAssetsChanged(const QList<qint64> &ids) { emit assetsChanged(ids); }
    void notifyAssetsRemoved(const QList<qint64> &ids) { emit assetsRemoved(ids); }
    // table: the base-data table that changed ("bmfl", "zcfl", "cfdd_set", "bgry", ...).
    void notifyBaseDataChanged(const QString &table) { emit baseDataChanged(table); }
    void notifyCaptionChanged(const QString &caption) { emit captionChanged(caption); }
    // A rename rewrote the copies of a base-data text held in asset rows (`zcinfo.cfdd`, `zcfl`,
    // `zdylb1`...): the register is read again in place, and the tree rebuilt when it lists the table.
    void notifyRegisterTextsRenamed(const QString &table) { emit registerTextsRenamed(table); }

signals:
    // Added or edited assets (`zcinfo.id`).
    void assetsChanged(const QList<qint64> &ids);
    void assetsRemoved(const QList<qint64> &ids);
    void baseDataChanged(const QString &table);
    // The main window's caption after the software or company name was saved.
    void captionChanged(const QString &caption);
    void registerTextsRenamed(const QString &table);
};

} // namespace lumora
