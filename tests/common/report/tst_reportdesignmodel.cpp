// The designer's model without a window: edits, undo and redo, snap, paste, the guard on
// program-filled texts, saving, and the sample rows of the preview.
#include "failingwrites.h"
#include "filecontent.h"
#include "reportdesignmodel.h"
#include "reportdocument.h"
#include "reportfile.h"
#include "reportsampledata.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace lumora;

namespace {

// data/report/label.rmf: a page header with Meo_Name (declared) and a data band with two
// captions, two fields and a barcode.
QString TemplatePath(const QString &name)
{
    // Test templates live under the source tree, found through LUMORA_SOURCE_DIR as in the other
    // report tests.
    return qEnvironmentVariable("LUMORA_SOURCE_DIR") + QStringLiteral("/tests/common/report/data/report/") + name;
}

ReportTemplate Label()
{
    return LoadReportTemplate(TemplatePath(QStringLiteral("label.rmf")));
}

// Object references are band index then object index within that band: band 0 is the page header
// and band 1 the data band of label.rmf.
constexpr ReportObjectRef kMeoName{0, 0};
constexpr ReportObjectRef kCapZcmc{1, 0};
constexpr ReportObjectRef kMemoZcmc{1, 1};
constexpr ReportObjectRef kBarcode{1, 4};

using Edit = std::function<void(ReportDesignModel &)>;

} // namespace

// Registering the edit function type lets a data row carry a lambda that is run against a fresh
// model.
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(lumora::ReportPageSetup)

class TestReportDesignModel : public QObject {
    Q_OBJECT

private slots:
    void editScriptSavesAndReloads()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("label.rmf"));
        QVERIFY(QFile::copy(TemplatePath(QStringLiteral("label.rmf")), path));
        // Gives the copy owner read and write rights, so the later saves can overwrite it even if
        // the template in the source tree is read-only.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        ReportDesignModel model(LoadReportTemplate(path));

        // Inserting a field selects the new object, which is why the next move and format change
        // apply to it.
        const ReportObjectRef field =
            model.insertField(1, QPointF(2, 26), QStringLiteral("RMDBDataSet1"), QStringLiteral("yz"));
        QCOMPARE(model.selection(), QList<ReportObjectRef>{field});
        model.moveSelection(10, 0);
        // Resizing to an exact rectangle overrides the earlier move, so the saved position is
        // known whatever snapping did to the move.
        model.resizeObject(field, QRectF(12, 26, 25, 4));
        model.changeSelection(QStringLiteral("格式"), [](ReportObject &o) { o.format = QStringLiteral("###0.00"); });
        model.select({kCapZcmc});
        model.deleteSelection();
        model.setBandHeight(1, 34);
        ReportPageSetup label = model.report().page;
        label.paper = QStringLiteral("Custom");
        label.widthMm = 60;
        label.heightMm = 50; // room for the 8 mm header and the 34 mm card between the margins
        label.columns = 2;
        label.columnGapMm = 2;
        // setPageSetup returns an optional message, and an empty result means the setup was
        // accepted; save below follows the same convention.
        QVERIFY(!model.setPageSetup(label));
        // After the two undos and one redo, the page setup is undone and the band height is in
        // force, so the saved page must equal the original label's.
        model.undoStack()->undo(); // the page setup
        model.undoStack()->undo(); // the band height
        model.undoStack()->redo(); // the band height again
        QVERIFY(model.isModified());
        QVERIFY(!model.save(path));
        QVERIFY(!model.isModified());

        const ReportTemplate saved = LoadReportTemplate(path);
        QCOMPARE(saved, model.report());
        QCOMPARE(saved.page, Label().page);
        QCOMPARE(saved.bands.at(1).heightMm, 34.0);
        QVERIFY(!saved.hasObject(QStringLiteral("Cap_zcmc")));
        const ReportObject *yz = saved.object(QStringLiteral("Memo_yz"));
        QVERIFY(yz);
        QCOMPARE(yz->text, QStringLiteral("[RMDBDataSet1.\"yz\"]"));
        QCOMPARE(yz->format, QStringLiteral("###0.00"));
        QCOMPARE(QRectF(yz->xMm, yz->yMm, yz->widthMm, yz->heightMm), QRectF(12, 26, 25, 4));
        // One object inserted and one deleted leaves the data band with as many objects as the
        // original.
        QCOMPARE(saved.bands.at(1).objects.size(), Label().bands.at(1).objects.size());

        // The page setup redone: 60 × 50 mm with two label columns.
        model.undoStack()->redo();
        // Redoing the page setup after a save marks the model modified again, so it can be saved
        // once more.
        QVERIFY(!model.save(path));
        const ReportTemplate labels = LoadReportTemplate(path);
        QCOMPARE(labels.page.pageWidthMm(), 60.0);
        QCOMPARE(labels.page.pageHeightMm(), 50.0);
        QCOMPARE(labels.page.columns, 2);
        // The band width is the page width less 6 mm and the 2 mm column gap, shared by two
        // columns: (60 − 6 − 2) / 2 = 26 mm.
        QCOMPARE(model.bandWidthMm(1), (60.0 - 6 - 2) / 2);
    }

    void undoAndRedoRoundTrip_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::newRow("insert text") << Edit([](ReportDesignModel &m) { m.insertText(1, {1, 27}, QStringLiteral("备注")); });
        QTest::newRow("insert line") << Edit([](ReportDesignModel &m) { m.insertLine(1, {0, 13}); });
        QTest::newRow("insert rectangle") << Edit([](ReportDesignModel &m) { m.insertRectangle(0, {0, 0}); });
        QTest::newRow("insert barcode") << Edit([](ReportDesignModel &m) {
            m.insertBarcode(1, {0, 20}, QStringLiteral("RMDBDataSet1"), QStringLiteral("zcbh"));
        });
        QTest::newRow("insert image") << Edit([](ReportDesignModel &m) {
            QImage image(40, 20, QImage::Format_RGB32);
            image.fill(Qt::red);
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            m.insertImage(1, {30, 0}, png);
        });
        QTest::newRow("move two") << Edit([](ReportDesignModel &m) {
            m.select({kCapZcmc, kMemoZcmc});
            m.moveSelection(3, 2);
        });
        QTest::newRow("nudges") << Edit([](ReportDesignModel &m) {
            m.select({kBarcode});
            for (int i = 0; i < 5; ++i)
                m.nudgeSelection(1, 0);
            m.nudgeSelection(0, -1);
        });
        QTest::newRow("resize") << Edit([](ReportDesignModel &m) { m.resizeObject(kBarcode, QRectF(4, 13, 52, 14)); });
        QTest::newRow("properties of a selection") << Edit([](ReportDesignModel &m) {
            m.select({kCapZcmc, kMemoZcmc});
            m.changeSelection(QStringLiteral("字体"), [](ReportObject &o) {
                o.font.bold = true;
                o.font.sizePt = 9;
                o.align = ReportHAlign::Right;
                o.wrap = true;
                o.frame = false;
                o.visible = false;
            });
        });
        // A successful rename returns no message, hence the negation.
        QTest::newRow("rename") << Edit([](ReportDesignModel &m) { QVERIFY(!m.renameObject(kCapZcmc, QStringLiteral("Cap_Name"))); });
        QTest::newRow("delete three") << Edit([](ReportDesignModel &m) {
            m.select({kBarcode, kCapZcmc, kMemoZcmc});
            m.deleteSelection();
        });
        QTest::newRow("copy and paste") << Edit([](ReportDesignModel &m) {
            m.select({kMemoZcmc});
            m.copySelection();
            m.paste();
            m.paste();
        });
        QTest::newRow("add and remove bands") << Edit([](ReportDesignModel &m) {
            const int footer = m.addBand(ReportBandKind::Summary);
            m.insertText(footer, {0, 0}, QStringLiteral("合计"));
            m.removeBand(0);
        });
        QTest::newRow("band settings") << Edit([](ReportDesignModel &m) {
            // The group header is added at index 0, ahead of the existing bands, so the band that
            // was at index 1 is addressed as 1 + 1 afterwards.
            const int group = m.addBand(ReportBandKind::GroupHeader, 0);
            m.setBandGroupField(group, QStringLiteral("sybm"));
            m.setBandSource(group, QStringLiteral("rmdbdataset1"));
            m.setBandHeight(group, 7.5);
            m.setBandStretch(1 + 1, true);
        });
        QTest::newRow("page setup") << Edit([](ReportDesignModel &m) {
            ReportPageSetup page = m.report().page;
            page.paper = QStringLiteral("A5");
            page.landscape = true;
            page.columns = 3;
            page.columnGapMm = 4;
            QVERIFY(!m.setPageSetup(page));
        });
    }

    void undoAndRedoRoundTrip()
    {
        QFETCH(Edit, edit);
        ReportDesignModel model(Label());
        const ReportTemplate start = model.report();
        edit(model);
        const ReportTemplate edited = model.report();
        QVERIFY(edited != start);
        QVERIFY(model.isModified());
        // One edit may push several undo steps, so undo runs until the stack is empty instead of a
        // fixed number of times.
        while (model.undoStack()->canUndo())
            model.undoStack()->undo();
        QCOMPARE(model.report(), start);
        // Undoing back to the start must also clear the modified flag, not only restore the
        // content.
        QVERIFY(!model.isModified());
        while (model.undoStack()->canRedo())
            model.undoStack()->redo();
        QCOMPARE(model.report(), edited);
        // What the designer made can always be read back.
        QCOMPARE(ParseReportTemplate(ReportTemplateToJson(edited), QStringLiteral("x.rmf")), edited);
    }

    void movesAndResizesSnapToTheGrid_data()
    {
        QTest::addColumn<double>("grid");
        QTest::addColumn<bool>("snap");
        QTest::addColumn<QPointF>("by");
        QTest::addColumn<QRectF>("moved"); // of Memo_zcmc at (18, 0)
        QTest::addColumn<QRectF>("resizeTo");
        QTest::addColumn<QRectF>("resized");
        // With a 1 mm grid, Memo_zcmc at (18, 0) moved by (2.4, 3.6) lands at (20.4, 3.6) and
        // snaps to (20, 4). The resize height 0.2 rounds to 0 but becomes one grid step, 1.
        QTest::newRow("1 mm") << 1.0 << true << QPointF(2.4, 3.6) << QRectF(20, 4, 42, 6)
                              << QRectF(1.3, 2.7, 10.1, 0.2) << QRectF(1, 3, 10, 1);
        // On a 0.5 mm grid, (20.4, 0.3) snaps to (20.5, 0.5), and the size 10.2 × 4.4 snaps to 10
        // × 4.5.
        QTest::newRow("0.5 mm") << 0.5 << true << QPointF(2.4, 0.3) << QRectF(20.5, 0.5, 42, 6)
                                << QRectF(1.3, 2.7, 10.2, 4.4) << QRectF(1.5, 2.5, 10, 4.5);
        // On a 5 mm grid, (19, 1) snaps to (20, 0), and a 1 × 1 mm resize grows to one full 5 × 5
        // grid cell.
        QTest::newRow("5 mm") << 5.0 << true << QPointF(1, 1) << QRectF(20, 0, 42, 6)
                              << QRectF(1, 1, 1, 1) << QRectF(0, 0, 5, 5);
        QTest::newRow("no snap") << 1.0 << false << QPointF(2.4, 3.6) << QRectF(20.4, 3.6, 42, 6)
                                 << QRectF(1.3, 2.7, 10.2, 4.4) << QRectF(1.3, 2.7, 10.2, 4.4);
        // Moving by −30 would push Cap_zcmc at x 0 out of the band, so the selection does not move
        // and Memo_zcmc stays at 18. A resize starting at (−3, −2) is cut at the band's edge,
        // keeping its right and bottom edges, so it becomes 7 × 2 at the origin.
        QTest::newRow("stops at the band's edge") << 1.0 << true << QPointF(-30, -5) << QRectF(18, 0, 42, 6)
                                                  << QRectF(-3, -2, 10, 4) << QRectF(0, 0, 7, 2);
    }

    void movesAndResizesSnapToTheGrid()
    {
        QFETCH(double, grid);
        QFETCH(bool, snap);
        QFETCH(QPointF, by);
        QFETCH(QRectF, moved);
        QFETCH(QRectF, resizeTo);
        QFETCH(QRectF, resized);
        ReportDesignModel model(Label());
        model.setGridMm(grid);
        model.setSnapToGrid(snap);
        model.select({kMemoZcmc, kCapZcmc});
        model.moveSelection(by.x(), by.y());
        const ReportObject &memo = model.object(kMemoZcmc);
        QCOMPARE(QRectF(memo.xMm, memo.yMm, memo.widthMm, memo.heightMm), moved);
        // The second object keeps its distance to the first.
        QCOMPARE(memo.xMm - model.object(kCapZcmc).xMm, 18.0);
        model.resizeObject(kMemoZcmc, resizeTo);
        const ReportObject &box = model.object(kMemoZcmc);
        QCOMPARE(QRectF(box.xMm, box.yMm, box.widthMm, box.heightMm), resized);
    }

    void nudgesMergeIntoOneUndoStep()
    {
        ReportDesignModel model(Label());
        model.select({kBarcode});
        for (int i = 0; i < 3; ++i)
            model.nudgeSelection(0.5, 0); // exact steps, never snapped away
        QCOMPARE(model.object(kBarcode).xMm, 6.5);
        // Successive nudges of the same selection merge into one undo step; changing the selection
        // starts a new one, so the count becomes two.
        QCOMPARE(model.undoStack()->count(), 1);
        model.select({kCapZcmc});
        model.nudgeSelection(0, 1);
        QCOMPARE(model.undoStack()->count(), 2);
    }

    void pastesOffsetTheirCopiesAndNameThemAnew()
    {
        ReportDesignModel model(Label());
        model.select({kCapZcmc, kMemoZcmc});
        model.copySelection();
        model.paste();
        const QList<ReportObjectRef> first = model.selection();
        // Band 1 holds five objects, indices 0 to 4, so the pasted copies are appended at 5 and 6,
        // then at 7 and 8, and become the selection.
        QCOMPARE(first, (QList<ReportObjectRef>{{1, 5}, {1, 6}}));
        model.paste();
        const QList<ReportObjectRef> second = model.selection();
        QCOMPARE(second, (QList<ReportObjectRef>{{1, 7}, {1, 8}}));
        QCOMPARE(model.object(first.at(0)).xMm, 0 + ReportDesignModel::kPasteOffsetMm);
        QCOMPARE(model.object(first.at(1)).yMm, 0 + ReportDesignModel::kPasteOffsetMm);
        // Each paste shifts by one more offset than the one before: the second copy of Memo_zcmc,
        // originally at x 18, sits at 18 + 2 × the offset.
        QCOMPARE(model.object(second.at(1)).xMm, 18 + 2 * ReportDesignModel::kPasteOffsetMm);
        QStringList names;
        for (const ReportObject &object : model.report().bands.at(1).objects)
            names << object.name;
        // Every object name in the band must stay unique; copies take the original's name with a
        // counter, 1 then 2.
        QCOMPARE(names.size(), QSet<QString>(names.begin(), names.end()).size());
        QCOMPARE(model.object(first.at(1)).name, QStringLiteral("Memo_zcmc1"));
        QCOMPARE(model.object(second.at(1)).name, QStringLiteral("Memo_zcmc2"));

        // Into another band when one of its objects is selected.
        model.select({kMeoName});
        // The paste goes into band 0 because the selection is there, not into the band that was
        // copied from.
        model.paste();
        QCOMPARE(model.selection().first().band, 0);
    }

    void programFilledTextsAskFirst()
    {
        ReportDesignModel model(Label());
        model.select({kCapZcmc, kMemoZcmc});
        // Deleting only ordinary objects needs no question.
        QVERIFY(!model.questionBeforeDelete());
        // Meo_Name is filled by the program before printing, so deleting, renaming or removing its
        // band asks first; keeping its name unchanged asks nothing.
        model.select({kCapZcmc, kMeoName});
        const auto question = model.questionBeforeDelete();
        QVERIFY(question);
        QVERIFY(question->text.contains(QStringLiteral("“Meo_Name”由程序在打印前填写")));
        QCOMPARE(question->icon, MessageIcon::Question);
        QVERIFY(model.questionBeforeRename(kMeoName, QStringLiteral("Meo_Title")));
        QVERIFY(!model.questionBeforeRename(kMeoName, QStringLiteral("Meo_Name")));
        QVERIFY(!model.questionBeforeRename(kCapZcmc, QStringLiteral("Cap_1")));
        QVERIFY(model.questionBeforeRemoveBand(0));
        QVERIFY(!model.questionBeforeRemoveBand(1));

        // A name in use is refused, whatever its case.
        const auto refused = model.renameObject(kCapZcmc, QStringLiteral("memo_ZCMC"));
        QVERIFY(refused);
        QVERIFY(refused->text.contains(QStringLiteral("已被使用")));
        QCOMPARE(model.object(kCapZcmc).name, QStringLiteral("Cap_zcmc"));
        QVERIFY(!model.isModified());
    }

    void badPageSetupsAreRefused_data()
    {
        QTest::addColumn<ReportPageSetup>("page");
        QTest::addColumn<QString>("reason");
        ReportPageSetup page;
        page.paper = QStringLiteral("Custom");
        page.widthMm = 60;
        page.heightMm = 40;
        // A 60 × 40 mm custom label with 2 mm margins, which each row below breaks in one way.
        page.leftMm = page.rightMm = page.topMm = page.bottomMm = 2;
        ReportPageSetup tiny = page;
        tiny.widthMm = 5;
        QTest::newRow("tiny paper") << tiny << QStringLiteral("不能小于 10 毫米");
        ReportPageSetup margins = page;
        margins.leftMm = 40;
        margins.rightMm = 20;
        QTest::newRow("margins") << margins << QStringLiteral("页边距比纸张还大");
        // Four columns with 20 mm gaps need more width than the 56 mm left between the margins.
        ReportPageSetup gaps = page;
        gaps.columns = 4;
        gaps.columnGapMm = 20;
        QTest::newRow("columns") << gaps << QStringLiteral("标签列数和间距");
        ReportPageSetup negative = page;
        negative.topMm = -1;
        QTest::newRow("negative") << negative << QStringLiteral("不能为负数");
        // 36 mm between the margins; the 8 mm page header and the 30 mm card need 38.
        QTest::newRow("bands") << page << QStringLiteral("报表区“数据 Card”在纸张上放不下");
    }

    void badPageSetupsAreRefused()
    {
        QFETCH(ReportPageSetup, page);
        QFETCH(QString, reason);
        ReportDesignModel model(Label());
        const auto refused = model.setPageSetup(page);
        QVERIFY(refused);
        QVERIFY2(refused->text.contains(reason), qPrintable(refused->text));
        QCOMPARE(model.report(), Label());
    }

    void namedPaperTakesItsSize()
    {
        ReportDesignModel model(Label());
        ReportPageSetup page = model.report().page;
        page.paper = QStringLiteral("A5");
        QVERIFY(!model.setPageSetup(page));
        // Choosing a named paper replaces the width and height with that paper's size, here 148 ×
        // 210 mm for A5.
        QCOMPARE(model.report().page.widthMm, 148.0);
        QCOMPARE(model.report().page.heightMm, 210.0);
    }

    void failedSaveKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("readOnlyFile");
        QTest::newRow("read-only file") << true;
        QTest::newRow("folder not writable") << false;
    }

    void failedSaveKeepsTheOldFile()
    {
        QFETCH(bool, readOnlyFile);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("label.rmf"));
        QVERIFY(QFile::copy(TemplatePath(QStringLiteral("label.rmf")), path));
        // The file's bytes are kept before any change so they can be compared after the failed
        // save.
        const QByteArray before = test::ReadFileBytes(path);
        ReportDesignModel model(LoadReportTemplate(path));
        model.select({kBarcode});
        model.deleteSelection();
        // Large enough that a write limited to 4 KB fails as well.
        model.insertText(1, {0, 0}, QString(8000, QLatin1Char('x')));
        std::optional<MessageText> failed;
        if (readOnlyFile) {
            // The file is made read-only only for the save and given write rights again
            // afterwards, so the temporary folder can still be cleaned up.
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser);
            failed = model.save(path);
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        } else {
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            // While this FailingWrites object exists, the save in this folder is expected to fail.
            test::FailingWrites failing(dir.path());
            failed = model.save(path);
        }
        QVERIFY(failed);
        QVERIFY2(failed->text.contains(QStringLiteral("无法保存报表文件“label.rmf”")), qPrintable(failed->text));
        QVERIFY(failed->text.contains(QStringLiteral("原来的报表文件没有改动")));
        QCOMPARE(failed->caption, QStringLiteral("保存失败"));
        // A failed save must leave the old file byte for byte, keep the model marked modified, and
        // leave no other file behind in the folder.
        QCOMPARE(test::ReadFileBytes(path), before);
        QVERIFY(model.isModified());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("label.rmf")});
    }

    void sampleRowsFillEveryUsedSource()
    {
        ReportTemplate full = LoadReportTemplate(TemplatePath(QStringLiteral("full.rmf")));
        // Three sample rows are requested for every source the template uses.
        const ReportData data = ReportSampleData(full, 3);
        QCOMPARE(data.rows(QStringLiteral("RMDBDataSet1")).count(), 3);
        QCOMPARE(data.rows(QStringLiteral("RMDBDataSet1")).fields,
                 (QStringList{QStringLiteral("zcbh"), QStringLiteral("zcmc"), QStringLiteral("yz"), QStringLiteral("sybm")}));
        // Each detail row carries a master's key, so the details print under their masters.
        const ReportRows &details = data.rows(QStringLiteral("RMDBDataSet2"));
        // The second detail row carries "zcbh-2", the key of the second master row, so details
        // link to their masters.
        QCOMPARE(ReportValueText(details.rows.at(1).at(details.fieldIndex(QStringLiteral("fzcbh")))),
                 QStringLiteral("zcbh-2"));
        FillDeclaredTextsWithNames(full);
        // Declared texts are filled with their own names, as in the designer's preview.
        QCOMPARE(full.object(QStringLiteral("Meo_Name"))->text, QStringLiteral("Meo_Name"));
        const ReportDocument document = ReportDocument::layOut(full, data, QDate(2026, 1, 1));
        QVERIFY(document.pageCount() >= 1);
        // The first master's key must be printed on the first page.
        QVERIFY(document.pageTexts(0).contains(QStringLiteral("zcbh-1")));
    }
};

QTEST_MAIN(TestReportDesignModel)
#include "tst_reportdesignmodel.moc"
