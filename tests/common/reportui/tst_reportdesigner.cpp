// The designer window's wiring (mouse, keys, panels, save, closing) and the design sequence
// that every design command runs.
#include "db.h"
#include "dialogs.h"
#include "designreporttemplate.h"
#include "filecontent.h"
#include "messages.h"
#include "printreporttemplate.h"
#include "reportbandpanel.h"
#include "reportdata.h"
#include "reportdesigncanvas.h"
#include "reportdesignerwindow.h"
#include "reportdesignmodel.h"
#include "reportfile.h"
#include "reportobjectpanel.h"
#include "reportpagesetupdialog.h"
#include "reportpreview.h"
#include "session.h"
#include "testdatabase.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

using namespace lumora;

namespace {

// The label of tests/common/report/data/report: Meo_Name (declared) in the page header; captions,
// two fields and a barcode in the data band.
constexpr ReportObjectRef kMeoName{0, 0};
// References are band index then object index within the band, so these are the data band's first,
// second and fifth objects; the data band holds five, which is why the tests below count 4, 5 and
// 6 objects after a delete, an undo and a paste.
constexpr ReportObjectRef kCapZcmc{1, 0};
constexpr ReportObjectRef kMemoZcmc{1, 1};
constexpr ReportObjectRef kBarcode{1, 4};

// Resolved against the source tree so the tests run from any build directory; each OpenDesigner
// works on a copy and never writes to this file.
QString FixtureTemplate()
{
    return test::TestDatabase::sourceDir() + QStringLiteral("/tests/common/report/data/report/label.rmf");
}

// A designer on a copy of the label in a folder of its own.
struct OpenDesigner {
    // dir is declared before path because path's initializer asks dir for a file name, and members
    // are initialised in declaration order.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("label.rmf"));
    // model is declared before window, so window, which holds model.get(), is destroyed first and
    // never outlives the model it edits.
    std::unique_ptr<ReportDesignModel> model;
    std::unique_ptr<ReportDesignerWindow> window;

    OpenDesigner()
    {
        QFile::copy(FixtureTemplate(), path);
        // The copy is given owner read and write whatever the fixture's mode, because the close
        // and save tests write the design back to this path.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        model = std::make_unique<ReportDesignModel>(LoadReportTemplate(path));
        // The window gets the path to save to and edits through the model; the tests read results
        // back from d.model.
        window = std::make_unique<ReportDesignerWindow>(path, model.get());
        window->show();
    }
    ReportDesignCanvas *canvas() const { return window->canvas(); }
    void setZoom(double zoom) const
    {
        // The zoom box's items carry their factor as item data; a factor not among them gives
        // index -1, which the zoom check in the drag test would catch.
        window->zoomBox()->setCurrentIndex(window->zoomBox()->findData(zoom));
    }
    QRectF box(ReportObjectRef ref) const
    {
        // Read from the model in millimetres, so the expected boxes are the same at every zoom.
        const ReportObject &o = model->object(ref);
        return QRectF(o.xMm, o.yMm, o.widthMm, o.heightMm);
    }
};

} // namespace

class TestReportDesigner : public QObject {
    Q_OBJECT

    test::TestDatabase m_db;

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_db); }
    void init()
    {
        // Some tests point the report folder at a temporary directory; it is reset before every
        // test so none carries over to the next.
        LUMORA_RESET_TEST_DATABASE(m_db);
        SetReportFolder(QString());
    }
    void cleanupTestCase() { m_db.drop(); }

    // The same drag runs at 100 % and 200 % so the pixel to millimetre conversion is checked at
    // two scales.
    void dragMovesTheSelectionByTheDraggedDistance_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::newRow("100 %") << 1.0;
        QTest::newRow("200 %") << 2.0;
    }

    void dragMovesTheSelectionByTheDraggedDistance()
    {
        QFETCH(double, zoom);
        OpenDesigner d;
        d.setZoom(zoom);
        QCOMPARE(d.canvas()->zoom(), zoom);
        ReportDesignCanvas *canvas = d.canvas();
        // Click one, Ctrl-click a second: both move together.
        QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->objectCenter(kMemoZcmc));
        QTest::mouseClick(canvas, Qt::LeftButton, Qt::ControlModifier, canvas->objectCenter(kCapZcmc));
        // The selection keeps click order: the Memo first, the caption added by the Ctrl-click
        // second.
        QCOMPARE(d.model->selection(), (QList<ReportObjectRef>{kMemoZcmc, kCapZcmc}));

        const QPoint from = canvas->objectCenter(kMemoZcmc);
        // 10 mm right and 4 mm down turned into pixels at the current zoom, then rounded to whole
        // pixels for the mouse events.
        const QPoint to = from + (QPointF(10, 4) * canvas->pixelsPerMm()).toPoint();
        QTest::mousePress(canvas, Qt::LeftButton, {}, from);
        // A move half way before the last one, so the canvas sees the drag in progress and not
        // only its two ends.
        QTest::mouseMove(canvas, (from + to) / 2);
        QTest::mouseMove(canvas, to);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
        // Both moved by (10, 4) mm: the Memo from (18, 0) to (28, 4), the caption from (0, 0) to
        // (10, 4), with their sizes unchanged.
        QCOMPARE(d.box(kMemoZcmc), QRectF(28, 4, 42, 6));
        QCOMPARE(d.box(kCapZcmc), QRectF(10, 4, 18, 6));
        // The panel shows 28, the x of the Memo, the object clicked first, not the caption's 10.
        QCOMPARE(d.window->objectPanel()->xField()->value(), 28.0);
        // An edited design adds " *" after the file name in the title; the undo test below checks
        // it goes again.
        QVERIFY(d.window->windowTitle().endsWith(QStringLiteral("label.rmf *")));
    }

    void handleResizesAndRubberBandSelects()
    {
        OpenDesigner d;
        d.setZoom(2.0);
        ReportDesignCanvas *canvas = d.canvas();
        QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->objectCenter(kBarcode));
        // The bottom-right handle, dragged 5 mm right and 2 mm down.
        const QRectF mm = canvas->objectRectMm(kBarcode);
        // The handle sits on the object's bottom-right corner, so pressing exactly there grabs it
        // rather than starting a move.
        const QPoint corner = canvas->toPixels(mm.bottomRight()).toPoint();
        const QPoint to = corner + (QPointF(5, 2) * canvas->pixelsPerMm()).toPoint();
        QTest::mousePress(canvas, Qt::LeftButton, {}, corner);
        QTest::mouseMove(canvas, to);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
        // The barcode starts at (5, 14), 50 by 12 mm; the corner dragged by (5, 2) gives 55 by 14
        // with the top-left unmoved.
        QCOMPARE(d.box(kBarcode), QRectF(5, 14, 55, 14));

        // A rubber band from the empty strip right of the fields over the four of them.
        const QRectF band = canvas->bandRectMm(1);
        // The band is drawn right to left, from (62, 1) back to (10, 10) within the band, so a
        // backwards drag must also select.
        const QPoint start = canvas->toPixels(band.topLeft() + QPointF(62, 1)).toPoint();
        const QPoint end = canvas->toPixels(band.topLeft() + QPointF(10, 10)).toPoint();
        QTest::mousePress(canvas, Qt::LeftButton, {}, start);
        QTest::mouseMove(canvas, end);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, end);
        QCOMPARE(d.model->selection(), (QList<ReportObjectRef>{kCapZcmc, kMemoZcmc, {1, 2}, {1, 3}}));
        // The insertion point is where the press began, relative to the band, whatever the rubber
        // band selected.
        QCOMPARE(d.canvas()->insertionPointMm(), QPointF(62, 1));

        // The band's bottom edge, dragged 4 mm down, makes it 4 mm higher.
        const QPoint edge = canvas->toPixels(QPointF(band.center().x(), band.bottom())).toPoint();
        // Only the vertical offset is rounded, so the press and release stay on the band's bottom
        // edge horizontally.
        const QPoint lower = edge + QPoint(0, qRound(4 * canvas->pixelsPerMm()));
        QTest::mousePress(canvas, Qt::LeftButton, {}, edge);
        QTest::mouseMove(canvas, lower);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, lower);
        // The data band is 30 mm high before the drag; 4 mm more gives 34.
        QCOMPARE(d.model->report().bands.at(1).heightMm, 34.0);
    }

    void arrowsNudgeDeleteAndUndo()
    {
        OpenDesigner d;
        // Key clicks go to the focused widget, so the window must be active before the arrows are
        // sent.
        QVERIFY(QTest::qWaitForWindowActive(d.window.get()));
        ReportDesignCanvas *canvas = d.canvas();
        QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->objectCenter(kBarcode));
        QTest::keyClick(canvas, Qt::Key_Right);
        QTest::keyClick(canvas, Qt::Key_Right);
        QTest::keyClick(canvas, Qt::Key_Down);
        // Each arrow moves 1 mm: two Right and one Down take (5, 14) to (7, 15).
        QCOMPARE(d.box(kBarcode).topLeft(), QPointF(7, 15));
        QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
        // One Ctrl+Z undoes all three arrow presses, so successive nudges make a single undo step.
        QCOMPARE(d.box(kBarcode).topLeft(), QPointF(5, 14));

        QTest::keyClick(canvas, Qt::Key_Delete);
        QCOMPARE(d.model->report().bands.at(1).objects.size(), 4);
        QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(d.model->report().bands.at(1).objects.size(), 5);
        // Undoing back to the state as loaded clears the modified flag, even though the design was
        // edited twice on the way.
        QVERIFY(!d.model->isModified());
        QVERIFY(!d.window->windowTitle().endsWith(QLatin1Char('*')));

        // Copy and paste land beside the original.
        QTest::keyClick(canvas, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(canvas, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(d.model->report().bands.at(1).objects.size(), 6);
        // The copy is the sixth object in the band, offset by (2, 2) mm from the barcode's (5,
        // 14).
        QCOMPARE(d.box({1, 5}).topLeft(), QPointF(7, 16));
    }

    // Undo names its step in its tool tip, not in its caption, so the buttons after it stay where
    // the mouse aims: a click meant for "文本" never lands on "删除".
    void theToolBarStaysStillWhileUndoNamesTheStep()
    {
        OpenDesigner d;
        QVERIFY(QTest::qWaitForWindowExposed(d.window.get()));
        auto *tools = d.window->findChild<QToolBar *>();
        QVERIFY(tools);
        QAction *undo = nullptr;
        QAction *textTool = nullptr;
        // Actions are found by their caption; the undo action keeps its caption throughout, which
        // is what this test checks.
        for (QAction *action : tools->actions()) {
            if (action->text() == QStringLiteral("撤销"))
                undo = action;
            if (action->text() == QStringLiteral("文本"))
                textTool = action;
        }
        QVERIFY(undo && textTool);
        QVERIFY(!undo->isEnabled());
        // The text tool's button position before any step exists, compared after undo gains and
        // loses its step name.
        const QPoint before = tools->widgetForAction(textTool)->pos();

        ReportDesignCanvas *canvas = d.canvas();
        QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->objectCenter(kBarcode));
        QTest::keyClick(canvas, Qt::Key_Delete);
        // Lets the tool bar handle the pending enable and tool tip changes before it is measured.
        QCoreApplication::processEvents();
        QVERIFY(undo->isEnabled());
        QCOMPARE(undo->text(), QStringLiteral("撤销"));
        // "撤销 " is three characters, so a longer tool tip means a step name follows the space.
        QVERIFY2(undo->toolTip().startsWith(QStringLiteral("撤销 ")) && undo->toolTip().size() > 3,
                 qPrintable(undo->toolTip()));
        QCOMPARE(tools->widgetForAction(textTool)->pos(), before);
        // Set LUMORA_SCREENSHOT_DIR to keep a picture of the tool bar after the delete; nothing is
        // written otherwise.
        if (const QString folder = qEnvironmentVariable("LUMORA_SCREENSHOT_DIR"); !folder.isEmpty())
            tools->grab().save(folder + QStringLiteral("/designer-toolbar-after-delete.png"));

        undo->trigger();
        QCOMPARE(d.model->report().bands.at(1).objects.size(), 5);
        // With the only step undone the tool tip is the bare caption again.
        QCOMPARE(undo->toolTip(), QStringLiteral("撤销"));
        QCOMPARE(tools->widgetForAction(textTool)->pos(), before);
    }

    // On a label sheet an object placed past the first column prints over the next label; the
    // designer shows it there, not cut away.
    void anObjectPastTheFirstLabelColumnShowsWhereItPrints()
    {
        OpenDesigner d;
        QVERIFY(QTest::qWaitForWindowExposed(d.window.get()));
        ReportPageSetup page = d.model->report().page;
        // 140 mm split into two columns with a 2 mm gap leaves each label column narrower than 80
        // mm, which the next check asserts.
        page.widthMm = 140;
        page.columns = 2;
        page.columnGapMm = 2;
        // The check passes when setPageSetup's result tests false for an accepted page.
        QVERIFY(!d.model->setPageSetup(page));
        QVERIFY(d.model->bandWidthMm(1) < 80);
        // Placed at x = 80 mm, past the first column's width, so the rectangle can only be seen if
        // the canvas draws beyond the column.
        ReportObjectRef ref = d.model->insertRectangle(1, QPointF(80, 2));
        // Cleared so selection handles drawn around the new rectangle cannot be the dark pixels
        // the check finds.
        d.model->select({});
        d.setZoom(1.0);
        QCoreApplication::processEvents();
        const QImage shown = d.canvas()->grab().toImage();
        const QRectF box = d.canvas()->objectRectMm(ref);
        // The rectangle's left edge, half way down.
        const QPointF edge = d.canvas()->toPixels(QPointF(box.left(), box.center().y()));
        int dark = 0;
        for (int dx = -2; dx <= 2; ++dx)
            dark += qGray(shown.pixel(qRound(edge.x()) + dx, qRound(edge.y()))) < 100;
        QVERIFY2(dark > 0, "the rectangle past the first column is not drawn");
    }

    void programFilledTextsAskBeforeDeleteAndRename()
    {
        OpenDesigner d;
        // From here on message boxes are counted by messages, and answerNext sets the button the
        // next one returns.
        MessagesRecorder messages;
        d.model->select({kMeoName});
        messages.answerNext(QMessageBox::No);
        d.window->deleteSelection();
        QCOMPARE(messages.count(), 1);
        // The question defaults to No, so pressing Enter keeps the object.
        QCOMPARE(messages.last().defaultButton, QMessageBox::No);
        QVERIFY(d.model->report().hasObject(QStringLiteral("Meo_Name")));

        QLineEdit *name = d.window->objectPanel()->nameField();
        name->setText(QStringLiteral("Meo_Title"));
        messages.answerNext(QMessageBox::No);
        emit name->editingFinished();
        QCOMPARE(messages.count(), 2);
        QVERIFY(d.model->report().hasObject(QStringLiteral("Meo_Name")));
        // A refused rename puts the old name back in the field.
        QCOMPARE(name->text(), QStringLiteral("Meo_Name"));

        // Another object's name is refused with a message; a free one is taken.
        d.model->select({kCapZcmc});
        name->setText(QStringLiteral("Memo_sybm"));
        emit name->editingFinished();
        QCOMPARE(messages.count(), 3);
        // Memo_sybm is already another object's name, so it is refused with a message and no
        // question.
        QVERIFY(messages.last().message.text.contains(QStringLiteral("已被使用")));
        name->setText(QStringLiteral("Cap_Name"));
        emit name->editingFinished();
        // A free name is taken without any message: the count stays at 3.
        QCOMPARE(messages.count(), 3);
        QCOMPARE(d.model->object(kCapZcmc).name, QStringLiteral("Cap_Name"));

        // With Yes the same delete that was refused before goes through.
        messages.answerNext(QMessageBox::Yes);
        d.model->select({kMeoName});
        d.window->deleteSelection();
        QVERIFY(!d.model->report().hasObject(QStringLiteral("Meo_Name")));
    }

    void panelsEditTheSelectionAndTheBand()
    {
        OpenDesigner d;
        // Leaving the text field of two objects without typing changes neither.
        d.model->select({kMemoZcmc, kCapZcmc});
        emit d.window->objectPanel()->textField()->editingFinished();
        QCOMPARE(d.model->object(kCapZcmc).text, QStringLiteral("资产名称"));
        // With two objects selected and nothing typed, leaving the field makes no undo step and
        // keeps the caption's own text.
        QCOMPARE(d.model->undoStack()->count(), 0);

        d.model->select({kMemoZcmc});
        QComboBox *format = d.window->objectPanel()->formatField();
        QTest::keyClicks(format->lineEdit(), QStringLiteral("###0.00"));
        emit format->lineEdit()->editingFinished();
        QCOMPARE(d.model->object(kMemoZcmc).format, QStringLiteral("###0.00"));

        d.window->bandPanel()->bandList()->setCurrentRow(0);
        QCOMPARE(d.model->currentBand(), 0);
        d.window->bandPanel()->heightField()->setValue(12);
        QCOMPARE(d.model->report().bands.at(0).heightMm, 12.0);
        // Two steps: the format and the band height; the band change from the list alone adds
        // none.
        QCOMPARE(d.model->undoStack()->count(), 2);
    }

    void pageSetupOffersNamedAndCustomPaper()
    {
        ReportPageSetup label;
        label.paper = QStringLiteral("Custom");
        label.widthMm = 60;
        label.heightMm = 40;
        label.columns = 2;
        label.columnGapMm = 3;
        // The round trip through the dialog gives back the same setup, custom size and label
        // columns included.
        ReportPageSetupDialog dialog(label, nullptr, ReportPageSetupDialog::LabelColumns::Shown);
        QCOMPARE(dialog.pageSetup(), label);
        auto *paper = dialog.findChild<QComboBox *>();
        auto sizes = dialog.findChildren<QDoubleSpinBox *>();
        QVERIFY(sizes.at(0)->isEnabled());
        paper->setCurrentIndex(paper->findData(QStringLiteral("A5")));
        // A named paper fixes the size: the width field is disabled and A5 gives 148 by 210, while
        // the two label columns are kept.
        QVERIFY(!sizes.at(0)->isEnabled());
        QCOMPARE(dialog.pageSetup().widthMm, 148.0);
        QCOMPARE(dialog.pageSetup().heightMm, 210.0);
        QCOMPARE(dialog.pageSetup().columns, 2);
    }

    void insertToolsUseTheFieldListAndTheClickedSpot()
    {
        OpenDesigner d;
        d.setZoom(2.0);
        ReportDesignCanvas *canvas = d.canvas();
        // The spot lies in the data band at (61, 27) mm from its top-left corner; clicking it
        // makes that band current and the spot the insertion point.
        const QPointF spot = canvas->bandRectMm(1).topLeft() + QPointF(61, 27);
        QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->toPixels(spot).toPoint());
        QCOMPARE(d.model->currentBand(), 1);

        QTreeWidgetItem *yz = d.window->fieldList()->findItems(QStringLiteral("yz"), Qt::MatchRecursive).value(0);
        QVERIFY(yz);
        QCOMPARE(yz->text(1), QStringLiteral("原值")); // the caption operators know it by
        // A double-click on a field inserts a Memo named after it at the insertion point, bound to
        // that field of RMDBDataSet1, and selects it as the sixth object.
        emit d.window->fieldList()->itemDoubleClicked(yz, 0);
        const ReportObject *field = d.model->report().object(QStringLiteral("Memo_yz"));
        QVERIFY(field);
        QCOMPARE(QPointF(field->xMm, field->yMm), QPointF(61, 27));
        QCOMPARE(field->text, QStringLiteral("[RMDBDataSet1.\"yz\"]"));
        QCOMPARE(d.model->selection(), (QList<ReportObjectRef>{{1, 5}}));

        DialogsRecorder dialogs;
        MessagesRecorder messages;
        // 30 by 15 pixels, width twice the height, so at 20 mm wide the image is 10 mm high.
        QImage picture(30, 15, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        const QString png = d.dir.filePath(QStringLiteral("logo.png"));
        QVERIFY(picture.save(png));
        dialogs.answerNext(png);
        d.window->insertImage();
        const ReportObject *image = d.model->report().object(QStringLiteral("Picture1"));
        QVERIFY(image);
        QCOMPARE(image->kind, ReportObjectKind::Image);
        QCOMPARE(image->heightMm, 10.0); // the picture's proportions in 20 mm
        QVERIFY(!QImage::fromData(image->image).isNull());

        dialogs.answerNext(d.path); // not a picture
        d.window->insertImage();
        QCOMPARE(messages.count(), 1);
        // The message names the file without its folder.
        QVERIFY(messages.last().message.text.contains(QStringLiteral("无法读取图片文件“label.rmf”")));
    }

    void previewShowsSampleRows()
    {
        OpenDesigner d;
        // The preview recorder keeps each preview with its document and title, which the checks
        // below read.
        ReportPreviewRecorder previews;
        d.window->previewAction()->trigger();
        QCOMPARE(previews.shown().size(), 1);
        const QStringList texts = previews.shown().first().document.pageTexts(0);
        // The preview is filled with sample rows such as zcmc-1, and the declared Meo_Name shows
        // its own name.
        QVERIFY2(texts.contains(QStringLiteral("zcmc-1")), qPrintable(texts.join(u'|')));
        QVERIFY(texts.contains(QStringLiteral("Meo_Name")));
        // The title is the file name without its .rmf suffix.
        QCOMPARE(previews.shown().first().title, QStringLiteral("label"));
        QVERIFY(!d.model->isModified());
    }

    void closingWithChangesAsks()
    {
        OpenDesigner d;
        const QByteArray before = test::ReadFileBytes(d.path);
        MessagesRecorder messages;
        // reject on an unchanged design closes with no question.
        d.window->reject(); // nothing changed: closes without a word
        QVERIFY(messages.isEmpty());
        QVERIFY(!d.window->isVisible());

        d.window->show();
        d.model->select({kBarcode});
        // A 1 mm nudge right marks the design modified, so every close from here on asks.
        d.model->nudgeSelection(1, 0);
        messages.answerNext(QMessageBox::Cancel);
        d.window->close();
        QCOMPARE(messages.count(), 1);
        // The question offers Save, Discard and Cancel and names the file; Cancel keeps the window
        // open.
        QCOMPARE(messages.last().buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        QVERIFY(messages.last().message.text.contains(QStringLiteral("label.rmf")));
        QVERIFY(d.window->isVisible());

        messages.answerNext(QMessageBox::Discard);
        d.window->close();
        QVERIFY(!d.window->isVisible());
        // Discard closes and leaves the file byte for byte as it was.
        QCOMPARE(test::ReadFileBytes(d.path), before);

        // Shown again, the model still holds the unsaved nudge, so this close asks again.
        d.window->show();
        messages.answerNext(QMessageBox::Save);
        d.window->close();
        QVERIFY(!d.window->isVisible());
        // Save writes the nudge: the barcode's x goes from 5 to 6 in the file as read back.
        QCOMPARE(LoadReportTemplate(d.path).bands.at(1).objects.at(4).xMm, 6.0);
    }

    void aFailedSaveKeepsTheDesignerOpen()
    {
        OpenDesigner d;
        const QByteArray before = test::ReadFileBytes(d.path);
        d.model->select({kBarcode});
        d.model->nudgeSelection(1, 0);
        // Owner read only, so writing the design fails.
        QFile::setPermissions(d.path, QFileDevice::ReadOwner);
        MessagesRecorder messages;
        messages.answerNext(QMessageBox::Save);
        d.window->close();
        QFile::setPermissions(d.path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // Two messages: the question answered with Save, then the save failure.
        QCOMPARE(messages.count(), 2);
        QCOMPARE(messages.last().message.caption, QStringLiteral("保存失败"));
        QVERIFY(d.window->isVisible());
        QVERIFY(d.model->isModified());
        // After the failed save the window stays open, the design is still modified and the file
        // is unchanged.
        QCOMPARE(test::ReadFileBytes(d.path), before);
    }

    void designSequenceChecksTheFileBeforeTheRight()
    {
        QTemporaryDir folder;
        SetReportFolder(folder.path());
        // The operator is created with no rights; the right is granted further down.
        SqlQuery(QStringLiteral("INSERT INTO operator (czy, pass) VALUES (?, '')"), {QStringLiteral("张三")}).exec();
        Session::instance().CurrentOperator = QStringLiteral("张三");
        MessagesRecorder messages;
        // The designer recorder notes each path a designer is opened on, which the checks below
        // read.
        ReportDesignerRecorder designer;

        QVERIFY(!DesignReportTemplate(QStringLiteral("fszcsb_barcode2.rmf"), QStringLiteral("zcgl_fssb_designer_barcode2"),
                                      nullptr));
        QCOMPARE(messages.count(), 1);
        // The file is checked first: with it absent there is one message about the file and none
        // about the right.
        QCOMPARE(messages.last().message.caption, QStringLiteral("报表文件丢失"));
        QCOMPARE(messages.last().message.text,
                 QStringLiteral("找不到报表文件“fszcsb_barcode2.rmf”，重新安装软件可能会解决问题。"));
        QCOMPARE(messages.last().message.icon, MessageIcon::Warning);

        QVERIFY(QFile::copy(FixtureTemplate(), folder.filePath(QStringLiteral("fszcsb_barcode2.rmf"))));
        QVERIFY(!DesignReportTemplate(QStringLiteral("fszcsb_barcode2.rmf"), QStringLiteral("zcgl_fssb_designer_barcode2"),
                                      nullptr));
        // With the file present the operator's missing right is refused, and no designer opens.
        QCOMPARE(messages.last().message.text, QStringLiteral("对不起，您没有这个权限！"));
        QVERIFY(designer.opened.isEmpty());

        SqlQuery(QStringLiteral("UPDATE operator SET zcgl_fssb_designer_barcode2 = 1 WHERE czy = ?"),
                 {QStringLiteral("张三")})
            .exec();
        QVERIFY(DesignReportTemplate(QStringLiteral("fszcsb_barcode2.rmf"), QStringLiteral("zcgl_fssb_designer_barcode2"),
                                     nullptr));
        // Once the right column is 1 the designer opens on the file's full path in the report
        // folder, with no further message.
        QCOMPARE(designer.opened, QStringList{folder.filePath(QStringLiteral("fszcsb_barcode2.rmf"))});
        QCOMPARE(messages.count(), 2);
    }

    void aSavedDesignShowsInTheNextPrint()
    {
        QTemporaryDir folder;
        SetReportFolder(folder.path());
        const QString file = QStringLiteral("fszcsb_barcode1.rmf");
        QVERIFY(QFile::copy(FixtureTemplate(), folder.filePath(file)));
        QFile::setPermissions(folder.filePath(file), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        ReportDesignerRecorder designer;
        // Runs in place of a user: adds a text to the data band and saves it, where a false result
        // means the save succeeded.
        designer.onDesign = [](const QString &path, ReportDesignModel &model) {
            model.insertText(1, QPointF(0, 27), QStringLiteral("请勿撕毁"));
            QVERIFY(!model.save(path));
        };
        MessagesRecorder messages;
        QVERIFY(DesignReportTemplate(file, QString(), nullptr));

        ReportPreviewRecorder previews;
        // The print loads the same template file from the report folder after the designer saved
        // it, which is how the added text reaches the page.
        ReportPrint print;
        print.templateFile = file;
        print.bindData = [](ReportData &data) {
            ReportRows rows;
            rows.fields = QStringList{QStringLiteral("zcbh"), QStringLiteral("zcmc"), QStringLiteral("sybm")};
            rows.rows << QList<ReportValue>{QStringLiteral("ZC001"), QStringLiteral("电脑"), QStringLiteral("财务部")};
            data.bind(QStringLiteral("RMDBDataSet1"), rows);
        };
        QVERIFY(PrintReportTemplate(print, nullptr));
        QVERIFY(messages.isEmpty());
        QVERIFY(previews.shown().first().document.pageTexts(0).contains(QStringLiteral("请勿撕毁")));
    }

    void damagedTemplateSaysWhy()
    {
        QTemporaryDir folder;
        SetReportFolder(folder.path());
        QFile damaged(folder.filePath(QStringLiteral("bad.rmf")));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        // A file that stops part way through, so it cannot be read as a template.
        damaged.write("{\"format\": ");
        damaged.close();
        MessagesRecorder messages;
        ReportDesignerRecorder designer;
        QVERIFY(!DesignReportTemplate(QStringLiteral("bad.rmf"), QString(), nullptr));
        QCOMPARE(messages.count(), 1);
        // One message naming the damaged file, and no designer is opened on it.
        QVERIFY(messages.last().message.text.contains(QStringLiteral("报表文件“bad.rmf”已损坏")));
        QVERIFY(designer.opened.isEmpty());
    }
};

// Builds the application and runs each private slot in turn; the .moc include is needed because
// the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(TestReportDesigner)
#include "tst_reportdesigner.moc"
