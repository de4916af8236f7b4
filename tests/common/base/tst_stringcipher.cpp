/*
 * Tests StringCipher's CAST-128 block function, its lenient base64 decoder, and the settings and
 * password forms that turn text into stored base64 and back. The settings form enciphers two bytes
 * per UTF-16 unit. The password form first goes through EncodeLegacyText, where ASCII takes one
 * byte and Chinese characters take two. The local encrypt and decrypt helpers dispatch on Kind and
 * pass the keys explicitly, so one data table can hold rows of both kinds.
 * defaultKeysAreTheDeliveredOnes then ties those keys to LumoraConfig's defaults and to the
 * one-argument overloads. The legacy-text helpers and the refusal message for unstorable passwords
 * are checked here too.
 */
#include "legacytext.h"
#include "lumoraconfig.h"
#include "stringcipher.h"

#include <QtTest>

using namespace lumora;
using namespace Qt::StringLiterals;

namespace {
const QString kSettingsKey = QStringLiteral("wepr5284");
const QString kPasswordKey = QStringLiteral("61537294");

enum class Kind { Settings, Password };

QString encrypt(Kind kind, const QString &plain)
{
    return kind == Kind::Settings ? StringCipher::EncryptIniValue(plain, kSettingsKey)
                                  : StringCipher::EncryptPassword(plain, kPasswordKey);
}

QString decrypt(Kind kind, const QString &stored)
{
    return kind == Kind::Settings ? StringCipher::DecryptIniValue(stored, kSettingsKey)
                                  : StringCipher::DecryptPassword(stored, kPasswordKey);
}
} // namespace

Q_DECLARE_METATYPE(Kind)

class TestStringCipher : public QObject {
    Q_OBJECT

private slots:
    void cast128Vectors_data();
    void cast128Vectors();
    void cast128RejectsBadSizes();

    void knownAnswers_data();
    void knownAnswers();
    void defaultKeysAreTheDeliveredOnes();

    void storedLength_data();
    void storedLength();
    void emptyBothWays();
    void sameValueSameText();

    void decodeBase64_data();
    void decodeBase64();
    void unreadableStoredTexts_data();
    void unreadableStoredTexts();
    void wrongKeyGivesOtherText();
    void oddByteCountDropsLastHalfUnit();

    void settingsRoundTrip_data();
    void settingsRoundTrip();
    void passwordRoundTrip_data();
    void passwordRoundTrip();
    void euroInTheWiderForm();
    void unstorablePasswords();
    void longTexts();
};

void TestStringCipher::cast128Vectors_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("expected");
    // The keys are 16, 10 and 5 bytes long, and each enciphers the same 8-byte block. The block
    // and the expected value are compared as hex so that a failure prints readably.
    QTest::newRow("128-bit") << QByteArray::fromHex("0123456712345678234567893456789A")
                             << QByteArray::fromHex("238B4FE5847E44B2");
    QTest::newRow("80-bit") << QByteArray::fromHex("01234567123456782345")
                            << QByteArray::fromHex("EB6A711A2C02271B");
    QTest::newRow("40-bit") << QByteArray::fromHex("0123456712") << QByteArray::fromHex("7AC816D16E9B302E");
}

void TestStringCipher::cast128Vectors()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, expected);
    const QByteArray plain = QByteArray::fromHex("0123456789ABCDEF");
    QCOMPARE(StringCipher::Cast128EncryptBlock(key, plain).toHex(), expected.toHex());
}

void TestStringCipher::cast128RejectsBadSizes()
{
    // A 7-byte block, a 4-byte key and a 17-byte key each give an empty result instead of a block.
    const QByteArray key(16, '\x01');
    QVERIFY(StringCipher::Cast128EncryptBlock(key, QByteArray(7, '\0')).isEmpty());
    QVERIFY(StringCipher::Cast128EncryptBlock(QByteArray(4, '\x01'), QByteArray(8, '\0')).isEmpty());
    QVERIFY(StringCipher::Cast128EncryptBlock(QByteArray(17, '\x01'), QByteArray(8, '\0')).isEmpty());
}

// Computed outside this code base by tools/kat/cipher_known_answers.py.
void TestStringCipher::knownAnswers_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("stored");
    QTest::newRow("settings 21888") << Kind::Settings << u"21888"_s << u"BmyRZn24V2LCeL=="_s;
    QTest::newRow("settings 1") << Kind::Settings << u"1"_s << u"BU4="_s;
    QTest::newRow("password Chinese") << Kind::Password << u"管理员947"_s << u"jWXaho41oEuu"_s;
    QTest::newRow("password 947") << Kind::Password << u"947"_s << u"DVAK"_s;
    // Characters code page 936 lacks are stored as typed, not as "?" ("Cw==").
    QTest::newRow("password question mark") << Kind::Password << u"?"_s << u"Cw=="_s;
    QTest::newRow("password 𠀀") << Kind::Password << u"𠀀"_s << u"ob2xyA=="_s;
    QTest::newRow("password emoji inside") << Kind::Password << u"a😀b"_s << u"VUsXGNaA"_s;
    // Stored on machines whose code page is 936: the same stored text, read back as typed.
    QTest::newRow("old password euro") << Kind::Password << u"€5"_s << u"tJU="_s;
    QTest::newRow("old password yuan sign") << Kind::Password << u"￥100"_s << u"l8E0ctI="_s;
}

void TestStringCipher::knownAnswers()
{
    QFETCH(Kind, kind);
    QFETCH(QString, plain);
    QFETCH(QString, stored);
    // Each row is checked both ways, so encryption has to give the same stored text every time,
    // and decryption has to invert it.
    QCOMPARE(encrypt(kind, plain), stored);
    QCOMPARE(decrypt(kind, stored), plain);
}

void TestStringCipher::defaultKeysAreTheDeliveredOnes()
{
    // No lumora.conf sits beside the test, so the delivered keys hold.
    QCOMPARE(LumoraConfig::instance().settingsKey, kSettingsKey);
    QCOMPARE(LumoraConfig::instance().passwordKey, kPasswordKey);
    QCOMPARE(StringCipher::EncryptIniValue(u"21888"_s), u"BmyRZn24V2LCeL=="_s);
    QCOMPARE(StringCipher::DecryptIniValue(u"BmyRZn24V2LCeL=="_s), u"21888"_s);
    QCOMPARE(StringCipher::EncryptPassword(u"管理员947"_s), u"jWXaho41oEuu"_s);
    QCOMPARE(StringCipher::DecryptPassword(u"jWXaho41oEuu"_s), u"管理员947"_s);
}

void TestStringCipher::storedLength_data()
{
    // bytes is the enciphered length. Settings take two bytes per UTF-16 unit ("21888" gives 10).
    // Passwords use legacy bytes ("管理员947" gives 3 × 2 + 3 = 9). length is base64's 4 × ceil(bytes
    // / 3): 10 bytes give 16 characters with 2 "=".
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("padding");
    QTest::newRow("settings one unit") << Kind::Settings << u"1"_s << 2 << 4 << 1;
    QTest::newRow("settings five units") << Kind::Settings << u"21888"_s << 10 << 16 << 2;
    QTest::newRow("settings Chinese") << Kind::Settings << u"服务器"_s << 6 << 8 << 0;
    QTest::newRow("password ASCII") << Kind::Password << u"admin"_s << 5 << 8 << 1;
    QTest::newRow("password Chinese") << Kind::Password << u"管理员947"_s << 9 << 12 << 0;
    QTest::newRow("password one Chinese") << Kind::Password << u"管"_s << 2 << 4 << 1;
}

void TestStringCipher::storedLength()
{
    QFETCH(Kind, kind);
    QFETCH(QString, plain);
    QFETCH(int, bytes);
    QFETCH(int, length);
    QFETCH(int, padding);
    const QString stored = encrypt(kind, plain);
    QCOMPARE(stored.size(), length);
    QCOMPARE(StringCipher::DecodeBase64(stored).size(), bytes);
    // Padding is counted as the number of "=" removed. The next check shows they all sit at the
    // end.
    QCOMPARE(stored.size() - QString(stored).remove(u'=').size(), padding);
    QVERIFY(!stored.chopped(padding).contains(u'='));
}

void TestStringCipher::emptyBothWays()
{
    // Empty input gives empty output from every entry point, including Encipher and Decipher on
    // empty byte arrays.
    QCOMPARE(StringCipher::EncryptIniValue(QString()), QString());
    QCOMPARE(StringCipher::DecryptIniValue(QString()), QString());
    QCOMPARE(StringCipher::EncryptPassword(QString()), QString());
    QCOMPARE(StringCipher::DecryptPassword(QString()), QString());
    QVERIFY(StringCipher::Encipher({}, kSettingsKey).isEmpty());
    QVERIFY(StringCipher::Decipher({}, kSettingsKey).isEmpty());
}

void TestStringCipher::sameValueSameText()
{
    // Nothing carries over from one value to the next.
    const QString first = StringCipher::EncryptIniValue(u"192.168.1.20"_s);
    StringCipher::EncryptIniValue(u"something else"_s);
    // Encrypting another value between two calls leaves the result unchanged, so each call starts
    // from the key alone.
    QCOMPARE(StringCipher::EncryptIniValue(u"192.168.1.20"_s), first);
    QCOMPARE(StringCipher::EncryptPassword(u"947"_s), StringCipher::EncryptPassword(u"947"_s));
    // A longer value starts with the same stream: the mode has no salt.
    QVERIFY(StringCipher::Encipher("abcdef", kSettingsKey)
                .startsWith(StringCipher::Encipher("abc", kSettingsKey)));
}

void TestStringCipher::decodeBase64_data()
{
    // DecodeBase64 skips characters outside the alphabet and drops a trailing group shorter than
    // four. A "=" ends its group of four: "QU=D" yields "A" with the "D" consumed, "Q===" yields
    // nothing, and decoding then goes on with the next group.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("two chars") << u"QQ"_s << QByteArray();
    QTest::newRow("three chars") << u"QUJ"_s << QByteArray();
    QTest::newRow("one group") << u"QUJD"_s << QByteArray("ABC");
    QTest::newRow("one pad") << u"QUI="_s << QByteArray("AB");
    QTest::newRow("two pads") << u"QQ=="_s << QByteArray("A");
    QTest::newRow("pad mid-text") << u"QQ==QUJD"_s << QByteArray("AABC");
    QTest::newRow("pad ends group early") << u"QU=DQUJD"_s << QByteArray("AABC");
    QTest::newRow("pad after one char") << u"Q===QUJD"_s << QByteArray("ABC");
    QTest::newRow("only pads") << u"===="_s << QByteArray();
    QTest::newRow("partial group dropped") << u"QUJDRA"_s << QByteArray("ABC");
    QTest::newRow("blank skipped") << u"QU JD"_s << QByteArray("ABC");
    QTest::newRow("line break skipped") << u"QUJD\r\nRA=="_s << QByteArray("ABCD");
    QTest::newRow("punctuation skipped") << u"Q*U!J-D"_s << QByteArray("ABC");
    QTest::newRow("non-Latin skipped") << u"中文QUJD"_s << QByteArray("ABC");
    QTest::newRow("nothing but strays") << u"*!?#"_s << QByteArray();
    QTest::newRow("high bytes") << u"/+/+"_s << QByteArray::fromHex("FFEFFE");
}

void TestStringCipher::decodeBase64()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(StringCipher::DecodeBase64(text).toHex(), bytes.toHex());
}

void TestStringCipher::unreadableStoredTexts_data()
{
    // Each of these decodes to no bytes, so both decrypt forms return empty text.
    QTest::addColumn<QString>("stored");
    QTest::newRow("three chars") << u"BU4"_s;
    QTest::newRow("strays only") << u"!!!!!!!!"_s;
    QTest::newRow("pads only") << u"========"_s;
    QTest::newRow("one char then pads") << u"B==="_s;
}

void TestStringCipher::unreadableStoredTexts()
{
    QFETCH(QString, stored);
    QCOMPARE(StringCipher::DecryptIniValue(stored), QString());
    QCOMPARE(StringCipher::DecryptPassword(stored), QString());
}

void TestStringCipher::wrongKeyGivesOtherText()
{
    // A key one character off still yields 5 units from the 10 bytes, just not the original.
    // Nothing tells a wrong key apart.
    const QString value = StringCipher::DecryptIniValue(u"BmyRZn24V2LCeL=="_s, u"wepr5285"_s);
    QCOMPARE(value.size(), 5);
    QVERIFY(value != u"21888"_s);

    // Settings text read as a password and the other way round: garbage, never a crash.
    const QString password = StringCipher::DecryptPassword(u"BmyRZn24V2LCeL=="_s);
    QVERIFY(password != u"21888"_s);
    QVERIFY(StringCipher::DecryptIniValue(u"jWXaho41oEuu"_s) != u"管理员947"_s);
}

void TestStringCipher::oddByteCountDropsLastHalfUnit()
{
    // "21" enciphers to 4 bytes. Keeping 3 leaves an odd byte, which is ignored, giving "2". A
    // single byte gives empty text.
    const QByteArray enciphered = StringCipher::DecodeBase64(StringCipher::EncryptIniValue(u"21"_s));
    QCOMPARE(enciphered.size(), 4);
    const QString threeBytes = QString::fromLatin1(enciphered.left(3).toBase64());
    QCOMPARE(StringCipher::DecryptIniValue(threeBytes), u"2"_s);
    const QString oneByte = QString::fromLatin1(enciphered.left(1).toBase64());
    QCOMPARE(StringCipher::DecryptIniValue(oneByte), QString());
}

void TestStringCipher::settingsRoundTrip_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("address") << u"192.168.0.5"_s;
    QTest::newRow("DSN") << u"User_Name=kovreth;Password=907318;Server=srv01"_s;
    QTest::newRow("Chinese host") << u"财务室电脑"_s;
    QTest::newRow("surrogate pairs") << u"𠀀𝄞😀"_s;
    QTest::newRow("mixed with pairs") << u"a😀b𠮷c"_s;
    // Lone surrogates, U+0000 and U+FFFF survive because the settings form copies UTF-16 units as
    // they are, two bytes each.
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + u"x"_s;
    QTest::newRow("blanks kept") << u"  1  "_s;
    QTest::newRow("control chars") << QString::fromUtf16(u"\u0000\u0001\uFFFF", 3);
}

void TestStringCipher::settingsRoundTrip()
{
    QFETCH(QString, value);
    const QString stored = StringCipher::EncryptIniValue(value);
    QCOMPARE(StringCipher::DecodeBase64(stored).size(), value.size() * 2);
    QCOMPARE(StringCipher::DecryptIniValue(stored), value);
}

void TestStringCipher::passwordRoundTrip_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("digits") << u"907318"_s;
    QTest::newRow("mixed case") << u"AbC!@#xyz"_s;
    QTest::newRow("Chinese") << u"管理员"_s;
    QTest::newRow("full-width") << u"ＡＢ１２"_s;
    QTest::newRow("euro sign") << u"€5"_s;
    // These characters are outside code page 936 yet come back as typed.
    QTest::newRow("outside code page 936") << u"𠀀𝄞😀ḿ"_s;
    QTest::newRow("mixed") << u"管€a𠮷"_s;
}

void TestStringCipher::passwordRoundTrip()
{
    QFETCH(QString, password);
    QCOMPARE(StringCipher::DecryptPassword(StringCipher::EncryptPassword(password)), password);
}

void TestStringCipher::euroInTheWiderForm()
{
    // A "€" written as GB18030 writes it (A2E3) reads back as "€" too; 0x80 as a second byte
    // belongs to its character.
    QCOMPARE(DecodeLegacyText(QByteArray::fromHex("A2E335")), u"€5"_s);
    QCOMPARE(DecodeLegacyText(QByteArray::fromHex("818080")), u"亐€"_s);
    QCOMPARE(EncodeLegacyText(u"亐€"_s), QByteArray::fromHex("818080"));
    // What a wrong key leaves: a cut-off character is dropped or replaced, nothing is read past
    // the end.
    QCOMPARE(DecodeLegacyText(QByteArray::fromHex("80")), u"€"_s);
    QCOMPARE(DecodeLegacyText(QByteArray::fromHex("4181")).left(1), u"A"_s);
    QCOMPARE(DecodeLegacyText(QByteArray::fromHex("418130")).left(1), u"A"_s);
    // Even with an invalid lead byte before it, a trailing 0x80 on its own is read as "€".
    QCOMPARE(DecodeLegacyText(QByteArray::fromHex("FF80")).right(1), u"€"_s);
}

void TestStringCipher::unstorablePasswords()
{
    // IsStorableAsLegacyText refuses an unpaired surrogate, whether high or low, but accepts
    // paired ones, "€" and empty text. RejectUnstorableMessage opens its text with the field name
    // given.
    const QString loneHigh = u"a"_s + QChar(0xD840) + u"b"_s;
    const QString loneLow = QString(QChar(0xDC00));
    QVERIFY(!IsStorableAsLegacyText(loneHigh));
    QVERIFY(!IsStorableAsLegacyText(loneLow));
    QVERIFY(IsStorableAsLegacyText(u"𠀀€管理员 947"_s));
    QVERIFY(IsStorableAsLegacyText(QString()));
    QCOMPARE(RejectUnstorableMessage(u"登陆密码"_s).text, u"登陆密码中有无法保存的字符，请改用其他字符！"_s);
}

void TestStringCipher::longTexts()
{
    // 20000 repeats make texts long enough to exercise the cipher well past any short-buffer path,
    // in both forms.
    const QString value = QString(u"服务器21888😀"_s).repeated(20000);
    QCOMPARE(StringCipher::DecryptIniValue(StringCipher::EncryptIniValue(value)), value);
    const QString password = QString(u"管理员947"_s).repeated(20000);
    QCOMPARE(StringCipher::DecryptPassword(StringCipher::EncryptPassword(password)), password);
    // Text that is not ours at all, and long.
    QVERIFY(StringCipher::DecryptIniValue(QString(200000, u'!')).isEmpty());
    StringCipher::DecryptPassword(QString(200001, u'A')); // must simply return
}

QTEST_GUILESS_MAIN(TestStringCipher)
#include "tst_stringcipher.moc"
