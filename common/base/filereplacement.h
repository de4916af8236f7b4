// A file the system writes is replaced whole or not at all: the bytes go to a private
// temporary file beside it, every write is checked, the data is flushed to disk, and only then
// does the temporary file take the name in one rename. A full disk or any other failure leaves
// an earlier file of that name as it was and is told in the system's words.
#pragma once

#include <QIODevice>
#include <QString>

namespace lumora {

// Why writing a file failed, in the system's words, from the system error (errno) met.
QString WriteFailureReason(int error);

class FileReplacement : public QIODevice {
public:
    explicit FileReplacement(QString path);
    ~FileReplacement() override; // a file not committed is removed

    // Makes the temporary file; false (with failure()) when the folder takes no file.
    bool open();
    // Flushes to disk and renames over the target; false (with failure()) when any write,
    // the flush or the rename failed, the temporary file then removed.
    bool commit();
    // Removes the temporary file; the target stays as it was.
    void cancel();

    // The temporary file, for a library that writes a file by its name (commit() still checks
    // that its data reached the disk before the rename).
    QString temporaryPath() const { return m_temp; }
    QString path() const { return m_path; }
    // "无法写入文件“name”：reason。", naming the file by its name; empty while nothing failed.
    QString failure() const { return m_failure; }
    // The reason alone, for a caller that names the file itself.
    QString reason() const { return m_reason; }
    // Records a failure found by a library writing temporaryPath(); the first one stays.
    void fail(int error);
    void fail(const QString &reason);

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    using QIODevice::open;
    void removeTemporary();

    QString m_path;
    QString m_temp;
    int m_fd = -1;
    QString m_failure;
    QString m_reason;
};

// A small file written whole through a FileReplacement; false with failure() in *failure (when
// given) when it could not be. (A buffered QSaveFile on a full disk can rename an empty file over
// the old one and report success.)
bool ReplaceFileWith(const QString &path, const QByteArray &bytes, QString *failure = nullptr);

} // namespace lumora
