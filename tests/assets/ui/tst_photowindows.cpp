// The photo windows as the operator meets them: the read-only window of the register, adding two
// photos in a row, a description changed alone, refused files, the preview by the stored type,
// deleting, the empty list's messages, and one picture read per row shown.
#include "assetphotos.h"
#include "assetrequests.h"
#include "assetscommands.h"
#include "commandtable.h"
#include "datagrid.h"
#include "db.h"
#include "dialogs.h"
#include "filecontent.h"
#include "gridtableview.h"
#include "messages.h"
#include "photofiles.h"
#include "photopreview.h"
#include "queryrowsmodel.h"
#include "registertesting.h"
#include "shellfixture.h"
#include "testdatabase.h"
#include "tfrmmain.h"
#include "tfrmviewphoto.h"
#include "tfrmzcgl_add_picture.h"
#include "tfrmzcgl_add_picture_add.h"
#include "windowtesting.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QImageReader>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace lumora;

namespace {

// Inserts one photo row and returns its generated id. The four values are bound in column order,
// and the bytes are wrapped in a QVariant so they go in as binary.
qint64 storePhoto(const QString &zcbh, const QString &tpmc, const QByteArray &photo, const QString &type)
{
    SqlQuery insert(QStringLiteral("INSERT INTO zctp (zcbh, tpmc, photo, photo_type) VALUES (?, ?, ?, ?)"));
    insert.bind(zcbh).bind(tpmc).bind(QVariant(photo)).bind(type).exec();
    return insert.lastInsertId().toLongLong();
}

// Reads a row's stored bytes back so they can be compared with a file's bytes.
QByteArray storedPhoto(qint64 id)
{
    return QueryValue(QStringLiteral("SELECT photo FROM zctp WHERE id = ?"), {id}).toByteArray();
}

// Counts the photo rows of every asset, not just one.
int photoRows()
{
    return QueryValue(QStringLiteral("SELECT COUNT(*) FROM zctp")).toInt();
}

// Opens the photo window through its request and runs work on it once it shows.
void withPhotoWindow(const AssetPhotosRequest &request,
                     const std::function<void(Tfrmzcgl_add_picture *)> &work)
{
    // OnModal has to be armed before open() because open() blocks while the window runs modally.
    // Waiting for exposure lets the work click at real positions inside it.
    test::OnModal<Tfrmzcgl_add_picture>([work](Tfrmzcgl_add_picture *photos) {
        QVERIFY(QTest::qWaitForWindowExposed(photos));
        work(photos);
    });
    // An empty context is passed, and open must report success.
    QVERIFY(CommandTable::instance().open(request, {}));
}

// Runs work on the photo dialog the next modal showing opens.
void onPhotoDialog(const std::function<void(Tfrmzcgl_add_picture_add *)> &work)
{
    test::OnModal<Tfrmzcgl_add_picture_add>(work);
}

// Chooses the file at path in the shown dialog, as the file dialog would answer.
void choosePicture(Tfrmzcgl_add_picture_add &dialog, const QString &path)
{
    // The recorder answers the next file dialog with path. It lives only until this function
    // returns.
    DialogsRecorder dialogs;
    dialogs.answerNext(path);
    dialog.show();
    dialog.BtnSelectPicClick();
}

void doubleClickRow(DataGrid *grid, int row)
{
    QTableView *view = grid->view();
    // Column 1 holds the description, and its centre is where the click lands.
    const QRect cell = view->visualRect(view->model()->index(row, 1));
    // The single click makes the row current before the double click reaches it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
}

} // namespace

class TestPhotoWindows : public QObject {
    Q_OBJECT

    test::TestDatabase m_db;
    test::ShellFixture m_fx;
    // The pictures are written once into this folder and used by every test. The folder is removed
    // when the object is destroyed.
    QTemporaryDir m_folder;
    QString m_jpeg;
    QString m_bitmap;

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        LUMORA_CREATE_TEST_DATABASE(m_db);
        m_fx.databaseName = m_db.name();
        RegisterAssetsCommands(CommandTable::instance());
        // The bitmap is 40×30 and has an upper-case file name. addTwoInARow still expects its
        // stored type to be bmp.
        m_jpeg = test::WritePicture(m_folder.path(), QStringLiteral("front.jpg"), "JPG");
        m_bitmap =
            test::WritePicture(m_folder.path(), QStringLiteral("SIDE.BMP"), "BMP", test::TestPicture(40, 30));
        QVERIFY(!m_jpeg.isEmpty() && !m_bitmap.isEmpty());
    }
    void init() { LUMORA_RESET_TEST_DATABASE(m_db); }
    void cleanupTestCase() { m_db.drop(); }

    // From the register: the three editing buttons off and a row's double click inert, while the
    // preview, its stretching and the large view work.
    void readOnlyWindow()
    {
        MessagesRecorder messages;
        // Z1 gets two photos and Z2 gets one. The window for Z1 lists only its own two, and the
        // first one inserted starts out current.
        const qint64 first = storePhoto("Z1", "正面", test::ReadFileBytes(m_jpeg), "jpg");
        storePhoto("Z1", "侧面", test::ReadFileBytes(m_bitmap), "bmp");
        storePhoto("Z2", "别的资产", test::ReadFileBytes(m_jpeg), "jpg");
        bool checked = false;
        // The request carries the asset number and true, and the window opens with its three
        // editing buttons off.
        withPhotoWindow({QStringLiteral("Z1"), true}, [&](Tfrmzcgl_add_picture *photos) {
            QCOMPARE(photos->windowTitle(), QStringLiteral("资产编号为“Z1”的图片信息"));
            QVERIFY(!photos->TBtnAddPic->isEnabled());
            QVERIFY(!photos->TBtnEditPic->isEnabled());
            QVERIFY(!photos->TBtnDeletePic->isEnabled());
            QVERIFY(photos->TBtnClose->isEnabled());
            QCOMPARE(photos->DBGridEh1->model()->rowCount(), 2);
            // The footer shows a label in column 0 and the row count in column 1.
            QCOMPARE(photos->DBGridEh1->footerText(0), QStringLiteral("图片共计："));
            QCOMPARE(photos->DBGridEh1->footerText(1), QStringLiteral("2"));
            QCOMPARE(photos->DBGridEh1->currentId(), first);
            QVERIFY(photos->Image1->hasPicture());
            QVERIFY(photos->CheckBox1->isChecked());
            QVERIFY(photos->Image1->stretch());
            QCOMPARE(photos->Image1->caption(), QStringLiteral("图片浏览区，请在上面表格内单击浏览图片"));
            photos->CheckBox1->setChecked(false);
            QVERIFY(!photos->Image1->stretch());
            QVERIFY(photos->Image1->caption().isEmpty());

            // A double click on a row opens nothing.
            bool dialogOpened = false;
            // If the double click did open a dialog modally, this zero-delay timer would fire
            // inside its loop, record it and reject it. Otherwise processEvents below lets the
            // timer run with no dialog present.
            QTimer::singleShot(0, [&] {
                if (auto *dialog =
                        qobject_cast<Tfrmzcgl_add_picture_add *>(QApplication::activeModalWidget())) {
                    dialogOpened = true;
                    dialog->reject();
                }
            });
            doubleClickRow(photos->DBGridEh1, 1);
            QCoreApplication::processEvents();
            QVERIFY(!dialogOpened);

            // The row clicked is previewed; a double click on the preview shows it large.
            QCOMPARE(photos->DBGridEh1->currentRow(), 1);
            QVERIFY(photos->Image1->hasPicture());
            QCOMPARE(photos->Image1->picture().size(), QSize(40, 30));
            QSize viewerSize;
            QImage viewerPicture;
            // The double click on the preview opens the viewer modally. The viewer has a fixed
            // 704×479 size and holds the same image.
            test::OnModal<Tfrmviewphoto>([&](Tfrmviewphoto *viewer) {
                QCOMPARE(viewer->windowTitle(), QStringLiteral("查看图片大图"));
                viewerSize = viewer->size();
                viewerPicture = viewer->picture();
            });
            QTest::mouseDClick(photos->Image1, Qt::LeftButton, {}, photos->Image1->rect().center());
            QCOMPARE(viewerSize, QSize(704, 479));
            QVERIFY(viewerPicture == photos->Image1->picture());
            checked = true;
        });
        // checked proves the work really ran. OnModal only runs it if the window opened.
        QVERIFY(checked);
        QVERIFY(messages.isEmpty());
    }

    // The register's "查看当前资产图片" opens the window of the current asset, read-only.
    void registerPopupOpensItReadOnly()
    {
        // Only this test starts the shell fixture, because it needs the main window.
        m_fx.start();
        QVERIFY(m_fx.openTestDatabase());
        Execute("INSERT INTO zcinfo (zcbh, zcmc) VALUES ('Z1', '台式电脑'), ('Z2', '打印机')");
        storePhoto("Z2", "正面", test::ReadFileBytes(m_jpeg), "jpg");
        // The zcgl_zctp right is granted before the main window is built.
        test::SetAdministratorRight(QStringLiteral("zcgl_zctp"), true);
        MessagesRecorder messages;
        {
            TfrmMain main;
            test::ShowRegister(main, "Z2");
            QString caption;
            bool readOnly = false;
            bool previewed = false;
            test::OnModal<Tfrmzcgl_add_picture>([&](Tfrmzcgl_add_picture *photos) {
                caption = photos->windowTitle();
                readOnly = !photos->TBtnAddPic->isEnabled() && !photos->TBtnEditPic->isEnabled() &&
                           !photos->TBtnDeletePic->isEnabled();
                previewed = photos->Image1->hasPicture();
            });
            main.command(QStringLiteral("pop_ViewZcPhoto"))->trigger();
            QCOMPARE(caption, QStringLiteral("资产编号为“Z2”的图片信息"));
            QVERIFY(readOnly);
            QVERIFY(previewed);
        }
        QVERIFY(messages.isEmpty());
        m_fx.stop();
    }

    // Two photos added without closing the dialog: two rows, the files' bytes, the window listing both.
    void addTwoInARow()
    {
        MessagesRecorder messages;
        DialogsRecorder dialogs;
        // Two file answers are queued, one for each BtnSelectPicClick below.
        dialogs.answerNext(m_jpeg);
        dialogs.answerNext(m_bitmap);
        withPhotoWindow({QStringLiteral("ZC0009"), false}, [&](Tfrmzcgl_add_picture *photos) {
            QCOMPARE(photos->DBGridEh1->footerText(1), QStringLiteral("0"));
            onPhotoDialog([&](Tfrmzcgl_add_picture_add *dialog) {
                QCOMPARE(dialog->windowTitle(), QStringLiteral("添加资产图片"));
                QCOMPARE(dialog->Edtzcbh->text(), QStringLiteral("ZC0009"));
                // The surrounding spaces of " 正面 " are dropped, and the stored description is 正面.
                for (const char *tpmc : {" 正面 ", "侧面"}) {
                    dialog->BtnSelectPicClick();
                    QVERIFY(dialog->Image1->hasPicture());
                    dialog->Edttpms->setText(QString::fromUtf8(tpmc));
                    // In add mode the dialog stays open after OK, with the picture and description
                    // cleared for the next photo.
                    dialog->BtnokClick();
                    QVERIFY(dialog->isVisible());
                    QVERIFY(!dialog->Image1->hasPicture());
                    QVERIFY(dialog->Edttpms->text().isEmpty());
                }
            });
            // trigger() blocks until the dialog closes. The grid then holds both rows, and the
            // last one added (row 1, the 40×30 bitmap) is current.
            photos->TBtnAddPic->trigger();
            QCOMPARE(photos->DBGridEh1->model()->rowCount(), 2);
            QCOMPARE(photos->DBGridEh1->footerText(1), QStringLiteral("2"));
            QCOMPARE(photos->DBGridEh1->currentRow(), 1);
            QCOMPARE(photos->Image1->picture().size(), QSize(40, 30));
        });
        QCOMPARE(messages.texts(),
                 (QStringList{QStringLiteral("图片添加成功！"), QStringLiteral("图片添加成功！")}));
        QCOMPARE(messages.last().message.caption, QStringLiteral("提醒"));
        // The file dialog was asked with the dialog's own filter.
        QCOMPARE(dialogs.last().filter, Tfrmzcgl_add_picture_add::kFileFilter);
        SqlQuery rows(QStringLiteral("SELECT zcbh, tpmc, photo, photo_type FROM zctp ORDER BY id"));
        rows.exec();
        QVERIFY(rows.next());
        QCOMPARE(rows.text(1), QStringLiteral("正面"));
        QVERIFY(rows.value(2).toByteArray() == test::ReadFileBytes(m_jpeg));
        QCOMPARE(rows.text(3), QStringLiteral("jpg"));
        QVERIFY(rows.next());
        QCOMPARE(rows.text(0), QStringLiteral("ZC0009"));
        QVERIFY(rows.value(2).toByteArray() == test::ReadFileBytes(m_bitmap));
        QCOMPARE(rows.text(3), QStringLiteral("bmp"));
    }

    // A double click on a row of the editable window opens the photo; changing its description
    // alone keeps the stored bytes and type.
    void descriptionOnlyKeepsThePicture()
    {
        MessagesRecorder messages;
        const QByteArray bytes = test::ReadFileBytes(m_jpeg);
        // The jpg row is inserted second, so it is row 1, the one double-clicked below.
        storePhoto("Z1", "正面", test::ReadFileBytes(m_bitmap), "bmp");
        const qint64 id = storePhoto("Z1", "背面", bytes, "jpg");
        withPhotoWindow({QStringLiteral("Z1"), false}, [&](Tfrmzcgl_add_picture *photos) {
            QVERIFY(photos->DBGridEh1->goToId(id));
            onPhotoDialog([&](Tfrmzcgl_add_picture_add *dialog) {
                QCOMPARE(dialog->windowTitle(), QStringLiteral("修改资产图片"));
                QCOMPARE(dialog->Edttpms->text(), QStringLiteral("背面"));
                QCOMPARE(dialog->Image1->caption(), QStringLiteral("正在预览图片，请稍候......"));
                QVERIFY(dialog->Image1->hasPicture());
                dialog->Edttpms->setText(QStringLiteral("背面（近照）"));
                dialog->BtnokClick();
                // In edit mode OK closes the dialog, unlike in add mode.
                QVERIFY(!dialog->isVisible());
            });
            doubleClickRow(photos->DBGridEh1, 1);
            QCOMPARE(photos->DBGridEh1->currentId(), id);
            QCOMPARE(photos->DBGridEh1->model()->text(1, 1), QStringLiteral("背面（近照）"));
            QVERIFY(photos->Image1->hasPicture());
        });
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("图片信息修改成功！")});
        // Only the description changed. The bytes and the jpg type are as they were stored.
        QVERIFY(storedPhoto(id) == bytes);
        QCOMPARE(QueryValue("SELECT photo_type FROM zctp WHERE id = ?", {id}).toString(),
                 QStringLiteral("jpg"));
    }

    void refusedFilesWriteNothing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        // The files are written while the data is built, into the folder set up in initTestCase.
        const QDir folder(m_folder.path());
        // PNG content under a .jpg name is refused as not being of the type its extension names.
        QTest::newRow("PNG named .jpg") << test::WritePicture(folder, QStringLiteral("png.jpg"), "PNG")
                                        << AssetPhotos::NotOfTypeMessage("png.jpg", "jpg").text;
        // Starts like a JPEG but does not decode.
        QTest::newRow("broken JPEG") << test::WriteJpegLikeFile(folder, QStringLiteral("broken.jpg"), 2000)
                                     << AssetPhotos::NotOfTypeMessage("broken.jpg", "jpg").text;
        // One byte over kMaxPhotoBytes is enough to be refused as too large.
        QTest::newRow("over the limit")
            << test::WriteJpegLikeFile(folder, QStringLiteral("large.jpg"), AssetPhotos::kMaxPhotoBytes + 1)
            << AssetPhotos::TooLargeMessage("large.jpg", AssetPhotos::kMaxPhotoBytes + 1).text;
    }
    void refusedFilesWriteNothing()
    {
        QFETCH(QString, path);
        QFETCH(QString, message);
        MessagesRecorder messages;
        Tfrmzcgl_add_picture_add dialog(Tfrmzcgl_add_picture_add::Mode::Add, QStringLiteral("Z1"));
        choosePicture(dialog, path);
        QCOMPARE(messages.texts(), QStringList{message});
        // After a refusal there is no picture. OK then asks for one, and no row is written.
        QVERIFY(!dialog.Image1->hasPicture());
        dialog.Edttpms->setText(QStringLiteral("正面"));
        dialog.BtnokClick();
        QCOMPARE(messages.last().message.text, QStringLiteral("请选择资产图片！"));
        QCOMPARE(photoRows(), 0);
    }

    // A picture too large to decode at its own size under Qt's allocation limit (lowered here to
    // 20 MB; a 108-megapixel photo meets the usual 256 MB) is shown scaled down and stored whole.
    void largePictureIsShownScaledAndStored()
    {
        const QString path = test::WritePicture(m_folder.path(), QStringLiteral("large.jpg"), "JPG",
                                                test::TestPicture(4800, 3600));
        // The limit is in megabytes. 4800×3600 at 4 bytes per pixel is 69,120,000 bytes, about 66
        // MB, which exceeds 20. The old limit is restored right after the choice so other tests
        // are unaffected.
        const int limit = QImageReader::allocationLimit();
        QImageReader::setAllocationLimit(20);
        MessagesRecorder messages;
        Tfrmzcgl_add_picture_add dialog(Tfrmzcgl_add_picture_add::Mode::Add, QStringLiteral("Z1"));
        choosePicture(dialog, path);
        QImageReader::setAllocationLimit(limit);
        QCOMPARE(messages.texts(), QStringList());
        QVERIFY(dialog.Image1->hasPicture());
        // Scaled down, the long side is 2048. Keeping 4:3 gives 2048×1536.
        QCOMPARE(dialog.Image1->picture().size(), QSize(2048, 1536));
        dialog.Edttpms->setText(QStringLiteral("大图"));
        dialog.BtnokClick();
        QCOMPARE(photoRows(), 1);
        // The row holds the file's bytes unchanged, not the scaled preview.
        QVERIFY(QueryValue(QStringLiteral("SELECT photo FROM zctp")).toByteArray() == test::ReadFileBytes(path));
    }

    // The preview decodes by the stored type, compared exactly; other rows are listed, not shown.
    void previewByStoredType_data()
    {
        // Each row gives the stored type, whether the bytes are the bitmap, and whether a preview
        // is expected. Only lower-case jpg and bmp matching the content are shown. Upper case, a
        // mismatch or an empty type is listed but not shown.
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("bitmap");
        QTest::addColumn<bool>("shown");
        QTest::newRow("jpg") << "jpg" << false << true;
        QTest::newRow("bmp") << "bmp" << true << true;
        QTest::newRow("JPG") << "JPG" << false << false;
        QTest::newRow("BMP") << "BMP" << true << false;
        QTest::newRow("jpeg data typed bmp") << "bmp" << false << false;
        QTest::newRow("none") << "" << false << false;
    }
    void previewByStoredType()
    {
        QFETCH(QString, type);
        QFETCH(bool, bitmap);
        QFETCH(bool, shown);
        storePhoto("Z1", "正面", test::ReadFileBytes(bitmap ? m_bitmap : m_jpeg), type);
        bool listed = false;
        bool previewed = false;
        withPhotoWindow({QStringLiteral("Z1"), true}, [&](Tfrmzcgl_add_picture *photos) {
            listed = photos->DBGridEh1->model()->rowCount() == 1;
            previewed = photos->Image1->hasPicture();
        });
        QVERIFY(listed);
        QCOMPARE(previewed, shown);
    }

    // Deleting asks first; the row after the deleted one is shown; a row another workstation
    // deleted meanwhile is a failure, not a success.
    void deletePhoto()
    {
        MessagesRecorder messages;
        const QByteArray bytes = test::ReadFileBytes(m_jpeg);
        // Three rows are stored and the middle one is made current.
        storePhoto("Z1", "一", bytes, "jpg");
        const qint64 second = storePhoto("Z1", "二", bytes, "jpg");
        const qint64 third = storePhoto("Z1", "三", bytes, "jpg");
        withPhotoWindow({QStringLiteral("Z1"), false}, [&](Tfrmzcgl_add_picture *photos) {
            QVERIFY(photos->DBGridEh1->goToId(second));
            // The first answer is No: the question names 二 and nothing is deleted.
            messages.answerNext(QMessageBox::No);
            photos->TBtnDeletePic->trigger();
            QCOMPARE(messages.last().message.text, QStringLiteral("确实要删除该资产的“二”图片信息吗？"));
            QCOMPARE(photoRows(), 3);

            // With no answer queued, this trigger deletes the row. The count drops to 2, and the
            // row after it (third) becomes current with its picture.
            photos->TBtnDeletePic->trigger();
            QCOMPARE(photoRows(), 2);
            QCOMPARE(photos->DBGridEh1->model()->rowCount(), 2);
            QCOMPARE(photos->DBGridEh1->currentId(), third);
            QVERIFY(photos->Image1->hasPicture());

            // third is deleted directly in the table, so the window still lists it as current. The
            // next delete records the question plus an error with the 错误 caption, and the list is
            // read again down to one row.
            Execute(QStringLiteral("DELETE FROM zctp WHERE id = ?"), {third});
            messages.clear();
            photos->TBtnDeletePic->trigger();
            QCOMPARE(messages.count(), 2);
            QCOMPARE(messages.last().message.caption, QStringLiteral("错误"));
            QCOMPARE(photos->DBGridEh1->model()->rowCount(), 1);
        });
    }

    // An empty list: the three commands say so; a photo dialog without a number closes.
    void emptyListMessages()
    {
        MessagesRecorder messages;
        // Z9 has no photos. Each of the three commands reports that, in the order they are called.
        withPhotoWindow({QStringLiteral("Z9"), false}, [&](Tfrmzcgl_add_picture *photos) {
            photos->TBtnEditPic->trigger();
            photos->TBtnDeletePic->trigger();
            photos->Image1DblClick();
        });
        QCOMPARE(messages.texts(), (QStringList{QStringLiteral("没有要修改的资产图片信息！"),
                                                QStringLiteral("没有要删除的资产图片信息！"),
                                                QStringLiteral("没有照片，无法查看大图！")}));
        QCOMPARE(messages.last().message.caption, QStringLiteral("提醒"));

        messages.clear();
        DialogsRecorder dialogs;
        // Add mode without an asset number: choosing a picture shows the message and closes the
        // dialog before any file dialog is asked for, so the recorder counts 0.
        Tfrmzcgl_add_picture_add dialog(Tfrmzcgl_add_picture_add::Mode::Add, QString());
        dialog.show();
        dialog.BtnSelectPicClick();
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("没有事先选择要增加图片信息的资产！请返回选择对应的资产。")});
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialogs.count(), 0);
    }

    // Opening reads the list without pictures and the first row's picture alone; each row shown
    // reads its own once.
    void onePictureReadPerRowShown()
    {
        const QByteArray bytes = test::ReadFileBytes(m_jpeg);
        // Five rows share the same bytes, so only the counter tells the reads apart.
        for (int n = 0; n < 5; ++n)
            storePhoto("Z1", QString::number(n), bytes, "jpg");
        withPhotoWindow({QStringLiteral("Z1"), true}, [&](Tfrmzcgl_add_picture *photos) {
            // Opening reads the list without pictures, then reads the first row's picture alone.
            QCOMPARE(photos->picturesRead(), 1);
            // Moving to another row reads that row's picture once.
            photos->DBGridEh1->goToId(photos->DBGridEh1->model()->rowId(3));
            QCOMPARE(photos->picturesRead(), 2);
            // A click on the row already shown reads nothing more.
            photos->DBGridEh1CellClick();
            QCOMPARE(photos->picturesRead(), 2);
        });
    }
};

// QTEST_MAIN supplies main and the QApplication. The moc include is needed for the Q_OBJECT class
// in this .cpp.
QTEST_MAIN(TestPhotoWindows)
#include "tst_photowindows.moc"
