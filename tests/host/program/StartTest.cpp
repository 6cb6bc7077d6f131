#include "host/program/HostTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

class StartTest : public HostTest
{
protected:
    [[nodiscard]] Outcome startOn(const QString &name) const
    {
        return host({u"--dsn"_s, path(name), u"--aar"_s, u"2014"_s});
    }

    /// The refusal of a database on which the module does not start.
    static void expectNotReady(const Outcome &outcome, const QString &reason)
    {
        HostTest::expectRefusal(outcome, 1, u"ModuleInit 0"_s);
        EXPECT_TRUE(outcome.err.contains(reason)) << outcome.err.toStdString();
    }
};

TEST_F(StartTest, TellsThatTheModuleIsReady)
{
    makeDemo();
    const Outcome outcome = startOn(u"demo.db"_s);
    EXPECT_EQ(outcome.status, 0) << ::testing::PrintToString(outcome);
    EXPECT_EQ(outcome.out, QByteArray("Modulen er startet for klient 1, år 2014: ModuleInit 1\n"));
    EXPECT_EQ(outcome.err, QString());
}

TEST_F(StartTest, BringsAnOlderDatabaseUp)
{
    makeDemo();
    change(u"DROP TABLE OrdreLinjer"_s);
    change(u"DROP TABLE Ordre"_s);
    change(u"ALTER TABLE Klient DROP COLUMN FakTekst2"_s);
    EXPECT_EQ(startOn(u"demo.db"_s).status, 0);
    EXPECT_EQ(single(u"SELECT COUNT (*) FROM OrdreLinjer"_s), u"0"_s);
    EXPECT_EQ(single(u"SELECT FakTekst2 FROM Klient"_s), u"\\N"_s);
}

TEST_F(StartTest, GivesAnOlderDatabaseTheIndexOfItsVouchers)
{
    const QByteArray drop = "DROP INDEX \"Bilag.KlientAarNr\""; // fails where there is none
    makeDemo();
    runInFile(u"demo.db"_s, drop);
    EXPECT_EQ(startOn(u"demo.db"_s).status, 0);
    runInFile(u"demo.db"_s, drop);
}

TEST_F(StartTest, StartsOnVouchersThatCannotHaveTheIndex)
{
    makeDemo();
    change(u"DROP TABLE Bilag"_s);
    EXPECT_EQ(startOn(u"demo.db"_s).err, QString());
    change(u"CREATE TABLE Bilag (BilagDato TEXT(10))"_s);
    EXPECT_EQ(startOn(u"demo.db"_s).status, 0);
}

TEST_F(StartTest, AddsTheSalesAccountOfAnotherClient)
{
    makeDemo();
    EXPECT_EQ(single(u"SELECT COUNT (*) FROM Kontoplan WHERE KlientNr=-7 AND KontoNr=3000"_s),
              u"0"_s);
    EXPECT_EQ(host({u"--dsn"_s, path(u"demo.db"_s), u"--klient"_s, u"-7"_s}).status, 0);
    EXPECT_EQ(single(u"SELECT COUNT (*) FROM Kontoplan WHERE KlientNr=-7 AND KontoNr=3000"_s),
              u"1"_s);
}

TEST_F(StartTest, MissingFileIsToldAndNotMade)
{
    expectNotReady(startOn(u"finnes-ikke.db"_s), u"finnes-ikke.db"_s);
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(StartTest, FileThatIsNoDatabaseIsToldAndKept)
{
    const QByteArray text = QByteArray("Dette er ingen database.\n").repeated(100);
    write(u"brev.txt"_s, text);
    expectNotReady(startOn(u"brev.txt"_s), u"brev.txt"_s);
    EXPECT_EQ(content(u"brev.txt"_s), text);
}

TEST_F(StartTest, FolderIsNoDatabase)
{
    QDir(path(QString())).mkdir(u"mappe"_s);
    expectNotReady(startOn(u"mappe"_s), u"mappe"_s);
}

TEST_F(StartTest, MisspeltAddressOfAServerIsToldWithoutItsPassword)
{
    for (const QString &address :
         {u"postgresql:kari:hemmelig@tjener"_s, u"Postgres://kari:hemmelig@tjener/firma"_s}) {
        const Outcome outcome = host({u"--dsn"_s, address});
        expectRefusal(outcome, 1, u"Adressen til en databasetjener skrives «postgresql://…»"_s);
        EXPECT_FALSE(outcome.err.contains(u"hemmelig"_s)) << outcome.err.toStdString();
    }
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(StartTest, FileMayHaveAnAddressesSigns)
{
    for (const QString &name : {u"postgres@kontoret.db"_s, u"mappe/postgres: nå@hjemme.db"_s}) {
        EXPECT_EQ(host({u"--demo"_s, u"--dsn"_s, name}).status, 0) << name.toStdString();
        EXPECT_EQ(host({u"--dsn"_s, name}).status, 0) << name.toStdString();
    }
}

TEST_F(StartTest, FoldersAboveMayHaveASemicolon)
{
    ASSERT_TRUE(QDir(path(QString())).mkdir(u"a;b"_s));
    const auto there = [this](const QString &arguments) {
        return start(u"/bin/sh"_s,
                     {u"-c"_s, u"cd 'a;b' && exec \"$0\" "_s + arguments, programFile()});
    };
    for (const QString &arguments :
         {u"--demo --dsn ny.db"_s, u"--dsn ny.db"_s, u"--kontroll --dsn ny.db"_s, QString()}) {
        const Outcome outcome = there(arguments);
        EXPECT_EQ(outcome.status, 0) << ::testing::PrintToString(outcome);
    }
}

TEST_F(StartTest, DeadDisplayIsToldInOneLine)
{
    makeDemo();
    environment.insert(u"DISPLAY"_s, u":9717"_s);
    expectRefusal(startOn(u"demo.db"_s), 3, u"ingen skjerm svarer (DISPLAY=:9717)"_s);
    expectRefusal(host({}), 3, u"ingen skjerm svarer"_s);
    // Nothing was begun, and what needs no window goes on as ever.
    EXPECT_EQ(files(), QStringList{u"demo.db"_s});
    EXPECT_EQ(single(u"SELECT COUNT (*) FROM Ordre"_s), u"60"_s);

    environment.insert(u"QT_QPA_PLATFORM"_s, u"finnesikke"_s);
    expectRefusal(startOn(u"demo.db"_s), 3, u"ingen skjerm svarer"_s);
}

TEST_F(StartTest, MissingParentTableIsNamed)
{
    makeDemo();
    change(u"DROP TABLE Klient"_s);
    expectNotReady(startOn(u"demo.db"_s), u"Klient"_s);
}

TEST_F(StartTest, MissingComponentIsTold)
{
    QDir(path(QString())).mkdir(u"alene"_s);
    const QString alone = path(u"alene/strekkbok-vert"_s);
    ASSERT_TRUE(QFile::copy(programFile(), alone));
    makeDemo();
    expectRefusal(start(alone, {u"--dsn"_s, path(u"demo.db"_s)}), 1,
                  u"komponenten "_s + path(u"alene/libFaktura.so"_s) + u" finnes ikke"_s);
}

TEST_F(StartTest, FileThatIsNoComponentIsTold)
{
    QDir(path(QString())).mkdir(u"alene"_s);
    const QString alone = path(u"alene/strekkbok-vert"_s);
    ASSERT_TRUE(QFile::copy(programFile(), alone));
    write(u"alene/libFaktura.so"_s, "ikke et bibliotek");
    makeDemo();
    expectRefusal(start(alone, {u"--dsn"_s, path(u"demo.db"_s)}), 1, u"libFaktura.so"_s);
}

} // namespace
