// Pinyin initials: the two tables, the GBK code they are read by, and what is left alone.
#include "getpy.h"

#include <QStringDecoder>
#include <QTest>

using namespace lumora;

class TestGetPY : public QObject {
    Q_OBJECT

    static QString letterText(std::optional<QChar> letter) { return letter ? QString(*letter) : QString(); }

private slots:
    // Each row pairs input text with its expected search code: level-1 characters become
    // upper-case initials, level-2 characters become lower-case ones, and anything without a
    // letter passes through unchanged.
    void getPY_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        QTest::newRow("desk") << u"办公桌"_qs << u"BGZ"_qs;
        QTest::newRow("paper size stays") << u"A4纸"_qs << u"A4Z"_qs;
        QTest::newRow("building number") << u"3号楼"_qs << u"3HL"_qs;
        QTest::newRow("full-width brackets") << u"（备用）"_qs << u"（BY）"_qs;
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("ascii untouched") << u"Abc xyz 0123456789 ,.;:!?-_()[]{}/\\'\"@#$%&*+=<>~`|^"_qs
                                         << u"Abc xyz 0123456789 ,.;:!?-_()[]{}/\\'\"@#$%&*+=<>~`|^"_qs;
        // Both characters come from the level-2 table, so lower-case c and z come out, unlike the
        // upper-case letters of the desk row.
        QTest::newRow("level 2 keeps its case") << u"亍齄"_qs << u"cz"_qs;
        QTest::newRow("mixed levels") << u"冂A啊丨"_qs << u"tAAs"_qs;
        // 𠀀 is two UTF-16 units, and both must pass through untouched while 柜 and 子 on either side
        // still get G and Z.
        QTest::newRow("surrogate pair kept") << u"柜𠀀子"_qs << u"G𠀀Z"_qs;
        QTest::newRow("kana kept") << u"あカ桌"_qs << u"あカZ"_qs;
        QTest::newRow("symbols and a character outside GBK kept") << u"ก€·"_qs << u"ก€·"_qs;
        QTest::newRow("full-width digits and space") << u"１２　３"_qs << u"１２　３"_qs;
        // A lone high half must not swallow or spoil the character after it.
        QTest::newRow("lone high surrogate")
            << QString(QChar(0xD800)) + u"啊x"_qs << QString(QChar(0xD800)) + u"Ax"_qs;
        // The trailing low half has no partner before it, so it is copied as is while 啊 still
        // becomes A.
        QTest::newRow("lone low surrogate") << u"啊"_qs + QChar(0xDC00) << u"A"_qs + QChar(0xDC00);
    }

    void getPY()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const QString code = GetPY(text);
        QCOMPARE(code, expected);
        // The code keeps one UTF-16 unit per input unit, so neither a surrogate pair nor any
        // unchanged character can shorten or lengthen it.
        QCOMPARE(code.size(), text.size());
    }

    void getPYChar_data()
    {
        QTest::addColumn<QChar>("character");
        QTest::addColumn<QString>("letter"); // empty: none

        // First and last character of each level-1 range.
        const struct {
            char16_t first, last;
            char letter;
        } level1[] = {
            {u'啊', u'澳', 'A'}, {u'芭', u'怖', 'B'}, {u'擦', u'错', 'C'}, {u'搭', u'堕', 'D'},
            {u'蛾', u'贰', 'E'}, {u'发', u'咐', 'F'}, {u'噶', u'过', 'G'}, {u'哈', u'祸', 'H'},
            {u'击', u'骏', 'J'}, {u'喀', u'阔', 'K'}, {u'垃', u'络', 'L'}, {u'妈', u'穆', 'M'},
            {u'拿', u'诺', 'N'}, {u'哦', u'沤', 'O'}, {u'啪', u'瀑', 'P'}, {u'期', u'群', 'Q'},
            {u'然', u'弱', 'R'}, {u'撒', u'所', 'S'}, {u'塌', u'唾', 'T'}, {u'挖', u'误', 'W'},
            {u'昔', u'迅', 'X'}, {u'压', u'孕', 'Y'}, {u'匝', u'座', 'Z'},
        };
        for (const auto &range : level1) {
            const QChar first(range.first), last(range.last);
            // Row names carry the letter and the character's hexadecimal code point, so a failing
            // boundary names the exact character.
            QTest::addRow("%c first %04X", range.letter, first.unicode())
                << first << QString(QChar(range.letter));
            QTest::addRow("%c last %04X", range.letter, last.unicode())
                << last << QString(QChar(range.letter));
        }

        // Level 2, from its first character 亍 to its last 齄, strokes and radicals by name.
        const struct {
            char16_t character;
            char letter;
        } level2[] = {
            {u'亍', 'c'},
            {u'丌', 'j'},
            {u'兀', 'w'},
            {u'丐', 'g'},
            {u'廿', 'n'},
            {u'卅', 's'},
            {u'丕', 'p'},
            {u'噩', 'e'},
            {u'丨', 's'},
            {u'丿', 'p'},
            {u'丶', 'd'},
            {u'亻', 'd'},
            {u'冂', 't'},
            {u'刂', 'p'},
            {u'匕', 'b'},
            {u'鼗', 't'},
            {u'鼾', 'h'},
            {u'齄', 'z'},
            // Usual readings where an old one came first.
            {u'芎', 'x'},
            {u'碡', 'z'},
            {u'蚵', 'k'},
            {u'豉', 'c'},
            {u'蹒', 'p'},
            // Outside GB2312, still in the table.
            {u'噁', 'e'},
            {u'啫', 'z'},
            {u'媞', 't'},
            {u'焗', 'j'},
            {u'癥', 'z'},
        };
        for (const auto &row : level2) {
            const QChar character(row.character);
            QTest::addRow("level 2 %04X", character.unicode()) << character << QString(QChar(row.letter));
        }

        // 后 is in the level-2 table too, but its level-1 code decides first.
        QTest::newRow("hou") << QChar(u'后') << u"H"_qs;

        // GBK extension characters count by their number alone.
        QTest::newRow("ext B140 in B") << QChar(u'盄') << u"B"_qs;
        QTest::newRow("ext B1A0 in B") << QChar(u'睜') << u"B"_qs;
        QTest::newRow("ext B6A0 in D") << QChar(u'稜') << u"D"_qs;
        QTest::newRow("ext C540 in N") << QChar(u'臔') << u"N"_qs;
        QTest::newRow("ext D7A0 in Z") << QChar(u'谞') << u"Z"_qs;
        // B040 and B0A0 lie below the first level-1 code and D840 above the last, so no range
        // encloses them and no letter comes back.
        QTest::newRow("ext B040 below A") << QChar(u'癅') << QString();
        QTest::newRow("ext B0A0 below A") << QChar(u'盃') << QString();
        QTest::newRow("ext D840 above Z") << QChar(u'谸') << QString();

        QTest::newRow("ascii letter") << QChar(u'A') << QString();
        QTest::newRow("question mark") << QChar(u'?') << QString();
        QTest::newRow("nul") << QChar(0) << QString();
        QTest::newRow("hiragana") << QChar(u'あ') << QString();
        QTest::newRow("full-width bracket") << QChar(u'（') << QString();
        // U+0E01 is a Thai letter with no GBK code, so the lookup finds nothing.
        QTest::newRow("not in GBK") << QChar(0x0E01) << QString();
        // A surrogate half on its own has no GBK code either, so neither half of a pair ever gets
        // a letter.
        QTest::newRow("high surrogate") << QChar(0xD840) << QString();
        QTest::newRow("low surrogate") << QChar(0xDC00) << QString();
    }

    void getPYChar()
    {
        QFETCH(QChar, character);
        QFETCH(QString, letter);
        QCOMPARE(letterText(GetPYChar(character)), letter);
    }

    // The rows by radical have no ranges to fall back on: a gap in the table would
    // silently leave a character in the search code.
    void everyLevel2CharacterHasALetter()
    {
        // Every level-2 code is decoded to its Unicode character and must get a lower-case letter;
        // isValid fails the test when the Qt build has no GBK codec.
        QStringDecoder gbk("GBK");
        QVERIFY(gbk.isValid());
        int characters = 0;
        // Lead bytes D8 to F7 and trail bytes A1 to FE give 32 times 94, the 3008 codes counted at
        // the end, so a shortened loop cannot pass.
        for (int lead = 0xD8; lead <= 0xF7; ++lead) {
            for (int trail = 0xA1; trail <= 0xFE; ++trail) {
                const char bytes[] = {char(lead), char(trail)};
                const QString character = gbk.decode(QByteArrayView(bytes, 2));
                // Each complete two-byte code must decode to exactly one UTF-16 unit, so at(0)
                // below is the whole character.
                QCOMPARE(character.size(), 1);
                const auto letter = GetPYChar(character.at(0));
                QVERIFY2(letter && *letter >= u'a' && *letter <= u'z',
                         qPrintable(QString("%1 (%2)").arg(character).arg(lead << 8 | trail, 4, 16)));
                ++characters;
            }
        }
        QCOMPARE(characters, 3008);
    }

    // The 23 ranges cover level 1 without a gap; the five unused codes after 座 get nothing.
    void everyLevel1CharacterHasARangeLetter()
    {
        QStringDecoder gbk("GBK");
        // Level 1 covers lead bytes B0 to D7 with trail bytes A1 to FE, 40 times 94 codes.
        for (int lead = 0xB0; lead <= 0xD7; ++lead) {
            for (int trail = 0xA1; trail <= 0xFE; ++trail) {
                const char bytes[] = {char(lead), char(trail)};
                const QString character = gbk.decode(QByteArrayView(bytes, 2));
                const auto letter = GetPYChar(character.at(0));
                // On the last lead D7 the trail bytes FA to FE are the five codes after 座 and must
                // get no letter, which leaves 3755 characters checked.
                if (lead == 0xD7 && trail > 0xF9) {
                    QVERIFY(!letter);
                    continue;
                }
                // Every other level-1 character must get an upper-case letter other than I, U or
                // V, none of which has a range in the table.
                QVERIFY2(letter && letter->isUpper() && *letter != u'I' && *letter != u'U' && *letter != u'V',
                         qPrintable(character));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestGetPY)
#include "tst_getpy.moc"
