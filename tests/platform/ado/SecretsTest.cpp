#include "platform/ado/Provider.h"
#include "platform/ado/Session.h"
#include "platform/ado/Support.h"
#include "support/Rounds.h"

#include <QDir>

#include <random>

namespace ado::test {

namespace {

constexpr QChar kMark = u'¤';
constexpr auto kSecret = "HemmeligXyzzy"_L1;

/// Ways to name a database with a password in it, marked here as ¤.
const QString kWritings[] = {
    u"dsn=postgresql://eier:¤@db.firma.example/strekkbok"_s,
    u"dsn=postgresql://eier:¤@127.0.0.1:5432/strekkbok?sslmode=require"_s,
    u"dsn=postgres://eier:¤@[::1]:5432,reserve/strekkbok"_s,
    u"dsn=postgresql://eier:¤@/?host=/var/run"_s,
    u"dsn=postgresql://eier@db.firma.example/strekkbok?password=¤&connect_timeout=1"_s,
    u"dsn=postgresql://eier@db.firma.example/strekkbok;uid=eier;pwd=¤"_s,
    u"dsn=Regnskap;uid=eier;pwd=¤"_s,
    u"dsn=/finnes/ikke/firma.db;pwd=¤;uid=eier"_s,
    u"dsn=host=db.firma.example user=eier password=¤ dbname=strekkbok"_s,
    u"host=db.firma.example user=eier password=¤ dbname=strekkbok"_s,
};

/// Passwords whose signs belong between percent signs, and are not there.
const QString kPasswords[] = {u"%1"_s,     u"a/%1"_s, u"%1/b"_s, u"%1@b"_s,  u"a@%1"_s, u"%1:b"_s,
                              u"a?%1"_s,   u"%1?b"_s, u"a#%1"_s, u"%1=b"_s,  u"a&%1"_s, u"a;%1"_s,
                              u"%1 b;c"_s, u"æ%1"_s,  u"%%1"_s,  u"a'%1\""_s};

/// One misspelling outside the password: a sign is left out, doubled, exchanged with the next one,
/// or another one.
QString misspelt(QString text, std::mt19937 &random)
{
    constexpr QStringView kSigns = u":/@=;?&., #%-xX19";
    const auto upTo = [&](qsizetype end) {
        return std::uniform_int_distribution<qsizetype>(0, end - 1)(random);
    };
    const QChar sign = kSigns[upTo(kSigns.size())];
    const qsizetype at = upTo(text.size() - 1);
    if (text[at] == kMark || text[at + 1] == kMark)
        return text.insert(at, sign);
    switch (upTo(5)) {
    case 0:
        return text;
    case 1:
        return text.remove(at, 1);
    case 2:
        return text.insert(at, sign);
    case 3:
        return text.replace(at, 1, sign);
    default:
        return text.replace(at, 2, QString(text[at + 1]) + text[at]);
    }
}

/// All that is shown of a connection string by messages, without asking any server.
QString shown(const QString &connectionString)
{
    QString texts;
    texts += textOf([&] {
        const DataSource source = resolve(ConnectionString(connectionString));
        for (const QString &keyword : {u"host"_s, u"hostaddr"_s, u"port"_s, u"dbname"_s})
            texts += source.server.value(keyword) + u'\n';
        if (source.kind == DataSource::Kind::SqliteFile) {
            if (isShowable(source.location))
                texts += source.location + u'\n';
            static_cast<void>(openSession(source));
        }
    });
    return texts;
}

} // namespace

TEST(Secrets, NoTextShowsAPasswordHoweverMisspelt)
{
    std::mt19937 random(20140309);
    const auto pick = [&](const auto &list) {
        return list[std::uniform_int_distribution<std::size_t>(0, std::size(list) - 1)(random)];
    };
    for (int i = 0; i < rounds(20'000) && !testing::Test::HasFailure(); ++i) {
        // One fault at a time: with two the password can stand where a server's name belongs.
        QString text = pick(kWritings);
        if (i % 2 == 0)
            text.replace(kMark, pick(kPasswords).arg(kSecret));
        else
            text = misspelt(text, random).replace(kMark, kSecret);
        const QString texts = shown(text);
        EXPECT_FALSE(texts.contains(kSecret)) << text.toStdString() << '\n' << texts.toStdString();
    }
}

TEST(Secrets, KnownMisspellingsAreToldWithoutTheirName)
{
    for (const QString &text : {u"dsn=postgresql://eier:hemm/elig@db.firma.example/strekkbok"_s,
                                u"dsn=postgresql://eier:hemm@elig@db.firma.example/strekkbok"_s}) {
        const QString told = shown(text);
        EXPECT_TRUE(told.contains(u"ikke riktig skrevet")) << told.toStdString();
        EXPECT_FALSE(told.contains(u"elig") || told.contains(u"hemm")) << told.toStdString();
    }
    const QString told = shown(u"dsn=./host=db password=hemmelig"_s);
    EXPECT_TRUE(told.contains(u"Navnet vises ikke")) << told.toStdString();
    EXPECT_FALSE(told.contains(u"hemmelig")) << told.toStdString();
}

TEST(Secrets, PlainNamesAreShownAndFoldersMayHaveAnyName)
{
    EXPECT_TRUE(shown(u"dsn=/finnes/ikke/firma.db"_s).contains(u"«/finnes/ikke/firma.db»"));
    EXPECT_TRUE(shown(u"dsn=Borte"_s).contains(u"«Borte»"));
    const QTemporaryDir folder(QDir::temp().filePath(u"kari@firma=XXXXXX"_s));
    EXPECT_TRUE(shown(u"dsn="_s + folder.filePath(u"borte.db"_s)).contains(u"borte.db»"));
}

} // namespace ado::test
